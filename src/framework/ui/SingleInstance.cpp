#include "framework/ui/SingleInstance.h"
#include "lib/util/GenUtils.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include <cerrno>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo::framework::ui {

namespace {

constexpr int kTimeoutMs = 3000;

QString LockFileOf(const QString &dir, const QString &name) { return dir + "/" + name + ".lock"; }

// A socket file of this user (a shared temporary folder may hold others').
bool IsOwnSocket(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode) &&
           info.st_uid == ::getuid();
}

// The user on the other end of a connection; false when it cannot be told.
bool PeerIsThisUser(const QLocalSocket &socket)
{
    struct ucred peer {};
    socklen_t length = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           peer.uid == ::getuid();
}

// How a hand-over went: nobody to connect to, or a connection that broke midway.
enum class TDelivery { Delivered, NoListener, Broken };

TDelivery Deliver(const QString &socketPath, TSingleInstance::Message kind, const QStringList &texts)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(kTimeoutMs))
        return TDelivery::NoListener;
    QByteArray block;
    QDataStream out(&block, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    for (const QString &text : texts)
        out << quint8(kind) << text;
    socket.write(block);
    bool ok = socket.waitForBytesWritten(kTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kTimeoutMs);
    return ok ? TDelivery::Delivered : TDelivery::Broken;
}

} // namespace

QString InstanceRuntimeDir()
{
    QString dir = qEnvironmentVariable("KELVO_RUNTIME_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    return dir;
}

bool IsLockHeld(const QString &runtimeDir, const QString &name)
{
    // Only reads the lock: taking it, even for a moment, makes two starts
    // that probe together see each other as the lock's owner.
    QLockFile probe(LockFileOf(runtimeDir, name));
    qint64 pid = 0;
    QString host, application;
    if (!probe.getLockInfo(&pid, &host, &application) || pid <= 0)
        return false;
    // Another machine's owner (a shared folder) cannot be asked: it counts as alive.
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return true;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

TSingleInstance::TSingleInstance(const QString &instanceName, const QString &runtimeDir, QObject *parent)
    : QObject(parent), instanceName_(instanceName), runtimeDir_(runtimeDir)
{
}

TSingleInstance::~TSingleInstance()
{
    if (server_)
        server_->close();
}

QString TSingleInstance::LockPath() const { return LockFileOf(runtimeDir_, instanceName_); }
QString TSingleInstance::SocketPath() const { return runtimeDir_ + "/" + instanceName_; }

bool TSingleInstance::Check(const QStringList &arguments)
{
    auto lock = std::make_unique<QLockFile>(LockPath());
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        // The socket of a process that died is left behind; the lock says
        // nobody owns it any more.
        QLocalServer::removeServer(SocketPath());
        auto server = std::make_unique<QLocalServer>();
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (!server->listen(SocketPath()))
            return false;
        connect(server.get(), &QLocalServer::newConnection, this, &TSingleInstance::Accept);
        lock_ = std::move(lock);
        server_ = std::move(server);
        return true;
    }
    if (lock->error() != QLockFile::LockFailedError)
        return false;  // the lock cannot be made: end silently
    if (IsLockHeld(runtimeDir_, SetupLockName)) {
        if (ShowInfo)
            ShowInfo(QString::fromUtf8(SetupRunningMessage));
        return false;
    }
    // The owner may be starting and not listen yet: it gets a little time.
    // A connection that broke is not tried again, since part may have arrived.
    const QStringList texts = arguments.isEmpty() ? QStringList {QString()} : arguments;
    QDeadlineTimer deadline(kTimeoutMs);
    TDelivery delivery;
    while ((delivery = Deliver(SocketPath(), Message::Open, texts)) == TDelivery::NoListener &&
           !deadline.hasExpired())
        QThread::msleep(50);
    if (delivery != TDelivery::Delivered) {
        handOverFailed_ = true;
        if (ShowError)
            ShowError(QString::fromUtf8(HandOverFailedMessage));
    }
    return false;
}

bool TSingleInstance::Send(const QString &instanceName, const QString &runtimeDir, Message kind,
                           const QStringList &texts)
{
    return Deliver(runtimeDir + "/" + instanceName, kind, texts) == TDelivery::Delivered;
}

int TSingleInstance::Broadcast(Message kind, const QString &text) const
{
    int sent = 0;
    const QStringList names = QDir(runtimeDir_).entryList({QString(MakerInstancePrefix) + "*"}, QDir::System);
    for (const QString &name : names) {
        if (name == instanceName_ || !IsOwnSocket(runtimeDir_ + "/" + name))
            continue;
        if (Send(name, runtimeDir_, kind, {text}))
            ++sent;
    }
    return sent;
}

void TSingleInstance::Accept()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        // Only this user's programs may ask anything of this one.
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto buffer = std::make_shared<QByteArray>();
        // Only reads: the messages run later, from the window thread's own
        // loop. Opening a document pumps events (its wait window), and a
        // socket freed by that pumping must not be the one still reading.
        auto read = [this, socket, buffer] {
            buffer->append(socket->readAll());
            // Whole messages only; a partial one waits for the rest.
            for (;;) {
                QDataStream in(*buffer);
                in.setVersion(QDataStream::Qt_6_0);
                in.startTransaction();
                quint8 kind = 0;
                QString text;
                in >> kind >> text;
                if (!in.commitTransaction())
                    break;
                buffer->remove(0, int(in.device()->pos()));
                Enqueue(Message(kind), text);
            }
        };
        connect(socket, &QLocalSocket::readyRead, socket, read);
        connect(socket, &QLocalSocket::disconnected, socket, [socket, read] {
            read();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            read();
    }
}

void TSingleInstance::Enqueue(Message kind, const QString &text)
{
    pending_.push_back({kind, text});
    QMetaObject::invokeMethod(this, &TSingleInstance::DispatchPending, Qt::QueuedConnection);
}

void TSingleInstance::DispatchPending()
{
    // One message at a time, in arrival order: a message that comes while
    // one is being handled (its open pumps events) waits for it to end.
    if (dispatching_)
        return;
    dispatching_ = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset {dispatching_};
    while (!pending_.empty()) {
        const Pending next = pending_.front();
        pending_.pop_front();
        Dispatch(next.Kind, next.Text);
    }
}

bool TSingleInstance::IsCommandLineSwitch(const QString &argument)
{
    return kelvo::IsCommandLineSwitch(argument.toStdString());
}

void TSingleInstance::Dispatch(Message kind, const QString &text)
{
    switch (kind) {
    case Message::Open:
        if (!text.isEmpty()) {
            if (IsCommandLineSwitch(text))
                HandleCommandLineSwitch(text);
            else
                emit OpenRequested(text);
        }
        emit BringToFrontRequested();
        break;
    case Message::ColorSchemeChanged:
        emit ColorSchemeChanged();
        break;
    case Message::CloseApplication:
        emit CloseApplicationRequested();
        break;
    case Message::Quit:
        emit QuitRequested();
        break;
    case Message::Refresh:
        emit RefreshRequested();
        break;
    case Message::LanguageChanged:
        emit LanguageChanged(text);
        break;
    }
}

} // namespace kelvo::framework::ui
