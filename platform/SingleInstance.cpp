#include "SingleInstance.h"

#include "Paths.h"
#include "PrivateFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const char kSocketName[] = "Plumtak1.socket";
const char kLockName[] = "Plumtak1.lock";
// The running copy's first line, sent as soon as a request arrives: a listener that does
// not say it is not one of ours.
const QByteArray kAck = QByteArrayLiteral("Plumtak1 ack");

// A lock this process holds for its whole life, and the file it is on.
struct SHeldLock
{
    int fd = -1;
    QString path;
};
// Beside the socket: which copy listens in this runtime folder.
SHeldLock g_channelLock;
// Beside the registry: which copy uses this user's settings and notes. Unlike the runtime
// folder, the configuration folder does not go away while the session runs.
SHeldLock g_userLock;
// The one channel of this process that listens.
CSingleInstance* g_pListening = nullptr;

// The longest path a local socket can be bound to (sun_path, with its final zero).
constexpr qsizetype kMaxSocketPath = sizeof(sockaddr_un::sun_path) - 1;

QString ErrnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool FitsSocketPath(const QString& folder)
{
    return QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(kSocketName)).size() <=
           kMaxSocketPath;
}

// The runtime folder of the session, when it is a folder of the user's own that nobody
// else may write to and the user can write to.
bool IsUsableRuntimeFolder(const QString& dir)
{
    if (dir.isEmpty() || !QDir::isAbsolutePath(dir))
        return false;
    const QByteArray native = QFile::encodeName(dir);
    struct stat st = {};
    return ::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 022) == 0 && ::access(native.constData(), W_OK | X_OK) == 0 &&
           FitsSocketPath(dir);
}

// A folder of the user's own under the user's cache folder: created with mode 0700 and
// used only when it is a real folder owned by the user that nobody else may enter. Other
// users cannot make it first, as they could a name in the shared temporary folder.
QString PrivateFallbackFolder(QString* error)
{
    const QString cache = Paths::CacheHome();
    if (cache.isEmpty()) {
        *error = QCoreApplication::translate(
            "CSingleInstance", "neither XDG_RUNTIME_DIR nor HOME names a folder for it");
        return {};
    }
    const QString dir = cache + QStringLiteral("/Plumtak1");
    const QByteArray native = QFile::encodeName(dir);
    const bool made = PrivateFile::MakeFolder(dir);
    const int madeErrno = errno;
    struct stat st = {};
    if (::lstat(native.constData(), &st) != 0) {
        if (!made)
            errno = madeErrno;
        *error = dir + QStringLiteral(": ") + ErrnoText();
        return {};
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
        *error = dir + QCoreApplication::translate("CSingleInstance",
                                                   " is not a private folder of this user");
        return {};
    }
    if (!FitsSocketPath(dir)) {
        *error = dir + QCoreApplication::translate(
                           "CSingleInstance", " is too long a path for a local socket (at most %1 "
                                              "bytes with the socket's name)")
                           .arg(kMaxSocketPath);
        return {};
    }
    return dir;
}

// True when the file at the lock's path is still the one it holds: a lock on a file that
// was removed (or replaced) keeps nobody else out.
bool StillInPlace(const SHeldLock& lock)
{
    if (lock.fd < 0)
        return false;
    struct stat held = {};
    struct stat there = {};
    return ::fstat(lock.fd, &held) == 0 && held.st_nlink > 0 &&
           ::stat(QFile::encodeName(lock.path).constData(), &there) == 0 &&
           there.st_dev == held.st_dev && there.st_ino == held.st_ino;
}

enum class EClaim
{
    Claimed,
    Busy,
    Failed,
    NoLocks ///< the file system keeps no locks (*error says so)
};

// Takes the lock on the file at path (made when missing), without waiting. A lock of
// this process already on that very file counts as taken; one it held elsewhere, or on a
// file that has gone, is given up once the new one is taken.
EClaim TakeLock(const QString& path, SHeldLock* lock, QString* error)
{
    if (lock->path == path && StillInPlace(*lock))
        return EClaim::Claimed;
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = path + QStringLiteral(": ") + ErrnoText();
        return EClaim::Failed;
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        ::close(fd);
        *error =
            path + QCoreApplication::translate("CSingleInstance", " is not a file of this user");
        return EClaim::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK)
            return EClaim::Busy;
        errno = e;
        *error = path + QStringLiteral(": ") + ErrnoText();
        return e == ENOLCK || e == EOPNOTSUPP || e == EINVAL ? EClaim::NoLocks : EClaim::Failed;
    }
    if (lock->fd >= 0)
        ::close(lock->fd);
    lock->fd = fd;
    lock->path = path;
    return EClaim::Claimed;
}

void ReleaseLock(SHeldLock* lock)
{
    if (lock->fd >= 0)
        ::close(lock->fd);
    *lock = SHeldLock();
}

QString ChannelLockPath(QString* error)
{
    const QString folder = CSingleInstance::RuntimeFolder(error);
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QLatin1String(kLockName);
}

// Takes the lock of the channel's folder, without waiting.
EClaim Claim(QString* error)
{
    const QString path = ChannelLockPath(error);
    if (path.isEmpty())
        return EClaim::Failed;
    const EClaim claim = TakeLock(path, &g_channelLock, error);
    return claim == EClaim::NoLocks ? EClaim::Failed : claim;
}

// The folder of the registry, and the lock beside it.
QString UserLockFolder()
{
    return Paths::ConfigHome() + QStringLiteral("/Plumtak1");
}

QString UserLockPath()
{
    return UserLockFolder() + QLatin1Char('/') + QLatin1String(kLockName);
}

// Takes the lock beside the registry, without waiting. A file system that keeps no locks
// (a home folder on NFS without its lock service) leaves the channel's lock alone to
// decide, as it would if the configuration folder had none.
EClaim ClaimUser(QString* error)
{
    if (!PrivateFile::MakeFolder(UserLockFolder())) {
        *error = UserLockFolder() + QStringLiteral(": ") + ErrnoText();
        return EClaim::Failed;
    }
    const EClaim claim = TakeLock(UserLockPath(), &g_userLock, error);
    return claim == EClaim::NoLocks ? EClaim::Claimed : claim;
}

enum class EHandOver
{
    NotConnected,
    Done,
    NoAnswer,
    Interrupted
};

// Reads up to the end of a line; false when the peer went away first, the deadline passed
// (deadlineMs < 0: none) or interrupted said so (*stopped then set).
bool ReadLine(QLocalSocket& socket, QByteArray* buffer, const QElapsedTimer& clock,
              qint64 deadlineMs, const std::function<bool()>& interrupted, bool* stopped)
{
    while (!buffer->contains('\n')) {
        if (interrupted && interrupted()) {
            *stopped = true;
            return false;
        }
        if (deadlineMs >= 0 && clock.elapsed() >= deadlineMs)
            return false;
        if (socket.bytesAvailable() == 0 && socket.state() != QLocalSocket::ConnectedState)
            return false;
        socket.waitForReadyRead(100);
        *buffer += socket.readAll();
        if (buffer->size() > CSingleInstance::kMaxLongLineBytes)
            return false; // not one of ours
    }
    return true;
}

EHandOver HandOverOnce(const QString& path, const QByteArray& request, int* result,
                       const std::function<bool()>& interrupted, int answerTimeoutMs,
                       QByteArray* answerLine = nullptr)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(200))
        return EHandOver::NotConnected;
    socket.write(request + '\n');
    socket.flush();

    QElapsedTimer clock;
    clock.start();
    QByteArray buffer;
    bool stopped = false;
    if (!ReadLine(socket, &buffer, clock, answerTimeoutMs, interrupted, &stopped))
        return stopped ? EHandOver::Interrupted : EHandOver::NoAnswer;
    const int end = buffer.indexOf('\n');
    if (buffer.left(end).trimmed() != kAck)
        return EHandOver::NoAnswer;
    buffer.remove(0, end + 1);

    // The request is taken: the running copy makes the note and asks for its title on
    // its own. A start that does not need the answer ends here, so a terminal or a script
    // never waits for the user to answer a prompt in the running copy.
    if (!result && !answerLine)
        return EHandOver::Done;
    // The answer comes once the note is made, which may take as long as the user needs
    // for its title: wait for it without a limit, or until the copy goes away.
    if (!ReadLine(socket, &buffer, clock, -1, interrupted, &stopped)) {
        if (stopped)
            return EHandOver::Interrupted;
        return EHandOver::Done; // the copy took the request and went away before answering
    }
    if (result)
        *result = buffer.left(buffer.indexOf('\n')).trimmed().toInt();
    if (answerLine)
        *answerLine = buffer.left(buffer.indexOf('\n')).trimmed();
    return EHandOver::Done;
}

// True when the peer of a connected local socket runs as this user.
bool PeerIsThisUser(QLocalSocket* socket)
{
    struct ucred cred = {};
    socklen_t length = sizeof(cred);
    const int fd = static_cast<int>(socket->socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 &&
           cred.uid == ::getuid();
}

} // namespace

CSingleInstance::CSingleInstance(QObject* parent) : QObject(parent)
{
}

CSingleInstance::~CSingleInstance()
{
    if (g_pListening == this)
        g_pListening = nullptr;
    if (m_pServer)
        m_pServer->close();
}

QString CSingleInstance::RuntimeFolder(QString* error)
{
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (IsUsableRuntimeFolder(runtime))
        return runtime;
    QString why;
    const QString dir = PrivateFallbackFolder(&why);
    if (dir.isEmpty() && error)
        *error = why;
    return dir;
}

QString CSingleInstance::SocketPath()
{
    const QString dir = RuntimeFolder();
    if (dir.isEmpty())
        return {};
    return dir + QLatin1Char('/') + QLatin1String(kSocketName);
}

QByteArray CSingleInstance::HookCryRequest(int wParam)
{
    return QByteArrayLiteral("HookCry ") + QByteArray::number(wParam);
}

QByteArray CSingleInstance::FindRequest(const QString& text)
{
    return QByteArrayLiteral("Find ") +
           text.left(kMaxFindText).toUtf8().toBase64(QByteArray::OmitTrailingEquals);
}

CSingleInstance::EStart CSingleInstance::Start(int wParam, int* result, QString* error,
                                               const std::function<bool()>& interrupted,
                                               int answerTimeoutMs, const QByteArray& request)
{
    QString why;
    QElapsedTimer clock;
    clock.start();
    bool userLockBusy = false;
    for (;;) {
        const bool heldBefore = g_channelLock.fd >= 0;
        switch (Claim(&why)) {
        case EClaim::Claimed:
            switch (ClaimUser(&why)) {
            case EClaim::Claimed:
            case EClaim::NoLocks:
                return EStart::Run;
            case EClaim::Failed:
                if (!heldBefore)
                    ReleaseLock(&g_channelLock);
                if (error)
                    *error = why;
                return EStart::Failed;
            case EClaim::Busy:
                // A copy runs for this user whose channel went away (its runtime folder
                // was removed) or lives in another runtime folder. It makes its channel
                // again at its next tick: hand over to it then, never run beside it.
                if (!heldBefore)
                    ReleaseLock(&g_channelLock);
                userLockBusy = true;
                break;
            }
            break;
        case EClaim::Failed:
        case EClaim::NoLocks:
            if (error)
                *error = why;
            return EStart::Failed;
        case EClaim::Busy:
            break;
        }
        // Another copy holds the lock; it may not listen yet, having only just started.
        switch (HandOverOnce(SocketPath(), request.isEmpty() ? HookCryRequest(wParam) : request,
                             result, interrupted, answerTimeoutMs)) {
        case EHandOver::Done:
            return EStart::HandedOver;
        case EHandOver::Interrupted:
            return EStart::Interrupted;
        case EHandOver::NoAnswer:
            if (error)
                *error = QCoreApplication::translate("CSingleInstance",
                                                     "the running copy did not answer");
            return EStart::NoAnswer;
        case EHandOver::NotConnected:
            break;
        }
        if (interrupted && interrupted())
            return EStart::Interrupted;
        if (clock.elapsed() >= answerTimeoutMs) {
            if (error && userLockBusy)
                *error = QCoreApplication::translate("CSingleInstance",
                                                     "a copy holds %1, but none answers at %2")
                             .arg(UserLockPath(), SocketPath());
            else if (error)
                *error = QCoreApplication::translate("CSingleInstance",
                                                     "the running copy did not answer");
            return EStart::NoAnswer;
        }
        QThread::msleep(50);
    }
}

QByteArray CSingleInstance::ImportRequest(const QString& folder)
{
    return QByteArrayLiteral("Import ") + folder.toUtf8().toBase64();
}

bool CSingleInstance::HandOverImport(const QString& folder, int* code, QString* told)
{
    const QString path = SocketPath();
    QByteArray answer;
    if (path.isEmpty() || HandOverOnce(path, ImportRequest(folder), nullptr, {}, kAnswerTimeoutMs,
                                       &answer) != EHandOver::Done)
        return false;
    const qsizetype space = answer.indexOf(' ');
    *code = space > 0 ? answer.left(space).toInt() : 1;
    *told = space > 0 ? QString::fromUtf8(QByteArray::fromBase64(answer.mid(space + 1)))
                      : QStringLiteral("The running copy went away before it answered.");
    return true;
}

bool CSingleInstance::SendHookCry(int wParam, int* result)
{
    const QString path = SocketPath();
    return !path.isEmpty() && HandOverOnce(path, HookCryRequest(wParam), result, {},
                                           kAnswerTimeoutMs) == EHandOver::Done;
}

bool CSingleInstance::Listen(QString* error)
{
    QString why;
    if (m_pServer)
        return IsListening();
    if (g_pListening) {
        why = QCoreApplication::translate("CSingleInstance", "the channel is open already");
    } else {
        switch (Claim(&why)) {
        case EClaim::Busy:
            why = QCoreApplication::translate("CSingleInstance", "another copy runs");
            break;
        case EClaim::Failed:
        case EClaim::NoLocks:
            break;
        case EClaim::Claimed:
            if (OpenServer(&why)) {
                g_pListening = this;
                m_pRenewTimer = new QTimer(this);
                m_pRenewTimer->setTimerType(Qt::CoarseTimer);
                connect(m_pRenewTimer, &QTimer::timeout, this, &CSingleInstance::Renew);
                m_pRenewTimer->start(kRenewIntervalMs);
                return true;
            }
            break;
        }
    }
    if (error)
        *error = why;
    return false;
}

bool CSingleInstance::OpenServer(QString* error)
{
    // Holding the lock, nobody else may listen here: whatever socket is at the path was
    // left by a copy that died.
    const QString path =
        QFileInfo(g_channelLock.path).path() + QLatin1Char('/') + QLatin1String(kSocketName);
    const QByteArray native = QFile::encodeName(path);
    struct stat st = {};
    if (::lstat(native.constData(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            *error = path + QCoreApplication::translate("CSingleInstance", " is in the way");
            return false;
        }
        ::unlink(native.constData());
    }
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    if (!server->listen(path) || ::lstat(native.constData(), &st) != 0) {
        *error = path + QStringLiteral(": ") + server->errorString();
        delete server;
        return false;
    }
    m_pServer = server;
    m_strSocketPath = path;
    m_socketDevice = st.st_dev;
    m_socketInode = st.st_ino;
    return true;
}

bool CSingleInstance::SocketInPlace() const
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(m_strSocketPath).constData(), &st) == 0 &&
           S_ISSOCK(st.st_mode) && st.st_dev == m_socketDevice && st.st_ino == m_socketInode;
}

void CSingleInstance::Renew()
{
    QString why;
    // The lock beside the registry: a file removed under it is made and taken again.
    if (g_userLock.fd >= 0 && !StillInPlace(g_userLock))
        TakeLock(g_userLock.path, &g_userLock, &why);
    // The channel's lock, at the place a start would look for it now: the runtime folder
    // again, or the fallback while it is gone. A start that holds it for a moment leaves
    // it to the next tick.
    const QString lockPath = ChannelLockPath(&why);
    if (lockPath.isEmpty() || TakeLock(lockPath, &g_channelLock, &why) != EClaim::Claimed)
        return;
    const QString socketPath =
        QFileInfo(lockPath).path() + QLatin1Char('/') + QLatin1String(kSocketName);
    if (m_pServer && socketPath == m_strSocketPath && SocketInPlace())
        return;
    if (m_pServer) {
        // Closing the old listener removes what is at its path: its own socket in a folder
        // no longer used, a socket left by someone else, or nothing. Anything else at the
        // path it is to listen on again is the user's, and stays: the channel waits for it
        // to go.
        struct stat st = {};
        if (socketPath == m_strSocketPath &&
            ::lstat(QFile::encodeName(m_strSocketPath).constData(), &st) == 0 &&
            !S_ISSOCK(st.st_mode))
            return;
        // Its connections are this object's and stay open.
        delete m_pServer;
        m_pServer = nullptr;
    }
    OpenServer(&why); // when it fails, tried again at the next tick
}

bool CSingleInstance::IsListening() const
{
    return m_pServer && m_pServer->isListening();
}

void CSingleInstance::OnNewConnection()
{
    auto* server = qobject_cast<QLocalServer*>(sender());
    while (QLocalSocket* socket = server ? server->nextPendingConnection() : nullptr) {
        // Kept by the channel, not by the listener, which is replaced when its socket
        // file goes away.
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    }
}

void CSingleInstance::OnReadyRead(QLocalSocket* socket)
{
    // Only an import names a folder, whose path may be long.
    const qint64 limit =
        socket->peek(7) == QByteArrayLiteral("Import ") ? kMaxLongLineBytes : kMaxRequestBytes;
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > limit)
            socket->abort(); // not one of ours
        return;
    }
    const QByteArray raw = socket->readLine(limit);
    if (!raw.endsWith('\n')) {
        socket->abort(); // longer than any of ours: never read in part
        return;
    }
    const QByteArray line = raw.trimmed();
    const QList<QByteArray> words = line.split(' ');
    const QByteArray kind = words.value(0);
    // "Find" with nothing after it asks for the find window with an empty field; "Find"
    // and "Import" carry their text in base64, "HookCry" its number.
    const bool find = kind == "Find" && words.size() <= 2;
    const bool import = kind == "Import" && words.size() == 2;
    if (!find && !import && (words.size() != 2 || kind != "HookCry")) {
        socket->abort();
        return;
    }
    bool ok = find || import;
    const int wParam = ok ? 0 : words[1].toInt(&ok);
    const auto decoded =
        words.size() == 2 && (find || import)
            ? QByteArray::fromBase64Encoding(words[1], QByteArray::AbortOnBase64DecodingErrors)
            : QByteArray::FromBase64Result{};
    if (!ok || (words.size() == 2 && (find || import) && !decoded) ||
        (import && decoded.decoded.isEmpty())) {
        socket->abort();
        return;
    }
    const QString text = find ? QString::fromUtf8(decoded.decoded).left(kMaxFindText)
                              : QString::fromUtf8(decoded.decoded);
    // Taken at once, so the sender knows a copy of ours has it, however long the note's
    // title prompt stays open.
    socket->write(kAck + '\n');
    socket->flush();
    // The handler may run a modal loop, during which the peer can go away and its socket
    // be deleted: it runs from the event loop, outside the socket's own signal, so no
    // code of the deleted socket is left to return into.
    QPointer<QLocalSocket> guard(socket);
    QMetaObject::invokeMethod(
        this,
        [this, guard, wParam, find, import, text] {
            QByteArray answer = "0";
            if (find && m_onFind) {
                m_onFind(text);
            } else if (import) {
                // The exit code and what was done, for the terminal of the start.
                int code = 1;
                const QString told =
                    m_onImport ? m_onImport(text, &code) : QStringLiteral("Nothing was imported.");
                answer =
                    QByteArray::number(code) + ' ' + told.left(kMaxAnswerText).toUtf8().toBase64();
            } else if (!find && m_onHookCry) {
                answer = QByteArray::number(m_onHookCry(wParam));
            }
            if (guard && guard->state() == QLocalSocket::ConnectedState) {
                guard->write(answer + '\n');
                guard->flush();
            }
        },
        Qt::QueuedConnection);
}
