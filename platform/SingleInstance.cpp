#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kSocketName[] = "Plumtak1.socket";

// A folder of the user's own under the temporary folder: created with mode 0700 and used
// only when it is a real folder owned by the user that nobody else may enter.
QString PrivateTempFolder()
{
    const QString dir = QDir::tempPath() + QStringLiteral("/plumtak1-%1").arg(getuid());
    const QByteArray native = QFile::encodeName(dir);
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st{};
    if (lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 077) != 0)
        return {};
    return dir;
}

} // namespace

CSingleInstance::CSingleInstance(QObject* parent) : QObject(parent) {}

CSingleInstance::~CSingleInstance()
{
    if (m_pServer)
        m_pServer->close();
}

QString CSingleInstance::SocketPath()
{
    QString dir = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (dir.isEmpty())
        dir = PrivateTempFolder();
    if (dir.isEmpty())
        return {};
    return dir + QLatin1Char('/') + QLatin1String(kSocketName);
}

bool CSingleInstance::SendHookCry(int wParam, int* result)
{
    const QString path = SocketPath();
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(2000))
        return false;
    socket.write(QByteArrayLiteral("HookCry ") + QByteArray::number(wParam) + '\n');
    if (!socket.waitForBytesWritten(2000))
        return false;
    // The running copy answers once it has made its note, which may take as long as the
    // user needs for the note's title: wait for the answer or for the copy to go away.
    QByteArray answer;
    while (!answer.contains('\n')) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(-1))
            break;
        answer += socket.readAll();
    }
    if (!answer.contains('\n'))
        return true; // the copy took the request and went away before answering
    if (result)
        *result = answer.trimmed().toInt();
    return true;
}

bool CSingleInstance::Listen()
{
    const QString path = SocketPath();
    if (path.isEmpty())
        return false;
    if (QFile::exists(path)) {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(1000)) {
            probe.disconnectFromServer();
            return false; // a live copy owns it
        }
        QLocalServer::removeServer(path);
    }
    m_pServer = new QLocalServer(this);
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_pServer, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    if (!m_pServer->listen(path)) {
        delete m_pServer;
        m_pServer = nullptr;
        return false;
    }
    return true;
}

bool CSingleInstance::IsListening() const
{
    return m_pServer && m_pServer->isListening();
}

void CSingleInstance::OnNewConnection()
{
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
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
    // The handler may run a modal loop, during which the peer can go away.
    QPointer<QLocalSocket> guard(socket);
    const int answer = m_onHookCry ? m_onHookCry(wParam) : 0;
    if (guard && socket->state() == QLocalSocket::ConnectedState) {
        socket->write(QByteArray::number(answer) + '\n');
        socket->flush();
    }
}
