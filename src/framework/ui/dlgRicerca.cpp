#include "framework/ui/dlgRicerca.h"

#include "framework/ArchiveRules.h"
#include "framework/PathUtils.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmMainBase.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvo::framework::ui {

namespace {

QString PlacementFileName()
{
    if (TMainFormBase *main = MainForm()) return main->FormsIniFileName();
    return QString::fromStdString(TPathUtils::MainProgramDataFolder()) + "/forms.ini";
}

const char *const kPositionKey = "Position";

} // namespace

TRicercaForm::TRicercaForm(QWidget *parent) : QDialog(parent), model_(new QStandardItemModel(this))
{
    setWindowTitle("Trova");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(560, 420);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel("Testo:", this));
    Edit1 = new QLineEdit(this);
    row->addWidget(Edit1);
    layout->addLayout(row);
    Grid = new QTableView(this);
    Grid->setModel(model_);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setSortingEnabled(false);
    Grid->horizontalHeader()->setSectionsMovable(false);
    Grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(Grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = new QPushButton("OK", this);
    btnAnnulla = new QPushButton("Annulla", this);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnAnnulla);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grid, &QTableView::doubleClicked, this, [this] {
        if (btnOk->isEnabled()) btnOk->click();
    });
    Timer1.setInterval(800);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, [this] { GuardAction([this] { FilterNow(); }, this); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Timer1.start(); });
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { GuardAction([this] { FilterNow(); }, this); });
    Query.SetLockType(db::ltReadOnly);
}

TRicercaForm::~TRicercaForm() = default;

void TRicercaForm::Setup(const std::string &keyField, const std::vector<std::string> &searchFields,
                         const std::vector<std::string> &columnFields, const std::vector<std::string> &captions,
                         const std::vector<int> &widths)
{
    Assert(columnFields.size() == captions.size() && captions.size() == widths.size(), "dlgRicerca", "columns");
    keyField_ = keyField;
    searchFields_ = searchFields;
    columnFields_ = columnFields;
    model_->clear();
    model_->setColumnCount(int(columnFields.size()));
    for (size_t i = 0; i < columnFields.size(); ++i)
        model_->setHeaderData(int(i), Qt::Horizontal, QString::fromStdString(captions[i]));
    for (size_t i = 0; i < widths.size(); ++i) {
        if (widths[i] >= 0) Grid->setColumnWidth(int(i), widths[i] > 0 ? widths[i] : 150);
        Grid->horizontalHeader()->setSectionResizeMode(int(i), widths[i] == 0 ? QHeaderView::Interactive
                                                                               : QHeaderView::Fixed);
    }
}

void TRicercaForm::RunQuery(db::TADOConnection &connection, const std::string &sql)
{
    Query.DisableControls();
    struct Enable {
        db::TQXQuery &q;
        ~Enable() { q.EnableControls(); }
    } enable {Query};
    Query.Close();
    Query.SetConnection(&connection);
    Query.SetSQL(sql);
    Query.Open();
    std::string order;
    for (const std::string &f : searchFields_) {
        db::TField *field = Query.FindField(f);
        if (!field || field->IsBlob()) continue;
        if (!order.empty()) order += ", ";
        order += f;
    }
    try {
        Query.SetSort(order);
    } catch (const std::exception &) {
        // The rows keep the query's own order.
    }
    Fill(Variant());
}

bool TRicercaForm::Execute(db::TADOConnection *connection, const std::string &sql,
                           const std::vector<std::string> &searchFields, const std::vector<std::string> &columnFields,
                           const std::vector<std::string> &captions, const std::vector<int> &widths,
                           const std::string &keyField)
{
    Assert(connection != nullptr, "dlgRicerca", "connection");
    Setup(keyField, searchFields, columnFields, captions, widths);
    RunQuery(*connection, sql);
    return exec() == QDialog::Accepted;
}

std::string TRicercaForm::ApplyFilter(const std::string &text) { return SearchDialogFilter(text, searchFields_); }

void TRicercaForm::FilterNow()
{
    Timer1.stop();
    if (!Query.Active()) return;
    Variant key;
    if (int id = GetSelectedID(); id != 0) key = Variant(id);
    std::string filter = ApplyFilter(Edit1->text().trimmed().toStdString());
    Query.DisableControls();
    try {
        if (filter.empty()) {
            Query.SetFiltered(false);
        } else {
            Query.SetFilter(filter);
            Query.SetFiltered(true);
        }
    } catch (...) {
        Query.EnableControls();
        throw;
    }
    Query.EnableControls();
    Fill(key);
}

void TRicercaForm::Fill(const Variant &keepKey)
{
    model_->removeRows(0, model_->rowCount());
    int current = 0;
    Query.DisableControls();
    db::TBookmark bm = Query.GetBookmark();
    for (Query.First(); !Query.Eof(); Query.Next()) {
        QList<QStandardItem *> items;
        for (const std::string &c : columnFields_) {
            db::TField *f = Query.FindField(c);
            items << new QStandardItem(f ? QString::fromStdString(f->DisplayText()) : QString());
        }
        if (items.isEmpty()) items << new QStandardItem;
        int key = Query.FieldByName(keyField_).AsInteger();
        items.front()->setData(key, Qt::UserRole);
        if (!keepKey.IsNullOrEmpty() && key == keepKey.AsInteger()) current = model_->rowCount();
        model_->appendRow(items);
    }
    if (!bm.IsNull() && Query.BookmarkValid(bm)) Query.GotoBookmark(bm);
    Query.EnableControls();
    if (model_->rowCount() > 0) Grid->setCurrentIndex(model_->index(current, 0));
    btnOk->setEnabled(model_->rowCount() > 0);
}

void TRicercaForm::RestorePlacement()
{
    QSettings storage(PlacementFileName(), QSettings::IniFormat);
    storage.beginGroup(metaObject()->className());
    const QVariant stored = storage.value(kPositionKey);
    storage.endGroup();
    const QSize size = frameGeometry().size();
    if (stored.canConvert<QPoint>() && stored.isValid()) {
        // Stored on a screen that is gone, or partly off it: brought inside.
        QPoint point = stored.toPoint();
        const QScreen *screen = QGuiApplication::screenAt(point);
        if (!screen) screen = QGuiApplication::primaryScreen();
        if (screen) {
            const QRect work = screen->availableGeometry();
            point.setX(std::max(work.left(), std::min(point.x(), work.right() + 1 - size.width())));
            point.setY(std::max(work.top(), std::min(point.y(), work.bottom() + 1 - size.height())));
        }
        move(point);
        return;
    }
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect work = screen->availableGeometry();
        move(work.center() - QPoint(size.width() / 2, size.height() / 2));
    }
}

void TRicercaForm::SavePlacement() const
{
    QSettings storage(PlacementFileName(), QSettings::IniFormat);
    storage.beginGroup(metaObject()->className());
    storage.setValue(kPositionKey, pos());
    storage.endGroup();
}

void TRicercaForm::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) RestorePlacement();
    QDialog::showEvent(event);
}

void TRicercaForm::done(int result)
{
    if (isVisible()) SavePlacement();
    QDialog::done(result);
}

int TRicercaForm::RowCount() const { return model_->rowCount(); }

int TRicercaForm::GetSelectedID() const
{
    QModelIndex i = Grid->currentIndex();
    if (!i.isValid()) return 0;
    return model_->index(i.row(), 0).data(Qt::UserRole).toInt();
}

} // namespace kelvo::framework::ui
