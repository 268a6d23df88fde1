#include "frmMaster.h"

#include "UpgradeApp.h"
#include "UpgradeImages.h"
#include "dlgLanguage.h"
#include "frmBackup.h"

#include "apps/upgrade/Avvio.h"
#include "apps/upgrade/Cartelle.h"
#include "apps/upgrade/ControlloRevisioni.h"
#include "apps/upgrade/Lingua.h"
#include "apps/upgrade/Notificatore.h"
#include "apps/upgrade/Scaricamenti.h"
#include "apps/upgrade/UpgradeLocali.h"
#include "framework/IniFile.h"
#include "framework/SendDocumentoRules.h"
#include "framework/ui/HTMLLabel.h"
#include "framework/ui/SingleInstance.h"
#include "lib/util/Exceptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QPainter>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelvo::upgrade::ui {

namespace fs = std::filesystem;
using kelvo::framework::ui::THTMLLabel;

namespace {

const char *const PageCaptions[] = {"(1 \\ 3) Internet -  Locale", "(2 \\ 3 ) Analisi", "(3 \\ 3) Aggiornamento",
                                    "Opzioni"};
constexpr int PackageRole = Qt::UserRole + 1;

QString Tr(const char *text) { return QCoreApplication::translate("Upgrade", text); }
QString Q(const std::string &text) { return QString::fromStdString(text); }

QString BoxText(const QString &text) { return QString(text).replace('\r', '\n'); }

// The "Download" and "Aggiornamento" cells of the update list: a bar of the
// percentage the cell holds.
class TUpdateListBarDelegate : public QStyledItemDelegate {
public:
    TUpdateListBarDelegate(QColor colour, QObject *parent) : QStyledItemDelegate(parent), colour_(colour) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionProgressBar bar;
        bar.initFrom(option.widget);
        bar.rect = option.rect.adjusted(2, 2, -2, -2);
        bar.minimum = 0;
        bar.maximum = 100;
        bar.progress = std::clamp(index.data(Qt::DisplayRole).toInt(), 0, 100);
        bar.textVisible = false;
        bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
        if (colour_.isValid())
            bar.palette.setColor(QPalette::Highlight, colour_);
        QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ProgressBar, &bar, painter, option.widget);
    }

private:
    QColor colour_;
};

QString UpdateListMiB(double bytes) { return QString::number(bytes / 1048576.0, 'f', 2); }

TPackage *PackageOf(QTreeWidgetItem *item)
{
    return item ? static_cast<TPackage *>(item->data(0, PackageRole).value<void *>()) : nullptr;
}

std::string InstalledVersion(const TPackage &p)
{
    std::error_code ec;
    if (p.FileCheck.empty() || !fs::exists(p.FileCheck, ec))
        return {};
    if (Upper(fs::path(p.FileCheck).extension().string()) == ".INI")
        return framework::TIniFile(p.FileCheck).ReadString("INFO", "VERSIONE", "");
    std::string name = "ProductName", version = "FileVersion";
    ReadVersionResource(p.FileCheck, name, version);
    return ReplaceAll(version, ",", ".");
}

} // namespace

TFormMaster::TFormMaster(const QStringList &arguments, QWidget *parent) : QWidget(parent), arguments_(arguments)
{
    setObjectName("FormMaster");
    setWindowTitle(MasterTexts::Caption);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
    setFixedSize(885, 659);
    setMask(UpgradeMask(size(), 24));
    Messaggia = [this](const QString &text) { QMessageBox::information(this, MasterTexts::Caption, BoxText(text)); };
    Avverte = [this](const QString &text) { QMessageBox::warning(this, MasterTexts::Caption, BoxText(text)); };
    Ask = [this](const QString &text) {
        // The buttons speak the program's language, not Qt's English.
        QMessageBox box(QMessageBox::Question, MasterTexts::Caption, BoxText(text), QMessageBox::Yes | QMessageBox::No,
                        this);
        box.button(QMessageBox::Yes)->setText(Tr("Sì"));
        box.button(QMessageBox::No)->setText(Tr("No"));
        return box.exec() == QMessageBox::Yes;
    };
    revisions_ = TInstallFolders::RevisionsFolder();

    background_ = new QLabel(this);
    background_->setGeometry(0, 0, 885, 659);
    background_->setPixmap(UpgradePicture("upgr_bgrn", {885, 659}));
    pages_ = new QStackedWidget(this);
    pages_->setGeometry(20, 110, 845, 450);
    pages_->addWidget(BuildSourcePage());
    pages_->addWidget(BuildAnalysisPage());
    pages_->addWidget(BuildUpdatePage());
    pages_->addWidget(BuildOptionsPage());
    title_ = new QLabel(this);
    title_->setObjectName("Title");
    title_->setGeometry(180, 30, 480, 40);
    title_->setStyleSheet("color: white; font-size: 18px; font-weight: bold;");

    exit_ = new TImageButton("upgr_exit", QString(), this);
    captions_.ToolTip(exit_, "Uscita dal programma");
    exit_->setGeometry(789, 8, 70, 90);
    logo_ = new TImageButton("upgr_logo_1", "", this);
    logo_->setGeometry(95, 8, 74, 90);
    options_ = new TImageButton("upgr_opti", QString(), this);
    captions_.ToolTip(options_, "Opzioni Internet");
    options_->setGeometry(684, 45, 53, 53);
    info_ = new TImageButton("upgr_info", QString(), this);
    captions_.ToolTip(info_, "Informazioni");
    info_->setGeometry(736, 45, 53, 53);
    back_ = new TImageButton("upgr_back", QString(), this);
    captions_.ToolTip(back_, "Indietro al passo precedente");
    back_->setGeometry(605, 573, 116, 46);
    forward_ = new TImageButton("upgr_forw", QString(), this);
    captions_.ToolTip(forward_, "Avanti al passo successivo");
    forward_->setGeometry(721, 573, 116, 46);
    backLabel_ = captions_.Text(new QLabel(this), "Indietro");
    backLabel_->setGeometry(605, 620, 116, 20);
    backLabel_->setAlignment(Qt::AlignCenter);
    forwardLabel_ = captions_.Text(new QLabel(this), "Avanti");
    forwardLabel_->setGeometry(721, 620, 116, 20);
    forwardLabel_->setAlignment(Qt::AlignCenter);
    // The received megabytes, the step with the package's title (the widest),
    // the download's result.
    const int statusX[3] = {30, 185, 485}, statusWidth[3] = {150, 295, 115};
    for (int i = 0; i < 3; ++i) {
        status_[i] = new QLabel(this);
        status_[i]->setGeometry(statusX[i], 630, statusWidth[i], 20);
    }
    connect(exit_, &QToolButton::clicked, this, &QWidget::close);
    connect(options_, &QToolButton::clicked, this, &TFormMaster::OpenOptions);
    connect(info_, &QToolButton::clicked, this, [this] {
        TFormAbout about(this);
        about.exec();
    });
    connect(back_, &QToolButton::clicked, this, &TFormMaster::Back);
    connect(forward_, &QToolButton::clicked, this, &TFormMaster::Forward);

    GoToPage(0);
    const QString first = arguments_.isEmpty() ? QString() : arguments_.front();
    if (first.compare("NOTOOLS", Qt::CaseInsensitive) == 0)
        noTools_ = true;
    if (!noTools_)
        noTools_ = fs::exists(fs::path(TInstallFolders::ModuleFileName()).parent_path() / "notools.upg");
    if (first.endsWith(".tesraupgrade", Qt::CaseInsensitive)) {
        SetInternet(false);
        path_->setText(first);
        GoToPage(1);
    }
}

TFormMaster::~TFormMaster() = default;

QWidget *TFormMaster::BuildSourcePage()
{
    auto *page = new QWidget;
    internetChoice_ = captions_.Text(new QRadioButton(page), "Esegui aggiornamento da Internet");
    internetChoice_->setGeometry(40, 40, 500, 24);
    internetChoice_->setChecked(true);
    localChoice_ = captions_.Text(new QRadioButton(page), "Esegui aggiornamento da un percorso locale");
    localChoice_->setGeometry(40, 80, 500, 24);
    path_ = new QLineEdit(page);
    captions_.ToolTip(path_, "percorso file upgrade");
    path_->setGeometry(60, 115, 560, 24);
    auto *browse = new QPushButton("...", page);
    browse->setGeometry(625, 115, 30, 24);
    auto *news = captions_.Text(new QPushButton(page), "Mostra archivio news");
    news->setGeometry(40, 200, 200, 30);
    setLanguage_ = new QPushButton("Set Language", page);
    setLanguage_->setGeometry(260, 200, 160, 30);
    setLanguage_->setVisible(ReadChangeLanguage(TInstallFolders::GlobalConfigFileName()) &&
                             TLanguageModule::Instance().HasLanguageFile());
    connect(internetChoice_, &QRadioButton::clicked, this, [this] { internet_ = true; });
    connect(localChoice_, &QRadioButton::clicked, this, [this] { internet_ = false; });
    connect(path_, &QLineEdit::textChanged, this, [this](const QString &text) { SetLocalFile(text); });
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QString(), path_->text(),
                                                          "File Tessaril Upgrade (*.TesraUpgrade *.tesraupgrade *.Txt *.txt);;Tutti i file (*)");
        if (!file.isEmpty())
            path_->setText(file);
    });
    connect(news, &QPushButton::clicked, this, [this] { OpenNewsArchive(Messaggia); });
    connect(setLanguage_, &QPushButton::clicked, this, &TFormMaster::Language);
    return page;
}

QWidget *TFormMaster::BuildAnalysisPage()
{
    auto *page = new QWidget;
    tree_ = new QTreeWidget(page);
    tree_->setObjectName("cxTL_Master");
    tree_->setGeometry(0, 0, 520, 400);
    tree_->setColumnCount(3);
    captions_.Keep([this] {
        tree_->setHeaderLabels({Tr("Seleziona"), Tr("Programma Revisionato"), Tr("Versione Attuale")});
    });
    tree_->setItemsExpandable(false);
    tree_->setRootIsDecorated(false);
    tree_->header()->resizeSection(0, 80);
    tree_->header()->resizeSection(1, 300);
    tree_->viewport()->installEventFilter(this);
    footerSelected_ = new QLabel(page);
    footerSelected_->setGeometry(0, 402, 80, 20);
    footerSelected_->setAlignment(Qt::AlignCenter);
    footerSelected_->setFrameShape(QFrame::Box);
    footerSize_ = new QLabel(page);
    footerSize_->setGeometry(80, 402, 300, 20);
    footerSize_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    footerSize_->setFrameShape(QFrame::Box);
    titlePanel_ = new THTMLLabel(page);
    titlePanel_->setGeometry(530, 0, 310, 60);
    titlePanel_->SetAvailableWidth(310);
    descriptionPanel_ = new THTMLLabel(page);
    descriptionPanel_->setGeometry(530, 70, 310, 300);
    descriptionPanel_->SetAvailableWidth(310);
    auto *again = captions_.Text(new QPushButton(page), "RIANALIZZA");
    captions_.ToolTip(again, "Effettua nuovamente l'analisi delle revisioni da applicare");
    again->setGeometry(530, 380, 150, 30);
    connect(again, &QPushButton::clicked, this, [this] { needToUpdate_ = AnalyzeRevisions(); CambiaPagina(1); });
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { FocusRow(item); });
    connect(tree_, &QTreeWidget::itemChanged, this, &TFormMaster::ItemChanged);
    return page;
}

QWidget *TFormMaster::BuildUpdatePage()
{
    auto *page = new QWidget;
    updateTree_ = new QTreeWidget(page);
    updateTree_->setObjectName("cxTL_Aggiornamento");
    updateTree_->setGeometry(0, 0, 840, 380);
    captions_.Keep([this] {
        updateTree_->setHeaderLabels(
            {Tr("Sezione \\ Nome Programma"), Tr("Download"), Tr("Aggiornamento"), Tr("Stato")});
    });
    updateTree_->setItemsExpandable(false);
    updateTree_->header()->resizeSection(0, 420);
    updateTree_->setItemDelegateForColumn(1, new TUpdateListBarDelegate(QColor(), updateTree_));
    updateTree_->setItemDelegateForColumn(2, new TUpdateListBarDelegate(QColor(0, 160, 0), updateTree_));
    updateFooter_ = new QLabel(page);
    updateFooter_->setGeometry(0, 382, 600, 20);
    stopButton_ = captions_.Text(new QPushButton(page), "INTERROMPI");
    captions_.ToolTip(stopButton_, "Interrompi la ricezione/applicazione degli aggiornamenti");
    stopButton_->setGeometry(690, 390, 150, 30);
    stopButton_->setEnabled(false);
    // A failed row's state cell tells why.
    connect(updateTree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int column) {
        if (column != 3 || item->text(3) != "Errore!")
            return;
        for (size_t k = 0; k < updateRows_.size() && k < updateChosen_.size(); ++k)
            if (updateRows_[k] == item)
                Avverte(Q(updateChosen_[k]->Errore_Scompattamento));
    });
    connect(stopButton_, &QPushButton::clicked, this, [this] {
        stopButton_->setEnabled(false);
        stop_ = true;
        status_[1]->setText(Tr("Download interrotto dall'utente"));
    });
    return page;
}

QWidget *TFormMaster::BuildOptionsPage()
{
    auto *page = new QWidget;
    auto *heading = new QLabel(page);
    captions_.Keep([heading] { heading->setText("<b>" + Tr("Opzioni Internet") + "</b>"); });
    heading->setGeometry(10, 0, 400, 20);
    auto *text = captions_.Text(new QLabel(page),
                                "Per collegarsi ad internet, il sistema mette a disposizione varie metodologie. In "
                                "alcuni sistemi, uno di questi metodi potrebbe dare malfunzionamenti. Nel caso si "
                                "notassero anomalie utilizzando il metodo standard, si può provare a cambiare tale "
                                "metodo.");
    text->setWordWrap(true);
    text->setGeometry(10, 22, 820, 40);
    const char *methods[] = {"Utilizzo librerie di sistema", "Utilizzo librerie di sistema (senza cache)",
                             "Utilizzo di librerie dirette"};
    for (int i = 0; i < 3; ++i) {
        method_[i] = captions_.Text(new QRadioButton(page), methods[i]);
        method_[i]->setGeometry(20, 66 + 24 * i, 400, 22);
    }
    method_[0]->setChecked(true);
    useProxy_ = captions_.Text(new QCheckBox(page), "La connessione utilizza un proxy server");
    useProxy_->setGeometry(20, 145, 400, 22);
    auto *authGroup = new QWidget(page);
    authGroup->setGeometry(40, 170, 400, 50);
    noAuth_ = captions_.Text(new QRadioButton(authGroup), "Il server non richiede autentificazione");
    noAuth_->setGeometry(0, 0, 400, 22);
    noAuth_->setChecked(true);
    auth_ = captions_.Text(new QRadioButton(authGroup), "Il server richiede autentificazione");
    auth_->setGeometry(0, 24, 400, 22);
    userLabel_ = captions_.Text(new QLabel(page), "Utente");
    userLabel_->setGeometry(40, 225, 80, 22);
    user_ = new QLineEdit(page);
    user_->setGeometry(120, 225, 200, 22);
    passwordLabel_ = captions_.Text(new QLabel(page), "password");
    passwordLabel_->setGeometry(340, 225, 80, 22);
    password_ = new QLineEdit(page);
    password_->setEchoMode(QLineEdit::Password);
    password_->setGeometry(420, 225, 200, 22);
    auto *serverLabel = captions_.Text(new QLabel(page), "Server");
    serverLabel->setGeometry(40, 252, 80, 22);
    server_ = new QLineEdit(page);
    server_->setGeometry(120, 252, 200, 22);
    auto *portLabel = captions_.Text(new QLabel(page), "Porta");
    portLabel->setGeometry(340, 252, 80, 22);
    port_ = new QLineEdit("0", page);
    port_->setGeometry(420, 252, 80, 22);
    auto *usage = new QLabel(page);
    captions_.Keep([usage] { usage->setText("<b>" + Tr("Opzioni Utilizzo") + "</b>"); });
    usage->setGeometry(10, 285, 400, 20);
    auto *usageText = captions_.Text(
        new QLabel(page),
        "Il programma ha una funzione di scansione e di notifica automatica degli aggiornamenti dei moduli.");
    usageText->setGeometry(10, 307, 820, 20);
    automatic_ = captions_.Text(new QCheckBox(page), " Attiva notifica aggiornamenti automatica");
    automatic_->setGeometry(20, 330, 400, 22);
    auto *confirm = captions_.Text(new QPushButton(page), "Conferma");
    confirm->setGeometry(560, 400, 130, 30);
    auto *cancel = captions_.Text(new QPushButton(page), "Annulla");
    cancel->setGeometry(700, 400, 130, 30);
    connect(useProxy_, &QCheckBox::toggled, this, [this] { UpdateOptionStates(); });
    connect(auth_, &QRadioButton::toggled, this, [this] { UpdateOptionStates(); });
    connect(confirm, &QPushButton::clicked, this, &TFormMaster::ConfirmOptions);
    connect(cancel, &QPushButton::clicked, this, &TFormMaster::CancelOptions);
    UpdateOptionStates();
    return page;
}

void TFormMaster::UpdateOptionStates()
{
    const bool proxy = useProxy_->isChecked();
    const bool withUser = proxy && auth_->isChecked();
    noAuth_->setEnabled(proxy);
    auth_->setEnabled(proxy);
    server_->setEnabled(proxy);
    port_->setEnabled(proxy);
    for (QWidget *w : {static_cast<QWidget *>(user_), static_cast<QWidget *>(password_),
                       static_cast<QWidget *>(userLabel_), static_cast<QWidget *>(passwordLabel_)})
        w->setEnabled(withUser);
}

void TFormMaster::LoadOptions()
{
    const TConnectionSettings s =
        LoadConnectionSettings(InternetConfigFileName(revisions_), TInstallFolders::GlobalConfigFileName());
    if (s.Metodo >= 0 && s.Metodo <= 2)
        method_[s.Metodo]->setChecked(true);
    useProxy_->setChecked(s.UtilizzoProxy);
    (s.ProxyAutentificazione ? auth_ : noAuth_)->setChecked(true);
    user_->setText(Q(s.ProxyUtente));
    password_->setText(Q(s.ProxyPwd));
    server_->setText(Q(s.ProxyServer));
    port_->setText(Q(s.ProxyPorta.empty() ? "0" : s.ProxyPorta));
    automatic_->setChecked(s.Automatici);
    UpdateOptionStates();
}

void TFormMaster::ConfirmOptions()
{
    if (!automatic_->isChecked())
        kelvo::framework::ui::TSingleInstance::Send(TrayInstanceName, kelvo::framework::ui::InstanceRuntimeDir(),
                                                    kelvo::framework::ui::TSingleInstance::Message::Quit, {QString()});
    TConnectionSettings s;
    s.Metodo = method_[1]->isChecked() ? 1 : method_[2]->isChecked() ? 2 : 0;
    s.UtilizzoProxy = useProxy_->isChecked();
    s.ProxyAutentificazione = auth_->isChecked();
    s.ProxyUtente = user_->text().toStdString();
    s.ProxyPwd = password_->text().toStdString();
    s.ProxyServer = server_->text().toStdString();
    s.ProxyPorta = port_->text().toStdString();
    s.Automatici = automatic_->isChecked();
    try {
        SaveConnectionSettings(s, InternetConfigFileName(revisions_), TInstallFolders::GlobalConfigFileName());
    } catch (const std::exception &e) {
        Messaggia(QString::fromUtf8(e.what()));
        return;
    }
    GoToPage(optionsFrom_);
}

void TFormMaster::CancelOptions() { GoToPage(optionsFrom_); }

void TFormMaster::OpenOptions()
{
    if (CurrentPage() != 3)
        optionsFrom_ = CurrentPage();
    GoToPage(3);
}

int TFormMaster::CurrentPage() const { return pages_->currentIndex(); }

void TFormMaster::SetLocalFile(const QString &file)
{
    if (file != localFile_)
        analysedLocal_ = false;
    localFile_ = file;
    localFolder_ = QFileInfo(file).absolutePath() + "/";
    if (path_->text() != file)
        path_->setText(file);
}

void TFormMaster::SetInternet(bool internet)
{
    internet_ = internet;
    (internet ? internetChoice_ : localChoice_)->setChecked(true);
}

void TFormMaster::GoToPage(int page)
{
    // While packages are put in place the wizard stays on its last page.
    if (applying_)
        return;
    switch (page) {
    case 0:
        options_->setEnabled(true);
        break;
    case 1:
        options_->setEnabled(true);
        if (!internet_ && !QFileInfo(localFile_).isFile()) {
            Messaggia(QString(MasterTexts::MissingLocal) + "\r" + localFile_);
            return;
        }
        if (internet_ || !analysedLocal_)
            needToUpdate_ = AnalyzeRevisions();
        break;
    case 2:
        if (!StartUpdate())
            return;
        break;
    case 3:
        options_->setEnabled(false);
        LoadOptions();
        break;
    default:
        return;
    }
    CambiaPagina(page);
}

void TFormMaster::CambiaPagina(int page)
{
    logo_->SetPicture(QString("upgr_logo_%1").arg(page + 1));
    pages_->setCurrentIndex(page);
    const bool optionsPage = page == 3;
    back_->setEnabled(page != 0);
    backLabel_->setEnabled(page != 0);
    back_->SetPicture(page != 0 ? "upgr_back" : "upgr_back_dis");
    const bool forward = page == 1 ? tree_->topLevelItemCount() > 0 : page != 2;
    forward_->setEnabled(forward);
    forwardLabel_->setEnabled(forward);
    forward_->SetPicture(forward ? "upgr_forw" : "upgr_forw_dis");
    back_->setVisible(!optionsPage);
    forward_->setVisible(!optionsPage);
    backLabel_->setVisible(!optionsPage);
    forwardLabel_->setVisible(!optionsPage);
    title_->setText(Tr(PageCaptions[page]));
}

QString TFormMaster::TitleText() const { return title_->text(); }
bool TFormMaster::ForwardEnabled() const { return forward_->isEnabled(); }
QString TFormMaster::FooterSelected() const { return footerSelected_->text(); }
QString TFormMaster::FooterSize() const { return footerSize_->text(); }
QString TFormMaster::TitleHtml() const { return titlePanel_->Caption(); }
QString TFormMaster::DownloadStatus() const { return status_[0]->text(); }
QString TFormMaster::StepStatus() const { return status_[1]->text(); }
QString TFormMaster::DownloadResult() const { return status_[2]->text(); }

void TFormMaster::Forward()
{
    if (!forward_->isEnabled())
        return;
    if (CurrentPage() == 0) {
        ClearUpdateUrlCache();
        GoToPage(1);
    } else if (CurrentPage() == 1) {
        GoToPage(2);
    }
}

void TFormMaster::Back()
{
    if (applying_ || !back_->isEnabled())
        return;
    if (CurrentPage() == 2)
        GoToPage(1);
    else if (CurrentPage() == 1)
        GoToPage(0);
}

bool TFormMaster::AnalyzeRevisions()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++analyses_;
    filling_ = true;
    tree_->clear();
    filling_ = false;
    analysedLocal_ = false;
    packages_.clear();
    linked_.clear();
    bool result = false;
    std::string file;
    bool ok = true;
    if (internet_) {
        std::error_code ec;
        fs::create_directories(revisions_, ec);
        file = revisions_ + "upgrade2.0.tesraupgrade";
        TCheckContext context;
        context.RevisionsFolder = revisions_;
        const TServiceAddresses addresses = LoadServiceAddresses(TInstallFolders::GlobalConfigFileName());
        context.InfoPage = addresses.InfoPage;
        context.NewsAddress = addresses.News;
        context.GlobalConfig = TInstallFolders::GlobalConfigFileName();
        context.Message = [this](const std::string &text) { Messaggia(Q(text)); };
        context.Download.CABundle = CABundle;
        try {
            ok = CheckForUpdates(file, false, "", 0, 0, context);
        } catch (const kelvo::EAbort &) {
            QApplication::restoreOverrideCursor();
            return false;
        } catch (const std::exception &e) {
            QApplication::restoreOverrideCursor();
            Messaggia(QString::fromUtf8(e.what()));
            return false;
        }
    } else {
        file = localFile_.toStdString();
    }
    if (ok) {
        TReadOptions options;
        options.Language = TLanguageModule::Instance().GetLNGISO().toStdString();
        options.Message = [this](const std::string &, const std::string &text) { Messaggia(Q(text)); };
        if (ReadUpdateControlFile(file, packages_, linked_, options)) {
            analysedLocal_ = !internet_;
            result = true;
        } else {
            SetPanels("<b>Nessun aggiornamento<br> da applicare.</b>",
                      "<br>Dalle analisi effettuate il sistema risulta aggiornato con tutte "
                      "le revisioni finora<br>rilasciate.");
            Messaggia(Tr(MasterTexts::UpToDate));
        }
        filling_ = true;
        for (auto &p : packages_)
            AddPackageToRevisionTree(*p);
        for (auto &p : linked_)
            AddPackageToRevisionTree(*p);
        tree_->expandAll();
        filling_ = false;
        MarkControlFileRead(file);
        UpdateSectionChecks();
        ContatoriPatch();
    }
    QApplication::restoreOverrideCursor();
    return result;
}

void TFormMaster::AddPackageToRevisionTree(TPackage &p)
{
    if (noTools_ && p.Livello == "-2") {
        const bool listed = LowerText(p.Titolo).find("upgrade") != std::string::npos ||
                            LowerText(p.FileCheck).find(".dll") != std::string::npos;
        if (!listed) {
            p.Selezionato = false;
            return;
        }
    }
    QTreeWidgetItem *group = nullptr;
    for (int i = 0; i < tree_->topLevelItemCount() && !group; ++i)
        if (tree_->topLevelItem(i)->text(1) == Q(p.Sezione))
            group = tree_->topLevelItem(i);
    if (!group) {
        group = new QTreeWidgetItem(tree_);
        group->setText(1, Q(p.Sezione));
        group->setCheckState(0, Qt::Checked);
        QFont font = group->font(1);
        font.setBold(true);
        group->setFont(1, font);
        group->setForeground(1, QColor(0, 0, 255));
    }
    auto *row = new QTreeWidgetItem(group);
    row->setData(0, PackageRole, QVariant::fromValue(static_cast<void *>(&p)));
    row->setCheckState(0, p.Selezionato ? Qt::Checked : Qt::Unchecked);
    row->setText(1, Q(p.Titolo + " (" + p.Versione + ")"));
    const std::string installed = InstalledVersion(p);
    row->setText(2, installed.empty() ? Tr("Non disponibile") : Q(installed));
    row->setData(2, Qt::UserRole, installed.empty());
    row->setTextAlignment(2, Qt::AlignCenter);
}

void TFormMaster::ItemChanged(QTreeWidgetItem *item, int column)
{
    if (filling_ || column != 0)
        return;
    if (TPackage *p = PackageOf(item)) {
        p->Selezionato = item->checkState(0) != Qt::Unchecked;
        ContatoriPatch();
    }
}

void TFormMaster::SelectAll(bool checked)
{
    filling_ = true;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        for (int k = 0; k < tree_->topLevelItem(i)->childCount(); ++k) {
            QTreeWidgetItem *row = tree_->topLevelItem(i)->child(k);
            row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
            if (TPackage *p = PackageOf(row))
                p->Selezionato = checked;
        }
    filling_ = false;
    ContatoriPatch();
}

bool TFormMaster::eventFilter(QObject *watched, QEvent *event)
{
    // The selection menu only with Ctrl held.
    if (watched == tree_->viewport() && event->type() == QEvent::ContextMenu) {
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        if (menuEvent->modifiers() & Qt::ControlModifier)
            TreeMenu(menuEvent->pos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFormMaster::TreeMenu(const QPoint &at)
{
    QMenu menu(this);
    QAction *all = menu.addAction(Tr("Seleziona tutto"));
    QAction *none = menu.addAction(Tr("Deseleziona tutto"));
    QAction *chosen = ExecMenu ? ExecMenu(menu, at) : menu.exec(tree_->viewport()->mapToGlobal(at));
    if (chosen == all)
        SelectAll(true);
    else if (chosen == none)
        SelectAll(false);
}

void TFormMaster::UpdateSectionChecks()
{
    filling_ = true;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        QTreeWidgetItem *group = tree_->topLevelItem(i);
        bool any = false;
        for (int k = 0; k < group->childCount(); ++k)
            if (TPackage *p = PackageOf(group->child(k)); p && p->Selezionato)
                any = true;
        group->setCheckState(0, any ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
}

void TFormMaster::ContatoriPatch()
{
    int count = 0;
    double bytes = 0;
    for (const auto *list : {&packages_, &linked_})
        for (const auto &p : *list)
            if (p->Selezionato) {
                ++count;
                bytes += p->Dimensione;
            }
    footerSelected_->setText(Tr("%1 selez.").arg(count));
    footerSize_->setText(QString::asprintf("%1.2f MB", bytes / 1048576.0));
}

void TFormMaster::FocusRow(QTreeWidgetItem *item)
{
    if (!item) {
        SetPanels("Nessuna informazione disponibile", "");
        return;
    }
    SetPanels(nullptr, nullptr);
    if (TPackage *p = PackageOf(item)) {
        titlePanel_->SetCaption(Q("<b>" + p->Titolo + (p->MinorPatch ? " (minor fix)</b>" : "</b>")));
        descriptionPanel_->SetCaption(Q(p->Descrizione));
    } else {
        titlePanel_->SetCaption(item->text(1));
        descriptionPanel_->SetCaption(QString());
    }
}

bool TFormMaster::StartUpdate()
{
    std::vector<TPackage *> chosen;
    for (const auto *list : {&packages_, &linked_})
        for (const auto &p : *list)
            if (p->Selezionato)
                chosen.push_back(p.get());
    if (chosen.empty()) {
        Messaggia(Tr(MasterTexts::NothingSelected));
        return false;
    }
    updateTree_->clear();
    updateRows_.clear();
    updateChosen_ = chosen;
    groupCounts_.clear();
    for (TPackage *p : chosen) {
        QTreeWidgetItem *group = nullptr;
        for (int i = 0; i < updateTree_->topLevelItemCount() && !group; ++i)
            if (updateTree_->topLevelItem(i)->text(0) == Q(p->Sezione))
                group = updateTree_->topLevelItem(i);
        if (!group) {
            group = new QTreeWidgetItem(updateTree_, {Q(p->Sezione), QString(), QString(), ""});
            SetBar(group, 1, 0);
            SetBar(group, 2, 0);
        }
        auto *row = new QTreeWidgetItem(group, {Q(p->Titolo), QString(), QString(), "---"});
        SetBar(row, 1, 0);
        SetBar(row, 2, 0);
        updateRows_.push_back(row);
    }
    updateTree_->expandAll();
    updateCount_ = static_cast<int>(chosen.size());
    updateFooter_->setText(Tr("Sono state selezionate %1 revisioni da applicare").arg(updateCount_));
    QTimer::singleShot(0, this, [this, chosen] {
        applying_ = true;
        stop_ = false;
        back_->setEnabled(false);
        stopButton_->setEnabled(true);
        status_[1]->setText(Tr("Inizio procedura aggiornamento..."));
        downloadedMiB_ = 0;
        totalMiB_ = 0;
        for (const TPackage *p : chosen)
            totalMiB_ += p->Dimensione / 1048576.0;
        feedRow_ = -1;
        static TPkexecApplier elevated;
        TUpdateRun run;
        run.Internet = internet_;
        run.LocalFolder = localFolder_.toStdString();
        run.RevisionsFolder = revisions_;
        run.Settings =
            LoadConnectionSettings(InternetConfigFileName(revisions_), TInstallFolders::GlobalConfigFileName());
        run.Download.Progress = [this](double max, double position, const std::string &) {
            return DownloadProgress(max, position);
        };
        run.Download.CABundle = CABundle;
        run.RowStep = [this](size_t k, TRowStep step) { FeedRow(k, step); };
        run.ApplyProgress = [this](size_t k, int percent) {
            if (k < updateRows_.size())
                SetBar(updateRows_[k], 2, percent);
            stopButton_->setEnabled(percent != 0);
        };
        run.Applier = Applier ? Applier : &elevated;
        run.Message = [this](const std::string &text) { Avverte(Q(text)); };
        run.Stop = [this] {
            QCoreApplication::processEvents();
            return stop_;
        };
        run.IsLockHeld = [](const std::string &name) {
            return kelvo::framework::ui::IsLockHeld(kelvo::framework::ui::InstanceRuntimeDir(), Q(name));
        };
        std::vector<TRowState> states;
        const bool allOk = ApplyUpdates(chosen, run, states);
        feedRow_ = -1;
        applying_ = false;
        stopButton_->setEnabled(false);
        status_[1]->setText(allOk ? Tr("Aggiornamento completato") : Tr("Aggiornamento non completato"));
        // A stopped run has told the user already and leaves its revisions to apply.
        if (!stop_) {
            if (allOk)
                Messaggia(MasterTexts::AllApplied);
            else
                Avverte(QString(MasterTexts::NotAllApplied) + kelvo::framework::kSupportMailAddress +
                        MasterTexts::NotAllAppliedEnd);
            needToUpdate_ = !allOk;
        }
        back_->setEnabled(true);
        if (allOk)
            close();
    });
    return true;
}

void TFormMaster::SetBar(QTreeWidgetItem *item, int column, int percent)
{
    item->setData(column, Qt::DisplayRole, percent);
}

int TFormMaster::Bar(const QTreeWidgetItem *item, int column) { return item->data(column, Qt::DisplayRole).toInt(); }

bool TFormMaster::DownloadProgress(double max, double position)
{
    // Transfers outside the apply step have no row.
    if (feedRow_ < 0 || static_cast<size_t>(feedRow_) >= updateRows_.size()) {
        status_[0]->clear();
        return false;
    }
    stopButton_->setEnabled(max != 0);
    QTreeWidgetItem *row = updateRows_[feedRow_];
    const TPackage &p = *updateChosen_[feedRow_];
    row->setText(0, QString("%1 -> [ %2 \\ %3 MB ]").arg(Q(p.Titolo), UpdateListMiB(position), UpdateListMiB(p.Dimensione)));
    SetBar(row, 1, p.Dimensione != 0 ? static_cast<int>(position / p.Dimensione * 100) : 0);
    status_[0]->setText(QString("%1 \\ %2 MB").arg(QString::number(position / 1048576.0 + downloadedMiB_, 'f', 2),
                                                    QString::number(totalMiB_, 'f', 2)));
    QCoreApplication::processEvents();
    return stop_;
}

void TFormMaster::FeedRow(size_t k, TRowStep step)
{
    if (k >= updateRows_.size())
        return;
    QTreeWidgetItem *row = updateRows_[k];
    QTreeWidgetItem *group = row->parent();
    TUpdateGroupCount &count = groupCounts_[group];
    const TPackage &p = *updateChosen_[k];
    const auto percentOf = [group](int done) { return group->childCount() ? done * 100 / group->childCount() : 0; };
    switch (step) {
    case TRowStep::Download:
        updateTree_->scrollToItem(row);
        ++count.Downloaded;
        row->setText(3, "Download...");
        status_[1]->setText(Tr("Download: ") + Q(p.Titolo));
        status_[2]->setStyleSheet("color: rgb(0, 196, 0);");
        status_[2]->clear();
        feedRow_ = static_cast<int>(k);
        break;
    case TRowStep::Scaricato:
    case TRowStep::NonScaricato:
        feedRow_ = -1;
        downloadedMiB_ += p.Dimensione / 1048576.0;
        if (step == TRowStep::Scaricato) {
            status_[2]->setText(status_[2]->text() + " Ok!");
        } else {
            status_[2]->setStyleSheet("color: red;");
            status_[2]->setText("Errore!");
        }
        if (!stop_)
            SetBar(group, 1, percentOf(count.Downloaded));
        break;
    case TRowStep::Aggiornamento:
        updateTree_->scrollToItem(row);
        row->setText(3, "Aggiornamento...");
        status_[1]->setText(Tr("Aggiornamento: ") + Q(p.Titolo));
        break;
    case TRowStep::Ok:
    case TRowStep::Errore:
    case TRowStep::Interrotto:
        row->setText(3, step == TRowStep::Ok ? "Ok!" : step == TRowStep::Errore ? "Errore!" : "Interrotto!");
        // The group's bar counts the rows put in place: a failed row never
        // fills it.
        if (step == TRowStep::Ok) {
            SetBar(row, 2, 100);
            SetBar(group, 2, percentOf(++count.Applied));
        }
        break;
    }
    updateTree_->viewport()->update();
}

void TFormMaster::SetPanels(const char *title, const char *description)
{
    titleSource_ = title;
    descriptionSource_ = description;
    if (title)
        titlePanel_->SetCaption(Tr(title));
    if (description)
        descriptionPanel_->SetCaption(*description ? Tr(description) : QString());
}

void TFormMaster::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && pages_)
        Retranslate();
    QWidget::changeEvent(event);
}

void TFormMaster::Retranslate()
{
    captions_.Apply();
    title_->setText(Tr(PageCaptions[CurrentPage()]));
    SetPanels(titleSource_, descriptionSource_);
    const bool filling = filling_;
    filling_ = true;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        for (int k = 0; k < tree_->topLevelItem(i)->childCount(); ++k)
            if (QTreeWidgetItem *row = tree_->topLevelItem(i)->child(k); row->data(2, Qt::UserRole).toBool())
                row->setText(2, Tr("Non disponibile"));
    filling_ = filling;
    if (!footerSelected_->text().isEmpty())
        ContatoriPatch();
    if (updateCount_ >= 0)
        updateFooter_->setText(Tr("Sono state selezionate %1 revisioni da applicare").arg(updateCount_));
}

void TFormMaster::Language()
{
    TLanguageModule::Instance().ChangeLanguage(true, this);
    CambiaPagina(CurrentPage());
}

void TFormMaster::ShowBackup()
{
    TFormBackup backup(this);
    backup.exec();
}

void TFormMaster::closeEvent(QCloseEvent *event)
{
    if (applying_) {
        Messaggia(Tr(MasterTexts::Applying));
        event->ignore();
        return;
    }
    if (needToUpdate_) {
        stop_ = true;
        if (!Ask(Tr(MasterTexts::NotCompleted))) {
            stop_ = false;
            event->ignore();
            return;
        }
    }
    filling_ = true;
    tree_->clear();
    updateTree_->clear();
    updateRows_.clear();
    packages_.clear();
    linked_.clear();
    if (HandOff)
        HandOff();
    event->accept();
}

void TFormMaster::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        dragFrom_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    } else if (event->button() == Qt::RightButton) {
        QMenu menu(this);
        menu.addAction(Tr("Opzioni Internet"));
        QAction *backup = menu.addAction(Tr("Esegui backup delle revisioni"));
        menu.addAction(Tr("Informazioni Programma"));
        QAction *chosen = ExecMenu ? ExecMenu(menu, event->pos()) : menu.exec(event->globalPosition().toPoint());
        if (chosen == backup)
            ShowBackup();
    }
    QWidget::mousePressEvent(event);
}

void TFormMaster::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - dragFrom_);
    QWidget::mouseMoveEvent(event);
}

} // namespace kelvo::upgrade::ui
