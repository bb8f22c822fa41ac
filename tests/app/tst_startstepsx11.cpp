#include "platform/Registry.h"
#include "settings/Settings.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QTest>

#include <csignal>

// A stop signal at each step of a start, on a real display: the program ends by itself
// with exit code 0 and keeps what it holds.
class TestStartStepsX11 : public QObject
{
    Q_OBJECT
private slots:
    void signalAtEachStep_data();
    void signalAtEachStep();
};

void TestStartStepsX11::signalAtEachStep_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("signalNumber");
    for (const char* step : {"first-run dialog", "before the start-up tick", "running"})
        for (int s : {SIGTERM, SIGINT, SIGHUP})
            QTest::addRow("%s, signal %d", step, s) << QString(step) << s;
}

void TestStartStepsX11::signalAtEachStep()
{
    QFETCH(QString, step);
    QFETCH(int, signalNumber);
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    program.StoreNormal(11, QRect(40, 40, 230, 150), "Stored");
    if (step == "first-run dialog") {
        CRegistry reg;
        QVERIFY(reg.Open(program.Env().RegistryPath()));
        reg.DeleteValue(RegKeys::Root, "YourName");
    }
    QVERIFY(program.Launch());
    if (step == "first-run dialog")
        QVERIFY(!display.WaitForWindow("^Plumtak initialization...$", 20000).isEmpty());
    else if (step == "before the start-up tick") // the channel opens first thing
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(program.Env().RuntimeDir() + "/Plumtak1.socket"),
                                 20000);
    else
        QVERIFY(program.WaitForNotes(1));

    QVERIFY(::kill(static_cast<pid_t>(program.ProcessId()), signalNumber) == 0);
    QVERIFY(program.WaitForEnd(5000));
    QCOMPARE(program.ExitCode(), 0);
    // The stored note is still there, the close wrote its settings, nothing was made up.
    QCOMPARE(program.Record(11).value(11), QString("Stored"));
    QCOMPARE(program.Dword("NotifyOn", 7), 0u);
    CRegistry reg;
    QVERIFY(reg.Open(program.Env().RegistryPath()));
    QCOMPARE(reg.ValueNames(RegKeys::Notes), QStringList{"11"});
    QVERIFY(!QFileInfo::exists(program.Env().RuntimeDir() + "/Plumtak1.socket"));
}

X_SCENARIO_GUILESS_MAIN(TestStartStepsX11)
#include "tst_startstepsx11.moc"
