#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTest>

#include <csignal>

// Alarms in the program on a real X display: set with the real keyboard, rung at their
// moment, and ringing at the close they hold.
class TestAlarmX11 : public QObject
{
    Q_OBJECT
private slots:
    void alarmSetWithTheKeyboardRingsAtItsMoment();
    void stopWaitsForTheNoteThatRingsAtTheEnd();
    void signalEndsAtOnceWithoutRinging();
};

namespace {

QRect Place(int i)
{
    return QRect(20 + 300 * i, 60, 260, 170);
}

const char* const kAlarmDialog = "^Alarm settings$";
const char* const kMessageBox = "^Plumtak$";
const char* const kRingingAtTheEnd = "^ANoteToKill$";

// Alarm bits of a stored record: on, and ringing at the end of the session.
constexpr int kAlarmFieldBits = 14;
constexpr int kAlarmFieldMoment = 15;

/** The window that has the keyboard focus (no window manager needed). */
QString FocusedWindow(const CXDisplay& display)
{
    return QString::fromLatin1(display.Tool({"getwindowfocus"})).trimmed();
}

/** Stores an end-ringing note, with alarm bits 2, at place i. */
void StoreEndRinging(CX11Program& program, int id, int i, const QString& title)
{
    const QRect r = Place(i);
    program.Store(id, QStringLiteral("%1,%2,%3,%4,%1,%2,0,0,1,255, ,%5,you !,-1,2,-1")
                          .arg(r.left())
                          .arg(r.top())
                          .arg(r.right() + 1)
                          .arg(r.bottom() + 1)
                          .arg(title));
}

} // namespace

void TestAlarmX11::alarmSetWithTheKeyboardRingsAtItsMoment()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    program.SetDword("RepeatAlarmTime", 1);
    program.SetDword("AlarmType", 0);
    program.StoreNormal(10, Place(0), QStringLiteral("Alarm"));
    program.StoreNormal(11, Place(1), QStringLiteral("Other"));
    QVERIFY(program.Start(2));
    QVERIFY(display.WaitForNoWindow(kMessageBox)); // the splash has gone
    const QString alarmNote = program.NoteAt(Place(0).topLeft());
    const QString other = program.NoteAt(Place(1).topLeft());
    QVERIFY(!alarmNote.isEmpty() && !other.isEmpty());

    // The alarm button opens the settings; the time is typed 12 s ahead, and Enter confirms.
    display.Click(program.SlotPoint(alarmNote, 1));
    QVERIFY(!display.WaitForWindow(kAlarmDialog).isEmpty());
    const QDateTime moment = QDateTime::currentDateTime().addSecs(12);
    if (moment.date() != QDate::currentDate())
        QSKIP("the moment would fall on the next day");
    display.Keys({"alt+t"});
    display.Keys({"ctrl+a"});
    display.Type(moment.toString("H:mm:ss"));
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow(kAlarmDialog));
    // Kept at once with the note.
    QTRY_COMPARE_WITH_TIMEOUT(program.Record(10).value(kAlarmFieldBits), QString("1"), 5000);
    QCOMPARE(program.Record(10).value(kAlarmFieldMoment).toLongLong(),
             moment.toSecsSinceEpoch());

    // The other note takes the keyboard; at the moment the alarm brings its note back.
    display.Click(program.ClientPoint(other, QPoint(120, 90)));
    QTRY_COMPARE_WITH_TIMEOUT(FocusedWindow(display), other, 5000);
    QVERIFY(QDateTime::currentDateTime() < moment); // not rung yet
    QTRY_COMPARE_WITH_TIMEOUT(FocusedWindow(display), alarmNote, 40000);
    const qint64 seen = QDateTime::currentSecsSinceEpoch();

    // It repeats a minute after it rang: the ring came at the moment, not before.
    QVERIFY(program.Stop());
    const qint64 next = program.Record(10).value(kAlarmFieldMoment).toLongLong();
    QCOMPARE(program.Record(10).value(kAlarmFieldBits), QString("1"));
    QVERIFY2(next - 60 >= moment.toSecsSinceEpoch() && next - 60 <= seen,
             qPrintable(QStringLiteral("rang at %1, moment %2, seen %3")
                            .arg(next - 60)
                            .arg(moment.toSecsSinceEpoch())
                            .arg(seen)));
}

void TestAlarmX11::stopWaitsForTheNoteThatRingsAtTheEnd()
{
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

    // Its button lets the close go on.
    const QRect g = display.Geometry(ringing);
    display.Click(QPoint(g.center().x(), g.bottom() - 15));
    QVERIFY(program.WaitForEnd());
    QCOMPARE(program.ExitCode(), 0);
    QCOMPARE(program.Record(11).mid(0, 4),
             (QStringList{"320", "60", "580", "230"})); // its size without the button
    QCOMPARE(program.Record(11).value(kAlarmFieldBits), QString("2"));
    QVERIFY(!program.Record(10).isEmpty());
}

void TestAlarmX11::signalEndsAtOnceWithoutRinging()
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

QTEST_MAIN(TestAlarmX11)
#include "tst_alarmx11.moc"
