/*
 * Drives note windows with synthetic mouse and key events and checks where they end up, what their
 * records hold and what reaches the store. A test stores records through CNoteTestKit, starts the
 * program and runs the start-up tick before it looks up a note; then Press, MoveTo and ReleaseAt
 * feed it events. Many tests replace handlers such as m_fnButtonCommand, to see which action a
 * press asks for without running it. Time comes from m_clock, which the tests set and advance
 * themselves, so double clicks depend on exact tick counts and not on the speed of the machine.
 */
#include "app/MainWindow.h"
#include "editor/RtfEdit.h"
#include "note/CaptionHitTest.h"
#include "note/WndNote.h"
#include "note/WndOutline.h"
#include "platform/Clock.h"
#include "platform/Metrics.h"
#include "tests/support/NoteInput.h"
#include "tests/support/NoteTestKit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QTest>
#include <QTimer>

// Notes as the mouse and keyboard drive them: caption presses, drags and attraction,
// column drags, double clicks, resizing and its limits, keys and cursors.
class TestNoteMouse : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void captionPress_data();
    void captionPress();
    void quickRightPressesInTheText();
    void pressedImageDuringAction_data();
    void pressedImageDuringAction();
    void drawButtonKeepsEachSlot();
    void ignoredPresses_data();
    void ignoredPresses();
    void lockedNoteAsksForTheCode();

    void snap_data();
    void snap();
    void dropOnACornerJoinsTheColumn();
    void columnDragMovesAnOutline();
    void columnStaysOnTheDesktop();
    void dragStaysOnTheDesktop_data();
    void dragStaysOnTheDesktop();
    void clickWithoutMovingSaves();
    void dragEndsWithItsButton_data();
    void dragEndsWithItsButton();
    void dragOfANormalNoteMovesItsReducedPlace();

    void doubleClick_data();
    void doubleClick();

    void temporaryNoteSnapsBack_data();
    void temporaryNoteSnapsBack();
    void bottomButtonTakesTwoSizeChanges();
    void minimumTrackingSize_data();
    void minimumTrackingSize();
    void resizeByTheLeftEdgeMarksMoved_data();
    void resizeByTheLeftEdgeMarksMoved();
    void resizeEndsWithItsButton_data();
    void resizeEndsWithItsButton();

    void keys_data();
    void keys();
    void titlePressInHelpModeOpensItsTopic();
    void cursors_data();
    void cursors();

private:
    CTestClock m_clock;
};

namespace {

using namespace NoteInput;

// The area covers the whole virtual desktop, so with several screens its top-left need not be 0,
// 0. QRect's right() and bottom() name the last pixel inside, while an SRect keeps the edge one
// past it: a note at x 160 of width 230 has the right edge 390 in its record and 389 in its
// geometry.
QRect Desk()
{
    return QGuiApplication::primaryScreen()->virtualGeometry();
}

// The height of a reduced note with this title: its text height, at least 19.
int ReducedHeight(const QString& title)
{
    return qMax(19, CWndNote::MeasureTitle(title).height());
}

// The state goes into the record as a number, so a test that passes true stores 1, a reduced note,
// and false stores 0, a normal one. A lock adds 4096: 4096 is normal and locked, 4097 reduced and
// locked.
QString Record(const QRect& normal, const QPoint& reduced, int state, const QString& title)
{
    return CNoteTestKit::NoteRecord(normal, reduced, state, title);
}

// A press takes a client point and turns it into a screen point by where the note stands now,
// while moves and releases take screen points. Once the note has moved, the same client point lies
// elsewhere on the screen. The pressed button is also named among the held ones, as Qt reports a
// real press.
void Press(CWndNote* note, const QPoint& client, Qt::KeyboardModifiers keys = Qt::NoModifier,
           Qt::MouseButton button = Qt::LeftButton)
{
    Mouse(note, QEvent::MouseButtonPress, button, button, keys, Screen(note, client));
}

// The left button is reported as held, whichever button was pressed before. A test that needs a
// move with no button held calls Mouse itself, because to the note such a move means that the
// release was lost.
void MoveTo(CWndNote* note, const QPoint& global, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    Mouse(note, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, keys, global);
}

// The button that went up is no longer among the held ones, so none is given as held. A release
// while another button stays down has to go through Mouse, with that other button named.
void ReleaseAt(CWndNote* note, const QPoint& global, Qt::KeyboardModifiers keys = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
{
    Mouse(note, QEvent::MouseButtonRelease, button, Qt::NoButton, keys, global);
}

/** Drags the note by a client point of its strip to a screen point and lets it go. */
void Drag(CWndNote* note, const QPoint& client, const QPoint& to,
          Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    // The press fixes which point of the note stays under the cursor, so it must come first. One
    // move then carries the note straight to the goal, and the release at the same point ends the
    // drag there.
    Press(note, client, keys);
    MoveTo(note, to, keys);
    ReleaseAt(note, to, keys);
}

QPoint Corner(const SRect& r)
{
    return QPoint(r.left, r.top);
}

// Tests read the fields by place: 0 to 3 are the edges of the normal rectangle, 4 and 5 the
// reduced corner, 6 the stroke flag and 7 the state. Reading with value() gives an empty string
// past the end, so a missing record reads as 0, 0 instead of an access out of range.
QStringList Fields(const QString& record)
{
    return record.split(QLatin1Char(','));
}

struct SCommand
{
    // A button's slot from 0 to 5, or a hit code such as HIT_TITLE or HIT_TEXT when a right press
    // lands beside the buttons.
    int slot;
    bool right;
};

/** Closes every menu that opens with Escape while it lives, counting them. */
class CMenuCloser
{
public:
    CMenuCloser()
    {
        // A menu that runs its own event loop would hold the test inside the press. A timer with
        // interval 0 fires in that loop as well, finds the open popup and sends it Escape, so that
        // the press can return. The lambda keeps a pointer to this object, which therefore has to
        // outlive the presses it watches.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                ++m_nMenus;
                QTest::keyClick(popup, Qt::Key_Escape);
            }
        });
        m_timer.start(0);
    }
    int m_nMenus = 0;

private:
    QTimer m_timer;
};

/** Records the commands the note's presses run, instead of running them. */
void RecordCommands(CWndNote* note, QList<SCommand>* commands)
{
    // The handler keeps the bare pointer, so the list must live as long as presses can still reach
    // the note. The modifiers are dropped, as the tests that use this compare only the slot and
    // the button.
    note->m_fnButtonCommand = [commands](int slot, bool rightButton, Qt::KeyboardModifiers) {
        commands->append({slot, rightButton});
    };
}

} // namespace

void TestNoteMouse::init()
{
    // Qt Test calls this before each data row, so every row begins at the same tick and no pending
    // click or advanced time leaks in from the row before. It runs before the kit is made, so that
    // the start-up already sees the test clock.
    m_clock.SetTickCount(100000);
    m_clock.SetSeconds(1700000000);
    Platform::SetClock(&m_clock);
}

void TestNoteMouse::cleanup()
{
    // Runs after each row, even a failed one, so that no pointer to the test object's clock stays
    // behind in the platform code.
    Platform::SetClock(nullptr);
}

// Buttons are 20 pixels wide, so the slot is the client x divided by 20: x 119 gives 5, the close
// button, and x 85 gives 4. A normal note has six slots, up to x 119, and a reduced one has a
// single slot, up to x 19. The rows sit on both sides of these limits, where a change by one pixel
// would show.
void TestNoteMouse::captionPress_data()
{
    QTest::addColumn<int>("state"); // 0 normal, 1 reduced, 4096 normal and locked
    QTest::addColumn<bool>("right");
    QTest::addColumn<QPoint>("client");
    QTest::addColumn<int>("command"); // the slot or hit given to the commands; HIT_NONE for none
    QTest::addColumn<bool>("drags");
    QTest::addColumn<bool>("menu"); // the text's formatting menu opens

    const int none = CCaptionHitTest::HIT_NONE;
    const int title = CCaptionHitTest::HIT_TITLE;
    const int text = CCaptionHitTest::HIT_TEXT;
    const int normal = 0;
    const int reduced = 1;
    const int locked = 4096;
    QTest::newRow("x 119 y 18 is the close button")
        << normal << false << QPoint(119, 18) << 5 << false << false;
    // The text child lies from row 19 down: the press is the text's.
    QTest::newRow("x 119 y 19 is in the text")
        << normal << false << QPoint(119, 19) << none << false << false;
    // The first column past the six buttons already belongs to the title for the left button; for
    // the right button the title starts one pixel later, at x 121.
    QTest::newRow("x 120 drags") << normal << false << QPoint(120, 5) << none << true << false;
    QTest::newRow("y 20 does nothing in the strip")
        << normal << false << QPoint(130, 20) << none << false << false;
    QTest::newRow("x 0 is the reduce button")
        << normal << false << QPoint(0, 0) << 0 << false << false;
    QTest::newRow("reduced x 19 is the enlarge button")
        << reduced << false << QPoint(19, 5) << 0 << false << false;
    QTest::newRow("reduced x 20 drags")
        << reduced << false << QPoint(20, 5) << none << true << false;
    QTest::newRow("right x 121 is the title")
        << normal << true << QPoint(121, 5) << title << false << false;
    QTest::newRow("right x 120 does nothing")
        << normal << true << QPoint(120, 5) << none << false << false;
    QTest::newRow("right information button")
        << normal << true << QPoint(85, 5) << 4 << false << false;
    // x 65 is slot 3. With the left button this slot runs a command, but a right press on it asks
    // for nothing, unlike the send, information and close buttons.
    QTest::newRow("right stroke button does nothing")
        << normal << true << QPoint(65, 5) << none << false << false;
    // A right press in the text opens the text's menu, and the note does nothing more
    // with it, whatever the menu did.
    QTest::newRow("right y 20 in the text opens its menu only")
        << normal << true << QPoint(50, 20) << none << false << true;
    // Where no text child lies under the pointer the press is the note's own.
    QTest::newRow("right y 20 of a locked note is the text area")
        << locked << true << QPoint(50, 20) << text << false << false;
    // On a reduced note both buttons agree on where the title starts, x 20; the one-pixel
    // difference of the normal state does not apply here.
    QTest::newRow("right reduced x 20 is the title")
        << reduced << true << QPoint(20, 5) << title << false << false;
    QTest::newRow("right reduced x 19 does nothing")
        << reduced << true << QPoint(19, 5) << none << false << false;
}

void TestNoteMouse::captionPress()
{
    QFETCH(int, state);
    QFETCH(bool, right);
    QFETCH(QPoint, client);
    QFETCH(int, command);
    QFETCH(bool, drags);
    QFETCH(bool, menu);

    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(100, 100), state,
                               "A title that is long enough"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    QList<SCommand> commands;
    RecordCommands(note, &commands);
    // Needed in every row: the row that opens the formatting menu could not come back from its
    // press otherwise, and in the others the count of 0 shows that no menu opened.
    const CMenuCloser closer;
    const Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
    Press(note, client, Qt::NoModifier, button);
    // The drag begins with the press, before any move, and has to be over after the release even
    // though the pointer never left its place.
    QCOMPARE(note->Record().m_bDragging, drags ? 1 : 0);
    ReleaseAt(note, Screen(note, client), Qt::NoModifier, button);
    QCOMPARE(note->Record().m_bDragging, 0);
    QCOMPARE(closer.m_nMenus > 0, menu);
    if (command == CCaptionHitTest::HIT_NONE) {
        QCOMPARE(commands.size(), 0);
    } else {
        QCOMPARE(commands.size(), 1);
        QCOMPARE(commands[0].slot, command);
        QCOMPARE(commands[0].right, right);
    }
}

void TestNoteMouse::quickRightPressesInTheText()
{
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(100, 100), 0, "Quick"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    QList<SCommand> commands;
    RecordCommands(note, &commands);
    const CMenuCloser closer;
    // Two right clicks in the text, the second soon enough to be a double click.
    const QPoint at = Screen(note, QPoint(60, 50));
    // Both rounds hit the same point, so the second press may arrive as a double click. It has to
    // open the menu again all the same, hence a count of 2 and not 1.
    for (int i = 0; i < 2; ++i) {
        Mouse(note, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {}, at, 100);
        Mouse(note, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {}, at, 50);
    }
    QCOMPARE(closer.m_nMenus, 2);
    QCOMPARE(commands.size(), 0); // the background was not asked for
}

void TestNoteMouse::pressedImageDuringAction_data()
{
    QTest::addColumn<QString>("state"); // normal, reduced, locked reduced
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("image");

    QTest::newRow("reduce") << "normal" << false << 0 << "REDUCED_ON";
    QTest::newRow("alarm") << "normal" << false << 1 << "ALARM_ON";
    QTest::newRow("send") << "normal" << false << 2 << "SEND_ON";
    QTest::newRow("stroke") << "normal" << false << 3 << "STROKED_ON";
    QTest::newRow("information") << "normal" << false << 4 << "INFO_ON";
    QTest::newRow("close") << "normal" << false << 5 << "CLOSE_ON";
    QTest::newRow("enlarge") << "reduced" << false << 0 << "ENLARGE_ON";
    // The handler does run for the padlock, but it finds no image in the slot.
    QTest::newRow("padlock shows no pressed image") << "locked reduced" << false << 0 << "";
    QTest::newRow("right send") << "normal" << true << 2 << "SEND_ON";
    QTest::newRow("right information") << "normal" << true << 4 << "INFO_ON";
    QTest::newRow("right close") << "normal" << true << 5 << "CLOSE_ON";
}

void TestNoteMouse::pressedImageDuringAction()
{
    QFETCH(QString, state);
    QFETCH(bool, right);
    QFETCH(int, slot);
    QFETCH(QString, image);

    CNoteTestKit kit;
    // True for "locked reduced" as well, so both kinds are first stored with state 1; the lock is
    // added to the text of the record below.
    const bool reduced = state != "normal";
    QString record = Record(QRect(100, 100, 300, 200), QPoint(100, 100), reduced, "Pressed");
    if (state == "locked reduced")
        record.replace(",0,1,1,", ",0,4097,1,"); // state field: reduced and locked
    kit.StoreRecord(10, record);
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    // Guards the text replacement above: if the record's layout changed and nothing was replaced,
    // the note would come up unlocked and the row would test the wrong state.
    QCOMPARE(note->Record().m_bConfidential, state == "locked reduced" ? 1 : 0);

    // The starting value tells two cases apart: an empty string afterwards means that the handler
    // ran and saw no pressed image, while "no action" means that it never ran.
    QString duringAction = "no action";
    note->m_fnButtonCommand = [&](int, bool, Qt::KeyboardModifiers) {
        duringAction = note->SlotImage(slot);
    };
    // The middle of the slot: slot 4 gives x 90, well inside 80 to 99.
    const QPoint client(20 * slot + 10, 8);
    const Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
    Press(note, client, Qt::NoModifier, button);
    ReleaseAt(note, Screen(note, client), Qt::NoModifier, button);
    QCOMPARE(duringAction, image);
    // At rest again after the action.
    QCOMPARE(note->SlotImage(slot), QString());
}

// Each slot keeps its own image. Client x 85 presses slot 4, and its handler draws into slot 1
// while the press still shows; the release may clear slot 4 but must leave slot 1 until
// ReleaseButton is called for it.
void TestNoteMouse::drawButtonKeepsEachSlot()
{
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(100, 100), false, "Blink"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    // A blink drawn while another button is pressed stays after that button's release.
    note->m_fnButtonCommand = [&](int, bool, Qt::KeyboardModifiers) {
        note->DrawButton("ALARM_ON2", 1);
        // A failed comparison in here leaves only the lambda, not the test function; the test is
        // still reported as failed, but its later lines run on.
        QCOMPARE(note->SlotImage(4), QString("INFO_ON"));
    };
    Press(note, QPoint(85, 5));
    ReleaseAt(note, Screen(note, QPoint(85, 5)));
    QCOMPARE(note->SlotImage(4), QString());
    QCOMPARE(note->SlotImage(1), QString("ALARM_ON2"));
    note->ReleaseButton(1);
    QCOMPARE(note->SlotImage(1), QString());
    // Drawing into a hidden window or outside the six slots is harmless.
    note->hide();
    note->DrawButton("CLOSE_ON", 5);
    note->DrawButton("CLOSE_ON", 6);
    note->DrawButton("CLOSE_ON", -1);
    // The image is remembered although the window is hidden, so it is there when the note is next
    // painted. Slot 6 lies outside the six and gives an empty name, and the calls for 6 and -1
    // change nothing that can be read back.
    QCOMPARE(note->SlotImage(5), QString("CLOSE_ON"));
    QCOMPARE(note->SlotImage(6), QString());
}

void TestNoteMouse::ignoredPresses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("temporary note") << "temporary";
    QTest::newRow("note with a continue button") << "continue";
}

// A note that shows itself for some seconds, or that waits for its continue button, takes no
// commands, toggles or drags. Both handlers are replaced by counters, so that a press that slipped
// through is counted and does not reduce or close the note in the middle of the test.
void TestNoteMouse::ignoredPresses()
{
    QFETCH(QString, kind);
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(100, 100), false, "Busy"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    if (kind == "temporary")
        note->Record().m_nDisplaySeconds = 10;
    else
        note->RingAtWindowsEnd();
    int commands = 0;
    int toggles = 0;
    note->m_fnButtonCommand = [&](int, bool, Qt::KeyboardModifiers) { ++commands; };
    note->m_fnToggleReduced = [&](Qt::KeyboardModifiers) { ++toggles; };
    const QPoint before = note->pos();
    // The close button, the title and the reduce button, each with both mouse buttons: six presses
    // in all. Each is followed by a move of 40 pixels, which would carry the note along if a drag
    // had begun.
    for (const QPoint& client : {QPoint(110, 5), QPoint(150, 5), QPoint(5, 5)}) {
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            Press(note, client, Qt::NoModifier, button);
            QCOMPARE(note->Record().m_bDragging, 0);
            MoveTo(note, Screen(note, client) + QPoint(40, 40));
            ReleaseAt(note, Screen(note, client) + QPoint(40, 40), Qt::NoModifier, button);
        }
    }
    QCOMPARE(commands, 0);
    QCOMPARE(toggles, 0);
    QCOMPARE(note->pos(), before);
    QCOMPARE(note->SlotImage(5), QString());
}

void TestNoteMouse::lockedNoteAsksForTheCode()
{
    CNoteTestKit kit;
    // State 4096: a normal note that is locked.
    QString record = Record(QRect(100, 100, 300, 200), QPoint(100, 100), false, "Locked");
    // The record reads 0, 0, 1 from the stroke flag on, and the middle one is the state. The
    // commas in the pattern tie the match to these fields and keep it away from the coordinates.
    record.replace(",0,0,1,", ",0,4096,1,");
    kit.StoreRecord(10, record);
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    QCOMPARE(note->Record().m_bConfidential, 1);
    int unlocks = 0;
    int commands = 0;
    // A locked note sends a press on a button and a press on the title to the same handler, so two
    // presses give two calls, no command and no drag.
    note->m_fnUnlock = [&] { ++unlocks; };
    note->m_fnButtonCommand = [&](int, bool, Qt::KeyboardModifiers) { ++commands; };
    Press(note, QPoint(110, 5)); // the close button
    ReleaseAt(note, Screen(note, QPoint(110, 5)));
    Press(note, QPoint(200, 5)); // the title
    QCOMPARE(note->Record().m_bDragging, 0);
    ReleaseAt(note, Screen(note, QPoint(200, 5)));
    QCOMPARE(unlocks, 2);
    QCOMPARE(commands, 0);
}

void TestNoteMouse::snap_data()
{
    // Note 10 (title "Target") stands reduced at targetAt; note 11 (a longer title) is
    // dragged by client point (30, 5) of its strip until the cursor is at target corner +
    // cursorOffset (x from the target's left, y from the target's top or bottom).
    QTest::addColumn<QPoint>("targetAt");
    QTest::addColumn<QString>("cursorFrom"); // "top" or "bottom" of the target
    QTest::addColumn<QPoint>("cursorOffset");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<bool>("attraction");
    QTest::addColumn<QString>("endsAt"); // "below", "above", "cursor" or "right edge"

    // Traced: the cursor ends at x 230, 4 above the target's bottom, and the grab point is 31, 6
    // into the dragged note. Left alone, its corner would be at x 199, 10 above that bottom; the
    // snap puts it at x 200, exactly on the bottom edge.
    QTest::newRow("just below snaps under it")
        << QPoint(200, 200) << "bottom" << QPoint(30, -4) << false << true << "below";
    // The zone is judged by the cursor, not by an overlap of the two notes: here the cursor is 60
    // pixels left of the target and 15 below it, and the note still snaps.
    QTest::newRow("under it inside the zone snaps under it")
        << QPoint(200, 200) << "bottom" << QPoint(-60, 15) << false << true << "below";
    QTest::newRow("just above snaps over it")
        << QPoint(200, 200) << "top" << QPoint(30, 3) << false << true << "above";
    // The place above would start at 10 - 19 = -9, off the top of the desktop, so the note stays
    // where the cursor put it, at 199, 6.
    QTest::newRow("above refused for a note under y 19")
        << QPoint(200, 10) << "top" << QPoint(30, 2) << false << true << "cursor";
    // With Ctrl held the note brings its column along and may only go under another note, so the
    // same cursor point that snaps above without Ctrl does nothing here.
    QTest::newRow("above refused during a column drag")
        << QPoint(200, 200) << "top" << QPoint(30, 3) << true << true << "cursor";
    QTest::newRow("below also during a column drag")
        << QPoint(200, 200) << "bottom" << QPoint(30, -4) << true << true << "below";
    QTest::newRow("outside the zone stays under the cursor")
        << QPoint(200, 200) << "bottom" << QPoint(30, 40) << false << true << "cursor";
    QTest::newRow("attraction off stays under the cursor")
        << QPoint(200, 200) << "bottom" << QPoint(30, -4) << false << false << "cursor";
    // A target at the right edge of the desktop, narrower than the dragged note: snapping
    // under it would push the dragged note off the desktop, so it stays by the edge.
    const int targetWidth = CWndNote::MeasureTitle("Target").width() + 34;
    // The target ends at the right edge of the desktop and the cursor is on its last column. The
    // dragged note is wider, so its x is held back to the desktop's right edge less its own width,
    // while its y follows the cursor.
    QTest::newRow("the right edge refuses the snap")
        << QPoint(Desk().x() + Desk().width() - targetWidth, 200) << "bottom"
        << QPoint(targetWidth - 1, -4) << false << true << "right edge";
}

void TestNoteMouse::snap()
{
    QFETCH(QPoint, targetAt);
    QFETCH(QString, cursorFrom);
    QFETCH(QPoint, cursorOffset);
    QFETCH(bool, ctrl);
    QFETCH(bool, attraction);
    QFETCH(QString, endsAt);

    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(10, 10, 240, 160), targetAt, true, "Target"));
    kit.StoreRecord(11, Record(QRect(10, 10, 240, 160), QPoint(500, 450), true, "Dragged along"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    // Set once the start-up is done and before the press, so that the row's own value is the one
    // in force during the drag.
    kit.m_pMain->m_bAttractionOn = attraction ? 1 : 0;
    CWndNote* target = NoteById(*kit.m_pMain, 10);
    CWndNote* dragged = NoteById(*kit.m_pMain, 11);
    QVERIFY(target && dragged);
    const SRect t = target->Record().m_rcReduced;
    // The expected places are worked out from the record, so the window has to stand exactly there
    // before the drag.
    QCOMPARE(target->geometry(), t.ToQRect());

    const QPoint grabClient(30, 5);
    // A reduced note has a border of one pixel, so client point 30, 5 lies at 31, 6 from the
    // window's corner.
    const QPoint grab = grabClient + QPoint(1, 1);
    const QPoint cursor = QPoint(t.left, cursorFrom == "top" ? t.top : t.bottom) + cursorOffset;
    const Qt::KeyboardModifiers keys = ctrl ? Qt::ControlModifier : Qt::NoModifier;
    Press(dragged, grabClient, keys);
    QCOMPARE(dragged->Record().m_bGroupDrag, ctrl ? 1 : 0);
    MoveTo(dragged, cursor, keys);
    ReleaseAt(dragged, cursor, keys);

    // Without a snap the corner is the cursor less the grab point. The place above is a fixed 19
    // rows over the target's top, 200 giving 181, and does not depend on the dragged note's own
    // height.
    QPoint expected = cursor - grab;
    if (endsAt == "below")
        expected = QPoint(t.left, t.bottom);
    else if (endsAt == "above")
        expected = QPoint(t.left, t.top - 19);
    else if (endsAt == "right edge")
        expected = QPoint(Desk().x() + Desk().width() - dragged->width(), cursor.y() - grab.y());
    QCOMPARE(dragged->pos(), expected);
    QCOMPARE(Corner(dragged->Record().m_rcReduced), expected);
    QCOMPARE(dragged->Record().m_bMoved, 1);
    // Cleared by the release, also for a Ctrl drag of a note that had no column under it.
    QCOMPARE(dragged->Record().m_bGroupDrag, 0);
    // Saved where it ended.
    const QStringList fields = Fields(kit.StoredRecord(11));
    // The reduced corner in the store, so the end of the drag must have saved the snapped place
    // and not the cursor's.
    QCOMPARE(QPoint(fields.value(4).toInt(), fields.value(5).toInt()), expected);
}

void TestNoteMouse::dropOnACornerJoinsTheColumn()
{
    // Without attraction a note dropped exactly on another's top-left corner still goes
    // to the foot of that note's column.
    CNoteTestKit kit;
    const int h = ReducedHeight("Top");
    kit.StoreRecord(10, Record(QRect(10, 10, 240, 160), QPoint(100, 100), true, "Top"));
    kit.StoreRecord(11, Record(QRect(10, 10, 240, 160), QPoint(100, 100 + h), true, "Next"));
    kit.StoreRecord(12, Record(QRect(10, 10, 240, 160), QPoint(400, 400), true, "Dropped"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    kit.m_pMain->m_bAttractionOn = 0;
    CWndNote* next = NoteById(*kit.m_pMain, 11);
    CWndNote* dropped = NoteById(*kit.m_pMain, 12);
    QVERIFY(next && dropped);
    // The two notes must touch without a gap to form a column; a title drawn higher than expected
    // would show up here and not as a puzzling end position.
    QCOMPARE(next->Record().m_rcReduced.top,
             NoteById(*kit.m_pMain, 10)->Record().m_rcReduced.bottom);

    const QPoint grabClient(30, 5);
    // Adding the grab point and the border's pixel makes the cursor 131, 106, which puts the
    // dropped note's corner at exactly 100, 100. It then goes below note 11, the last of the
    // column, not directly below note 10.
    Drag(dropped, grabClient, QPoint(100, 100) + grabClient + QPoint(1, 1));
    const QPoint foot(100, next->Record().m_rcReduced.bottom);
    QCOMPARE(dropped->pos(), foot);
    QCOMPARE(Corner(dropped->Record().m_rcReduced), foot);
    const QStringList fields = Fields(kit.StoredRecord(12));
    QCOMPARE(QPoint(fields.value(4).toInt(), fields.value(5).toInt()), foot);

    // One pixel beside the corner it stays where it was dropped.
    m_clock.AdvanceMs(1000); // no double click
    CWndNote* top = NoteById(*kit.m_pMain, 10);
    Drag(top, grabClient, QPoint(301, 300) + grabClient + QPoint(1, 1));
    QCOMPARE(top->pos(), QPoint(301, 300));
    // Note 10 now stands alone at 301, 300 and this drop lands one pixel to its right, so the
    // corners differ and nothing joins. It is the second press on note 12, which is why the clock
    // had to move on first.
    Drag(dropped, grabClient, QPoint(302, 300) + grabClient + QPoint(1, 1));
    QCOMPARE(dropped->pos(), QPoint(302, 300));
}

void TestNoteMouse::columnDragMovesAnOutline()
{
    CNoteTestKit kit;
    const int h = ReducedHeight("Leader");
    kit.StoreRecord(10, Record(QRect(10, 10, 240, 160), QPoint(100, 100), true, "Leader"));
    kit.StoreRecord(
        11, Record(QRect(10, 10, 240, 160), QPoint(100, 100 + h), true, "The widest of the three"));
    kit.StoreRecord(12, Record(QRect(10, 10, 240, 160), QPoint(100, 100 + 2 * h), true, "End"));
    // Starts one pixel below the end of the third note. That gap is enough to leave it out of the
    // column, and it must not move when the others do.
    kit.StoreRecord(13,
                    Record(QRect(10, 10, 240, 160), QPoint(100, 100 + 3 * h + 1), true, "Apart"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* leader = NoteById(*kit.m_pMain, 10);
    CWndNote* wide = NoteById(*kit.m_pMain, 11);
    CWndNote* end = NoteById(*kit.m_pMain, 12);
    CWndNote* apart = NoteById(*kit.m_pMain, 13);
    QVERIFY(leader && wide && end && apart);

    const QPoint grabClient(30, 5);
    const QPoint start = Screen(leader, grabClient);
    Press(leader, grabClient, Qt::ControlModifier);
    QCOMPARE(leader->Record().m_bGroupDrag, 1);
    // The column lists the notes under the leader from top to bottom, without the leader. The
    // release stacks them in this order.
    QCOMPARE(kit.m_pMain->m_aColumn, (QList<CWndNote*>{wide, end}));
    const SRect column = kit.m_pMain->m_rcColumn;
    // The rectangle starts at the leader's corner, reaches as far right as the widest note and
    // ends at the bottom of the last one, so it covers the whole column.
    QCOMPARE(column,
             (SRect{100, 100, wide->Record().m_rcReduced.right, end->Record().m_rcReduced.bottom}));
    QVERIFY(leader->Outline() && leader->Outline()->isVisible());
    // The frame is drawn this many pixels inside the column's rectangle on all four sides.
    const int f = SM_CXFRAME;
    QCOMPARE(leader->Outline()->Drawn(),
             (SRect{column.left + f, column.top + f, column.right - f, column.bottom - f}));

    // Moving shows only the outline, moved with the cursor (less the border's pixel).
    const QPoint shift(200, 150);
    MoveTo(leader, start + shift, Qt::ControlModifier);
    QCOMPARE(leader->pos(), QPoint(100, 100));
    QCOMPARE(wide->pos(), QPoint(100, 100 + h));
    // During the move the outline is one pixel short in both directions: a shift of 200, 150 moves
    // it by 199, 149. The leader itself lands at the full 300, 250, so the two must not be
    // compared with each other.
    const QPoint d = shift - QPoint(1, 1);
    QCOMPARE(leader->Outline()->Drawn(),
             (SRect{column.left + d.x() + f, column.top + d.y() + f, column.right + d.x() - f,
                    column.bottom + d.y() - f}));
    QCOMPARE(kit.m_pMain->m_rcOutline, leader->Outline()->Drawn());

    // On release the leader goes there and the column is stacked under it in its order.
    ReleaseAt(leader, start + shift, Qt::ControlModifier);
    QVERIFY(!leader->Outline());
    QCOMPARE(leader->Record().m_bGroupDrag, 0);
    // The notes have stood still until now; the release moves the leader by the shift and puts
    // each note of the column at the foot of the one before, with steps of h.
    QCOMPARE(leader->pos(), QPoint(300, 250));
    QCOMPARE(wide->pos(), QPoint(300, 250 + h));
    QCOMPARE(end->pos(), QPoint(300, 250 + 2 * h));
    QCOMPARE(Corner(end->Record().m_rcReduced), QPoint(300, 250 + 2 * h));
    QCOMPARE(apart->pos(), QPoint(100, 100 + 3 * h + 1));
    QCOMPARE(wide->Record().m_bMoved, 1);
    QCOMPARE(end->Record().m_bMoved, 1);
    QVERIFY(kit.m_pMain->m_aColumn.isEmpty());
}

// The note under the leader is the wider one, so it decides how far right the column can go.
// Holding back the leader alone would leave the second note partly off the desktop to the right
// and below.
void TestNoteMouse::columnStaysOnTheDesktop()
{
    CNoteTestKit kit;
    const int h = ReducedHeight("Leader");
    kit.StoreRecord(10, Record(QRect(10, 10, 240, 160), QPoint(100, 100), true, "Leader"));
    kit.StoreRecord(11, Record(QRect(10, 10, 240, 160), QPoint(100, 100 + h), true,
                               "A wider note below the leader"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* leader = NoteById(*kit.m_pMain, 10);
    CWndNote* wide = NoteById(*kit.m_pMain, 11);
    QVERIFY(leader && wide);
    const QRect desk = Desk();
    Drag(leader, QPoint(30, 5), QPoint(desk.right() + 500, desk.bottom() + 500),
         Qt::ControlModifier);
    // The whole column, not just the leader, ends inside the desktop.
    QCOMPARE(wide->geometry().right(), desk.right());
    QCOMPARE(wide->geometry().bottom(), desk.bottom());
    QCOMPARE(leader->x(), wide->x());
    QCOMPARE(wide->y(), leader->y() + h);
}

void TestNoteMouse::dragStaysOnTheDesktop_data()
{
    QTest::addColumn<QPoint>("to"); // relative to the desktop's top-left
    QTest::addColumn<QString>("edge");
    // Each row goes far past one edge and keeps the other coordinate at 300, so that a single edge
    // stops the note. The distances are larger than a usual desktop, so that the edge is sure to
    // be reached.
    QTest::newRow("far left") << QPoint(-3000, 300) << "left";
    QTest::newRow("far up") << QPoint(300, -3000) << "top";
    QTest::newRow("far right") << QPoint(30000, 300) << "right";
    QTest::newRow("far down") << QPoint(300, 30000) << "bottom";
}

void TestNoteMouse::dragStaysOnTheDesktop()
{
    QFETCH(QPoint, to);
    QFETCH(QString, edge);
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 230, 150), QPoint(100, 100), false, "Free"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    const QRect desk = Desk();
    Press(note, QPoint(150, 5));
    MoveTo(note, desk.topLeft() + to);
    // The limit holds during the move already, not just after the release, so the note never jumps
    // back when it is let go.
    QVERIFY(desk.contains(note->geometry()));
    ReleaseAt(note, desk.topLeft() + to);
    const QRect g = note->geometry();
    QVERIFY(desk.contains(g));
    if (edge == "left")
        QCOMPARE(g.left(), desk.left());
    else if (edge == "top")
        QCOMPARE(g.top(), desk.top());
    else if (edge == "right")
        QCOMPARE(g.right(), desk.right());
    else
        QCOMPARE(g.bottom(), desk.bottom());
    // The record takes the place where the note was stopped, not the one the cursor asked for;
    // otherwise the next start would show it off the desktop.
    QCOMPARE(note->Record().m_rcNormal, SRect::FromQRect(g));
}

void TestNoteMouse::clickWithoutMovingSaves()
{
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 230, 150), QPoint(40, 40), false, "Still"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    QCOMPARE(note->Record().m_bMoved, 0);
    // Changed in memory behind the program's back: if the store shows it afterwards, the click
    // must have written the record.
    note->Record().m_bStroked = 1; // not saved yet
    const QPoint at = Screen(note, QPoint(150, 5));
    Press(note, QPoint(150, 5));
    ReleaseAt(note, at);
    QCOMPARE(note->Record().m_bMoved, 0);
    QCOMPARE(note->pos(), QPoint(100, 100));
    const QStringList fields = Fields(kit.StoredRecord(10));
    // Field 6 is the stroke flag, which was 0 when the record was stored.
    QCOMPARE(fields.value(6), QString("1"));
    // The reduced place is left alone by a click.
    QCOMPARE(QPoint(fields.value(4).toInt(), fields.value(5).toInt()), QPoint(40, 40));
}

void TestNoteMouse::dragEndsWithItsButton_data()
{
    QTest::addColumn<QString>("meanwhile"); // what happens while the title is held
    QTest::newRow("right press on the title") << "right title";
    QTest::newRow("right press on the information button") << "right slot 4";
    QTest::newRow("release lost to another window") << "lost release";
}

// While the title is held, a press and release of the right button must neither end the drag nor
// run a command. A lost release ends it at the next move that reports no button, and that move
// still counts: the note lands at 130, 140, the place of the last move, not at 120, 130, the one
// before.
void TestNoteMouse::dragEndsWithItsButton()
{
    QFETCH(QString, meanwhile);
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 230, 150), QPoint(40, 40), false, "Held"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    QList<SCommand> commands;
    RecordCommands(note, &commands);

    const QPoint from = Screen(note, QPoint(150, 5));
    Press(note, QPoint(150, 5));
    MoveTo(note, from + QPoint(20, 30));
    QCOMPARE(note->Record().m_bDragging, 1);
    const QPoint dropped = from + QPoint(30, 40);
    if (meanwhile == "lost release") {
        // The next move comes with no button held: the release went elsewhere.
        Mouse(note, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {}, dropped);
    } else {
        // Worked out after the first move, so the point lies on the title or the button where the
        // note is now, 20, 30 further on. The information button is chosen because a right press
        // on it normally runs a command.
        const QPoint at =
            meanwhile == "right title" ? Screen(note, QPoint(150, 5)) : Screen(note, QPoint(85, 5));
        // Both buttons are given as held here, and just the left one on the release that follows,
        // as Qt reports a second button that goes down and up during a drag.
        Mouse(note, QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton, {},
              at);
        Mouse(note, QEvent::MouseButtonRelease, Qt::RightButton, Qt::LeftButton, {}, at);
        QCOMPARE(note->Record().m_bDragging, 1); // still held by the left button
        MoveTo(note, dropped);
        ReleaseAt(note, dropped);
    }
    QCOMPARE(commands.size(), 0);
    QCOMPARE(note->Record().m_bDragging, 0);
    const QPoint landed = note->pos();
    QCOMPARE(landed, QPoint(130, 140));
    // The stored edges are 130 + 230 = 360 and 140 + 150 = 290, so the size is unchanged and the
    // end of the drag was saved, also when the release itself was lost.
    QVERIFY(kit.StoredRecord(10).startsWith("130,140,360,290,"));
    // With no button held the note no longer follows the pointer.
    Mouse(note, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {}, dropped + QPoint(200, 100));
    QCOMPARE(note->pos(), landed);
}

void TestNoteMouse::dragOfANormalNoteMovesItsReducedPlace()
{
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 230, 150), QPoint(40, 40), false, "Moving"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    Drag(note, QPoint(150, 5), Screen(note, QPoint(150, 5)) + QPoint(60, 70));
    QCOMPARE(note->pos(), QPoint(160, 170));
    QCOMPARE(note->Record().m_bMoved, 1);
    QCOMPARE(note->Record().m_rcNormal, (SRect{160, 170, 390, 320}));
    // A drag of a normal note takes its reduced place along, from 40, 40 to the new corner, so
    // that the note reduces where it now stands. A click without a move leaves that place alone.
    QCOMPARE(Corner(note->Record().m_rcReduced), QPoint(160, 170));
    QVERIFY(kit.StoredRecord(10).startsWith("160,170,390,320,160,170,"));
}

void TestNoteMouse::doubleClick_data()
{
    QTest::addColumn<uint>("speed");
    QTest::addColumn<uint>("firstTick");
    QTest::addColumn<uint>("delay");
    QTest::addColumn<int>("secondY");
    QTest::addColumn<int>("toggles");

    QTest::newRow("inside the speed") << 400u << 100000u << 300u << 5 << 1;
    // The limit itself still counts: 400 ms after the first press is a double click at a speed of
    // 400, and 401 is not.
    QTest::newRow("at the speed") << 400u << 100000u << 400u << 5 << 1;
    QTest::newRow("past the speed") << 400u << 100000u << 401u << 5 << 0;
    // Row 19 is the text child's: the last row of the strip the note sees is 18.
    QTest::newRow("second press on the last strip row") << 400u << 100000u << 100u << 18 << 1;
    QTest::newRow("second press below the strip") << 400u << 100000u << 100u << 20 << 0;
    QTest::newRow("a slower setting") << 1000u << 100000u << 900u << 5 << 1;
    // The count starts 256 ticks before it wraps, so 300 ms later it reads 44. The unsigned
    // difference is still 300, within 400; a comparison of the two raw values would get this
    // wrong.
    QTest::newRow("across the wrap of the tick count") << 400u << 0xFFFFFF00u << 300u << 5 << 1;
}

void TestNoteMouse::doubleClick()
{
    QFETCH(uint, speed);
    QFETCH(uint, firstTick);
    QFETCH(uint, delay);
    QFETCH(int, secondY);
    QFETCH(int, toggles);

    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(100, 100), false, "Twice"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    // Replaces the speed taken at the start-up, so the result does not depend on the settings of
    // the desktop that runs the test.
    kit.m_pMain->m_dwDoubleClickSpeed = speed;
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    QList<Qt::KeyboardModifiers> seen;
    note->m_fnToggleReduced = [&](Qt::KeyboardModifiers keys) { seen.append(keys); };

    // Has to come before the first press, which is where the time of the pending click is taken
    // from.
    m_clock.SetTickCount(firstTick);
    const QPoint first(150, 5);
    Press(note, first);
    ReleaseAt(note, Screen(note, first));
    QCOMPARE(note->Record().m_bClickPending, 1);
    m_clock.AdvanceMs(delay);
    const QPoint second(150, secondY);
    Press(note, second, Qt::ControlModifier);
    ReleaseAt(note, Screen(note, second), Qt::ControlModifier);
    QCOMPARE(int(seen.size()), toggles);
    if (toggles) {
        // The toggle gets the modifiers of the second press; the first was made without any. The
        // pending click is used up as well, so a third press cannot pair with the second.
        QCOMPARE(seen[0], Qt::KeyboardModifiers(Qt::ControlModifier));
        QCOMPARE(note->Record().m_bClickPending, 0);
    }
}

void TestNoteMouse::temporaryNoteSnapsBack_data()
{
    QTest::addColumn<QPoint>("border"); // window point of the sizing border pressed
    QTest::addColumn<QPoint>("by");
    QTest::newRow("right border outwards") << QPoint(-2, 60) << QPoint(80, 0);
    QTest::newRow("left border inwards") << QPoint(1, 60) << QPoint(40, 0);
    QTest::newRow("bottom-right corner") << QPoint(-2, -2) << QPoint(50, 50);
}

// The size of a temporary note is fixed while it is shown. A drag of its border is undone within
// the move itself, so the geometry is right both before and after the release, and the record
// never sees another size.
void TestNoteMouse::temporaryNoteSnapsBack()
{
    QFETCH(QPoint, border);
    QFETCH(QPoint, by);
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 230, 150), QPoint(40, 40), false, "Shown"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    note->Record().m_nDisplaySeconds = 10; // as a received note shown for ten seconds
    const QRect stored = note->geometry();

    // Turns a negative offset into a distance from the far edge: -2 on a width of 230 gives 228,
    // inside the right sizing border.
    const QPoint at = note->geometry().topLeft() +
                      QPoint(border.x() < 0 ? note->width() + border.x() : border.x(),
                             border.y() < 0 ? note->height() + border.y() : border.y());
    Mouse(note, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {}, at);
    MoveTo(note, at + by);
    QCOMPARE(note->geometry(), stored);
    ReleaseAt(note, at + by);
    QCOMPARE(note->geometry(), stored);
    QCOMPARE(note->Record().m_rcNormal, SRect::FromQRect(stored));

    // Any other attempt is undone as well.
    note->setGeometry(stored.adjusted(-20, -20, 40, 40));
    QCOMPARE(note->geometry(), stored);
}

void TestNoteMouse::bottomButtonTakesTwoSizeChanges()
{
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 230, 150), QPoint(40, 40), false, "Ringing"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    note->RingAtWindowsEnd(); // grows by the button: the first change
    // The note may change size twice while it has the button. Adding the button, 150 to 180 high,
    // already uses the first change.
    QCOMPARE(note->Record().m_nSizePasses, int16_t(1));
    QCOMPARE(note->height(), 180);
    note->resize(260, 180); // the second change is taken
    QCOMPARE(note->Record().m_nSizePasses, int16_t(2));
    QCOMPARE(note->width(), 260);
    QCOMPARE(note->Record().m_rcNormal.Width(), 260);
    // The refused change leaves size, record and count as they were, so the count stops at 2
    // however often a resize is tried.
    note->resize(300, 220); // any further one is undone
    QCOMPARE(note->size(), QSize(260, 180));
    QCOMPARE(note->Record().m_nSizePasses, int16_t(2));
}

void TestNoteMouse::minimumTrackingSize_data()
{
    QTest::addColumn<QPoint>("border");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QRect>("expected"); // from a note at 100, 100, 300 x 200
    // The least size is 140 by 29 inside the sizing frame, so the frame is added on both sides.
    const int w = 2 * SM_CXFRAME + 140;
    const int h = 2 * SM_CYFRAME + 29;
    QTest::newRow("right border far left")
        << QPoint(-2, 60) << QPoint(-400, 0) << QRect(100, 100, w, 200);
    QTest::newRow("bottom border far up")
        << QPoint(60, -2) << QPoint(0, -400) << QRect(100, 100, 300, h);
    // The edge that is not dragged stays in place. The right edge is at 400, so a note held at its
    // least width starts at 400 - w; for the corner the bottom edge 300 gives 300 - h in the same
    // way.
    QTest::newRow("left border far right")
        << QPoint(1, 60) << QPoint(400, 0) << QRect(400 - w, 100, w, 200);
    QTest::newRow("top-left corner far down-right")
        << QPoint(1, 1) << QPoint(400, 400) << QRect(400 - w, 300 - h, w, h);
    // The size changes by the distance moved, not up to the pointer: the press is 2 pixels inside
    // the edge, and 50 pixels still give 300 + 50 = 350.
    QTest::newRow("right border outwards")
        << QPoint(-2, 60) << QPoint(50, 0) << QRect(100, 100, 350, 200);
}

void TestNoteMouse::minimumTrackingSize()
{
    QFETCH(QPoint, border);
    QFETCH(QPoint, by);
    QFETCH(QRect, expected);
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(40, 40), false, "Sized"));
    kit.StoreRecord(11, Record(QRect(100, 100, 300, 200), QPoint(40, 300), true, "Small"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    // A reduced note is as small as its title; only the normal state has the limit.
    QVERIFY(NoteById(*kit.m_pMain, 11)->width() < 2 * SM_CXFRAME + 140);

    const QPoint at = note->geometry().topLeft() +
                      QPoint(border.x() < 0 ? note->width() + border.x() : border.x(),
                             border.y() < 0 ? note->height() + border.y() : border.y());
    Mouse(note, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {}, at);
    MoveTo(note, at + by);
    ReleaseAt(note, at + by);
    QCOMPARE(note->geometry(), expected);
    QCOMPARE(note->Record().m_rcNormal, SRect::FromQRect(expected));
    // The resize moved the text child along.
    QCOMPARE(note->m_pTextChild->geometry().width(), expected.width() - 2 * SM_CXFRAME);
}

void TestNoteMouse::resizeEndsWithItsButton_data()
{
    QTest::addColumn<bool>("moved"); // the pointer moved before the release
    QTest::newRow("short click on the border") << false;
    QTest::newRow("drag of the border") << true;
}

void TestNoteMouse::resizeEndsWithItsButton()
{
    QFETCH(bool, moved);
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(40, 40), false, "Bordered"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    // The last column of the window: a width of 300 starting at 100 ends at 399.
    const QPoint border = note->geometry().topLeft() + QPoint(299, 100); // right border
    Mouse(note, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {}, border);
    if (moved)
        MoveTo(note, border + QPoint(40, 0));
    ReleaseAt(note, border + QPoint(moved ? 40 : 0, 0));
    const QRect after = note->geometry();
    QCOMPARE(after, QRect(100, 100, moved ? 340 : 300, 200));
    // The release ended it: moves without the button change nothing.
    Mouse(note, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {}, border + QPoint(90, 30));
    QCOMPARE(note->geometry(), after);
    // Nor does a move whose release was lost to another window.
    Mouse(note, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {},
          note->geometry().topLeft() + QPoint(after.width() - 1, 100));
    // Unlike a title drag, a resize does not take in the place of the first move without a button.
    // The note keeps its size through both moves, however far the pointer has gone.
    Mouse(note, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {}, border + QPoint(120, 50));
    Mouse(note, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {}, border + QPoint(150, 60));
    QCOMPARE(note->geometry(), after);
}

void TestNoteMouse::resizeByTheLeftEdgeMarksMoved_data()
{
    QTest::addColumn<QPoint>("border");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<int>("moved");
    QTest::newRow("left border marks moved") << QPoint(1, 60) << QPoint(-30, 0) << 1;
    QTest::newRow("top border marks moved") << QPoint(60, 1) << QPoint(0, -30) << 1;
    QTest::newRow("right border does not") << QPoint(-2, 60) << QPoint(30, 0) << 0;
}

// The moved flag is about the top-left corner: the left and top borders shift it, while the right
// border changes the size and leaves it alone. The record follows the new geometry in each case.
void TestNoteMouse::resizeByTheLeftEdgeMarksMoved()
{
    QFETCH(QPoint, border);
    QFETCH(QPoint, by);
    QFETCH(int, moved);
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(40, 40), false, "Edges"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    QCOMPARE(note->Record().m_bMoved, 0);
    const QPoint at = note->geometry().topLeft() +
                      QPoint(border.x() < 0 ? note->width() + border.x() : border.x(),
                             border.y() < 0 ? note->height() + border.y() : border.y());
    Mouse(note, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {}, at);
    MoveTo(note, at + by);
    ReleaseAt(note, at + by);
    QCOMPARE(note->Record().m_bMoved, moved);
    QCOMPARE(note->Record().m_rcNormal, SRect::FromQRect(note->geometry()));
    // Makes sure that the border was really caught; without it the row for the right border, which
    // expects no mark, would pass on a press that did nothing.
    QVERIFY(note->geometry() != QRect(100, 100, 300, 200));
}

void TestNoteMouse::keys_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("displaySeconds");
    QTest::addColumn<bool>("textHasFocus");
    QTest::addColumn<QList<int>>("help");
    QTest::addColumn<int>("helpMode");

    // Topic 1 is the general one. The help list holds each topic asked for, in order, so an empty
    // list also shows that entering or leaving help mode opens none.
    QTest::newRow("F1 opens the general topic")
        << QStringList{"F1"} << -1 << false << QList<int>{1} << 0;
    QTest::newRow("Shift+F1 enters help mode")
        << QStringList{"Shift+F1"} << -1 << false << QList<int>{} << 1;
    // A temporary note cannot enter help mode; the same key opens the general topic at once and
    // leaves the mode at 0.
    QTest::newRow("Shift+F1 on a temporary note opens the general topic")
        << QStringList{"Shift+F1"} << 10 << false << QList<int>{1} << 0;
    QTest::newRow("Escape leaves help mode")
        << QStringList{"Shift+F1", "Esc"} << -1 << false << QList<int>{} << 0;
    QTest::newRow("F1 and Shift+F1 in the text work as on the note")
        << QStringList{"F1", "Shift+F1"} << -1 << true << QList<int>{1} << 1;
    QTest::newRow("Escape in the text leaves help mode")
        << QStringList{"Shift+F1", "Esc"} << -1 << true << QList<int>{} << 0;
}

void TestNoteMouse::keys()
{
    QFETCH(QStringList, keys);
    QFETCH(int, displaySeconds);
    QFETCH(bool, textHasFocus);
    QFETCH(QList<int>, help);
    QFETCH(int, helpMode);

    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(40, 40), false, "Keys"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note && note->m_pTextChild);
    // The value -1 stands for a note that is not temporary, 10 for one shown for ten seconds.
    note->Record().m_nDisplaySeconds = int16_t(displaySeconds);
    QWidget* target = textHasFocus ? static_cast<QWidget*>(note->m_pTextChild) : note;
    target->setFocus();
    // Without this check a refused focus could send the keys down another path than the one the
    // row is about.
    QCOMPARE(note->focusWidget(), target);
    for (const QString& key : keys) {
        const QKeyCombination combination = QKeySequence::fromString(key)[0];
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    }
    QCOMPARE(kit.m_answerer.m_helpContexts, help);
    QCOMPARE(note->Record().m_bHelpMode, helpMode);
    // The note shows the help pointer as a bitmap cursor for as long as help mode lasts, and the
    // arrow otherwise.
    QCOMPARE(note->cursor().shape(), helpMode ? Qt::BitmapCursor : Qt::ArrowCursor);
}

void TestNoteMouse::titlePressInHelpModeOpensItsTopic()
{
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(40, 40), false, "Helpful"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    note->setFocus();
    QTest::keyClick(note, Qt::Key_F1, Qt::ShiftModifier);
    QCOMPARE(note->Record().m_bHelpMode, 1);
    // In help mode the press is spent on asking for a topic: it starts no drag, opens topic 17 for
    // the title, and help mode ends after this one press.
    Press(note, QPoint(200, 5));
    QCOMPARE(note->Record().m_bDragging, 0);
    ReleaseAt(note, Screen(note, QPoint(200, 5)));
    QCOMPARE(kit.m_answerer.m_helpContexts, QList<int>{17});
    QCOMPARE(note->Record().m_bHelpMode, 0);
    // The next press, not soon enough to make a double click, drags again.
    m_clock.AdvanceMs(1000);
    Press(note, QPoint(200, 5));
    QCOMPARE(note->Record().m_bDragging, 1);
    ReleaseAt(note, Screen(note, QPoint(200, 5)));
}

void TestNoteMouse::cursors_data()
{
    QTest::addColumn<QPoint>("at"); // window point; negative counts from the far edge
    QTest::addColumn<bool>("helpMode");
    QTest::addColumn<int>("shape");
    QTest::newRow("strip") << QPoint(150, 10) << false << int(Qt::ArrowCursor);
    QTest::newRow("strip in help mode") << QPoint(150, 10) << true << int(Qt::BitmapCursor);
    QTest::newRow("left border") << QPoint(1, 60) << false << int(Qt::SizeHorCursor);
    // On the sizing border the size cursor wins over the help pointer, since the border still
    // resizes; -1 is the last row of the window.
    QTest::newRow("bottom border in help mode") << QPoint(60, -1) << true << int(Qt::SizeVerCursor);
    QTest::newRow("top-left corner") << QPoint(1, 1) << false << int(Qt::SizeFDiagCursor);
    QTest::newRow("top-right corner") << QPoint(-1, 1) << false << int(Qt::SizeBDiagCursor);
}

void TestNoteMouse::cursors()
{
    QFETCH(QPoint, at);
    QFETCH(bool, helpMode);
    QFETCH(int, shape);
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(40, 40), false, "Pointer"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    // Set directly, without the key, so the test covers the choice of cursor on the next move and
    // not the way into help mode.
    note->Record().m_bHelpMode = helpMode ? 1 : 0;
    const QPoint local(at.x() < 0 ? note->width() + at.x() : at.x(),
                       at.y() < 0 ? note->height() + at.y() : at.y());
    // From the middle of the text: the window system reports only moves that move.
    Mouse(note, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {}, note->geometry().center());
    Mouse(note, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {},
          note->geometry().topLeft() + local);
    QCOMPARE(int(note->cursor().shape()), shape);
    // The tip of the help pointer is its top-left pixel, so the point it marks is the one that is
    // pressed.
    if (shape == Qt::BitmapCursor)
        QCOMPARE(note->cursor().hotSpot(), QPoint(0, 0));
}

QTEST_MAIN(TestNoteMouse)
#include "tst_notemouse.moc"
