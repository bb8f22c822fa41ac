#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "settings/Settings.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XDisplay.h"
#include "tests/support/XScenario.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

// One copy per user, however the starts come: real program processes sharing a runtime
// folder, each with a configuration folder of its own so that a copy that ran fully shows.
class TestSingleCopy : public QObject
{
    Q_OBJECT
private slots:
    void copiesStartedTogether();
    void secondStartEndsOnceTaken();
    void silentOrForeignListener_data();
    void silentOrForeignListener();
    void signalEndsTheWaitForAnAnswer_data();
    void signalEndsTheWaitForAnAnswer();
    void channelThatCannotBeMade_data();
    void channelThatCannotBeMade();
    void unsafeRuntimeFolderNotUsed_data();
    void unsafeRuntimeFolderNotUsed();
    void fallbackNotTakenByOthers_data();
    void fallbackNotTakenByOthers();
    void runtimeFolderGoesUnderRunningCopy_data();
    void runtimeFolderGoesUnderRunningCopy();
    void settingsLockMadeAgain();
};

namespace {

// The number of rounds of a stress loop: small by default, larger through the variable.
int Rounds(const char* variable, int fallback)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(variable, &ok);
    return ok && n > 0 ? n : fallback;
}

void SeedUser(const QString& registryPath)
{
    CRegistry reg;
    QVERIFY(reg.Open(registryPath));
    QVERIFY(reg.CreateKey(RegKeys::Root, "Application Global Data"));
    QVERIFY(reg.SetString(RegKeys::Root, "YourName", "ANNE"));
    QVERIFY(reg.SetString(RegKeys::Root, "YourRealName", "Anne Martin"));
}

/** One start of the program with a configuration folder of its own. */
struct SCopy
{
    QTemporaryDir config;
    QProcess process;
    bool RanFully() const { return QFileInfo::exists(config.path() + "/Plumtak1/registry.db"); }
};

QProcessEnvironment CopyEnv(const CTestEnv& env, const QString& config,
                            const QString& tmp = QString())
{
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    pe.insert("XDG_CONFIG_HOME", config);
    pe.insert("XDG_DATA_HOME", env.DataHome());
    pe.insert("XDG_RUNTIME_DIR", env.RuntimeDir());
    pe.insert("HOME", env.Home());
    pe.insert("QT_QPA_PLATFORM", "offscreen");
    if (!tmp.isEmpty())
        pe.insert("TMPDIR", tmp);
    return pe;
}

bool Signal(QProcess& p, int signalNumber)
{
    return ::kill(static_cast<pid_t>(p.processId()), signalNumber) == 0;
}

/** The test takes the channel's lock, as a running copy holds it. */
class CLockHolder
{
public:
    explicit CLockHolder(const QString& folder)
    {
        m_fd = ::open(QFile::encodeName(folder + "/Plumtak1.lock").constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        m_locked = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~CLockHolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool IsLocked() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};

// The process listening on the socket at path, or 0 when none does.
qint64 ListenerPid(const QString& path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    if (!probe.waitForConnected(200))
        return 0;
    struct ucred cred = {};
    socklen_t length = sizeof(cred);
    const int fd = int(probe.socketDescriptor());
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 ? cred.pid : 0;
}

} // namespace

void TestSingleCopy::copiesStartedTogether()
{
    // Copies of the program started at the same moment, again and again: exactly one
    // runs, every other hands over to it.
    const int rounds = Rounds("PLUMTAK_COPIES_ROUNDS", 3);
    for (int round = 0; round < rounds; ++round) {
        CTestEnv env;
        std::vector<std::unique_ptr<SCopy>> copies;
        for (int i = 0; i < 4; ++i)
            copies.push_back(std::make_unique<SCopy>());
        // Seeded registries would look like full runs: the seed goes to the shared data
        // instead, and a full run is told by the registry the copy creates.
        for (auto& c : copies) {
            c->process.setProcessEnvironment(CopyEnv(env, c->config.path()));
            c->process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        }
        for (auto& c : copies)
            c->process.start(PLUMTAK_BINARY, {});
        for (auto& c : copies)
            QVERIFY(c->process.waitForStarted(10000));

        // The runner opens its registry (and shows its first-run dialog, never answered
        // here); the others end once the runner has taken their request.
        QElapsedTimer t;
        t.start();
        int full = 0;
        while (t.elapsed() < 20000) {
            full = 0;
            for (auto& c : copies)
                full += c->RanFully() ? 1 : 0;
            if (full >= 1 && t.elapsed() > 1500)
                break;
            QTest::qWait(50);
        }
        QCOMPARE(full, 1);
        for (auto& c : copies) {
            if (c->RanFully()) {
                QCOMPARE(c->process.state(), QProcess::Running);
                continue;
            }
            // Handed over: ended by itself, with the runner still running.
            if (c->process.state() != QProcess::NotRunning)
                QVERIFY(c->process.waitForFinished(20000));
            QCOMPARE(c->process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(c->process.exitCode(), 0);
        }
        for (auto& c : copies)
            if (c->RanFully())
                QVERIFY(Signal(c->process, SIGTERM));
        for (auto& c : copies) {
            if (c->process.state() != QProcess::NotRunning)
                QVERIFY(c->process.waitForFinished(20000));
            QCOMPARE(c->process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(c->process.exitCode(), 0);
        }
        full = 0;
        for (auto& c : copies)
            full += c->RanFully() ? 1 : 0;
        QCOMPARE(full, 1);
    }
}

void TestSingleCopy::secondStartEndsOnceTaken()
{
    // A running copy makes a note for each later start and asks for its title, which no
    // one answers here: every later start still ends at once, with exit code 0, and the
    // running copy goes on with its prompts.
    CTestEnv env;
    SCopy runner;
    SeedUser(runner.config.path() + "/Plumtak1/registry.db");
    runner.process.setProcessEnvironment(CopyEnv(env, runner.config.path()));
    runner.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    runner.process.start(PLUMTAK_BINARY, {});
    QVERIFY(runner.process.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(env.RuntimeDir() + "/Plumtak1.socket"), 15000);

    for (int i = 0; i < 2; ++i) {
        SCopy later;
        later.process.setProcessEnvironment(CopyEnv(env, later.config.path()));
        later.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        later.process.start(PLUMTAK_BINARY, {});
        QVERIFY(later.process.waitForStarted(10000));
        QVERIFY2(later.process.waitForFinished(10000),
                 "a later start waits for the running copy's title prompt");
        QCOMPARE(later.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.process.exitCode(), 0);
        QVERIFY(!later.RanFully());
        QCOMPARE(runner.process.state(), QProcess::Running);
    }
    QVERIFY(Signal(runner.process, SIGTERM));
    QVERIFY(runner.process.waitForFinished(10000));
    QCOMPARE(runner.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(runner.process.exitCode(), 0);
}

void TestSingleCopy::silentOrForeignListener_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("hangUp");
    QTest::newRow("accepts and never answers") << QByteArray() << false;
    QTest::newRow("accepts and hangs up") << QByteArray() << true;
    QTest::newRow("answers in a foreign tongue") << QByteArray("0\n") << true;
}

void TestSingleCopy::silentOrForeignListener()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, hangUp);
    CTestEnv env;
    CLockHolder lock(env.RuntimeDir());
    QVERIFY(lock.IsLocked());
    QLocalServer server;
    QVERIFY(server.listen(env.RuntimeDir() + "/Plumtak1.socket"));
    QList<QLocalSocket*> peers;
    connect(&server, &QLocalServer::newConnection, this, [&] {
        while (QLocalSocket* s = server.nextPendingConnection()) {
            peers << s;
            connect(s, &QLocalSocket::readyRead, s, [s, reply, hangUp] {
                s->readAll();
                if (!reply.isEmpty())
                    s->write(reply);
                s->flush();
                if (hangUp)
                    s->disconnectFromServer();
            });
        }
    });

    SCopy copy;
    copy.process.setProcessEnvironment(CopyEnv(env, copy.config.path()));
    copy.process.start(PLUMTAK_BINARY, {});
    QVERIFY(copy.process.waitForStarted(10000));
    // It says so, within a few seconds, and runs no copy of its own.
    const QByteArray said = ErrorOutputUntil(copy.process, "does not answer", 15000);
    QVERIFY2(said.contains("does not answer"), said.constData());
    QVERIFY(!copy.RanFully());
    // Its message box waits for the user; a signal ends it at once.
    if (copy.process.state() == QProcess::Running) {
        QVERIFY(Signal(copy.process, SIGTERM));
        QVERIFY(copy.process.waitForFinished(2000));
    }
    QCOMPARE(copy.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(copy.process.exitCode(), 1);
    QVERIFY(!copy.RanFully());
}

void TestSingleCopy::signalEndsTheWaitForAnAnswer_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestSingleCopy::signalEndsTheWaitForAnAnswer()
{
    // The running copy has the request but has not taken it yet (it is busy starting):
    // the waiting start still ends at a signal, well before it would give up.
    QFETCH(int, signalNumber);
    CTestEnv env;
    CLockHolder lock(env.RuntimeDir());
    QVERIFY(lock.IsLocked());
    QLocalServer server;
    QVERIFY(server.listen(env.RuntimeDir() + "/Plumtak1.socket"));
    bool asked = false;
    QList<QLocalSocket*> peers;
    connect(&server, &QLocalServer::newConnection, this, [&] {
        while (QLocalSocket* s = server.nextPendingConnection()) {
            peers << s;
            connect(s, &QLocalSocket::readyRead, s, [s, &asked] {
                if (s->readAll().startsWith("HookCry 0"))
                    asked = true;
            });
        }
    });
    SCopy copy;
    copy.process.setProcessEnvironment(CopyEnv(env, copy.config.path()));
    copy.process.start(PLUMTAK_BINARY, {});
    QVERIFY(copy.process.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(asked, 15000);
    QCOMPARE(copy.process.state(), QProcess::Running);
    QVERIFY(Signal(copy.process, signalNumber));
    QVERIFY(copy.process.waitForFinished(5000));
    QCOMPARE(copy.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(copy.process.exitCode(), 0);
    QVERIFY(!copy.RanFully());
}

void TestSingleCopy::channelThatCannotBeMade_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("a folder at the socket's path") << "folder at socket";
    QTest::newRow("a file at the socket's path") << "file at socket";
    QTest::newRow("fallback folder open to others") << "open fallback";
    QTest::newRow("fallback folder of another user") << "foreign fallback";
    QTest::newRow("fallback path too long for a socket") << "long fallback";
}

void TestSingleCopy::channelThatCannotBeMade()
{
    QFETCH(QString, damage);
    CTestEnv env;
    QTemporaryDir tmp;
    QString runtime = env.RuntimeDir();
    QString home = env.Home();
    const QString fallback = home + "/.cache/Plumtak1";
    if (damage == "folder at socket") {
        QVERIFY(QDir().mkpath(runtime + "/Plumtak1.socket"));
    } else if (damage == "file at socket") {
        QFile f(runtime + "/Plumtak1.socket");
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (damage == "long fallback") {
        runtime.clear();
        home = env.Root() + "/" + QString(100, 'h');
        QVERIFY(QDir().mkpath(home));
    } else {
        // No runtime folder: the fallback under the user's cache folder is the only place.
        runtime.clear();
        QVERIFY(QDir().mkpath(fallback));
        if (damage == "open fallback") {
            QVERIFY(::chmod(QFile::encodeName(fallback).constData(), 0777) == 0);
        } else {
            QVERIFY(::chmod(QFile::encodeName(fallback).constData(), 0700) == 0);
            if (::chown(QFile::encodeName(fallback).constData(), 65534, 65534) != 0)
                QSKIP("giving a folder to another user needs root");
        }
    }
    // Two starts: neither runs a full copy, both say why.
    for (int i = 0; i < 2; ++i) {
        SCopy copy;
        QProcessEnvironment pe = CopyEnv(env, copy.config.path(), tmp.path());
        if (runtime.isEmpty())
            pe.remove("XDG_RUNTIME_DIR");
        pe.insert("HOME", home);
        copy.process.setProcessEnvironment(pe);
        copy.process.start(PLUMTAK_BINARY, {});
        QVERIFY(copy.process.waitForStarted(10000));
        const QByteArray said = ErrorOutputUntil(copy.process, "cannot open the channel", 15000);
        QVERIFY2(said.contains("cannot open the channel"), said.constData());
        if (copy.process.state() == QProcess::Running) {
            QVERIFY(Signal(copy.process, SIGTERM));
            QVERIFY(copy.process.waitForFinished(2000));
        }
        QCOMPARE(copy.process.exitCode(), 1);
        QVERIFY(!copy.RanFully());
    }
}

void TestSingleCopy::unsafeRuntimeFolderNotUsed_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("writable by everyone") << 0777;
    QTest::newRow("writable by the group") << 0770;
}

void TestSingleCopy::unsafeRuntimeFolderNotUsed()
{
    // A runtime folder others may write to is passed over for the private fallback, and
    // the program runs there once.
    QFETCH(int, mode);
    CTestEnv env;
    QTemporaryDir tmp;
    QVERIFY(::chmod(QFile::encodeName(env.RuntimeDir()).constData(), mode_t(mode)) == 0);
    SCopy first;
    first.process.setProcessEnvironment(CopyEnv(env, first.config.path(), tmp.path()));
    first.process.start(PLUMTAK_BINARY, {});
    const QString socket = env.Home() + "/.cache/Plumtak1/Plumtak1.socket";
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 15000);
    QVERIFY(!QFileInfo::exists(env.RuntimeDir() + "/Plumtak1.socket"));
    QVERIFY(!QFileInfo::exists(env.RuntimeDir() + "/Plumtak1.lock"));
    QVERIFY(Signal(first.process, SIGTERM));
    QVERIFY(first.process.waitForFinished(5000));
    QCOMPARE(first.process.exitCode(), 0);
}

void TestSingleCopy::fallbackNotTakenByOthers_data()
{
    QTest::addColumn<QString>("squat");
    QTest::newRow("a folder of another user") << "foreign";
    QTest::newRow("a folder open to everyone") << "open";
    QTest::newRow("a link to elsewhere") << "link";
}

// Without a runtime folder, a name another user made first in the shared temporary folder
// does not keep the program from running: its channel lives in the user's own folders.
void TestSingleCopy::fallbackNotTakenByOthers()
{
    QFETCH(QString, squat);
    CTestEnv env;
    QTemporaryDir tmp;
    const QString taken = tmp.path() + QStringLiteral("/plumtak1-%1").arg(::getuid());
    if (squat == "link") {
        QVERIFY(QFile::link(env.Root(), taken));
    } else {
        QVERIFY(QDir().mkpath(taken));
        QVERIFY(::chmod(QFile::encodeName(taken).constData(), squat == "open" ? 0777 : 0700) == 0);
        if (squat == "foreign" && ::chown(QFile::encodeName(taken).constData(), 65534, 65534) != 0)
            QSKIP("giving a folder to another user needs root");
    }
    SCopy copy;
    QProcessEnvironment pe = CopyEnv(env, copy.config.path(), tmp.path());
    pe.remove("XDG_RUNTIME_DIR");
    copy.process.setProcessEnvironment(pe);
    copy.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    copy.process.start(PLUMTAK_BINARY, {});
    QVERIFY(copy.process.waitForStarted(10000));
    const QString socket = env.Home() + "/.cache/Plumtak1/Plumtak1.socket";
    QTRY_VERIFY_WITH_TIMEOUT(ListenerPid(socket) == copy.process.processId(), 15000);
    QVERIFY(copy.RanFully());
    struct stat st = {};
    QVERIFY(::stat(QFile::encodeName(QFileInfo(socket).path()).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 077, 0u);
    // Nothing of the user's went into the other user's folder.
    QVERIFY(QDir(taken).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty() ||
            squat == "link");
    QVERIFY(!QFileInfo::exists(env.Root() + "/Plumtak1.socket"));
    QVERIFY(Signal(copy.process, SIGTERM));
    QVERIFY(copy.process.waitForFinished(20000));
    QCOMPARE(copy.process.exitCode(), 0);
}

void TestSingleCopy::runtimeFolderGoesUnderRunningCopy_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("the folder removed") << "folder";
    QTest::newRow("the socket and the lock removed") << "files";
    QTest::newRow("the folder removed and made again") << "remade";
    QTest::newRow("the second start has another runtime folder") << "elsewhere";
}

// The session's runtime folder, or what is in it, goes while a copy runs (a clean-up
// script, the login manager). The running copy makes its socket and lock again where a
// start looks for them; a start of the same user, whenever it comes, hands over to it or
// says that it cannot, and never runs beside it on the same settings and notes.
void TestSingleCopy::runtimeFolderGoesUnderRunningCopy()
{
    QFETCH(QString, damage);
    const bool handsOver = damage != "elsewhere";
    CXDisplay display;
    if (handsOver && display.Name().isEmpty())
        SKIP_WITHOUT_X(
            "Xvfb and xdotool are needed to answer the title prompt of the handed-over note");
    CTestEnv env;
    QVERIFY(env.SeedUser());
    // A runtime folder inside a folder of its own, as /run/user/UID is: once that is gone,
    // nobody can make the runtime folder again (Qt would, where it can).
    const QString runtime = env.Root() + "/run/user";
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);
    QProcessEnvironment pe = CopyEnv(env, env.ConfigHome());
    pe.insert("XDG_RUNTIME_DIR", runtime);
    if (handsOver) {
        pe.insert("QT_QPA_PLATFORM", "xcb");
        pe.insert("DISPLAY", display.Name());
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    QProcess first;
    first.setProcessEnvironment(pe);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(PLUMTAK_BINARY, {});
    QVERIFY(first.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(ListenerPid(runtime + "/Plumtak1.socket") == first.processId(), 15000);
    // Its start is over: it answers from its event loop.
    int answer = -1;
    QTRY_VERIFY_WITH_TIMEOUT(CSingleInstance::SendHookCry(1, &answer), 20000);

    QString place = runtime; // where both look for the channel afterwards
    QProcessEnvironment secondEnv = pe;
    if (damage == "folder") {
        QVERIFY(QDir(env.Root() + "/run").removeRecursively());
        QFile blocker(env.Root() + "/run");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        place = env.Home() + "/.cache/Plumtak1";
    } else if (damage == "files") {
        QVERIFY(QFile::remove(runtime + "/Plumtak1.socket"));
        QVERIFY(QFile::remove(runtime + "/Plumtak1.lock"));
    } else if (damage == "remade") {
        QVERIFY(QDir(runtime).removeRecursively());
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);
    } else {
        place = env.Root() + "/other-runtime";
        QVERIFY(QDir().mkpath(place));
        QVERIFY(::chmod(QFile::encodeName(place).constData(), 0700) == 0);
        secondEnv.insert("XDG_RUNTIME_DIR", place);
    }

    // The second start comes at once, before the running copy's next look.
    QProcess second;
    second.setProcessEnvironment(secondEnv);
    second.start(PLUMTAK_BINARY, {"/home/anne/Groceries.QZ1"});
    QVERIFY(second.waitForStarted(10000));
    if (!handsOver) {
        // It cannot reach the running copy, and says so rather than run.
        const QByteArray said = ErrorOutputUntil(second, "running already", 15000);
        QVERIFY2(said.contains("running already but does not answer"), said.constData());
        // It names the lock that told it, and where it looked for the running copy.
        QVERIFY2(said.contains(QFile::encodeName(env.ConfigHome() + "/Plumtak1/Plumtak1.lock")) &&
                     said.contains(QFile::encodeName(place + "/Plumtak1.socket")),
                 said.constData());
        QCOMPARE(ListenerPid(place + "/Plumtak1.socket"), 0);
        if (second.state() == QProcess::Running)
            QVERIFY(Signal(second, SIGTERM));
        QVERIFY(second.waitForFinished(5000));
        QCOMPARE(second.exitCode(), 1);
        QCOMPARE(ListenerPid(runtime + "/Plumtak1.socket"), first.processId());
    } else {
        // The running copy's channel is back in place, and it is the running copy's.
        QTRY_VERIFY_WITH_TIMEOUT(ListenerPid(place + "/Plumtak1.socket") == first.processId(),
                                 15000);
        QVERIFY(QFileInfo::exists(place + "/Plumtak1.lock"));
        // The running copy makes the note the second start asked for, which asks for its
        // title; the second start has ended once the running copy took the request.
        const QString prompt = display.WaitForWindow("^Note resume", 20000);
        QVERIFY2(!prompt.isEmpty(), qPrintable(display.VisibleTitles().join(" | ")));
        QVERIFY(second.state() == QProcess::NotRunning || second.waitForFinished(20000));
        display.Tool({"windowfocus", "--sync", prompt});
        display.Type("Groceries");
        display.Keys({"Return"});
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        const QByteArray said = second.readAllStandardError();
        QVERIFY2(!said.contains("does not answer"), said.constData());
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(ListenerPid(place + "/Plumtak1.socket"), first.processId());
    }
    QVERIFY(Signal(first, SIGTERM));
    QVERIFY(first.waitForFinished(20000));
    QCOMPARE(first.exitCode(), 0);
    if (handsOver) {
        // The note is the running copy's, in the one registry.
        CRegistry reg;
        QVERIFY(reg.Open(env.RegistryPath()));
        QString record;
        QVERIFY(reg.QueryString(RegKeys::Notes, "10", 1024, &record));
        QVERIFY2(record.contains(",Groceries,"), qPrintable(record));
    }
}

// The lock beside the registry is held for the whole run; removed, it is made and held
// again at the running copy's next look.
void TestSingleCopy::settingsLockMadeAgain()
{
    CTestEnv env;
    QVERIFY(env.SeedUser());
    QProcess copy;
    copy.setProcessEnvironment(CopyEnv(env, env.ConfigHome()));
    copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    copy.start(PLUMTAK_BINARY, {});
    QVERIFY(copy.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(ListenerPid(env.RuntimeDir() + "/Plumtak1.socket") == copy.processId(),
                             15000);
    const QString lock = env.ConfigHome() + "/Plumtak1/Plumtak1.lock";
    for (int round = 0; round < 2; ++round) {
        {
            CLockHolder other(QFileInfo(lock).path());
            QVERIFY(!other.IsLocked());
        }
        QVERIFY(QFile::remove(lock));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lock), 10000);
        // Made by the copy (a lock file this test made would not be held).
        QTRY_VERIFY_WITH_TIMEOUT(!CLockHolder(QFileInfo(lock).path()).IsLocked(), 10000);
    }
    QVERIFY(Signal(copy, SIGTERM));
    QVERIFY(copy.waitForFinished(20000));
    QCOMPARE(copy.exitCode(), 0);
}

X_SCENARIO_GUILESS_MAIN(TestSingleCopy)
#include "tst_singlecopy.moc"
