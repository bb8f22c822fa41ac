#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QTest>

// The program on a real X display, driven with the real pointer and keyboard: every row
// of the notes' mouse tables, from the press to what the stop saved.
class TestNoteX11 : public QObject
{
    Q_OBJECT
private slots:
    void leftPressesOnTheSlots();
    void rightPressesOnTheSlots();
};

namespace {

// Four notes side by side, each one for a scenario; all of them normal and 230 x 150.
QRect Place(int i)
{
    return QRect(20 + 250 * (i % 4), 40 + 190 * (i / 4), 230, 150);
}

// Titles of the windows the notes open.
const char* const kMessageBox = "^Plumtak$";
const char* const kInfos = "^Infos$";
const char* const kConfig = "^Plumtak Configuration$";
const char* const kTitlePrompt = "^Note resume...$";
const char* const kNotifyList = "^Notifications list$";

// The titles of the windows open beside the notes and the program's "Create Note" window.
QStringList OpenWindows(const CXDisplay& display)
{
    QStringList titles = display.VisibleTitles();
    titles.removeAll(QStringLiteral("ANote"));
    titles.removeAll(QStringLiteral("Create Note"));
    titles.removeAll(QStringLiteral("Notifications list"));
    return titles;
}

} // namespace

void TestNoteX11::leftPressesOnTheSlots()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    for (int i = 0; i < 4; ++i)
        program.StoreNormal(10 + i, Place(i), QStringLiteral("Note %1").arg(i));
    QVERIFY(program.Start(4));
    QVERIFY(display.WaitForNoWindow(kMessageBox)); // the splash has gone
    QStringList note;
    for (int i = 0; i < 4; ++i)
        note << program.NoteAt(Place(i).topLeft());
    QVERIFY(!note.contains(QString()));

    // Slot 0 reduces the note to its strip.
    display.Click(program.SlotPoint(note[0], 0));
    QTRY_VERIFY_WITH_TIMEOUT(display.Geometry(note[0]).height() < 40, 10000);

    // Slot 3 strikes the title through.
    display.Click(program.SlotPoint(note[1], 3));

    // Slot 4 shows the information; Escape closes it.
    display.Click(program.SlotPoint(note[2], 4));
    QVERIFY(!display.WaitForWindow(kInfos).isEmpty());
    display.Keys({"Escape"});
    QVERIFY(display.WaitForNoWindow(kInfos));

    // Slot 5 asks before deleting: Escape keeps the note, OK deletes it.
    display.Click(program.SlotPoint(note[3], 5));
    QVERIFY(!display.WaitForWindow(kMessageBox).isEmpty());
    display.Keys({"Escape"});
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    QCOMPARE(display.Notes().size(), 4);
    display.Click(program.SlotPoint(note[3], 5));
    QVERIFY(!display.WaitForWindow(kMessageBox).isEmpty());
    display.Keys({"Tab", "space"});
    QTRY_COMPARE_WITH_TIMEOUT(display.Notes().size(), 3, 10000);

    QVERIFY(program.Stop());
    QCOMPARE(program.Record(10).value(7), QString("1"));
    QCOMPARE(program.Record(11).value(6), QString("1"));
    QCOMPARE(program.Record(11).value(7), QString("0"));
    QCOMPARE(program.Record(12).mid(6, 2), (QStringList{"0", "0"}));
    QVERIFY(program.Record(13).isEmpty());
    QVERIFY(!program.HasText(13));
}

void TestNoteX11::rightPressesOnTheSlots()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    program.StoreNormal(10, Place(0), QStringLiteral("Right presses"));
    QVERIFY(program.Start(1));
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    const QString note = program.NoteAt(Place(0).topLeft());
    QVERIFY(!note.isEmpty());
    const QStringList before = program.Record(10);

    // Slots 0, 1 and 3 do nothing with the right button.
    for (int slot : {0, 1, 3})
        display.Click(program.SlotPoint(note, slot), 3);

    // Slot 2 shows the notification list (kept as a setting at the end).
    display.Click(program.SlotPoint(note, 2), 3);
    QVERIFY(!display.WaitForWindow(kNotifyList).isEmpty());

    // Slot 4 opens the configuration; Escape closes it.
    display.Click(program.SlotPoint(note, 4), 3);
    QVERIFY(!display.WaitForWindow(kConfig).isEmpty());
    display.Keys({"Escape"});
    QVERIFY(display.WaitForNoWindow(kConfig));

    // The title area asks for a new title.
    display.Click(program.ClientPoint(note, QPoint(180, 9)), 3);
    QVERIFY(!display.WaitForWindow(kTitlePrompt).isEmpty());
    display.Keys({"ctrl+a"});
    display.Type("Renamed");
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow(kTitlePrompt));

    // Slot 5 asks whether to stop: Escape goes on, OK stops the program.
    display.Click(program.SlotPoint(note, 5), 3);
    QVERIFY(!display.WaitForWindow(kMessageBox).isEmpty());
    display.Keys({"Escape"});
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    QVERIFY(program.IsRunning());
    QCOMPARE(OpenWindows(display), QStringList()); // nothing else opened meanwhile
    display.Click(program.SlotPoint(note, 5), 3);
    QVERIFY(!display.WaitForWindow(kMessageBox).isEmpty());
    display.Keys({"Tab", "space"});
    QVERIFY(program.WaitForEnd());
    QCOMPARE(program.ExitCode(), 0);

    QStringList after = program.Record(10);
    QCOMPARE(after.value(11), QString("Renamed"));
    after[11] = before.value(11);
    // An own note's moment is the time it was loaded: a record written in this run has it.
    after[13] = before.value(13);
    QCOMPARE(after, before);
    QCOMPARE(program.Dword("NotifyOn"), 1u);
}

QTEST_GUILESS_MAIN(TestNoteX11)
#include "tst_notex11.moc"
