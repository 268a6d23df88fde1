#pragma once
// The hidden main form: starts the program in a fixed order, owns what lives
// as long as the program (document manager, settings, tinted background),
// answers the messages of later starts, shows every exception that reaches
// the application, and closes the document windows when the program ends.
// Its virtual operations tell the framework the program's own classes.

#include "framework/AppConfBase.h"
#include "framework/dmDocsManagerBase.h"
#include "framework/ui/SystemClipboard.h"
#include "lib/spell/LiveSpell.h"

#include <QApplication>
#include <QImage>
#include <QObject>
#include <QStringList>

#include <exception>
#include <memory>

namespace kelvo::framework::ui {

struct TDocumentFormClass;
class TAppConfFormBase;
class TSingleInstance;
class TSplash;

// The application: an exception that escapes an event handler reaches the
// main form's handler instead of ending the program.
class TApplication : public QApplication {
    Q_OBJECT
public:
    // Also gives the containers the system clipboard while it lives.
    TApplication(int &argc, char **argv);
    ~TApplication() override;
    bool notify(QObject *receiver, QEvent *event) override;

private:
    TSystemClipboard clipboard_;
};

class TMainFormBase : public QObject {
    Q_OBJECT
public:
    TMainFormBase();
    // Frees the settings, the background and the document manager, in this order.
    ~TMainFormBase() override;

    // The start-up; afterwards Terminated() tells whether the program must end.
    void Start(const QStringList &arguments);
    bool Terminated() const { return terminated_; }

    // --- the class factory
    virtual std::unique_ptr<TDocsManagerBase> CreateDocsManager(const std::string &extension) = 0;
    virtual std::string GetDocumentExtension() = 0;
    virtual std::unique_ptr<TAppConfBase> CreateAppConf(const std::string &fileName);
    virtual void HandleCommandLineSwitch(const QString &) {}
    virtual uint16_t GetProgramId() = 0;
    virtual std::string GetSettingsFileName(uint16_t programId, int version);
    virtual void OpenWorkArea(TDocsManagerBase &manager);
    virtual const TDocumentFormClass &GetDocumentFormClass() = 0;
    // The options dialog of the program, owned by owner.
    virtual TAppConfFormBase *CreateAppConfForm(QWidget *owner);

    // --- versions
    static QString GetFileVersion();
    static QString GetProductName();
    static QString GetProductVersion();
    static int GetMajorVersion();
    static int GetMinorVersion();
    static int GetVersionCode();
    QString GetProgramName();
    std::string GetOwnSettingsFileName();

    // --- the program's objects
    TDocsManagerBase &DocsManager() const;
    bool HasDocsManager() const { return bool(docsManager_); }
    TAppConfBase &AppConf() const;
    bool Closing() const { return closing_; }
    int ColorScheme() const { return colorScheme_; }
    const QImage &Background() const { return background_; }
    // The branding BACKGROUND picture before tinting (none: no background).
    const QImage &BackgroundPicture() const { return backgroundPicture_; }
    void SetBackgroundPicture(const QImage &picture) { backgroundPicture_ = picture; }

    // The program's spell checker (the application's: editing controls take it).
    wp::TLiveSpell &LiveSpell() { return liveSpell_; }
    // The checker reads exactly this folder: its main dictionaries are the
    // folder's dictionaries in name order, its mapping dictionary the first
    // "*.map"; then its configuration is applied.
    void SetupDictionaries(const std::string &folder);

    // --- operations
    void UpdateColorScheme(int index);
    // Tells the maker's other running programs of this user that the shared
    // colour scheme changed (through the instance given to ListenTo).
    void BroadcastColorScheme();
    // Every pixel's channels multiplied by the colour's, rounded half to even.
    static QImage TintBackground(const QImage &picture, const QColor &colour);
    void PrepareDefaultWorkArea(TDocsManagerBase &manager);
    void ApplyWorkArea(TDocsManagerBase &manager, const std::string &folder);
    void ShowWarning(const QString &text);
    // Opens the file as if another start had sent it (after the current event).
    void PostOpenRequest(const QString &fileName);
    // The open request itself: opens the file, brings its window forward.
    // Requests that come before the start-up has ended, or while another
    // request is opening, wait and are opened afterwards in arrival order.
    void OpenRequest(const QString &fileName);
    // The requests waiting for their turn.
    QStringList HeldOpenRequests() const { return heldRequests_; }
    void ResetWindowPlacements() { resetPlacements_ = true; }
    bool ResetPlacementsRequested() const { return resetPlacements_; }
    void RefreshDocumentForms();
    // Closes every document window (each asks its own save question) and
    // keeps the open documents for the next start; False when the user
    // cancelled.
    bool DoClose();
    // DoClose, then the program ends.
    void Close();
    // The exception display of everything that reaches the application.
    void ApplicationException(std::exception_ptr error);

    // The open and save dialogs: "Documenti di <title>|*<ext>" with the
    // registered filters, in the documents folder.
    QString OpenDialogFilter() const { return openFilter_; }
    QString SaveDialogFilter() const { return saveFilter_; }
    QString DialogFolder() const;
    QString ExecuteOpenDialog(const QString &folder = QString());
    QString ExecuteSaveDialog(const QString &folder = QString());

    // The splash screen, while the start-up runs (nullptr otherwise).
    TSplash *Splash() const { return splash_.get(); }

    // Connects the running instance's messages.
    void ListenTo(TSingleInstance &instance);
    // The path of "forms.ini".
    QString FormsIniFileName() const;

signals:
    void Started();

private:
    void WMShowBackstage();
    void Terminate();
    void OpenHeldRequests();

    wp::TLiveSpell liveSpell_;
    std::unique_ptr<TDocsManagerBase> docsManager_;
    std::unique_ptr<TAppConfBase> appConf_;
    std::unique_ptr<TSplash> splash_;
    QImage background_;
    QImage backgroundPicture_;
    int colorScheme_ = 0;
    bool closing_ = false;
    bool terminated_ = false;
    bool resetPlacements_ = false;
    bool started_ = false;
    bool openingRequests_ = false;
    QStringList heldRequests_;
    QString openFilter_, saveFilter_;
    TSingleInstance *instance_ = nullptr;
};

// The main form of the process (nullptr before it exists).
TMainFormBase *MainForm();

// The version texts of the program file.
void SetProgramVersionTexts(const QString &fileVersion, const QString &productName, const QString &productVersion);

} // namespace kelvo::framework::ui
