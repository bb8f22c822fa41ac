#include "SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kSocketName[] = "Plumtak1.socket";
const char kLockName[] = "Plumtak1.lock";
// The running copy's first line, sent as soon as a request arrives: a listener that does
// not say it is not one of ours.
const QByteArray kAck = QByteArrayLiteral("Plumtak1 ack");

// The lock this process holds (for its whole life) and the folder it is in.
int g_lockFd = -1;
QString g_lockFolder;
// The one channel of this process that listens.
CSingleInstance* g_pListening = nullptr;

QString ErrnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The runtime folder of the session, when it is a folder of the user's own that nobody
// else may write to and the user can write to.
bool IsUsableRuntimeFolder(const QString& dir)
{
    if (dir.isEmpty() || !QDir::isAbsolutePath(dir))
        return false;
    const QByteArray native = QFile::encodeName(dir);
    struct stat st{};
    return ::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid() && (st.st_mode & 022) == 0 &&
           ::access(native.constData(), W_OK | X_OK) == 0;
}

// A folder of the user's own under the temporary folder: created with mode 0700 and used
// only when it is a real folder owned by the user that nobody else may enter.
QString PrivateTempFolder(QString* error)
{
    const QString dir = QDir::tempPath() + QStringLiteral("/plumtak1-%1").arg(::getuid());
    const QByteArray native = QFile::encodeName(dir);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        *error = dir + QStringLiteral(": ") + ErrnoText();
        return {};
    }
    struct stat st{};
    if (::lstat(native.constData(), &st) != 0) {
        *error = dir + QStringLiteral(": ") + ErrnoText();
        return {};
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
        *error = dir + QStringLiteral(" is not a private folder of this user");
        return {};
    }
    return dir;
}

enum class EClaim { Claimed, Busy, Failed };

// Takes the lock of the folder, without waiting; a lock already held by this process
// for the same folder counts as taken.
EClaim Claim(QString* error)
{
    const QString folder = CSingleInstance::RuntimeFolder(error);
    if (folder.isEmpty())
        return EClaim::Failed;
    if (g_lockFd >= 0 && g_lockFolder == folder)
        return EClaim::Claimed;
    const QString path = folder + QLatin1Char('/') + QLatin1String(kLockName);
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = path + QStringLiteral(": ") + ErrnoText();
        return EClaim::Failed;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        ::close(fd);
        *error = path + QStringLiteral(" is not a file of this user");
        return EClaim::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK)
            return EClaim::Busy;
        errno = e;
        *error = path + QStringLiteral(": ") + ErrnoText();
        return EClaim::Failed;
    }
    if (g_lockFd >= 0)
        ::close(g_lockFd);
    g_lockFd = fd;
    g_lockFolder = folder;
    return EClaim::Claimed;
}

enum class EHandOver { NotConnected, Done, NoAnswer, Interrupted };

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
        if (buffer->size() > 256)
            return false; // not one of ours
    }
    return true;
}

EHandOver HandOverOnce(const QString& path, int wParam, int* result,
                       const std::function<bool()>& interrupted, int answerTimeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(200))
        return EHandOver::NotConnected;
    socket.write(QByteArrayLiteral("HookCry ") + QByteArray::number(wParam) + '\n');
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
    if (!result)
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
    return EHandOver::Done;
}

// True when the peer of a connected local socket runs as this user.
bool PeerIsThisUser(QLocalSocket* socket)
{
    struct ucred cred{};
    socklen_t length = sizeof(cred);
    const int fd = static_cast<int>(socket->socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 &&
           cred.uid == ::getuid();
}

} // namespace

CSingleInstance::CSingleInstance(QObject* parent) : QObject(parent) {}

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
    const QString dir = PrivateTempFolder(&why);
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

CSingleInstance::EStart CSingleInstance::Start(int wParam, int* result, QString* error,
                                               const std::function<bool()>& interrupted,
                                               int answerTimeoutMs)
{
    QString why;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        switch (Claim(&why)) {
        case EClaim::Claimed:
            return EStart::Run;
        case EClaim::Failed:
            if (error)
                *error = why;
            return EStart::Failed;
        case EClaim::Busy:
            break;
        }
        // Another copy holds the lock; it may not listen yet, having only just started.
        switch (HandOverOnce(SocketPath(), wParam, result, interrupted, answerTimeoutMs)) {
        case EHandOver::Done:
            return EStart::HandedOver;
        case EHandOver::Interrupted:
            return EStart::Interrupted;
        case EHandOver::NoAnswer:
            if (error)
                *error = QStringLiteral("the running copy did not answer");
            return EStart::NoAnswer;
        case EHandOver::NotConnected:
            break;
        }
        if (interrupted && interrupted())
            return EStart::Interrupted;
        if (clock.elapsed() >= answerTimeoutMs) {
            if (error)
                *error = QStringLiteral("the running copy did not answer");
            return EStart::NoAnswer;
        }
        QThread::msleep(50);
    }
}

bool CSingleInstance::SendHookCry(int wParam, int* result)
{
    const QString path = SocketPath();
    return !path.isEmpty() &&
           HandOverOnce(path, wParam, result, {}, kAnswerTimeoutMs) == EHandOver::Done;
}

bool CSingleInstance::Listen(QString* error)
{
    QString why;
    if (m_pServer)
        return IsListening();
    if (g_pListening) {
        why = QStringLiteral("the channel is open already");
    } else {
        switch (Claim(&why)) {
        case EClaim::Busy:
            why = QStringLiteral("another copy runs");
            break;
        case EClaim::Failed:
            break;
        case EClaim::Claimed: {
            // Holding the lock, nobody else may listen here: whatever socket is at the
            // path was left by a copy that died.
            const QString path = SocketPath();
            const QByteArray native = QFile::encodeName(path);
            struct stat st{};
            if (::lstat(native.constData(), &st) == 0) {
                if (!S_ISSOCK(st.st_mode)) {
                    why = path + QStringLiteral(" is in the way");
                    break;
                }
                ::unlink(native.constData());
            }
            m_pServer = new QLocalServer(this);
            m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
            connect(m_pServer, &QLocalServer::newConnection, this,
                    &CSingleInstance::OnNewConnection);
            if (m_pServer->listen(path)) {
                g_pListening = this;
                return true;
            }
            why = path + QStringLiteral(": ") + m_pServer->errorString();
            delete m_pServer;
            m_pServer = nullptr;
            break;
        }
        }
    }
    if (error)
        *error = why;
    return false;
}

bool CSingleInstance::IsListening() const
{
    return m_pServer && m_pServer->isListening();
}

void CSingleInstance::OnNewConnection()
{
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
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
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > 256)
            socket->abort(); // not one of ours
        return;
    }
    const QByteArray line = socket->readLine(256).trimmed();
    const QList<QByteArray> words = line.split(' ');
    if (words.size() != 2 || words[0] != "HookCry") {
        socket->abort();
        return;
    }
    bool ok = false;
    const int wParam = words[1].toInt(&ok);
    if (!ok) {
        socket->abort();
        return;
    }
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
        [this, guard, wParam] {
            const int answer = m_onHookCry ? m_onHookCry(wParam) : 0;
            if (guard && guard->state() == QLocalSocket::ConnectedState) {
                guard->write(QByteArray::number(answer) + '\n');
                guard->flush();
            }
        },
        Qt::QueuedConnection);
}
