/*
 * Checks the local socket by which one start of the program reaches a copy already running. Listen
 * claims the path given by SocketPath, and SendHookCry returns false when nobody answers there. A
 * request is one line, HookCry and a number; the reply is an acknowledging line, then the number
 * returned by m_onHookCry. Client and server share one thread here, so replies arrive only while
 * the event loop runs.
 */
#include "platform/SingleInstance.h"
#include "tests/support/TestEnv.h"

#include <QLocalSocket>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void socketIsOwnerOnly();
    void staleSocketRemoved();
    void liveSocketNotTakenOver();
    void noRunningCopy();
    void fallbackFolderWhenNoRuntimeDir();
    void strangersAreDropped_data();
    void strangersAreDropped();
};

namespace {

// Leaves a socket file behind with nobody listening, as a crashed copy does.
bool MakeStaleSocket(const QString& path)
{
    // Closing a bound socket does not delete its file, so the path stays while connections to it
    // are refused. If no socket can be made, bind fails and the result is false.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    qstrncpy(addr.sun_path, native.constData(), sizeof(addr.sun_path));
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    ::close(fd);
    return ok;
}

} // namespace

void TestSingleInstance::socketIsOwnerOnly()
{
    CTestEnv env;
    CSingleInstance channel;
    QVERIFY(channel.Listen());
    const QString path = CSingleInstance::SocketPath();
    QCOMPARE(path, env.RuntimeDir() + "/Plumtak1.socket");
    struct stat st{};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    QVERIFY(S_ISSOCK(st.st_mode));
    // No rights for group or others: mode 0600 gives 0 here, 0755 would give 055.
    QCOMPARE(st.st_mode & 077, 0u);
    QCOMPARE(st.st_uid, ::getuid());
}

void TestSingleInstance::staleSocketRemoved()
{
    CTestEnv env;
    const QString path = CSingleInstance::SocketPath();
    QVERIFY(MakeStaleSocket(path));
    QVERIFY(QFileInfo::exists(path));
    // The file alone must not pass for a running copy; Listen then has to take over the same path.
    QVERIFY(!CSingleInstance::SendHookCry(0));
    CSingleInstance channel;
    QVERIFY(channel.Listen());
    QVERIFY(channel.IsListening());
}

void TestSingleInstance::liveSocketNotTakenOver()
{
    CTestEnv env;
    CSingleInstance first;
    QVERIFY(first.Listen());
    CSingleInstance second;
    QVERIFY(!second.Listen());
    QVERIFY(first.IsListening());
}

void TestSingleInstance::noRunningCopy()
{
    CTestEnv env;
    QVERIFY(!CSingleInstance::SendHookCry(0));
}

void TestSingleInstance::fallbackFolderWhenNoRuntimeDir()
{
    CTestEnv env;
    qunsetenv("XDG_RUNTIME_DIR");
    const QString path = CSingleInstance::SocketPath();
    QVERIFY(!path.isEmpty());
    const QString folder = QFileInfo(path).path();
    struct stat st{};
    // lstat does not follow links, so a link to a folder would fail the next check.
    QVERIFY(::lstat(QFile::encodeName(folder).constData(), &st) == 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(st.st_uid, ::getuid());
    QCOMPARE(st.st_mode & 077, 0u);

    // A folder others may enter is not used.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
    QVERIFY(CSingleInstance::SocketPath().isEmpty());
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
}

void TestSingleInstance::strangersAreDropped_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("other word") << QByteArray("Hello 0\n");
    QTest::newRow("no number") << QByteArray("HookCry x\n");
    // No line end ever comes, so the server has to give up on length alone.
    QTest::newRow("endless line") << QByteArray(4096, 'A');
}

void TestSingleInstance::strangersAreDropped()
{
    QFETCH(QByteArray, request);
    CTestEnv env;
    CSingleInstance channel;
    int calls = 0;
    // The count is also the reply. The proper request below must get 1; a stranger that had
    // reached the handler would make it 2.
    channel.m_onHookCry = [&](int) { return ++calls; };
    QVERIFY(channel.Listen());
    QLocalSocket socket;
    socket.connectToServer(CSingleInstance::SocketPath());
    QVERIFY(socket.waitForConnected(2000));
    socket.write(request);
    socket.flush();
    // The client never closes this connection, so reaching this state shows that the server
    // dropped it.
    QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(calls, 0);

    // A proper request on a new connection is still served.
    QLocalSocket good;
    good.connectToServer(CSingleInstance::SocketPath());
    QVERIFY(good.waitForConnected(2000));
    good.write("HookCry 0\n");
    good.flush();
    QTRY_VERIFY(good.canReadLine());
    QCOMPARE(good.readLine().trimmed(), QByteArray("Plumtak1 ack"));
    QTRY_VERIFY(good.canReadLine());
    QCOMPARE(good.readLine().trimmed(), QByteArray("1"));
    QCOMPARE(calls, 1);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
