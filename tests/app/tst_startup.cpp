#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "settings/Settings.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XDisplay.h"
#include "tests/support/XScenario.h"

#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The program started as a user starts it: real processes, each with its own folders.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void secondStartHandsOver();
    void signalsCloseInOrder_data();
    void signalsCloseInOrder();
    void staleSocketDoesNotStopTheStart();
    void shellRegistrationWritten();
};

namespace {

void SeedUser(const CTestEnv& env)
{
    QVERIFY(env.SeedUser());
}

// Starts the program and waits until its channel is open, which is when it runs.
bool StartProgram(QProcess& p, const QProcessEnvironment& pe, const QString& runtimeDir)
{
    p.setProcessEnvironment(pe);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(PLUMTAK_BINARY, {});
    if (!p.waitForStarted(10000))
        return false;
    const QString socket = runtimeDir + "/Plumtak1.socket";
    bool connected = false;
    WaitUntil(
        [&] {
            QLocalSocket probe;
            probe.connectToServer(socket);
            connected = probe.waitForConnected(100);
            return connected || p.state() == QProcess::NotRunning;
        },
        20000, 20);
    return connected;
}

bool StartProgram(QProcess& p, const CTestEnv& env)
{
    return StartProgram(p, env.ProgramEnvironment(), env.RuntimeDir());
}

} // namespace

void TestStartup::secondStartHandsOver()
{
    CXDisplay display;
    if (display.Name().isEmpty())
        SKIP_WITHOUT_X("Xvfb and xdotool are needed to answer the new note's title prompt");
    CTestEnv env;
    SeedUser(env);
    QProcessEnvironment pe = env.ProgramEnvironment();
    pe.insert("QT_QPA_PLATFORM", "xcb");
    pe.insert("DISPLAY", display.Name());
    QProcess first;
    QVERIFY(StartProgram(first, pe, env.RuntimeDir()));

    // The second copy shares the runtime folder (the same user's session) but has a
    // configuration folder of its own, so any registry it opened would show there.
    QTemporaryDir otherConfig;
    QProcessEnvironment secondEnv = pe;
    secondEnv.insert("XDG_CONFIG_HOME", otherConfig.path());
    QProcess second;
    second.setProcessEnvironment(secondEnv);
    second.start(PLUMTAK_BINARY, {"/some/file.QZ1"});
    QVERIFY(second.waitForStarted(10000));

    // The running copy makes the note, which asks for its title; the second copy has
    // ended by then, without waiting for the answer.
    const QByteArray window =
        display.Tool({"search", "--sync", "--name", "Note resume"}).split('\n').value(0);
    QVERIFY(!window.isEmpty());
    QVERIFY(second.state() == QProcess::NotRunning || second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(QDir(otherConfig.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    QCOMPARE(first.state(), QProcess::Running);

    // The prompt goes on in the running copy and takes the title.
    display.Tool({"windowfocus", "--sync", QString::fromLatin1(window)});
    display.Tool({"type", "--delay", "20", "Groceries"});
    display.Tool({"key", "Return"});
    QVERIFY(display.WaitForNoWindow("^Note resume"));

    first.terminate();
    QVERIFY(first.waitForFinished(20000));
    QCOMPARE(first.exitCode(), 0);
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    QString record;
    QVERIFY(reg.QueryString(RegKeys::Notes, "10", 1024, &record));
    QVERIFY2(record.contains(",Groceries,you !,"), qPrintable(record));
}

void TestStartup::signalsCloseInOrder_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestStartup::signalsCloseInOrder()
{
    QFETCH(int, signalNumber);
    CTestEnv env;
    SeedUser(env);
    QProcess p;
    QVERIFY(StartProgram(p, env));
    QVERIFY(::kill(static_cast<pid_t>(p.processId()), signalNumber) == 0);
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    // The orderly close ran: it writes "NotifyOn" and removes the channel.
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    uint32_t notifyOn = 7;
    QVERIFY(reg.QueryDword(RegKeys::Root, "NotifyOn", &notifyOn));
    QCOMPARE(notifyOn, 0u);
    QVERIFY(!QFileInfo::exists(env.RuntimeDir() + "/Plumtak1.socket"));
}

void TestStartup::staleSocketDoesNotStopTheStart()
{
    CTestEnv env;
    SeedUser(env);
    QProcess crashed;
    QVERIFY(StartProgram(crashed, env));
    crashed.kill(); // no chance to clean up: the socket file stays
    QVERIFY(crashed.waitForFinished(20000));
    QVERIFY(QFileInfo::exists(env.RuntimeDir() + "/Plumtak1.socket"));

    QProcess next;
    QVERIFY(StartProgram(next, env));
    // It answers on its own channel: it did not hand over to the dead copy.
    int answer = -1;
    QVERIFY(CSingleInstance::SendHookCry(1, &answer));
    next.terminate();
    QVERIFY(next.waitForFinished(20000));
    QCOMPARE(next.exitCode(), 0);
}

void TestStartup::shellRegistrationWritten()
{
    CTestEnv env;
    SeedUser(env);
    QDir().mkpath(env.Home() + "/Templates");
    QProcess p;
    QVERIFY(StartProgram(p, env));
    QTRY_VERIFY(QFileInfo::exists(env.DataHome() + "/applications/plumtak.desktop"));
    QVERIFY(QFileInfo::exists(env.DataHome() + "/mime/packages/plumtak-qz1.xml"));
    QVERIFY(QFileInfo::exists(env.Home() + "/Templates/Plumtak note.QZ1"));
    p.terminate();
    QVERIFY(p.waitForFinished(20000));
}

X_SCENARIO_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
