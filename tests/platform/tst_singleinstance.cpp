/*
 * Checks the Unix socket channel by which a second start reaches the running copy: where the
 * socket lies, who may open it, which requests are answered and how it comes back after its files
 * are deleted. Each test builds a CTestEnv before it asks for a path, because SocketPath depends
 * on XDG_RUNTIME_DIR and the home folder. Client and channel share one thread, so a test that
 * waits for an answer has to keep the event loop turning, through the QTRY macros or AskHere.
 */
#include "platform/SingleInstance.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the rows for
// its namesake, which then runs once per row.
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
    void channelMadeAgainWhenRemoved_data();
    void channelMadeAgainWhenRemoved();
    void runtimePathTooLongForASocket();
    void findRequests_data();
    void findRequests();
};

namespace {

// Leaves a socket file behind with nobody listening, as a crashed copy does.
bool MakeStaleSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // qstrncpy cuts at the given size and ends the text with a zero, so path must be shorter than
    // sun_path; a longer one would bind another file.
    qstrncpy(addr.sun_path, native.constData(), sizeof(addr.sun_path));
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    ::close(fd);
    return ok;
}

// Asks the channel of this very process at path for a note, letting its event loop run
// meanwhile; the answer, or -1 when the request was not taken.
int AskHere(const QString& path)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    // The kernel completes the connection from the listen queue, so this blocking wait succeeds
    // although the channel accepts it later, in this same thread.
    if (!socket.waitForConnected(1000))
        return -1;
    socket.write("HookCry 0\n");
    socket.flush();
    QByteArray lines;
    QElapsedTimer t;
    t.start();
    // The answer is two lines, the ack and the number. A blocking read would stall the thread that
    // has to produce them, so events are processed between reads, for 5 seconds at the longest.
    while (lines.count('\n') < 2 && t.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        lines += socket.readAll();
    }
    // "Plumtak1 ack\n1\n" splits into "Plumtak1 ack", "1" and an empty part, giving 1. If the ack
    // came alone, the second part would be empty and read as 0.
    const QList<QByteArray> parts = lines.split('\n');
    return parts.size() >= 2 && parts[0] == "Plumtak1 ack" ? parts[1].toInt() : -1;
}

} // namespace

void TestSingleInstance::socketIsOwnerOnly()
{
    CTestEnv env;
    CSingleInstance channel;
    QVERIFY(channel.Listen());
    const QString path = CSingleInstance::SocketPath();
    QCOMPARE(path, env.RuntimeDir() + "/Plumtak1.socket");
    struct stat st = {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    QVERIFY(S_ISSOCK(st.st_mode));
    // 077 masks the group and other bits: mode 0600 leaves 0, while 0755 would leave 055.
    QCOMPARE(st.st_mode & 077, 0u);
    QCOMPARE(st.st_uid, ::getuid());
}

void TestSingleInstance::staleSocketRemoved()
{
    CTestEnv env;
    const QString path = CSingleInstance::SocketPath();
    QVERIFY(MakeStaleSocket(path));
    QVERIFY(QFileInfo::exists(path));
    // The file exists but a connect to it is refused, so sending has to report that no copy took
    // the request.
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
    // In the user's own cache folder, where no other user can make it first.
    QCOMPARE(folder, env.Home() + "/.cache/Plumtak1");
    struct stat st = {};
    // lstat does not follow a symbolic link, so a link in the folder's place would fail the
    // directory check below.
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
    QTest::newRow("find, not base64") << QByteArray("Find *not*base64*\n");
    // YQ is valid base64 for "a", so it is the second text that makes this request wrong.
    QTest::newRow("find, two texts") << QByteArray("Find YQ YQ\n");
    QTest::newRow("import, no folder") << QByteArray("Import\n");
    QTest::newRow("import, not base64") << QByteArray("Import ***\n");
    // The command is known and the letters are valid base64, but no newline ever comes, so the
    // channel has to give up on an unfinished line.
    QTest::newRow("import, endless line") << QByteArray("Import ") + QByteArray(20000, 'A');
    QTest::newRow("endless line") << QByteArray(4096, 'A');
}

void TestSingleInstance::strangersAreDropped()
{
    QFETCH(QByteArray, request);
    CTestEnv env;
    CSingleInstance channel;
    int calls = 0;
    // The handler's result is sent back to the asker. Returning the running count makes the "1"
    // read further down prove that the stranger's request never got here.
    channel.m_onHookCry = [&](int) { return ++calls; };
    QVERIFY(channel.Listen());
    QLocalSocket socket;
    socket.connectToServer(CSingleInstance::SocketPath());
    QVERIFY(socket.waitForConnected(2000));
    socket.write(request);
    socket.flush();
    // The wait turns the event loop, which the channel needs to read the request and hang up.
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

void TestSingleInstance::channelMadeAgainWhenRemoved_data()
{
    QTest::addColumn<bool>("socket");
    QTest::addColumn<bool>("lock");
    QTest::addColumn<bool>("folder");
    QTest::newRow("the socket removed") << true << false << false;
    QTest::newRow("the lock removed") << false << true << false;
    QTest::newRow("both removed") << true << true << false;
    // The folder takes both files with it, so the test skips the two single removals when this
    // flag is set.
    QTest::newRow("the runtime folder removed") << true << true << true;
}

// What is removed under a listening channel is made again at its next look, where a start
// looks for it, and the channel answers there.
void TestSingleInstance::channelMadeAgainWhenRemoved()
{
    QFETCH(bool, socket);
    QFETCH(bool, lock);
    QFETCH(bool, folder);
    CTestEnv env;
    CSingleInstance channel;
    int calls = 0;
    channel.m_onHookCry = [&](int) { return ++calls; };
    QVERIFY(channel.Listen());
    const QString runtime = env.RuntimeDir();
    struct stat before = {};
    QVERIFY(::stat(QFile::encodeName(runtime + "/Plumtak1.lock").constData(), &before) == 0);
    if (folder)
        QVERIFY(QDir(runtime).removeRecursively());
    if (socket && !folder)
        QVERIFY(QFile::remove(runtime + "/Plumtak1.socket"));
    if (lock && !folder)
        QVERIFY(QFile::remove(runtime + "/Plumtak1.lock"));
    // With the runtime folder gone a new start looks in the cache folder, so the channel has to
    // move there to be found.
    const QString place = folder ? env.Home() + "/.cache/Plumtak1" : runtime;
    QCOMPARE(QFileInfo(CSingleInstance::SocketPath()).path(), place);

    QTRY_VERIFY(QFileInfo::exists(place + "/Plumtak1.socket") &&
                QFileInfo::exists(place + "/Plumtak1.lock"));
    QCOMPARE(AskHere(place + "/Plumtak1.socket"), 1);
    QCOMPARE(calls, 1);
    QVERIFY(channel.IsListening());
    // The lock there is held: another taker does not get it.
    const int fd = ::open(QFile::encodeName(place + "/Plumtak1.lock").constData(), O_RDWR);
    QVERIFY(fd >= 0);
    // flock locks belong to the open file, not to the process, so this separately opened
    // descriptor is refused even here. LOCK_NB makes the call return -1 instead of waiting.
    QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), -1);
    ::close(fd);
    // A second channel of this process still finds the place taken.
    CSingleInstance second;
    QVERIFY(!second.Listen());
}

// A runtime folder whose socket path would be longer than a socket allows is passed over
// for the fallback.
void TestSingleInstance::runtimePathTooLongForASocket()
{
    CTestEnv env;
    // The slash and 90 letters plus "/Plumtak1.socket" make 107 bytes before the root is counted.
    // On Linux sun_path holds 108 with the closing zero, so any root pushes the path over the
    // limit.
    const QString deep = env.Root() + "/" + QString(90, 'r');
    QVERIFY(QDir().mkpath(deep));
    QVERIFY(::chmod(QFile::encodeName(deep).constData(), 0700) == 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(deep));
    QCOMPARE(QFileInfo(CSingleInstance::SocketPath()).path(), env.Home() + "/.cache/Plumtak1");
    CSingleInstance channel;
    QString error;
    channel.m_onHookCry = [](int) { return 7; };
    QVERIFY2(channel.Listen(&error), qPrintable(error));
    QCOMPARE(AskHere(CSingleInstance::SocketPath()), 7);
}

void TestSingleInstance::findRequests_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("a word") << QString("eggs");
    QTest::newRow("spaces and accents") << QString("café au lait");
    // U+20AC takes three bytes in UTF-8 and so four base64 letters, which makes this the longest
    // line a permitted text of such characters gives.
    QTest::newRow("longest, three bytes a character")
        << QString(CSingleInstance::kMaxFindText, QChar(0x20AC));
}

// A second start's find request reaches the running copy's handler with its text whole,
// and never as a request for a note.
void TestSingleInstance::findRequests()
{
    QFETCH(QString, text);
    CTestEnv env;
    CSingleInstance channel;
    int notes = 0;
    QStringList found;
    channel.m_onHookCry = [&](int) { return ++notes; };
    channel.m_onFind = [&](const QString& t) { found << t; };
    QVERIFY(channel.Listen());
    QLocalSocket socket;
    socket.connectToServer(CSingleInstance::SocketPath());
    QVERIFY(socket.waitForConnected(2000));
    socket.write(CSingleInstance::FindRequest(text) + '\n');
    socket.flush();
    QTRY_VERIFY(socket.canReadLine());
    QCOMPARE(socket.readLine().trimmed(), QByteArray("Plumtak1 ack"));
    QTRY_COMPARE(found, QStringList{text});
    QCOMPARE(notes, 0);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
