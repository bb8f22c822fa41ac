#include "platform/Registry.h"
#include "settings/Settings.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QTest>

#include <csignal>

// A stop signal while the program is busy or would wait: it ends at once, on a real
// display, with exit code 0 and nothing lost.
class TestStopNowX11 : public QObject
{
    Q_OBJECT
private slots:
    void signalDuringTheRestore_data();
    void signalDuringTheRestore();
    void signalRingsNothing_data();
    void signalRingsNothing();
};

void TestStopNowX11::signalDuringTheRestore_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestStopNowX11::signalDuringTheRestore()
{
    // Many stored notes: the signal comes once the first ones show, while the others are
    // still to come. The program ends without restoring the rest, and loses none of them.
    QFETCH(int, signalNumber);
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    const int count = 150;
    for (int i = 0; i < count; ++i)
        program.StoreNormal(100 + i, QRect(10 + i % 40 * 20, 10 + i / 40 * 60, 230, 150),
                            QStringLiteral("N%1").arg(i));
    QVERIFY(program.Launch());
    // While the program maps its windows, xdotool's list of them can come back empty for
    // a moment: the first sight of a note counts.
    bool shown = false;
    QTRY_VERIFY_WITH_TIMEOUT(shown || (shown = !display.Notes().isEmpty()), 30000);
    QVERIFY(::kill(static_cast<pid_t>(program.ProcessId()), signalNumber) == 0);
    QVERIFY(program.WaitForEnd(5000));
    QCOMPARE(program.ExitCode(), 0);
    CRegistry reg;
    QVERIFY(reg.Open(program.Env().RegistryPath()));
    QCOMPARE(reg.ValueNames(RegKeys::Notes).size(), count);
    QCOMPARE(program.Record(100 + count - 1).value(11), QStringLiteral("N%1").arg(count - 1));
}

void TestStopNowX11::signalRingsNothing_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestStopNowX11::signalRingsNothing()
{
    // A note marked to ring at the end of the session holds a close the user asks for;
    // a signal is no such close: the program ends without waiting for the note's button.
    QFETCH(int, signalNumber);
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    program.Store(12, "40,40,270,190,40,40,0,0,1,8454143, ,Ring at the end,you !,-1,2,-1");
    QVERIFY(program.Start(1));
    QVERIFY(::kill(static_cast<pid_t>(program.ProcessId()), signalNumber) == 0);
    QVERIFY(program.WaitForEnd(5000));
    QCOMPARE(program.ExitCode(), 0);
    const QStringList record = program.Record(12);
    QCOMPARE(record.value(11), QString("Ring at the end"));
    QCOMPARE(record.value(14), QString("2")); // still marked for the next session
}

X_SCENARIO_GUILESS_MAIN(TestStopNowX11)
#include "tst_stopnowx11.moc"
