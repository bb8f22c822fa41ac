#include "tests/support/RecordText.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QDateTime>
#include <QTest>

// An alarm in the program on a real X display: set with the real keyboard and rung at its
// moment.
class TestAlarmX11 : public QObject
{
    Q_OBJECT
private slots:
    void alarmSetWithTheKeyboardRingsAtItsMoment();
};

namespace {

QRect Place(int i)
{
    return QRect(20 + 300 * i, 60, 260, 170);
}

const char* const kAlarmDialog = "^Alarm settings$";
const char* const kMessageBox = "^Plumtak$";
constexpr int kAlarmFieldBits = CRecordText::FieldAlarmBits;
constexpr int kAlarmFieldMoment = CRecordText::FieldAlarmMoment;

/** The window that has the keyboard focus (no window manager needed). */
QString FocusedWindow(const CXDisplay& display)
{
    return QString::fromLatin1(display.Tool({"getwindowfocus"})).trimmed();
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
    const QString dialog = display.WaitForWindow(kAlarmDialog);
    QVERIFY(!dialog.isEmpty());
    // Visible comes before the keyboard: the keys wait for it, as a user waits for the caret.
    QVERIFY(display.WaitForFocus(dialog));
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
    QCOMPARE(program.Record(10).value(kAlarmFieldMoment).toLongLong(), moment.toSecsSinceEpoch());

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

X_SCENARIO_MAIN(TestAlarmX11)
#include "tst_alarmx11.moc"
