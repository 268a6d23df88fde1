#pragma once
// The single-instance rule: one Kelvo per major version and user session.
//
// The instance name ("Tessaril.Kelvo.3") names a lock file and a local
// socket in the runtime folder. The first process holds the lock and
// listens; a later start hands each of its arguments over the socket, in
// order, and ends. The installer's lock "Tessaril.Setup" is a lock file of
// the same kind: while it is held a second start forwards nothing.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

namespace kelvo::framework::ui {

// The folder of the locks and sockets: KELVO_RUNTIME_DIR when set, else the
// user's runtime folder, else the temporary folder.
QString InstanceRuntimeDir();

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // What travels over the socket.
    // Quit, Refresh and LanguageChanged are the update manager's; a program
    // that does not connect their signals ignores them.
    enum class Message : quint8 {
        Open = 1,
        ColorSchemeChanged = 2,
        CloseApplication = 3,
        Quit = 4,
        Refresh = 5,
        LanguageChanged = 6,
    };

    static constexpr const char *SetupLockName = "Tessaril.Setup";
    static constexpr const char *SetupRunningMessage =
        "Il programma non può essere avviato quando c'è un setup un corso !";
    static constexpr const char *HandOverFailedMessage =
        "Il programma è già in esecuzione ma non risponde: i documenti richiesti non sono stati aperti.";

    explicit TSingleInstance(const QString &instanceName, const QString &runtimeDir = InstanceRuntimeDir(),
                             QObject *parent = nullptr);
    ~TSingleInstance() override;

    // True: this process is the first and listens from now on. False: it must
    // end; the arguments went to the running instance (each in its own
    // message, in order; one empty message when there are none), or, while
    // a setup runs, ShowInfo received the message and nothing was sent, or
    // the running instance could not be reached: ShowError received the
    // message and HandOverFailed is true.
    bool Check(const QStringList &arguments);
    bool HandOverFailed() const { return handOverFailed_; }

    // Sends a message to the instance of the given name; False when none
    // listens.
    static bool Send(const QString &instanceName, const QString &runtimeDir, Message kind,
                     const QStringList &texts);

    // Sends the message to every other running program of the maker: the
    // sockets "Tessaril.*" of the runtime folder that belong to this user,
    // except this instance's own. Answers how many took it.
    int Broadcast(Message kind, const QString &text = QString()) const;

    const QString &InstanceName() const { return instanceName_; }
    const QString &RuntimeDir() const { return runtimeDir_; }
    bool IsListening() const { return server_ && server_->isListening(); }
    QString LockPath() const;
    QString SocketPath() const;

    // Shows the information box of a blocked start; the windows set it.
    std::function<void(const QString &)> ShowInfo;
    // Shows the error of a start whose arguments did not reach the running instance.
    std::function<void(const QString &)> ShowError;

    // A switch is an argument beginning with "-", or with "/" when it is not
    // a path: on this system absolute paths begin with "/" too, so "/x" is a
    // switch while "/home/u/a.kvdoc3" and an existing "/a.kvdoc3" are paths.
    static bool IsCommandLineSwitch(const QString &argument);
    // A switch: nothing to do in this program.
    virtual void HandleCommandLineSwitch(const QString &) {}

signals:
    // One argument from a later start, empty when it came with none. Switches
    // never get here.
    void OpenRequested(const QString &fileName);
    // After every open request: bring the current document window forward.
    void BringToFrontRequested();
    void ColorSchemeChanged();
    void CloseApplicationRequested();
    void QuitRequested();
    void RefreshRequested();
    // The text: the chosen locale identifier.
    void LanguageChanged(const QString &localeId);

private:
    void Accept();
    void Enqueue(Message kind, const QString &text);
    void DispatchPending();
    void Dispatch(Message kind, const QString &text);

    struct Pending {
        Message Kind;
        QString Text;
    };
    std::deque<Pending> pending_;
    bool dispatching_ = false;
    bool handOverFailed_ = false;

    QString instanceName_;
    QString runtimeDir_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
};

// The maker's word that begins every instance name.
inline constexpr const char *MakerInstancePrefix = "Tessaril.";

// True when a lock file of the given name is held by a live process.
bool IsLockHeld(const QString &runtimeDir, const QString &name);

} // namespace kelvo::framework::ui
