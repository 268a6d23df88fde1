#include "exchange/ui/frmImportRilievo.h"

#include "exchange/ImportRilievo.h"
#include "framework/WaitDialog.h"
#include "framework/dmDocsManagerBase.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmMainBase.h"
#include "framework/AppConfBase.h"
#include "lib/util/Exceptions.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace kelvo::exchange::ui {

namespace {

constexpr int kIndiceSopralluogo = Qt::UserRole;

QString Q(const std::string &s) { return QString::fromStdString(s); }

} // namespace

TImportRilievoForm::TImportRilievoForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8("Importazione sopralluoghi dall'app di rilievo"));
    setFixedSize(667, 416);
    auto *layout = new QVBoxLayout(this);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    tree_ = new QTreeWidget(splitter);
    tree_->setObjectName("Tree");
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    // Always fully expanded: collapsing is refused.
    tree_->setItemsExpandable(false);
    tree_->setRootIsDecorated(false);
    preview_ = new QTextEdit(splitter);
    preview_->setObjectName("Preview");
    preview_->setReadOnly(true);
    preview_->setLineWrapMode(QTextEdit::NoWrap);
    preview_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    preview_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    splitter->addWidget(tree_);
    splitter->addWidget(preview_);
    splitter->setSizes({265, 667 - 265});
    layout->addWidget(splitter, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("btnOK");
    ok_->setDefault(true);
    ok_->setEnabled(false);
    auto *annulla = new QPushButton("Annulla", this);
    annulla->setObjectName("btnAnnulla");
    buttons->addWidget(ok_);
    buttons->addWidget(annulla);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(tree_, &QTreeWidget::itemChanged, this, [this] { TreeChecked(); });
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { TreeFocusChanged(); });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { TreeDblClick(item); });
}

TImportRilievoForm::~TImportRilievoForm() = default;

void TImportRilievoForm::Libera()
{
    tree_->clear();
    surveys_.clear();
    import_.reset();
    root_.reset();
}

void TImportRilievoForm::Prepare(const std::string &fileName)
{
    Libera();
    root_ = LeggiEsportazioneRilievo(fileName);
    surveys_ = SopralluoghiRilievo(*root_);
    import_ = std::make_unique<TImportRilievo>(*root_);
    const QSignalBlocker block(tree_);
    auto *radice = new QTreeWidgetItem(tree_, {QString::fromUtf8("Sopralluoghi")});
    radice->setFlags(radice->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    radice->setCheckState(0, Qt::Unchecked);
    radice->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    for (std::size_t i = 0; i < surveys_.size(); ++i) {
        auto *item = new QTreeWidgetItem(radice, {Q(TitoloSopralluogo(*surveys_[i]))});
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsAutoTristate);
        item->setCheckState(0, Qt::Unchecked);
        item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
        item->setData(0, kIndiceSopralluogo, int(i));
    }
    tree_->expandAll();
    ok_->setEnabled(false);
}

TJSONValue *TImportRilievoForm::Survey(QTreeWidgetItem *item) const
{
    if (!item || !item->parent()) return nullptr;
    const int i = item->data(0, kIndiceSopralluogo).toInt();
    return i >= 0 && std::size_t(i) < surveys_.size() ? surveys_[std::size_t(i)] : nullptr;
}

void TImportRilievoForm::TreeChecked()
{
    QTreeWidgetItem *radice = tree_->topLevelItem(0);
    ok_->setEnabled(radice && radice->checkState(0) != Qt::Unchecked);
}

void TImportRilievoForm::TreeFocusChanged()
{
    preview_->setUpdatesEnabled(false);
    preview_->clear();
    if (TJSONValue *s = Survey(tree_->currentItem())) {
        QString html;
        const std::pair<const char *, const char *> voci[] = {
            {"Sopralluogo:", "descrizione"}, {"Comune:", "comune"}, {"Provincia:", "provincia"}, {"Indirizzo:", "indirizzo"}};
        for (const auto &[etichetta, membro] : voci) {
            const TJSONValue &v = s->GetItem(std::string(membro));
            const std::string testo = dynamic_cast<const TJSONNull *>(&v) ? std::string() : v.AsString();
            html += "<p><b>" + QString::fromUtf8(etichetta).toHtmlEscaped() + "</b><br>" + Q(testo).toHtmlEscaped() +
                    "<br></p>";
        }
        preview_->setHtml(html);
    }
    preview_->setUpdatesEnabled(true);
}

void TImportRilievoForm::TreeDblClick(QTreeWidgetItem *item)
{
    if (!item || !item->parent()) return;
    item->setCheckState(0, Qt::Checked);
    ok_->click();
}

void TImportRilievoForm::ImportaSelezionati(framework::TDocsManagerBase &manager, bool multiDocumento)
{
    daAprire_.clear();
    falliti_.clear();
    QTreeWidgetItem *radice = tree_->topLevelItem(0);
    if (!radice || !import_) return;
    std::vector<TJSONValue *> scelti;
    for (int i = 0; i < radice->childCount(); ++i)
        if (radice->child(i)->checkState(0) == Qt::Checked)
            if (TJSONValue *s = Survey(radice->child(i))) scelti.push_back(s);
    if (scelti.empty()) return;
    framework::TWaitDialog attesa;
    attesa.Caption = kCaptionImportaSopralluoghi;
    attesa.Messages = {"Importazione dei sopralluoghi in corso..."};
    attesa.ShowProgressBar = true;
    attesa.OnExecute = [&](framework::IWaitCallback &wait) {
        bool primo = true;
        for (std::size_t i = 0; i < scelti.size(); ++i) {
            TJSONValue &s = *scelti[i];
            const std::string titolo = TitoloSopralluogo(s);
            wait.SetProgressText(titolo);
            std::string percorso;
            framework::RunInWaitThread([&] { percorso = import_->ImportaSopralluogo(manager, s); });
            if (percorso.empty()) {
                falliti_.push_back(titolo);
            } else if (multiDocumento || primo) {
                daAprire_.push_back(percorso);
                primo = false;
            }
            wait.SetProgress(int(std::lround(100.0 * double(i + 1) / double(scelti.size()))));
        }
    };
    attesa.Execute();
}

QString TImportRilievoForm::MessaggioFinale() const
{
    if (falliti_.empty()) return QString::fromUtf8(kMsgImportazioneSopralluoghiCompletata);
    QString testo = QString::fromUtf8(kMsgSopralluoghiNonImportati) + "\n";
    for (const std::string &t : falliti_) testo += "\n" + Q(t);
    return testo;
}

bool TImportRilievoForm::Execute(framework::TDocsManagerBase &manager)
{
    const QString file = QFileDialog::getOpenFileName(
        parentWidget(), QString::fromUtf8("Apri l'esportazione dell'app di rilievo"), QString(),
        QString::fromUtf8("Esportazioni dell'app di rilievo (*.zip *.json);;Archivi zip (*.zip);;File json (*.json);;"
                          "Tutti i file (*)"));
    if (file.isEmpty()) return false;
    struct Fine {
        TImportRilievoForm &f;
        ~Fine() { f.Libera(); }
    } fine{*this};
    Prepare(file.toStdString());
    if (const QScreen *schermo = QGuiApplication::primaryScreen())
        move(schermo->availableGeometry().center() - rect().center());
    if (exec() != QDialog::Accepted) return false;
    bool multi = true;
    if (framework::ui::TMainFormBase *main = framework::ui::MainForm()) multi = main->AppConf().GetMultiDocumento();
    ImportaSelezionati(manager, multi);
    framework::ui::MessageDlg(MessaggioFinale(),
                              falliti_.empty() ? framework::ui::TMsgDlgType::Information : framework::ui::TMsgDlgType::Warning,
                              QMessageBox::Ok, parentWidget());
    for (const std::string &f : daAprire_) framework::ui::TDocumentFormBase::OpenDocument(Q(f));
    return true;
}

void ImportaSopralluoghi(framework::TDocsManagerBase &manager, QWidget *parent)
{
    TImportRilievoForm form(parent);
    form.Execute(manager);
}

} // namespace kelvo::exchange::ui
