#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QTest>

// The program on a real X display, driven with the real pointer and keyboard: every row
// of the notes' mouse tables, from the press to what the stop saved. The text's menu and
// keys are in tst_textx11.
class TestNoteX11 : public QObject
{
    Q_OBJECT
private slots:
    void leftPressesOnTheSlots();
    void rightPressesOnTheSlots();
    void doubleClickOnTheStrip();
    void rightPressDuringADrag();
    void underAWindowManager();
};

namespace {

QRect Place(int i)
{
    return CX11Program::GridPlace(i);
}

// Titles of the windows the notes open.
const char* const kMessageBox = "^Plumtak$";
const char* const kInfos = "^Infos$";
const char* const kConfig = "^Plumtak Configuration$";
const char* const kTitlePrompt = "^Note resume...$";
const char* const kNotifyList = "^Notifications list$";

/** Starts the program with one normal note at the first place; its window, empty on failure. */
QString StartWithOneNote(const CXDisplay& display, CX11Program& program, const QString& title)
{
    program.StoreNormal(10, Place(0), title);
    if (!program.Start(1) || !display.WaitForNoWindow(kMessageBox))
        return QString();
    return program.NoteAt(Place(0).topLeft());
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

    // Slot 1 opens the alarm settings; Escape leaves the alarm as it was.
    display.Click(program.SlotPoint(note[1], 1));
    QVERIFY(!display.WaitForWindow("^Alarm settings$").isEmpty());
    display.Keys({"Escape"});
    QVERIFY(display.WaitForNoWindow("^Alarm settings$"));

    // Slot 2 sends: without a shared folder it says so or asks; Escape keeps the note.
    display.Click(program.SlotPoint(note[1], 2));
    QTRY_VERIFY_WITH_TIMEOUT(!program.OpenWindows().isEmpty(), 10000);
    display.Keys({"Escape"});
    QTRY_COMPARE_WITH_TIMEOUT(program.OpenWindows(), QStringList(), 10000);
    QCOMPARE(display.Notes().size(), 4);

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
    QCOMPARE(program.Record(11).value(14), QString("0")); // no alarm set
    QCOMPARE(program.Record(12).mid(6, 2), (QStringList{"0", "0"}));
    QVERIFY(program.Record(13).isEmpty());
    QVERIFY(!program.HasText(13));
}

void TestNoteX11::rightPressesOnTheSlots()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    const QString note = StartWithOneNote(display, program, QStringLiteral("Right presses"));
    QVERIFY(!note.isEmpty());
    const QStringList before = program.Record(10);

    // Slots 0, 1 and 3 do nothing with the right button.
    for (int slot : {0, 1, 3})
        display.Click(program.SlotPoint(note, slot), 3);

    // Slot 2 shows the notification list (kept as a setting at the end).
    display.Click(program.SlotPoint(note, 2), 3);
    QVERIFY(!display.WaitForWindow("^Notifications list$").isEmpty());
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
    // Nothing else opened meanwhile.
    QCOMPARE(program.OpenWindows(), QStringList{"Notifications list"});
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

void TestNoteX11::doubleClickOnTheStrip()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    program.SetDword("DoubleClickSpeed", 2000);
    for (int i = 0; i < 3; ++i)
        program.StoreNormal(10 + i, Place(i), QStringLiteral("Twice %1").arg(i));
    QVERIFY(program.Start(3));
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    QStringList note;
    for (int i = 0; i < 3; ++i)
        note << program.NoteAt(Place(i).topLeft());
    QVERIFY(!note.contains(QString()));

    auto twice = [&](const QPoint& at, const QStringList& keys) {
        QStringList args;
        for (const QString& k : keys)
            args << "keydown" << k;
        args << "mousemove" << QString::number(at.x()) << QString::number(at.y()) << "click"
             << "--repeat"
             << "2"
             << "--delay"
             << "100"
             << "1";
        for (const QString& k : keys)
            args << "keyup" << k;
        display.Tool(args);
    };
    // On the title: reduced once. With Ctrl: reduced and locked. On the stroke button each
    // press is the button's (a button's press ends the pending click): struck twice.
    twice(program.ClientPoint(note[0], QPoint(180, 9)), {});
    twice(program.ClientPoint(note[1], QPoint(180, 9)), {"ctrl"});
    twice(program.SlotPoint(note[2], 3), {});
    for (const QString& n : note.mid(0, 2))
        QTRY_VERIFY_WITH_TIMEOUT(display.Geometry(n).height() < 40, 10000);
    QCOMPARE(display.Geometry(note[2]).height(), 150);

    QVERIFY(program.Stop());
    QCOMPARE(program.Record(10).value(7), QString("1"));
    QCOMPARE(program.Record(11).value(7), QString("4097"));
    QCOMPARE(program.Record(12).mid(6, 2), (QStringList{"0", "0"}));
}

void TestNoteX11::rightPressDuringADrag()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    const QString note = StartWithOneNote(display, program, QStringLiteral("Dragged"));
    QVERIFY(!note.isEmpty());

    // Held by the title, the note gets a right press on its title, then is let go.
    const QPoint title = program.ClientPoint(note, QPoint(180, 9));
    display.Tool({"mousemove", QString::number(title.x()), QString::number(title.y()), "mousedown",
                  "1", "mousemove", QString::number(title.x() + 100),
                  QString::number(title.y() + 100), "click", "3", "mousemove",
                  QString::number(title.x() + 200), QString::number(title.y() + 150), "mouseup",
                  "1"});
    const QPoint landed = Place(0).topLeft() + QPoint(200, 150);
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(note).topLeft(), landed, 10000);
    // With no button held, the note stays where it was let go.
    display.Tool({"mousemove", "900", "700", "mousemove", "950", "720"});
    display.Click(program.SlotPoint(note, 4));
    QVERIFY(!display.WaitForWindow(kInfos).isEmpty());
    QCOMPARE(program.OpenWindows(), QStringList{"Infos"}); // no title prompt came
    display.Keys({"Escape"});
    QVERIFY(display.WaitForNoWindow(kInfos));
    QCOMPARE(display.Geometry(note).topLeft(), landed);

    QVERIFY(program.Stop());
    QCOMPARE(program.Record(10).mid(0, 2),
             (QStringList{QString::number(landed.x()), QString::number(landed.y())}));
    QCOMPARE(program.Record(10).value(11), QString("Dragged"));
}

void TestNoteX11::underAWindowManager()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    REQUIRE_WINDOW_MANAGER(display, "openbox and xprop are needed to run under a window manager");
    CX11Program program(display, PLUMTAK_BINARY);
    // Far apart: a dialog of the first leaves the second in sight.
    const QRect places[] = {QRect(20, 420, 230, 150), QRect(700, 40, 230, 150)};
    for (int i = 0; i < 2; ++i)
        program.StoreNormal(10 + i, places[i], QStringLiteral("Managed %1").arg(i));
    QVERIFY(program.Start(2));
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    const QString first = program.NoteAt(places[0].topLeft());
    const QString second = program.NoteAt(places[1].topLeft());
    QVERIFY(!first.isEmpty() && !second.isEmpty());

    // A short click on the sizing border of the note that is not active: the release
    // ends the resize, so moving the pointer afterwards changes nothing.
    const QRect r = display.Geometry(first);
    const QPoint border(r.right() - 1, r.top() + 70);
    display.Click(border);
    display.Tool({"mousemove", QString::number(border.x() + 80), QString::number(border.y()),
                  "mousemove", QString::number(border.x() + 120),
                  QString::number(border.y() + 30)});
    // A click elsewhere shows the pointer's moves were all seen meanwhile.
    display.Click(program.SlotPoint(second, 3));
    display.Click(program.SlotPoint(second, 3));
    QCOMPARE(display.Geometry(first), r);
    // A real drag of the border does resize.
    display.Drag(border, {border + QPoint(30, 0), border + QPoint(60, 0)});
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(first).width(), r.width() + 60, 10000);

    // One note's information open, the other's information button asks for the one
    // at a time: the message is reachable and the first dialog stays.
    display.Click(program.SlotPoint(first, 4));
    const QString infos = display.WaitForWindow(kInfos);
    QVERIFY(!infos.isEmpty());
    display.Click(program.SlotPoint(second, 4));
    const QString box = display.WaitForWindow(kMessageBox);

    QVERIFY(!box.isEmpty());
    display.Tool({"windowactivate", "--sync", box});
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    QCOMPARE(display.Windows(kInfos), QStringList{infos});
    display.Tool({"windowactivate", "--sync", infos});
    display.Keys({"Escape"});
    QVERIFY(display.WaitForNoWindow(kInfos));

    QVERIFY(program.Stop());
    QCOMPARE(program.Record(10).value(2).toInt() - program.Record(10).value(0).toInt(),
             r.width() + 60);
}

X_SCENARIO_GUILESS_MAIN(TestNoteX11)
#include "tst_notex11.moc"
