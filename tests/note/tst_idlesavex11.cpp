#include "note/WndNote.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>

// The built program on a real display: text typed into a note that keeps the activation
// is on disk a moment after the typing pauses, whatever ends the program then: a kill it
// cannot catch, or the display going away under it.
class TestIdleSaveX11 : public QObject
{
    Q_OBJECT
private slots:
    void typedTextSurvivesKill();
    void typedTextSurvivesLostDisplay();
};

namespace {

const char* const kMessageBox = "^Plumtak$";

/** Starts the program with note 10 holding "kept" and puts the caret at its end. */
QString StartAndFocus(const CXDisplay& display, CX11Program& program)
{
    program.StoreNormal(10, CX11Program::GridPlace(0), QStringLiteral("Typed"));
    program.StoreText(10, QStringLiteral("kept"));
    if (!program.Start(1) || !display.WaitForNoWindow(kMessageBox))
        return QString();
    const QString note = program.NoteAt(CX11Program::GridPlace(0).topLeft());
    if (note.isEmpty())
        return QString();
    // Striking twice leaves the note as it was and gives its text the keyboard.
    display.Click(program.SlotPoint(note, 3));
    display.Click(program.SlotPoint(note, 3));
    display.Click(program.ClientPoint(note, QPoint(110, 60)));
    display.Keys({"ctrl+End"});
    return note;
}

/**
 * The CPU time a process has used so far, in clock ticks, and whether every one of its
 * threads sleeps; -1 once it is gone. A process that waits for a CPU on a loaded machine
 * uses none either, but it does not sleep.
 */
long long CpuTicksAsleep(qint64 pid, bool* asleep)
{
    *asleep = true;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
        if (stat.open(QIODevice::ReadOnly) &&
            stat.readAll().split(')').value(1).trimmed().startsWith('S') == false)
            *asleep = false;
    }
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = stat.readAll().split(')').value(1).trimmed().split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

/**
 * Waits until the program and the X server have handled what they were sent: both sleep
 * and their CPU time stands still for a few looks in a row. False when they never settle.
 */
bool WaitUntilQuiet(const QList<qint64>& pids)
{
    QList<long long> last(pids.size(), -2);
    int still = 0;
    return WaitUntil(
        [&] {
            bool quiet = true;
            for (qsizetype i = 0; i < pids.size(); ++i) {
                bool asleep = false;
                const long long now = CpuTicksAsleep(pids[i], &asleep);
                quiet = quiet && asleep && now >= 0 && now == last[i];
                last[i] = now;
            }
            still = quiet ? still + 1 : 0;
            return still >= 4;
        },
        10000);
}

} // namespace

void TestIdleSaveX11::typedTextSurvivesKill()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    const QString note = StartAndFocus(display, program);
    QVERIFY(!note.isEmpty());

    display.Type(" and more");
    // No click elsewhere, no change of activation: the pause alone saves the text.
    QTRY_COMPARE_WITH_TIMEOUT(program.Text(10), QString("kept and more"), 10000);
    QVERIFY(program.IsRunning());
    QVERIFY(program.Signal(SIGKILL));

    QCOMPARE(program.Text(10), QString("kept and more"));
    QCOMPARE(program.Record(10).value(11), QString("Typed"));
}

void TestIdleSaveX11::typedTextSurvivesLostDisplay()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    program.KeepErrorOutput();
    const QString note = StartAndFocus(display, program);
    QVERIFY(!note.isEmpty());

    display.Type(" then the server died");
    QVERIFY(WaitUntilQuiet({program.ProcessId(), display.ServerProcessId()}));
    // The display goes before the pause is over: the program saves as it learns of it.
    if (program.Text(10) != QLatin1String("kept"))
        QSKIP("the idle save came before the display could be killed: too slow a machine "
              "to see the save at the loss of the display");
    QVERIFY(display.KillServer());
    QVERIFY(program.WaitForEnd(20000));

    QCOMPARE(program.Text(10), QString("kept then the server died"));
    QCOMPARE(program.Record(10).value(11), QString("Typed"));
    QVERIFY2(program.ErrorOutput().contains("the connection to the display is lost; every note "
                                            "was saved"),
             qPrintable(program.ErrorOutput()));
}

X_SCENARIO_GUILESS_MAIN(TestIdleSaveX11)
#include "tst_idlesavex11.moc"
