#include "framework/ui/frmMainBase.h"

#include "framework/CommonAppConf.h"
#include "framework/InfoProgrammi.h"
#include "framework/PathUtils.h"
#include "framework/WaitDialog.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/ExceptionDisplay.h"
#include "framework/ui/SingleInstance.h"
#include "framework/ui/dlgAppConfBase.h"
#include "framework/ui/dlgError.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmNews.h"
#include "framework/ui/frmSplash.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"
#include "lib/util/Rounding.h"

#include <clocale>

#include <QByteArray>
#include <QDir>
#include <QLocale>
#include <QFileInfo>

#include <array>
#include <filesystem>

namespace kelvo::framework::ui {

namespace {

TMainFormBase *mainForm = nullptr;
QString fileVersion = KELVO_FILE_VERSION;
QString productName = "Tessaril Kelvo";
QString productVersion = KELVO_PRODUCT_VERSION;

// The window colour of each scheme's ribbon.
QColor SchemeColor(int index)
{
    switch (index) {
    case 1:
        return QColor(246, 246, 246);
    case 2:
        return QColor(229, 229, 229);
    default:
        return QColor(255, 255, 255);
    }
}

// Qt's file dialog dates its files by the system locale, which Qt reads from
// the environment once, while the application is made: for that moment the
// dates are Italian (LC_TIME), so that it names the months as the rest of the
// program does; then the C library is given back the user's own settings.
// A locale the user forces with LC_ALL still wins.
bool lcTimeWasSet = false;
QByteArray lcTimeBefore;

int &WithItalianDates(int &argc)
{
    lcTimeWasSet = qEnvironmentVariableIsSet("LC_TIME");
    lcTimeBefore = qgetenv("LC_TIME");
    qputenv("LC_TIME", "it_IT.UTF-8");
    return argc;
}

void GiveBackTheUsersDates()
{
    if (lcTimeWasSet)
        qputenv("LC_TIME", lcTimeBefore);
    else
        qunsetenv("LC_TIME");
    std::setlocale(LC_ALL, "");
}

} // namespace

TMainFormBase *MainForm() { return mainForm; }

void SetProgramVersionTexts(const QString &fileVersionText, const QString &productNameText,
                            const QString &productVersionText)
{
    fileVersion = fileVersionText;
    productName = productNameText;
    productVersion = productVersionText;
}

// --- the application ------------------------------------------------------------------------

TApplication::TApplication(int &argc, char **argv) : QApplication(WithItalianDates(argc), argv)
{
    GiveBackTheUsersDates();
    // The title only names the application: as a display name the platform
    // would append it to every window caption.
    setApplicationName(QString::fromUtf8(ApplicationTitle));
    InstallItalianStandardTexts(*this);
    containers::SetClipboard(&clipboard_);
}

TApplication::~TApplication()
{
    if (containers::HasClipboard() && &containers::Clipboard() == &clipboard_)
        containers::SetClipboard(nullptr);
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (mainForm)
            mainForm->ApplicationException(std::current_exception());
        else
            ShowApplicationException(std::current_exception());
    }
    return false;
}

// --- the main form ------------------------------------------------------------------------

TMainFormBase::TMainFormBase()
{
    Assert(mainForm == nullptr, "frmMainBase", "TMainFormBase: one main form per process");
    mainForm = this;
}

TMainFormBase::~TMainFormBase()
{
    // Windows still open go first: they close their documents through the manager.
    while (DocumentFormCount() > 0)
        delete DocumentFormByIndex(0);
    GetCommonAppConf().OnColorSchemeChanged = nullptr;
    appConf_.reset();
    background_ = QImage();
    docsManager_.reset();
    if (resetPlacements_)
        QFile::remove(FormsIniFileName());
    mainForm = nullptr;
}

QString TMainFormBase::GetFileVersion() { return fileVersion; }
QString TMainFormBase::GetProductName() { return productName; }
QString TMainFormBase::GetProductVersion() { return productVersion; }
int TMainFormBase::GetMajorVersion() { return fileVersion.section('.', 0, 0).toInt(); }
int TMainFormBase::GetMinorVersion() { return fileVersion.section('.', 1, 1).toInt(); }
int TMainFormBase::GetVersionCode() { return (GetMajorVersion() & 255) * 256 + (GetMinorVersion() & 255); }

QString TMainFormBase::GetProgramName()
{
    return QString::fromStdString(GetInfoProgrammi().NomeProgramma(GetProgramId(), GetMajorVersion()));
}

std::string TMainFormBase::GetSettingsFileName(uint16_t programId, int version)
{
    return TPathUtils::MainProgramDataFolder() + "/" + GetInfoProgrammi().IniFileName(programId, version);
}

std::string TMainFormBase::GetOwnSettingsFileName() { return GetSettingsFileName(GetProgramId(), GetMajorVersion()); }

TAppConfFormBase *TMainFormBase::CreateAppConfForm(QWidget *owner) { return new TAppConfFormBase(owner); }

std::unique_ptr<TAppConfBase> TMainFormBase::CreateAppConf(const std::string &fileName)
{
    return std::make_unique<TAppConfBase>(fileName);
}

TDocsManagerBase &TMainFormBase::DocsManager() const
{
    Assert(bool(docsManager_), "frmMainBase", "TMainFormBase: no document manager");
    return *docsManager_;
}

TAppConfBase &TMainFormBase::AppConf() const
{
    Assert(bool(appConf_), "frmMainBase", "TMainFormBase: no settings");
    return *appConf_;
}

QString TMainFormBase::FormsIniFileName() const
{
    return QString::fromStdString(TPathUtils::MainProgramDataFolder()) + "/forms.ini";
}

void TMainFormBase::Terminate()
{
    terminated_ = true;
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void TMainFormBase::Start(const QStringList &arguments)
{
    LoadBrandResources();
    SetBackgroundPicture(BrandGraphic("BACKGROUND"));
    TPathUtils::SetMainProgram(GetProgramId(), GetMajorVersion());
    SetProgramFileVersion(fileVersion.toStdString());
    QDir().mkpath(QString::fromStdString(TPathUtils::MainProgramDataFolder()));

    // From here to the end of the start-up the splash shows the steps of
    // every wait dialog, which stay invisible.
    const bool wasHidden = SetWaitFormsHidden(true);
    splash_ = std::make_unique<TSplash>();
    SetWaitSink(std::shared_ptr<IWaitSink>(splash_.get(), [](IWaitSink *) {}));
    splash_->Start();
    struct Restore {
        TMainFormBase *form;
        bool hidden;
        ~Restore()
        {
            SetWaitSink(nullptr);
            form->splash_.reset();
            SetWaitFormsHidden(hidden);
        }
    } restore {this, wasHidden};

    try {
        docsManager_ = CreateDocsManager(GetDocumentExtension());
    } catch (const std::exception &) {
        splash_->hide();
        ShowApplicationException(std::current_exception(), nullptr);
        Terminate();
        return;
    }
    docsManager_->StoreWorkArea = true;
    docsManager_->OnWarning = [](const std::string &message) {
        MessageDlg(WarningText(QString::fromStdString(message)), TMsgDlgType::Warning, QMessageBox::Ok);
    };

    const std::string settingsFile = GetOwnSettingsFileName();
    appConf_ = CreateAppConf(settingsFile);
    TAppConfBase &conf = *appConf_;
    docsManager_->OpenRecentFiles(settingsFile, conf.GetMaxRecenti());
    // Only one program of this version starts this far (the single-instance
    // lock): what a killed run left behind and nobody can recover goes now.
    docsManager_->RemoveLeftoverWorkFiles();
    docsManager_->BackupEnabled = conf.GetBackupEnabled();
    docsManager_->SetMaxBackupFiles(conf.GetMaxBackupFiles());
    docsManager_->RecentFiles().SetEnabled(conf.GetUsaCronologia());
    conf.OnMaxRecentiChanged = [this](int32_t count) { docsManager_->RecentFiles().SetMaxCount(count); };
    conf.OnBackupEnabledChanged = [this](bool value) { docsManager_->BackupEnabled = value; };
    conf.OnMaxBackupFilesChanged = [this](int32_t count) { docsManager_->SetMaxBackupFiles(count); };
    conf.OnMultiDocumentoChanged = [this] { RefreshDocumentForms(); };

    int scheme = 0;
    try {
        scheme = GetCommonAppConf().GetColorScheme();
    } catch (const std::exception &) {
        scheme = 0;  // no shared settings yet: the default look
    }
    UpdateColorScheme(scheme);
    // A scheme chosen in the options applies here at once.
    GetCommonAppConf().OnColorSchemeChanged = [this](int32_t index) {
        UpdateColorScheme(index);
        BroadcastColorScheme();
    };

    SetupDictionaries(TPathUtils::CommonFilesFolder() + "/Dictionary");
    liveSpell_.SetLiveSpelling(conf.GetControlloOrtoAuto());
    liveSpell_.SetLiveCorrect(conf.GetCorrezioneOrtoAuto());
    liveSpell_.ApplyConfiguration();
    // The options switch the checker at once.
    conf.OnControlloOrtoAutoChanged = [this](bool value) {
        liveSpell_.SetLiveSpelling(value);
        liveSpell_.ApplyConfiguration();
    };
    conf.OnCorrezioneOrtoAutoChanged = [this](bool value) {
        liveSpell_.SetLiveCorrect(value);
        liveSpell_.ApplyConfiguration();
    };

    OpenWorkArea(*docsManager_);
    if (terminated_)
        return;

    if (docsManager_->HasDocumentClass()) {
        QStringList documents;
        for (const QString &argument : arguments)
            if (!TSingleInstance::IsCommandLineSwitch(argument))
                documents << argument;
        // The documents of the last session, but for those whose copy
        // survived a crash: these are offered for recovery, not reopened
        // over. A document the user names is opened as asked.
        if (documents.isEmpty() && conf.GetAutoOpen())
            for (const std::string &path : conf.GetOpenDocuments())
                if (!docsManager_->RecentFiles().HasUnsaved(path))
                    documents << QString::fromStdString(path);
        // Each in a window of its own: the single-document mode says what
        // "Apri" does with the open window, it drops no document asked for.
        for (const QString &document : documents) {
            GuardAction([&document] { TDocumentFormBase::OpenDocumentFile(document, false, {}, true); });
            if (splash_)
                splash_->repaint();
        }
    }
    for (const QString &argument : arguments)
        if (TSingleInstance::IsCommandLineSwitch(argument))
            HandleCommandLineSwitch(argument);

    if (DocumentFormCount() == 0) {
        TDocumentFormBase::OpenDocument(QString());
        if (docsManager_->HasDocumentClass())
            QMetaObject::invokeMethod(this, &TMainFormBase::WMShowBackstage, Qt::QueuedConnection);
    }

    const QString ext = QString::fromStdString(GetDocumentExtension());
    openFilter_ = QString::fromStdString(
        GetOpenDialogFilter("Documenti di " + std::string(ApplicationTitle), GetDocumentExtension()));
    saveFilter_ = QString("Documenti di %1|*%2").arg(QString::fromUtf8(ApplicationTitle), ext);
    // The news come once the first window is up; the request never holds it.
    QMetaObject::invokeMethod(this, [] { StartStartupNews(); }, Qt::QueuedConnection);
    // Hand-overs that came while the start-up ran its wait steps open once
    // the start-up is over (the splash gone, the wait windows back).
    QMetaObject::invokeMethod(
        this,
        [this] {
            started_ = true;
            OpenHeldRequests();
        },
        Qt::QueuedConnection);
    emit Started();
}

void TMainFormBase::WMShowBackstage()
{
    if (DocumentFormCount() == 1)
        DocumentFormByIndex(0)->ShowBackstage();
}

void TMainFormBase::SetupDictionaries(const std::string &folder)
{
    std::vector<std::string> folders{folder};
    std::vector<std::string> names = wp::MainDictionariesIn(folder);
    // Without the Italian dictionary among the common files, the system's one.
    const std::string italian = wp::DictionaryFolderFor(folder);
    if (!italian.empty() && italian != folder) {
        folders.push_back(italian);
        names.push_back("it_IT.dic");
    }
    liveSpell_.SetDictionaryFolders(folders);
    liveSpell_.SetMainDictionaries(names);
    liveSpell_.SetMappingDictionary(wp::MappingDictionaryIn(folder));
    liveSpell_.SetUserDictionary(TPathUtils::MainProgramDataFolder() + "/user.dic");
    liveSpell_.ApplyConfiguration();
}

namespace {

// What went wrong, as the exception says it.
QString FailureText(const std::exception &e) { return QString::fromUtf8(e.what()); }

} // namespace

// A work area that cannot be used is never left behind without a word: the
// message names the folder and the cause, and the user chooses whether the
// program moves to another area or ends, leaving the chosen one as it is.
void TMainFormBase::OpenWorkArea(TDocsManagerBase &manager)
{
    const std::string saved = manager.ReadWorkArea(GetProgramId(), GetMajorVersion());
    const std::string defaultFolder = TPathUtils::UserDocumentsFolder();
    if (saved.empty() || NormalizePath(saved) == NormalizePath(defaultFolder)) {
        PrepareDefaultWorkArea(manager);
        return;
    }
    try {
        ApplyWorkArea(manager, saved);
    } catch (const std::exception &e) {
        const auto answer =
            MessageDlg(QString::fromUtf8("Errore nell'accesso all'area di lavoro \"%1\":\r\n%2\r\n\r\n"
                                         "Premere SI per usare l'area di lavoro predefinita \"%3\".\r\n"
                                         "Premere NO per chiudere il programma senza cambiare area di lavoro.")
                           .arg(QString::fromStdString(saved), FailureText(e), QString::fromStdString(defaultFolder)),
                       TMsgDlgType::Error, QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            Terminate();
            return;
        }
        PrepareDefaultWorkArea(manager);
    }
}

void TMainFormBase::PrepareDefaultWorkArea(TDocsManagerBase &manager)
{
    const std::string defaultFolder = TPathUtils::UserDocumentsFolder();
    QString cause;
    try {
        ApplyWorkArea(manager, defaultFolder);
        return;
    } catch (const std::exception &e) {
        cause = FailureText(e);
    }
    int n = 1;
    while (n < 100 && std::filesystem::exists(defaultFolder + "." + std::to_string(n)))
        ++n;
    const std::string folder = defaultFolder + "." + std::to_string(n);
    const auto answer =
        MessageDlg(QString::fromUtf8("Errore nell'accesso all'area di lavoro \"%1\":\r\n%2\r\n\r\n"
                                     "Premere SI per creare una nuova area di lavoro in \"%3\": gli archivi "
                                     "dell'area \"%1\" restano dove sono.\r\n"
                                     "Premere NO per chiudere il programma senza cambiare area di lavoro.")
                       .arg(QString::fromStdString(defaultFolder), cause, QString::fromStdString(folder)),
                   TMsgDlgType::Error, QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) {
        Terminate();
        return;
    }
    try {
        ApplyWorkArea(manager, folder);
    } catch (const std::exception &e) {
        MessageDlg(QString::fromUtf8("Errore nell'accesso all'area di lavoro \"%1\":\r\n%2\r\nIl programma verrà "
                                     "terminato.")
                       .arg(QString::fromStdString(folder), FailureText(e)),
                   TMsgDlgType::Error, QMessageBox::Ok);
        Terminate();
        QCoreApplication::processEvents();
    }
}

void TMainFormBase::ApplyWorkArea(TDocsManagerBase &manager, const std::string &folder)
{
    manager.PrepareWorkArea(folder);
    manager.SetWorkArea(folder);
}

QImage TMainFormBase::TintBackground(const QImage &picture, const QColor &colour)
{
    if (picture.isNull())
        return QImage();
    // Each channel has 256 values: tint them once, then look every pixel up.
    std::array<int, 256> red {}, green {}, blue {};
    for (int v = 0; v < 256; ++v) {
        red[v] = int(RoundHalfEven(colour.red() * v / 255.0));
        green[v] = int(RoundHalfEven(colour.green() * v / 255.0));
        blue[v] = int(RoundHalfEven(colour.blue() * v / 255.0));
    }
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgb(red[qRed(p)], green[qGreen(p)], blue[qBlue(p)]);
        }
    }
    return out;
}

void TMainFormBase::UpdateColorScheme(int index)
{
    colorScheme_ = index;
    const QImage picture = BackgroundPicture();
    if (!picture.isNull())
        background_ = TintBackground(picture, SchemeColor(index));
    for (int i = 0; i < DocumentFormCount(); ++i)
        DocumentFormByIndex(i)->ApplySharedColorScheme();
}

void TMainFormBase::BroadcastColorScheme()
{
    if (instance_)
        instance_->Broadcast(TSingleInstance::Message::ColorSchemeChanged);
}

void TMainFormBase::ShowWarning(const QString &text)
{
    MessageDlg(WarningText(text), TMsgDlgType::Warning, QMessageBox::Ok);
}

void TMainFormBase::PostOpenRequest(const QString &fileName)
{
    QMetaObject::invokeMethod(this, [this, fileName] { OpenRequest(fileName); }, Qt::QueuedConnection);
}

void TMainFormBase::OpenRequest(const QString &fileName)
{
    // An open pumps events through its wait steps: a request arriving then
    // would open inside it, with the document manager half way through.
    heldRequests_ << fileName;
    if (started_ && !openingRequests_)
        OpenHeldRequests();
}

void TMainFormBase::OpenHeldRequests()
{
    if (openingRequests_ || terminated_ || closing_)
        return;
    openingRequests_ = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset {openingRequests_};
    while (!heldRequests_.isEmpty()) {
        const QString fileName = heldRequests_.takeFirst();
        // A document handed over by another start is one more document
        // asked for: it never takes the place of one the user has open.
        if (!fileName.isEmpty())
            GuardAction([&fileName] { TDocumentFormBase::OpenDocumentFile(fileName, false, {}, true); });
        BringDocumentFormToFront();
    }
}

void TMainFormBase::RefreshDocumentForms() { RefreshAllDocumentForms(); }

bool TMainFormBase::DoClose()
{
    closing_ = true;
    std::vector<std::string> documents;
    try {
        while (DocumentFormCount() > 0) {
            TDocumentFormBase *window = DocumentFormByIndex(0);
            window->CloseWindow();
            if (!window->LastClosedFileName().isEmpty())
                documents.push_back(window->LastClosedFileName().toStdString());
        }
    } catch (const EAbort &) {
        closing_ = false;
        return false;
    } catch (...) {
        closing_ = false;
        throw;
    }
    closing_ = false;
    if (appConf_)
        appConf_->SetOpenDocuments(documents);
    return true;
}

void TMainFormBase::Close()
{
    if (DoClose())
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void TMainFormBase::ApplicationException(std::exception_ptr error)
{
    ShowApplicationException(error, ActiveDocumentForm());
}

QString TMainFormBase::DialogFolder() const
{
    return docsManager_ ? QString::fromStdString(docsManager_->WorkArea()) : QDir::homePath();
}

QString TMainFormBase::ExecuteOpenDialog(const QString &folder)
{
    TFileDialogRequest request;
    request.Caption = "Apri";
    request.Folder = folder.isEmpty() ? DialogFolder() : folder;
    request.Filter = openFilter_;
    request.DefaultSuffix = QString::fromStdString(GetDocumentExtension()).mid(1);
    return FileDialog(request, ActiveDocumentForm());
}

QString TMainFormBase::ExecuteSaveDialog(const QString &folder)
{
    TFileDialogRequest request;
    request.Save = true;
    request.Caption = "Salva con nome";
    request.Folder = folder.isEmpty() ? DialogFolder() : folder;
    request.Filter = saveFilter_;
    request.DefaultSuffix = QString::fromStdString(GetDocumentExtension()).mid(1);
    return FileDialog(request, ActiveDocumentForm());
}

void TMainFormBase::ListenTo(TSingleInstance &instance)
{
    instance_ = &instance;
    connect(&instance, &TSingleInstance::OpenRequested, this, &TMainFormBase::OpenRequest);
    // During the start-up the held request brings its window forward later.
    connect(&instance, &TSingleInstance::BringToFrontRequested, this, [this] {
        if (started_ && !openingRequests_)
            BringDocumentFormToFront();
    });
    connect(&instance, &TSingleInstance::ColorSchemeChanged, this, [this] {
        GuardAction([this] { UpdateColorScheme(GetCommonAppConf().GetColorScheme()); });
    });
    connect(&instance, &TSingleInstance::CloseApplicationRequested, this,
            [this] { GuardAction([this] { Close(); }); });
}

} // namespace kelvo::framework::ui
