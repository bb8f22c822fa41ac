#include "tests/support/RecordText.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QElapsedTimer>
#include <QTest>

#include <csignal>

// Notes that ring at the end of the session, in the program on a real X display: the stop
// command waits for them, a signal does not.
class TestAlarmEndX11 : public QObject
{
    Q_OBJECT
private slots:
    void stopWaitsForTheNoteThatRingsAtTheEnd_data();
    void stopWaitsForTheNoteThatRingsAtTheEnd();
    void signalEndsAtOnceWithoutRinging();
};

namespace {

QRect Place(int i)
{
    return QRect(20 + 300 * i, 60, 260, 170);
}

const char* const kMessageBox = "^Plumtak$";
const char* const kRingingAtTheEnd = "^ANoteToKill$";
constexpr int kAlarmFieldBits = CRecordText::FieldAlarmBits;

/** Stores a note that rings at the end of the session (alarm bits 2) at place i. */
void StoreEndRinging(CX11Program& program, int id, int i, const QString& title)
{
    program.Store(
        id, CRecordText().Normal(Place(i)).Background(1, 255).Title(title).Alarm(2, -1).Text());
}

} // namespace

void TestAlarmEndX11::stopWaitsForTheNoteThatRingsAtTheEnd_data()
{
    QTest::addColumn<int>("signalNumber"); // 0: the note's button ends the wait
    QTest::newRow("its button") << 0;
    QTest::newRow("SIGTERM while it waits") << int(SIGTERM);
    QTest::newRow("SIGHUP while it waits") << int(SIGHUP);
}

void TestAlarmEndX11::stopWaitsForTheNoteThatRingsAtTheEnd()
{
    QFETCH(int, signalNumber);
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    program.StoreNormal(10, Place(0), QStringLiteral("Plain"));
    StoreEndRinging(program, 11, 1, QStringLiteral("AtTheEnd"));
    QVERIFY(program.Start(2));
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    const QString plain = program.NoteAt(Place(0).topLeft());
    const QString ringing = program.NoteAt(Place(1).topLeft());
    QVERIFY(!plain.isEmpty() && !ringing.isEmpty());

    // The stop command: right press on a close button, OK to "Stop Plumtak ?".
    display.Click(program.SlotPoint(plain, 5), 3);
    QVERIFY(!display.WaitForWindow(kMessageBox).isEmpty());
    display.Keys({"Tab", "space"});
    // The close holds: the note rings, taller by its button, and the program runs on.
    QCOMPARE(display.WaitForWindow(kRingingAtTheEnd), ringing);
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(ringing).height(), Place(1).height() + 30, 5000);
    QVERIFY(program.IsRunning());
    QVERIFY(!program.WaitForEnd(1000));

    if (signalNumber == 0) {
        // Its button lets the close go on.
        const QRect g = display.Geometry(ringing);
        display.Click(QPoint(g.center().x(), g.bottom() - 15));
        QVERIFY(program.WaitForEnd());
    } else {
        // A signal waits for nobody.
        QVERIFY(program.Signal(signalNumber));
    }
    QCOMPARE(program.ExitCode(), 0);
    QCOMPARE(program.Record(11).mid(0, 4),
             (QStringList{"320", "60", "580", "230"})); // its size without the button
    QCOMPARE(program.Record(11).value(kAlarmFieldBits), QString("2"));
    QVERIFY(!program.Record(10).isEmpty());
}

void TestAlarmEndX11::signalEndsAtOnceWithoutRinging()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    StoreEndRinging(program, 10, 0, QStringLiteral("AtTheEnd"));
    QVERIFY(program.Start(1));
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    const QString note = program.NoteAt(Place(0).topLeft());
    QVERIFY(!note.isEmpty());
    display.Click(program.ClientPoint(note, QPoint(120, 90)));
    display.Type("typed before the end");

    QElapsedTimer t;
    t.start();
    QVERIFY(program.Signal(SIGTERM));
    QCOMPARE(program.ExitCode(), 0);
    // Nothing waited for a user.
    QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
    QVERIFY(display.Windows(kRingingAtTheEnd).isEmpty());
    QVERIFY(program.Text(10).contains("typed before the end"));
    QCOMPARE(program.Record(10).value(kAlarmFieldBits), QString("2"));
    QCOMPARE(program.Record(10).mid(0, 4), (QStringList{"20", "60", "280", "230"}));
}

X_SCENARIO_MAIN(TestAlarmEndX11)
#include "tst_alarmendx11.moc"
