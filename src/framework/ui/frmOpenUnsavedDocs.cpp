#include "framework/ui/frmOpenUnsavedDocs.h"

#include "framework/PathUtils.h"
#include "framework/dmDocsManagerBase.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmMainBase.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvo::framework::ui {

std::vector<TUnsavedDocument> CollectUnsavedDocuments(TRecentFiles &recent)
{
    std::vector<TUnsavedDocument> rows;
    std::string folder;
    try {
        folder = TPathUtils::WorkFilesFolder();
    } catch (const EInOutError &) {
        return rows;  // no folder of working copies: nothing to recover
    }
    for (const std::string &entry : recent.GetUnsavedList()) {
        const size_t eq = entry.find('=');
        const std::string key = entry.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : entry.substr(eq + 1);
        // Only plain names: the copy is always inside the working-copies
        // folder; any other key is not the program's and stays untouched.
        if (key.empty() || key.find('/') != std::string::npos || key == "." || key == "..")
            continue;
        const QString path = QString::fromStdString(folder + "/" + key);
        const QFileInfo info(path);
        if (!info.isFile()) {
            recent.RemoveUnsaved(key);
            continue;
        }
        if (IsFileInUse(path.toStdString()))
            continue;
        rows.push_back({QString::fromStdString(value), info.lastModified(), path});
    }
    return rows;
}

QString UnsavedDocumentCaption(const QString &fileName) { return fileName.isEmpty() ? QString("Senza nome") : fileName; }

TOpenUnsavedDocsForm::TOpenUnsavedDocsForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("Recupera documenti non salvati");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(8, 8, 8, 8);
    Grid = new QTableWidget(0, 3);
    Grid->setHorizontalHeaderLabels({"File", "Ultima modifica", "colNuovoFile"});
    Grid->setColumnHidden(2, true);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setSectionsMovable(false);
    Grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    Grid->horizontalHeader()->setMinimumSectionSize(64);
    Grid->setColumnWidth(1, 110);
    Grid->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignCenter);
    Grid->setSortingEnabled(false);
    Grid->setMinimumWidth(448 + 110 + 4);
    box->addWidget(Grid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton("OK");
    btnOK->setEnabled(false);
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Annulla");
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    box->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grid, &QTableWidget::currentCellChanged, this,
            [this](int row) { btnOK->setEnabled(row >= 0 && row < Grid->rowCount()); });
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] {
        if (btnOK->isEnabled())
            accept();
    });
}

int TOpenUnsavedDocsForm::Fill()
{
    Grid->setRowCount(0);
    rows_.clear();
    TMainFormBase *main = MainForm();
    if (main && main->HasDocsManager())
        rows_ = CollectUnsavedDocuments(main->DocsManager().RecentFiles());
    const QLocale locale(QLocale::Italian);
    for (const TUnsavedDocument &row : rows_) {
        const int r = Grid->rowCount();
        Grid->insertRow(r);
        auto *name = new QTableWidgetItem(UnsavedDocumentCaption(row.FileName));
        name->setToolTip(row.FileName);
        Grid->setItem(r, 0, name);
        auto *date = new QTableWidgetItem(locale.toString(row.LastWrite, "dd/MM/yyyy HH:mm"));
        date->setTextAlignment(Qt::AlignCenter);
        Grid->setItem(r, 1, date);
        Grid->setItem(r, 2, new QTableWidgetItem(row.WorkingCopy));
    }
    if (Grid->rowCount() > 0)
        Grid->setCurrentCell(0, 0);
    btnOK->setEnabled(Grid->currentRow() >= 0);
    return Grid->rowCount();
}

bool TOpenUnsavedDocsForm::Execute()
{
    if (Fill() == 0) {
        MessageDlg(QString::fromUtf8(UnsavedDocsTexts::NothingToRecover), TMsgDlgType::Information, QMessageBox::Ok,
                   parentWidget());
        return false;
    }
    return exec() == QDialog::Accepted;
}

QString TOpenUnsavedDocsForm::GetDocumentFileName() const
{
    const int row = Grid->currentRow();
    return row >= 0 && size_t(row) < rows_.size() ? rows_[size_t(row)].FileName : QString();
}

QString TOpenUnsavedDocsForm::GetWorkingCopy() const
{
    const int row = Grid->currentRow();
    return row >= 0 && size_t(row) < rows_.size() ? rows_[size_t(row)].WorkingCopy : QString();
}

} // namespace kelvo::framework::ui
