/*
 * Drives real note windows with simulated mouse and key events, and checks the traces each press
 * leaves: the note's record, its geometry, the record stored for it, and the dialogs, message
 * boxes or help topics it brought up. Tests that restore notes store their records first, call
 * Start(), then StartUpTick(), and look the windows up by id after that. A modal dialog or message
 * box holds up the very press that opens it, so its reply has to be armed beforehand, with
 * CModalAnswer for dialogs and CBoxScript or the kit's own answerer for boxes. All tests share one
 * test clock, which they move forward by hand where two presses must not count as a double click.
 */
#include "app/MainWindow.h"
#include "common/ColorRef.h"
#include "dialogs/DlgBgChoice.h"
#include "dialogs/DlgConfig.h"
#include "dialogs/DlgInfos.h"
#include "dialogs/DlgNotify.h"
#include "dialogs/DlgResume.h"
#include "dialogs/GetConfidentialCode.h"
#include "editor/FormatMenu.h"
#include "editor/NoteTextFile.h"
#include "editor/RtfEdit.h"
#include "note/CaptionHitTest.h"
#include "note/WndNote.h"
#include "platform/Clock.h"
#include "platform/FontDialog.h"
#include "platform/Metrics.h"
#include "platform/ProfileFile.h"
#include "tests/support/CodeEntry.h"
#include "tests/support/DialogInput.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/NoteInput.h"
#include "tests/support/NoteTestKit.h"
#include "tests/support/RecordText.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

#include <memory>

// What the caption buttons, the title and the right button do on real note windows: the
// commands of each slot, their confirmations and dialogs, help mode, reducing and
// enlarging with the lock, and the backgrounds that follow the default.
class TestNoteCommands : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() and cleanup() around each data row, not just once per test function, so
    // no row inherits the clock of the row before it.
    void init();
    void cleanup();

    // Qt Test pairs a slot with its table by name: presses_data() fills the rows that presses()
    // reads with QFETCH. Rename both together, and keep the fetched names and types equal to the
    // columns.
    void presses_data();
    void presses();
    void helpModeLastsOnePress();
    void keysFromTheText_data();
    void keysFromTheText();
    void menuKeysOpenTheMenuAtTheCaret_data();
    void menuKeysOpenTheMenuAtTheCaret();
    void pressedImageWhileTheCommandRuns_data();
    void pressedImageWhileTheCommandRuns();

    void deleteConfirmation_data();
    void deleteConfirmation();

    void ctrlReduceLocks_data();
    void ctrlReduceLocks();
    void unlockNormalNote_data();
    void unlockNormalNote();
    void enlargeTakesTheReducedPlace_data();
    void enlargeTakesTheReducedPlace();
    void reduceNewNoteAtItsCorner();
    void restoredReducedNoteGetsItsTextLate();
    void hiddenTextTakesNoKeys_data();
    void hiddenTextTakesNoKeys();

    void rename_data();
    void rename();

    void defaultBackgroundRepaintsFollowers_data();
    void defaultBackgroundRepaintsFollowers();
    void refreshDefaultBackgroundsPaintsAtOnce();
    void backgroundFromTheTextMenu();

    void quitQuestions_data();
    void quitQuestions();

    void otherNotesStayUsable_data();
    void otherNotesStayUsable();
    void infoDialogShowsTheNote();
    void configDistancesReachReducedRects_data();
    void configDistancesReachReducedRects();

    void notifySenderButton();

private:
    // A member because Platform::SetClock() is handed its address and the tests go on advancing it
    // afterwards; it has to outlive every kit a test builds.
    CTestClock m_clock;
};

namespace {

using namespace NoteInput;

// Record colours are written 0x00BBGGRR, so this one is red 0x33, green 0x22, blue 0x11.
constexpr uint32_t kOwnColor = 0x00112233;

// Builds the text of a stored record from the parts the tests vary. The defaults give the note a
// background of its own (kind 1); the tests of followers pass kind 100, which takes the strip's
// colour from the program's default.
QString Record(const QRect& normal, const QPoint& reduced, int state, const QString& title,
               int bgKind = 1, uint32_t color = kOwnColor)
{
    return CRecordText()
        .Normal(normal)
        .Reduced(reduced)
        .State(state)
        .Background(bgKind, color)
        .Title(title)
        .Text();
}

// Values of the stored state field. They add up as bits: a note that is both reduced and locked is
// stored as 1 + 4096 = 4097.
constexpr int kNormal = 0;
constexpr int kReduced = 1;
constexpr int kLocked = 4096;

/** A press and its release at a client point of the note, as the user clicks there. */
void Click(CWndNote* note, const QPoint& client, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    // The press may already run a command that destroys the note, for example a confirmed delete,
    // so the release goes through a guarded pointer and is left out when the window has gone.
    const QPointer<CWndNote> alive(note);
    // Mapped once, before the press: a command can move or resize the window, and the release has
    // to come at the screen point of the press, not at wherever the client point has moved to.
    const QPoint at = Screen(note, client);
    Mouse(note, QEvent::MouseButtonPress, button, button, keys, at);
    if (alive)
        Mouse(note, QEvent::MouseButtonRelease, button, Qt::NoButton, keys, at);
}

// The slots lie 20 pixels apart along the strip, and the point is 10 pixels into one: slot 0 gives
// x = 10, slot 3 gives 70, slot 5 gives 110. On a reduced note the same x can fall on the title
// instead of a button.
QPoint SlotPoint(int slot)
{
    return QPoint(20 * slot + 10, 8);
}

/** The weight of the character before position in the text. */
int WeightAt(const CRtfEdit& text, int position)
{
    // A cursor of its own on the document, so that reading a weight leaves the editor's caret and
    // selection as they are.
    QTextCursor c(text.document());
    c.setPosition(position);
    return c.charFormat().fontWeight();
}

/** Types text as key presses to the window, which gives them to its focus. */
void TypeTo(QWindow* window, const char* text)
{
    for (const char* c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

// Splits at every comma, so the indexes hold as long as no earlier field contains one. Counted
// from 0, the tests read 3 (bottom edge of the normal rectangle), 7 (state) and 11 (title).
QStringList Fields(const QString& record)
{
    return record.split(QLatin1Char(','));
}

/** One message box as the notes asked for it, with what the note showed meanwhile. */
struct SBoxSeen
{
    QString strText;
    unsigned nFlags = 0;
    // CWndNote::s_nMessageBoxes at the moment the box was asked: 1 for a single box, and expected
    // back at 0 once it is answered.
    int nCounter = 0;
    // Stays empty when the script watches no note, and also when the watched slot is at rest, so
    // an empty value alone does not tell the two apart.
    QString strSlotImage;
};

/**
 * Answers message boxes from a list, in order (OK or Yes when the list is used up), and
 * records each with the notes' box counter and the image of a slot of one note while it
 * is open. act, when set, runs inside the next box before it is answered (boxes asked
 * meanwhile take their answers first). One per test: it stays installed until it goes,
 * and then boxes are answered with their first button.
 */
class CBoxScript
{
public:
    // Answers are used up across all boxes of the test, nested ones included. The watched note and
    // slot are needed only by tests that look at strSlotImage.
    CBoxScript(QList<int> answers, CWndNote* watched = nullptr, int slot = 0)
        : m_answers(std::move(answers)), m_pWatched(watched), m_nSlot(slot)
    {
        // The callback captures this, so the script must stay where it was built while it is
        // installed. It also takes the place of the answerer in force until then, so a test using
        // a script reads m_seen and not the kit's list of boxes.
        Platform::SetMessageBoxAnswerer([this](const SMessageBoxCall& call) {
            SBoxSeen seen{call.strText, call.nFlags, CWndNote::s_nMessageBoxes, QString()};
            // The guarded pointer turns null when the note is destroyed, so a box asked after that
            // is still recorded, just without an image.
            if (m_pWatched)
                seen.strSlotImage = m_pWatched->SlotImage(m_nSlot);
            // Recorded before act runs. The outer box therefore comes ahead of those asked inside
            // it, and quitQuestions() relies on finding the delete question at index 0.
            m_seen << seen;
            if (m_fnAct) {
                // Moved out and cleared before it is called: act may itself bring up a box, which
                // enters this callback again and would otherwise run act a second time, and so on
                // without end.
                auto act = std::move(m_fnAct);
                m_fnAct = {};
                act();
            }
            // Answers are taken after act has run, so inner boxes are served first. With the list
            // Yes, Cancel, Cancel and a stop request made inside a delete question, the two stop
            // questions get Yes and Cancel, and the delete question gets the last Cancel.
            if (!m_answers.isEmpty())
                return m_answers.takeFirst();
            // The low four bits of the flags name the set of buttons; icon, default button and
            // modality sit above them and have to be masked off before comparing.
            const unsigned buttons = call.nFlags & 0x0Fu;
            return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? int(IDYES) : int(IDOK);
        });
    }
    ~CBoxScript()
    {
        // Installs a callback that captures nothing. The tests declare the script after the kit,
        // so the script is destroyed first, and a box asked while the kit shuts down must not
        // reach a dead object.
        Platform::SetMessageBoxAnswerer([](const SMessageBoxCall& call) {
            const unsigned buttons = call.nFlags & 0x0Fu;
            return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? int(IDYES) : int(IDOK);
        });
    }

    // Texts in the order the boxes were asked, an outer box ahead of the ones nested in it.
    QStringList Texts() const
    {
        QStringList texts;
        for (const SBoxSeen& s : m_seen)
            texts << s.strText;
        return texts;
    }

    QList<SBoxSeen> m_seen;
    // Good for one box: it is cleared as it starts. Set it before the press that brings up the box
    // it should run in.
    std::function<void()> m_fnAct;

private:
    QList<int> m_answers;
    // Guarded because the watched note may be destroyed by the very command under test.
    QPointer<CWndNote> m_pWatched;
    int m_nSlot;
};

// These texts are compared character by character with what the notes ask, including the space
// before the question mark.
const QString kDelete = QStringLiteral("Delete this note ?");
const QString kDialogsOpen = QStringLiteral(
    "Plumtak can crash if all dialog boxes are not closed. Do you want to continue ?");
const QString kStop = QStringLiteral("Stop Plumtak ?");

// The colour of the strip at its right end, where no title or button is drawn.
QColor StripColor(CWndNote* note)
{
    // Samples one pixel of a freshly rendered image, 3 pixels inside the right frame and 10 below
    // the top one. The grab paints the note, so a paint counter has to be read before this is
    // called. The position is in widget units, which match image pixels at a device pixel ratio of
    // 1.
    const int f = Frame(note);
    return note->grab().toImage().pixelColor(note->width() - f - 3, f + 10);
}

/** Stores the text of note id as an earlier run saved it; true when written. */
bool StoreText(CNoteTestKit& kit, int id, const QString& text)
{
    // Writes through the program's own save routine, so the file has the format the note will
    // read. The tests call it after Start() and before StartUpTick(), so the text is in place
    // before the note windows are looked up. When the file cannot be opened nothing is saved and
    // the result is false.
    QTextDocument doc;
    doc.setPlainText(text);
    QFile file(kit.m_env.NoteDir() + "/NOTE" + QString::number(id));
    return file.open(QIODevice::WriteOnly) &&
           NoteTextFile::Save(file, doc, QString(), NoteTextFile::NoteStorage);
}

/** Counts the paint events a widget receives. */
class CPaintCounter : public QObject
{
public:
    // Watches from outside through an event filter, so the widget needs no change. Qt drops the
    // filter when the counter is destroyed, and a counter on the stack may therefore go before the
    // widget does.
    explicit CPaintCounter(QWidget* w) { w->installEventFilter(this); }
    int m_nPaints = 0;

protected:
    // Returning false passes the event on, so the widget still paints as usual while it is being
    // counted.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_nPaints;
        return false;
    }
};

} // namespace

// Each row begins at the same tick count and the same second. A test that needs time to pass
// between two presses moves m_clock itself with AdvanceMs().
void TestNoteCommands::init()
{
    m_clock.SetTickCount(100000);
    m_clock.SetSeconds(1700000000);
    Platform::SetClock(&m_clock);
}

// Runs after a failed row too, so the next row does not start with an earlier test's clock still
// installed.
void TestNoteCommands::cleanup()
{
    Platform::SetClock(nullptr);
}

// Each row is one press on one kind of note, followed by the full state expected after it. Columns
// that should not change are listed as well, so a row also proves what the press left alone.
void TestNoteCommands::presses_data()
{
    QTest::addColumn<QString>("state"); // normal, reduced, locked, temporary, bottom button
    QTest::addColumn<bool>("helpMode");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QPoint>("client");
    // From here on the columns are expected results. They are int, like the record's own flags,
    // because QCOMPARE needs both sides to have the same type.
    QTest::addColumn<int>("stroked");
    QTest::addColumn<int>("reduced");
    QTest::addColumn<int>("notifyOn");
    // Help topics expected, in order; an empty list means that no help was opened.
    QTest::addColumn<QList<int>>("help");

    const QList<int> none;
    // Left presses, slot by slot.
    QTest::newRow("reduce button reduces")
        << "normal" << false << false << SlotPoint(0) << 0 << 1 << 0 << none;
    // The alarm button opens the alarm settings: tst_notealarm drives it; the send
    // button opens the send dialog: tst_sendnote drives it.
    QTest::newRow("stroke button strikes the title")
        << "normal" << false << false << SlotPoint(3) << 1 << 0 << 0 << none;
    QTest::newRow("enlarge button enlarges")
        << "reduced" << false << false << SlotPoint(0) << 0 << 0 << 0 << none;
    // Slot 3 gives x = 70, which on a reduced note lies on the title. A plain click there neither
    // strikes the note nor enlarges it.
    QTest::newRow("reduced: the stroke's place is the title")
        << "reduced" << false << false << SlotPoint(3) << 0 << 1 << 0 << none;
    // Right presses.
    QTest::newRow("right send shows the notification list")
        << "normal" << false << true << SlotPoint(2) << 0 << 0 << 1 << none;
    QTest::newRow("right reduce button does nothing")
        << "normal" << false << true << SlotPoint(0) << 0 << 0 << 0 << none;
    QTest::newRow("right alarm button does nothing")
        << "normal" << false << true << SlotPoint(1) << 0 << 0 << 0 << none;
    QTest::newRow("right stroke button does nothing")
        << "normal" << false << true << SlotPoint(3) << 0 << 0 << 0 << none;
    QTest::newRow("right reduced enlarge button does nothing")
        << "reduced" << false << true << SlotPoint(0) << 0 << 1 << 0 << none;
    // Help mode: the element's topic instead of its action.
    QTest::newRow("help: reduce button")
        << "normal" << true << false << SlotPoint(0) << 0 << 0 << 0 << QList<int>{5};
    QTest::newRow("help: alarm button")
        << "normal" << true << false << SlotPoint(1) << 0 << 0 << 0 << QList<int>{4};
    QTest::newRow("help: send button")
        << "normal" << true << false << SlotPoint(2) << 0 << 0 << 0 << QList<int>{3};
    QTest::newRow("help: stroke button does not strike")
        << "normal" << true << false << SlotPoint(3) << 0 << 0 << 0 << QList<int>{20};
    QTest::newRow("help: information button")
        << "normal" << true << false << SlotPoint(4) << 0 << 0 << 0 << QList<int>{19};
    QTest::newRow("help: close button asks nothing")
        << "normal" << true << false << SlotPoint(5) << 0 << 0 << 0 << QList<int>{18};
    QTest::newRow("help: title") << "normal" << true << false << QPoint(200, 8) << 0 << 0 << 0
                                 << QList<int>{17};
    QTest::newRow("help: enlarge button")
        << "reduced" << true << false << SlotPoint(0) << 0 << 1 << 0 << QList<int>{5};
    // The topic follows the slot, not the mouse button: a right press gives 3 just like the left
    // one, and the notification list stays hidden.
    QTest::newRow("help: right send keeps the list")
        << "normal" << true << true << SlotPoint(2) << 0 << 0 << 0 << QList<int>{3};
    QTest::newRow("help: right information")
        << "normal" << true << true << SlotPoint(4) << 0 << 0 << 0 << QList<int>{19};
    QTest::newRow("help: right close asks nothing")
        << "normal" << true << true << SlotPoint(5) << 0 << 0 << 0 << QList<int>{18};
    QTest::newRow("help: right title")
        << "normal" << true << true << QPoint(200, 8) << 0 << 0 << 0 << QList<int>{17};
    QTest::newRow("help: right reduced title")
        << "reduced" << true << true << QPoint(30, 8) << 0 << 1 << 0 << QList<int>{17};
    // On a locked note the slot is not considered: slot 3 opens topic 1 and not the stroke
    // button's 20. The note stays locked and no code is asked for.
    QTest::newRow("help: a locked note opens the general topic")
        << "locked" << true << false << SlotPoint(3) << 0 << 0 << 0 << QList<int>{1};
    // Notes that only repaint.
    QTest::newRow("temporary: stroke")
        << "temporary" << false << false << SlotPoint(3) << 0 << 0 << 0 << none;
    QTest::newRow("temporary: reduce")
        << "temporary" << false << false << SlotPoint(0) << 0 << 0 << 0 << none;
    QTest::newRow("temporary: right send")
        << "temporary" << false << true << SlotPoint(2) << 0 << 0 << 0 << none;
    QTest::newRow("temporary: close asks nothing")
        << "temporary" << false << false << SlotPoint(5) << 0 << 0 << 0 << none;
    QTest::newRow("temporary: right close asks nothing")
        << "temporary" << false << true << SlotPoint(5) << 0 << 0 << 0 << none;
    // These presses give nothing while the note shows the button along its bottom edge;
    // notifySenderButton() shows the strip working again once that button has gone.
    QTest::newRow("bottom button: stroke")
        << "bottom button" << false << false << SlotPoint(3) << 0 << 0 << 0 << none;
    QTest::newRow("bottom button: right send")
        << "bottom button" << false << true << SlotPoint(2) << 0 << 0 << 0 << none;
    QTest::newRow("bottom button: close asks nothing")
        << "bottom button" << false << false << SlotPoint(5) << 0 << 0 << 0 << none;
}

// Sets up the note in the state the row names, presses once, then checks the flags, the help
// topics, the boxes, the slot images and, where it applies, the geometry.
void TestNoteCommands::presses()
{
    QFETCH(QString, state);
    QFETCH(bool, helpMode);
    QFETCH(bool, right);
    QFETCH(QPoint, client);
    QFETCH(int, stroked);
    QFETCH(int, reduced);
    QFETCH(int, notifyOn);
    QFETCH(QList<int>, help);

    CNoteTestKit kit;
    // Only the reduced and locked states come from the stored record. The temporary and bottom
    // button rows start as normal notes and are altered once the window exists.
    const int stateField = state == "reduced" ? kReduced : (state == "locked" ? kLocked : kNormal);
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(100, 100), stateField,
                               "A title that is long enough"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    if (state == "temporary")
        note->Record().m_nDisplaySeconds = 10;
    else if (state == "bottom button")
        note->ShowNotifyButton();
    // The notification list, hidden at the start, shows when the command turns it on.
    QVERIFY(kit.m_pMain->m_pDlgNotify);
    // Proves the list is hidden beforehand, so that finding it visible later can be put down to
    // the press.
    QVERIFY(!kit.m_pMain->m_pDlgNotify->isVisible());
    if (helpMode) {
        // Help mode is entered from the keyboard with the focus on the note itself;
        // keysFromTheText() covers the same keys typed while the text has the focus.
        note->setFocus();
        QTest::keyClick(note, Qt::Key_F1, Qt::ShiftModifier);
        QCOMPARE(note->Record().m_bHelpMode, 1);
    }
    // Taken after the state has been set up, because showing the bottom button makes the window
    // taller.
    const QRect before = note->geometry();

    Click(note, client, right ? Qt::RightButton : Qt::LeftButton);

    QCOMPARE(note->Record().m_bStroked, stroked);
    QCOMPARE(note->Record().m_bReduced, reduced);
    QCOMPARE(kit.m_pMain->m_bNotifyOn, notifyOn);
    QCOMPARE(kit.m_pMain->m_pDlgNotify->isVisible(), notifyOn != 0);
    QCOMPARE(kit.m_answerer.m_helpContexts, help);
    // Holds for every row: a press in help mode uses the mode up, and the other rows never turned
    // it on.
    QCOMPARE(note->Record().m_bHelpMode, 0);
    // No script is installed here, so the kit's own answerer would have noted any box. This is
    // what proves the rows that ask nothing.
    QCOMPARE(kit.m_answerer.m_boxes.size(), 0);
    QCOMPARE(note->Record().m_bConfidential, state == "locked" ? 1 : 0);
    QVERIFY(!QApplication::activeModalWidget());
    // An empty image name means the slot is at rest. All slots are checked, since a press must not
    // leave any of them looking pressed.
    for (int slot = 0; slot < CCaptionHitTest::SLOT_COUNT; ++slot)
        QCOMPARE(note->SlotImage(slot), QString());
    // Compares the geometry only when the note is still in the state it started in. For a normal
    // note that has just been reduced, m_bReduced is 1 while the right side is false, so the check
    // is skipped.
    if (note->Record().m_bReduced == (stateField == kReduced))
        QCOMPARE(note->geometry(), before);
}

// The same button pressed three times: the first press opens its topic, the second strikes the
// title and the third takes the stroke away.
void TestNoteCommands::helpModeLastsOnePress()
{
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(40, 40), kNormal, "Help"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    note->setFocus();
    QTest::keyClick(note, Qt::Key_F1, Qt::ShiftModifier);
    Click(note, SlotPoint(3));
    QCOMPARE(note->Record().m_bStroked, 0);
    QCOMPARE(kit.m_answerer.m_helpContexts, QList<int>{20});
    // The next press acts: twice on, then off.
    m_clock.AdvanceMs(1000);
    // A full second after the first press, so this one counts as a fresh single click.
    // ctrlReduceLocks() uses 100 ms where it wants a double click.
    Click(note, SlotPoint(3));
    QCOMPARE(note->Record().m_bStroked, 1);
    m_clock.AdvanceMs(1000);
    Click(note, SlotPoint(3));
    QCOMPARE(note->Record().m_bStroked, 0);
    // Still one entry: neither of the later presses opened help.
    QCOMPARE(kit.m_answerer.m_helpContexts, QList<int>{20});
}

void TestNoteCommands::keysFromTheText_data()
{
    // Keys typed while the text has the keyboard, as the user works in a note.
    QTest::addColumn<QString>("keys"); // "F1", "Shift+F1", "Shift+F1 Escape", "Ctrl+N"
    QTest::addColumn<int>("slot");     // pressed after the keys; -1: none
    QTest::addColumn<QList<int>>("help");
    // The last two columns are results: whether the title ends up struck, and how many notes exist
    // at the end.
    QTest::addColumn<int>("stroked");
    QTest::addColumn<int>("notes");
    QTest::newRow("F1: the note's help") << "F1" << -1 << QList<int>{1} << 0 << 1;
    QTest::newRow("Shift+F1 then stroke button: its topic, not the command")
        << "Shift+F1" << 3 << QList<int>{20} << 0 << 1;
    QTest::newRow("Shift+F1 then close button: its topic, nothing asked")
        << "Shift+F1" << 5 << QList<int>{18} << 0 << 1;
    // Escape leaves help mode, so the same slot 3 that gave topic 20 above now strikes the title
    // and opens no help.
    QTest::newRow("Shift+F1, Escape: the button works again")
        << "Shift+F1 Escape" << 3 << QList<int>{} << 1 << 1;
    QTest::newRow("Ctrl+N: a new note") << "Ctrl+N" << -1 << QList<int>{} << 0 << 2;
}

// Sends the keys to the native window and not to a widget, so that they take Qt's normal route
// through shortcuts and focus. The text has the keyboard, and the note must act on the keys
// without any of them being typed into it.
void TestNoteCommands::keysFromTheText()
{
    QFETCH(QString, keys);
    QFETCH(int, slot);
    QFETCH(QList<int>, help);
    QFETCH(int, stroked);
    QFETCH(int, notes);

    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(40, 40), kNormal, "Keys"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note && note->m_pTextChild);
    note->activateWindow();
    note->m_pTextChild->setFocus();
    // focusWidget() names the child that holds the note's focus even while the window is not the
    // active one. The cast gives QCOMPARE two operands of one type.
    QCOMPARE(note->focusWidget(), static_cast<QWidget*>(note->m_pTextChild));
    QWindow* window = note->windowHandle();
    // Shows first that ordinary keys do reach the text. Without this, finding the text unchanged
    // at the end would prove nothing.
    TypeTo(window, "typed");

    bool prompted = false;
    // Declared outside the branch so that the armed reply is still alive when Ctrl+N is sent
    // further down.
    std::unique_ptr<CModalAnswer> prompt;
    if (keys == "Ctrl+N") {
        // Must be armed before the key: the new note asks for its title in a modal dialog, and the
        // key press does not get past it until the dialog is closed. Field "1015" holds the title
        // and button "1" accepts it.
        prompt = CModalAnswer::Next<CDlgResume>([&](CDlgResume* dialog) {
            prompted = true;
            dialog->findChild<QLineEdit*>("1015")->setText("From the keys");
            Button(dialog, "1")->click();
        });
    }
    // A row may name several keys separated by a space: "Shift+F1 Escape" sends two. Whatever is
    // not F1, Shift+F1 or Escape is sent as Ctrl+N.
    for (const QString& key : keys.split(' ')) {
        if (key == "F1")
            QTest::keyClick(window, Qt::Key_F1);
        else if (key == "Shift+F1")
            QTest::keyClick(window, Qt::Key_F1, Qt::ShiftModifier);
        else if (key == "Escape")
            QTest::keyClick(window, Qt::Key_Escape);
        else
            QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    }
    // On only when Shift+F1 was the last key. Plain F1 opens help without entering the mode, and
    // Escape has left it again.
    QCOMPARE(note->Record().m_bHelpMode, keys == "Shift+F1" ? 1 : 0);
    if (slot >= 0)
        Click(note, SlotPoint(slot));

    QCOMPARE(kit.m_answerer.m_helpContexts, help);
    QCOMPARE(note->Record().m_bHelpMode, 0);
    QCOMPARE(note->Record().m_bStroked, stroked);
    QCOMPARE(kit.m_answerer.m_boxes.size(), 0);
    QCOMPARE(int(kit.m_pMain->m_nNotes), notes);
    // The keys typed nothing into the text.
    QCOMPARE(note->m_pTextChild->toPlainText(), QString("typed"));
    if (keys == "Ctrl+N") {
        QVERIFY(prompted);
        QCOMPARE(kit.m_pMain->m_aNotes.size(), 2);
        // The new note is at the end of the list, after the restored one.
        const CWndNote* made = kit.m_pMain->m_aNotes.last();
        QVERIFY(made != note);
        // Made and stored as any new note is.
        QVERIFY(kit.StoredRecord(made->Record().m_nId).contains(",From the keys,"));
    }
}

void TestNoteCommands::menuKeysOpenTheMenuAtTheCaret_data()
{
    // Key and modifiers travel through the table as int and are cast back where the key is sent.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

// Two lines are typed and the second is selected backwards, so the caret stands before "second".
// The menu has to open just below that caret, and Bold chosen from it must change the selection
// alone.
void TestNoteCommands::menuKeysOpenTheMenuAtTheCaret()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);

    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(40, 40), kNormal, "Menu"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note && note->m_pTextChild);
    CRtfEdit* text = note->m_pTextChild;
    note->activateWindow();
    text->setFocus();
    QWindow* window = note->windowHandle();
    TypeTo(window, "first line");
    QTest::keyClick(window, Qt::Key_Return);
    TypeTo(window, "second");
    // The word "second" selected from the keyboard, the caret before it.
    QTest::keyClick(window, Qt::Key_Home, Qt::ShiftModifier);
    // Confirms the selection before the menu opens, since the weight checks at the end depend on
    // it.
    QCOMPARE(text->textCursor().selectedText(), QString("second"));
    // The menu's "&Bold" turns the selection's weight over, the rest keeps its own.
    const bool wasBold = WeightAt(*text, 12) >= QFont::Bold;
    // Position 2 lies in the first line, outside the selection. Position 12 is just after the "s"
    // of "second": ten characters, the line break, then one more.
    const int firstWeight = WeightAt(*text, 2);
    const QRect caret = text->cursorRect();
    // cursorRect() is in viewport coordinates, so the viewport does the mapping. QRect::bottom()
    // is the last row inside the rectangle, and one more gives the first row below the caret: a
    // caret at top 20 and 15 high has bottom 34, so the menu is expected at 35.
    const QPoint expected = text->viewport()->mapToGlobal(QPoint(caret.left(), caret.bottom() + 1));

    // Chooses "&Bold" once the menu is up, as a user would.
    bool sawMenu = false;
    QPoint shownAt;
    // A timer does the choosing because the key press may not return while the menu is open. Timer
    // events are still delivered inside a nested event loop.
    QTimer driver;
    // Bounds the wait: more than 300 ticks of 10 ms, about three seconds, and the driver gives up.
    int tries = 0;
    driver.setInterval(10);
    connect(&driver, &QTimer::timeout, this, [&] {
        QMenu* menu = text->FormatMenu().Menu();
        if (menu->isVisible()) {
            sawMenu = true;
            // Read while the menu is up, since the position is to be compared after it has closed.
            shownAt = menu->pos();
            // Stopped before anything is chosen, so that a further tick during the key press
            // cannot choose Bold twice, which would turn the weight back again.
            driver.stop();
            // "&Bold" chosen with the keys; its letter is shared in a note's menu.
            menu->setActiveAction(text->FormatMenu().Action(CFormatMenu::ID_BOLD));
            QTest::keyClick(menu, Qt::Key_Return);
            // Closes the menu if Return did not, so that an open menu cannot hold up the test.
            if (menu->isVisible())
                menu->close();
        } else if (++tries > 300) {
            driver.stop(); // no menu: the test fails below rather than hangs
        }
    });
    // Running before the key is sent: if the key press blocks until the menu closes, nothing after
    // it could start the timer.
    driver.start();
    QTest::keyClick(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Covers a menu that comes up after the key press has returned. The macro waits five seconds
    // by default, longer than the driver's own limit.
    QTRY_VERIFY(!driver.isActive());

    // False when the driver gave up, in which case shownAt was never set and comparing it would
    // mean nothing.
    QVERIFY(sawMenu);
    QCOMPARE(shownAt, expected);
    QVERIFY(!text->FormatMenu().Menu()->isVisible());
    // The command took the selection, and the key typed nothing.
    QCOMPARE(text->toPlainText(), QString("first line\nsecond"));
    // Whatever the weight was at first, Bold must have turned it over; the test does not assume
    // that the text starts in a normal weight.
    QCOMPARE(WeightAt(*text, 12), wasBold ? int(QFont::Normal) : int(QFont::Bold));
    QCOMPARE(WeightAt(*text, 2), firstWeight);
}

void TestNoteCommands::pressedImageWhileTheCommandRuns_data()
{
    // The pressed image stays on its slot while the dialog or question of the command is
    // open, and the slot is at rest once it is over.
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("image");
    QTest::newRow("information dialog") << false << 4 << "INFO_ON";
    QTest::newRow("configuration dialog") << true << 4 << "INFO_ON";
    QTest::newRow("delete question") << false << 5 << "CLOSE_ON";
    QTest::newRow("stop question") << true << 5 << "CLOSE_ON";
}

// The image is read from inside the dialog or box, the one moment at which it should show the slot
// as pressed, and again after the press is over.
void TestNoteCommands::pressedImageWhileTheCommandRuns()
{
    QFETCH(bool, right);
    QFETCH(int, slot);
    QFETCH(QString, image);

    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(40, 40), kNormal, "Pressed"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);

    // Differs from every expected image, so a command that opened nothing fails the comparison
    // below.
    QString during = "nothing opened";
    CBoxScript boxes({IDCANCEL}, note, slot);
    // Asks for any QDialog, which fits both the information and the configuration dialog. In the
    // two close rows it stays unused, as those bring up a message box instead.
    auto answer = CModalAnswer::Next<QDialog>([&](QDialog* dialog) {
        during = note->SlotImage(slot);
        dialog->reject();
    });
    Click(note, SlotPoint(slot), right ? Qt::RightButton : Qt::LeftButton);
    if (slot == CCaptionHitTest::SLOT_CLOSE) {
        QCOMPARE(boxes.m_seen.size(), 1);
        // For the close button the image comes from the script, which reads it while the box is
        // open.
        during = boxes.m_seen[0].strSlotImage;
    } else {
        QVERIFY(answer->m_bSeen);
    }
    QCOMPARE(during, image);
    QCOMPARE(note->SlotImage(slot), QString());
    // Both questions were answered Cancel, so the note must still be there.
    QVERIFY(kit.m_pMain->m_aNotes.contains(note));
}

void TestNoteCommands::deleteConfirmation_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("OK removes the note") << int(IDOK);
    QTest::newRow("Cancel changes nothing") << int(IDCANCEL);
}

// Deletes one of two notes, so that the list, the stored record, the text file and the window can
// each be checked, and so can the note that was not asked about.
void TestNoteCommands::deleteConfirmation()
{
    QFETCH(int, answer);
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(40, 40), kNormal, "Doomed"));
    kit.StoreRecord(11, Record(QRect(400, 100, 300, 200), QPoint(40, 300), kNormal, "Other"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note && note->m_pTextChild);
    note->m_pTextChild->setPlainText("keep me");
    // Saving writes the text file, and the checks before the press make sure it is there;
    // otherwise its absence after OK would prove nothing.
    QVERIFY(note->Record().Save());
    const QString path = kit.m_env.NoteDir() + "/NOTE10";
    QVERIFY(QFile::exists(path));
    const QString record = kit.StoredRecord(10);
    // After OK the window is destroyed later by the event loop; a plain pointer could not show
    // that.
    const QPointer<CWndNote> alive(note);

    CBoxScript boxes({answer}, note, CCaptionHitTest::SLOT_CLOSE);
    Click(note, SlotPoint(5));

    QCOMPARE(boxes.Texts(), QStringList{kDelete});
    // Cancel is the default button, so pressing Return by habit does not delete the note.
    QCOMPARE(boxes.m_seen[0].nFlags, unsigned(MB_OKCANCEL | MB_ICONSTOP | MB_DEFBUTTON2));
    // The counter is 1 while the question is open and 0 once it is answered. The stop question
    // depends on this count to notice a box left open on another note.
    QCOMPARE(boxes.m_seen[0].nCounter, 1);
    QCOMPARE(CWndNote::s_nMessageBoxes, 0);
    QVERIFY(NoteById(*kit.m_pMain, 11));
    QVERIFY(!kit.StoredRecord(11).isEmpty());
    if (answer == IDOK) {
        QVERIFY(kit.StoredRecord(10).isEmpty());
        QVERIFY(!QFile::exists(path));
        // Compares the pointer value alone and does not look into the note, which is already on
        // its way out at this point.
        QVERIFY(!kit.m_pMain->m_aNotes.contains(note));
        QCOMPARE(kit.m_pMain->m_nNotes, int16_t(1));
        QTRY_VERIFY(!alive); // the window goes
    } else {
        // Compared as a whole with the record taken before the press, so Cancel must not have
        // rewritten any field.
        QCOMPARE(kit.StoredRecord(10), record);
        QVERIFY(QFile::exists(path));
        QVERIFY(kit.m_pMain->m_aNotes.contains(note));
        QVERIFY(note->isVisible());
        QCOMPARE(note->SlotImage(5), QString()); // "CLOSE_OFF" again
        QCOMPARE(note->m_pTextChild->toPlainText(), QString("keep me"));
        QCOMPARE(kit.m_pMain->m_nNotes, int16_t(2));
    }
}

void TestNoteCommands::ctrlReduceLocks_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QString>("typed"); // the code typed; "cancel" presses Cancel
    QTest::addColumn<bool>("opens");
    // Differs from the real code "Abc1" only in the case of its first letter, and must be refused.
    QTest::newRow("wrong code keeps it locked") << false << "abc1" << false;
    QTest::newRow("cancel keeps it locked") << false << "cancel" << false;
    QTest::newRow("right code opens it") << false << "Abc1" << true;
    // The first click is plain and the second holds Ctrl; it is the second one that decides
    // whether the note is locked.
    QTest::newRow("double click with Ctrl locks too") << true << "Abc1" << true;
}

// Goes round the whole circle: reduce with Ctrl, which also locks, then press the reduced note and
// answer the code dialog. A refused or cancelled code must leave the state, the place and the
// stored record exactly as they were.
void TestNoteCommands::ctrlReduceLocks()
{
    QFETCH(bool, doubleClick);
    QFETCH(QString, typed);
    QFETCH(bool, opens);

    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(40, 40), kNormal, "Secret"));
    QVERIFY(kit.Start());
    QVERIFY(kit.m_pMain->SetPersonalCode("Abc1"));
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note && note->m_pTextChild);

    if (doubleClick) {
        // Two clicks at the same point, 100 ms apart on the test clock, count as a double click on
        // the title, which reduces the note as the button does.
        Click(note, QPoint(200, 8));
        m_clock.AdvanceMs(100);
        Click(note, QPoint(200, 8), Qt::LeftButton, Qt::ControlModifier);
    } else {
        Click(note, SlotPoint(0), Qt::LeftButton, Qt::ControlModifier);
    }
    QCOMPARE(note->Record().m_bReduced, 1);
    QCOMPARE(note->Record().m_bConfidential, 1);
    // The window sits where its record says, so the rectangle that gets stored is the one on the
    // screen.
    QCOMPARE(note->geometry(), note->Record().m_rcReduced.ToQRect());
    // Stored locked and reduced.
    QCOMPARE(Fields(kit.StoredRecord(10)).value(7), QString("4097"));
    QCOMPARE(note->Record().m_bMoved, 0);

    // Moves past the double-click time, so that the next press stands alone.
    m_clock.AdvanceMs(1000);
    const QRect reducedAt = note->geometry();
    // A value that no slot shows, so the comparison with an empty string fails if the dialog never
    // opened.
    QString slotImage = "none";
    bool toldWrong = false;
    auto answer = CModalAnswer::Next<CGetConfidentialCode>([&](CGetConfidentialCode* dialog) {
        slotImage = note->SlotImage(0);
        if (typed == "cancel") {
            // Leaves before a code is entered, so toldWrong stays false in this row.
            Button(dialog, "2")->click();
            return;
        }
        toldWrong = EnterCode(*dialog, typed);
    });
    Click(note, SlotPoint(0));
    QVERIFY(answer->m_bSeen);
    // Only a wrong code is reported as wrong. "abc1" gives true, "Abc1" gives false because it
    // opens the note, and "cancel" gives false because nothing was typed.
    QCOMPARE(toldWrong, !opens && typed != "cancel");
    QCOMPARE(slotImage, QString()); // the padlock shows no pressed image
    QCOMPARE(CGetConfidentialCode::s_bOpen, 0);
    if (opens) {
        QCOMPARE(note->Record().m_bReduced, 0);
        QCOMPARE(note->Record().m_bConfidential, 0);
        QCOMPARE(note->geometry(), note->Record().m_rcNormal.ToQRect());
        QCOMPARE(note->geometry().size(), QSize(300, 200));
        QVERIFY(note->m_pTextChild->isVisible());
        // Neither reduced nor locked is left in the state field: 4097 has become 0.
        QCOMPARE(Fields(kit.StoredRecord(10)).value(7), QString("0"));
    } else {
        QCOMPARE(note->Record().m_bReduced, 1);
        QCOMPARE(note->Record().m_bConfidential, 1);
        QCOMPARE(note->geometry(), reducedAt);
        QCOMPARE(Fields(kit.StoredRecord(10)).value(7), QString("4097"));
    }
}

// Two of the rows have no personal code set. An empty entry then opens the note, but any text
// typed is still refused.
void TestNoteCommands::unlockNormalNote_data()
{
    QTest::addColumn<QString>("code"); // the user's code; empty for none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    QTest::newRow("right code") << "Abc1"
                                << "Abc1" << true;
    QTest::newRow("code typed in lower case") << "Abc1"
                                              << "abc1" << false;
    QTest::newRow("no code, empty field") << ""
                                          << "" << true;
    QTest::newRow("no code, something typed") << ""
                                              << "x" << false;
}

// A note locked at its normal size keeps its text out of sight until the code is accepted. The
// press is made on the title, since a locked note asks for the code wherever it is clicked.
void TestNoteCommands::unlockNormalNote()
{
    QFETCH(QString, code);
    QFETCH(QString, typed);
    QFETCH(bool, opens);

    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(40, 40), kLocked, "Locked"));
    QVERIFY(kit.Start());
    // Left out for the empty rows, so that the program really has no code, as opposed to one set
    // to an empty string.
    if (!code.isEmpty())
        QVERIFY(kit.m_pMain->SetPersonalCode(code));
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note && note->m_pTextChild);
    QCOMPARE(note->Record().m_bConfidential, 1);
    QVERIFY(!note->m_pTextChild->isVisible());

    bool toldWrong = false;
    auto answer = CModalAnswer::Next<CGetConfidentialCode>(
        [&](CGetConfidentialCode* dialog) { toldWrong = EnterCode(*dialog, typed); });
    Click(note, QPoint(200, 8)); // anywhere on the note
    QVERIFY(answer->m_bSeen);
    QCOMPARE(toldWrong, !opens); // a refused code is told, and the note stays locked
    // The press that opened the dialog also landed on the title; it must not leave the note
    // believing that it is being dragged.
    QCOMPARE(note->Record().m_bDragging, 0);
    QCOMPARE(note->Record().m_bConfidential, opens ? 0 : 1);
    QCOMPARE(note->m_pTextChild->isVisible(), opens);
    QCOMPARE(note->Record().m_bReduced, 0);
    if (opens) {
        QCOMPARE(note->Record().m_rcNormal, SRect::FromQRect(note->geometry()));
        // The text fills the window inside the frame and below the strip, which is 19 high. With a
        // frame of 4, for instance, it would lie at (4, 23) and measure 292 by 173.
        QCOMPARE(
            note->m_pTextChild->geometry(),
            QRect(SM_CXFRAME, SM_CXFRAME + 19, 300 - 2 * SM_CXFRAME, 200 - 2 * SM_CXFRAME - 19));
    }
}

void TestNoteCommands::enlargeTakesTheReducedPlace_data()
{
    QTest::addColumn<QString>("change"); // what happens to the reduced note: none, drag, rename
    QTest::addColumn<QPoint>("dragBy");
    QTest::addColumn<QString>("expected"); // "stored", "reduced place", "pushed inside"
    QTest::newRow("never moved: the stored place") << "none" << QPoint() << "stored";
    QTest::newRow("dragged: where the reduced note is")
        << "drag" << QPoint(150, 120) << "reduced place";
    QTest::newRow("dragged near the corner: pushed inside the desktop")
        << "drag" << QPoint(100000, 100000) << "pushed inside";
    // A changed title can change the width of a reduced note, and this counts as a move. The note
    // is therefore enlarged where it stands and not at its stored place.
    QTest::newRow("renamed: where the reduced note is") << "rename" << QPoint() << "reduced place";
}

// Checks where a reduced note goes when it is enlarged. The record's m_bMoved decides: 0 sends it
// back to its stored normal place, 1 opens it where the reduced window is, shifted if needed so
// that it stays on the desktop.
void TestNoteCommands::enlargeTakesTheReducedPlace()
{
    QFETCH(QString, change);
    QFETCH(QPoint, dragBy);
    QFETCH(QString, expected);

    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(300, 250, 260, 180), QPoint(40, 40), kReduced, "Mover"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    QCOMPARE(note->geometry().topLeft(), QPoint(40, 40));
    if (change == "rename") {
        auto answer = CModalAnswer::Next<CDlgResume>([](CDlgResume* dialog) {
            dialog->findChild<QLineEdit*>("1015")->setText("Moved by its name");
            Button(dialog, "1")->click();
        });
        Click(note, QPoint(30, 8), Qt::RightButton);
        QVERIFY(answer->m_bSeen);
        QCOMPARE(note->Record().m_bMoved, 1);
        m_clock.AdvanceMs(1000);
    } else if (change == "drag") {
        // x = 40 is clear of the enlarge button in slot 0, so the press takes hold of the title.
        const QPoint grab(40, 8);
        const QPoint from = Screen(note, grab);
        Mouse(note, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {}, from);
        // A move event carries no changed button, only the set of buttons held down; without the
        // left button in that set it would not be a drag.
        Mouse(note, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {}, from + dragBy);
        Mouse(note, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {}, from + dragBy);
        QCOMPARE(note->Record().m_bMoved, 1);
        m_clock.AdvanceMs(1000);
    }
    // Read after the rename or the drag, because this is the corner that the "reduced place" rows
    // expect to find again.
    const QPoint reducedAt = note->geometry().topLeft();
    Click(note, SlotPoint(0));
    QCOMPARE(note->Record().m_bReduced, 0);
    QCOMPARE(note->geometry().size(), QSize(260, 180));
    // The whole desktop across all screens, not just the primary one.
    const QRect desk = QGuiApplication::primaryScreen()->virtualGeometry();
    if (expected == "stored")
        QCOMPARE(note->geometry().topLeft(), QPoint(300, 250));
    else if (expected == "reduced place")
        QCOMPARE(note->geometry().topLeft(), reducedAt);
    else
        QCOMPARE(note->geometry().bottomRight(), desk.bottomRight());
    QVERIFY(desk.contains(note->geometry()));
    QCOMPARE(note->Record().m_rcNormal, SRect::FromQRect(note->geometry()));
    // Enlarging uses the flag up. The next time round the note counts as unmoved unless it is
    // moved or renamed again.
    QCOMPARE(note->Record().m_bMoved, 0);
    QVERIFY(note->minimumWidth() > 0); // the sizing border is back
    QVERIFY(kit.StoredRecord(10).startsWith(
        QStringLiteral("%1,%2,").arg(note->geometry().left()).arg(note->geometry().top())));
}

// A note just created counts as moved, so reducing it keeps it at the corner where the user sees
// it.
void TestNoteCommands::reduceNewNoteAtItsCorner()
{
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    kit.StartUpTick();
    // Armed before CreateNewNote(), which asks for the title in a modal prompt.
    kit.AnswerNextTitlePrompt("Fresh");
    kit.m_pMain->CreateNewNote();
    // value(0) gives a null pointer for an empty list, so a note that was not created fails the
    // next check and does not crash the test.
    CWndNote* note = kit.m_pMain->m_aNotes.value(0);
    QVERIFY(note);
    QCOMPARE(note->Record().m_bMoved, 1);
    const QPoint corner = note->geometry().topLeft();
    Click(note, SlotPoint(0));
    QCOMPARE(note->Record().m_bReduced, 1);
    QCOMPARE(note->Record().m_bConfidential, 0);
    QCOMPARE(note->geometry().topLeft(), corner);
    // A reduced window is measured from its title: 34 pixels are added to the width, and the
    // height is that of the title but not below 19.
    QCOMPARE(note->width(), CWndNote::MeasureTitle("Fresh").width() + 34);
    QCOMPARE(note->height(), qMax(19, CWndNote::MeasureTitle("Fresh").height()));
    // The smallest size that belongs to the sizing border has to go, or the window could not
    // shrink to its title.
    QCOMPARE(note->minimumWidth(), 0);
    QCOMPARE(note->Record().m_bMoved, 0);
    // The text stays with the note, out of sight below the strip.
    QVERIFY(note->m_pTextChild);
}

// A note restored in its reduced state has no text window at first; m_bChildPending records the
// debt. The first enlarging creates the child and loads the text, and later ones must find it and
// not make another.
void TestNoteCommands::restoredReducedNoteGetsItsTextLate()
{
    CNoteTestKit kit;
    kit.StoreRecord(
        10, Record(QRect(300, 250, 260, 180), QPoint(40, 40), kReduced, "Later", 1, 0x0000FF00));
    QVERIFY(kit.Start());
    QVERIFY(StoreText(kit, 10, "Written before"));
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    QCOMPARE(note->Record().m_bChildPending, 1);
    QVERIFY(!note->m_pTextChild);

    Click(note, SlotPoint(0));
    QCOMPARE(note->Record().m_bReduced, 0);
    QCOMPARE(note->Record().m_bChildPending, 0);
    QVERIFY(note->m_pTextChild);
    QVERIFY(note->m_pTextChild->isVisible());
    QCOMPARE(note->m_pTextChild->toPlainText(), QString("Written before"));
    // Shows that the late child also gets the note's own colour: 0x0000FF00 is pure green.
    QCOMPARE(note->m_pTextChild->palette().color(QPalette::Base), QColor(0, 255, 0));
    QCOMPARE(note->m_pTextChild->geometry(),
             QRect(SM_CXFRAME, SM_CXFRAME + 19, 260 - 2 * SM_CXFRAME, 180 - 2 * SM_CXFRAME - 19));
    // Reduced again and enlarged again: the same child, no second one.
    m_clock.AdvanceMs(1000);
    CRtfEdit* child = note->m_pTextChild;
    Click(note, SlotPoint(0));
    m_clock.AdvanceMs(1000);
    Click(note, SlotPoint(0));
    // The same pointer as before, and the count on the next line makes sure that no second editor
    // was left beside it.
    QCOMPARE(note->m_pTextChild, child);
    QCOMPARE(note->findChildren<CRtfEdit*>().size(), 1);
    QCOMPARE(note->m_pTextChild->toPlainText(), QString("Written before"));
}

void TestNoteCommands::hiddenTextTakesNoKeys_data()
{
    QTest::addColumn<bool>("lock"); // reduced with Ctrl
    QTest::newRow("reduced") << false;
    QTest::newRow("reduced and locked") << true;
}

// Reducing hides the text but not the window, which can still receive keys. The test sends keys
// that would change the text or the clipboard if they got through, then looks at both and finally
// at the saved file.
void TestNoteCommands::hiddenTextTakesNoKeys()
{
    QFETCH(bool, lock);
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(300, 250, 260, 180), QPoint(40, 40), kNormal, "Secret"));
    QVERIFY(kit.Start());
    QVERIFY(StoreText(kit, 10, "The code is 1234"));
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note && note->m_pTextChild);
    // A known content, so that a copy or a cut made from the hidden text would show.
    QGuiApplication::clipboard()->setText("on the clipboard before");

    // The user was typing in the text of the active note, then reduces it.
    note->activateWindow();
    // The test needs the note to be the active window, as it would be for a user in the middle of
    // typing.
    QVERIFY(QTest::qWaitForWindowActive(note));
    Click(note, QPoint(100, 60));
    // Confirms that the text really had the keyboard before the note was reduced; this is the case
    // in which keys could still find their way to it.
    QCOMPARE(note->focusWidget(), note->m_pTextChild);
    Click(note, SlotPoint(0), Qt::LeftButton, lock ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(note->Record().m_bReduced, 1);
    QCOMPARE(note->Record().m_bConfidential, lock ? 1 : 0);

    // Keys go to the note's window, as the window system delivers them.
    QWindow* window = note->windowHandle();
    QTest::keyClick(window, Qt::Key_X);
    QTest::keyClick(window, Qt::Key_Delete);
    // Select all, copy and cut in this order would put the whole text on the clipboard and empty
    // the note if the hidden editor took them.
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("on the clipboard before"));
    QCOMPARE(note->m_pTextChild->toPlainText(), QString("The code is 1234"));
    QVERIFY(note->focusWidget() != note->m_pTextChild);

    // Left out for the locked row, where enlarging would first ask for the code.
    if (!lock) {
        // Enlarged, the text takes the keyboard again at a click.
        m_clock.AdvanceMs(1000);
        Click(note, SlotPoint(0));
        QCOMPARE(note->Record().m_bReduced, 0);
        Click(note, QPoint(100, 60));
        // Puts the caret at the end wherever the click left it, so the 5 turns 1234 into 12345.
        QTest::keyClick(window, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_5);
        QCOMPARE(note->m_pTextChild->toPlainText(), QString("The code is 12345"));
    }

    // What the stop saved is the text as it was, or as typed into the shown text.
    kit.m_pMain->OnClose();
    QFile file(kit.m_env.NoteDir() + "/NOTE10");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QTextDocument saved;
    // Read back through the program's own loader, so this compares the text as the next run would
    // see it and not the bytes of the file.
    QVERIFY(NoteTextFile::Load(file, "ANNE", NoteTextFile::NoteStorage, &saved));
    QCOMPARE(saved.toPlainText(), QString(lock ? "The code is 1234" : "The code is 12345"));
}

void TestNoteCommands::rename_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QPoint>("client");
    QTest::addColumn<QString>("title"); // empty: the prompt is cancelled
    QTest::newRow("reduced note gets wider at once")
        << kReduced << QPoint(30, 8) << "A much longer title than it";
    QTest::newRow("reduced note gets narrower at once") << kReduced << QPoint(30, 8) << "Ab";
    QTest::newRow("normal note keeps its window") << kNormal << QPoint(200, 8) << "Renamed";
    QTest::newRow("cancelled prompt changes nothing") << kReduced << QPoint(30, 8) << "";
}

// One prompt serves both states. A reduced window is sized by its title and has to follow it,
// while a normal window keeps its size and only the title changes.
void TestNoteCommands::rename()
{
    QFETCH(int, state);
    QFETCH(QPoint, client);
    QFETCH(QString, title);

    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(300, 250, 260, 180), QPoint(40, 40), state, "Short one"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    const QRect before = note->geometry();
    const QString record = kit.StoredRecord(10);

    auto answer = CModalAnswer::Next<CDlgResume>([&](CDlgResume* dialog) {
        // The prompt opens with the present title in its field, not with an empty one.
        QCOMPARE(dialog->findChild<QLineEdit*>("1015")->text(), QString("Short one"));
        QVERIFY(!Button(dialog, "2")->isEnabled()); // no "&Cancel creation" here
        if (title.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->findChild<QLineEdit*>("1015")->setText(title);
        Button(dialog, "1")->click();
    });
    Click(note, client, Qt::RightButton);
    QVERIFY(answer->m_bSeen);
    QVERIFY(kit.m_pMain->m_aNotes.contains(note));

    if (title.isEmpty()) {
        QCOMPARE(note->Record().m_strResume, QString("Short one"));
        QCOMPARE(note->geometry(), before);
        // The stored record is compared as a whole, so a cancelled prompt must not have saved
        // anything.
        QCOMPARE(kit.StoredRecord(10), record);
        QCOMPARE(note->Record().m_bMoved, 0);
        return;
    }
    QCOMPARE(note->Record().m_strResume, title);
    QCOMPARE(Fields(kit.StoredRecord(10)).value(11), title);
    if (state == kReduced) {
        // The note grows or shrinks on its right side; its top left corner stays.
        QCOMPARE(note->geometry().topLeft(), before.topLeft());
        QCOMPARE(note->width(), CWndNote::MeasureTitle(title).width() + 34);
        QCOMPARE(note->Record().m_rcReduced, SRect::FromQRect(note->geometry()));
        // Counts as moved from here on, which later makes the note open at this spot. A normal
        // note that is renamed is not marked.
        QCOMPARE(note->Record().m_bMoved, 1);
    } else {
        QCOMPARE(note->geometry(), before);
        QCOMPARE(note->Record().m_bMoved, 0);
    }
}

void TestNoteCommands::defaultBackgroundRepaintsFollowers_data()
{
    QTest::addColumn<bool>("ok"); // OK or Cancel after "Use as &default config"
    QTest::newRow("default stored, then cancelled") << false;
    QTest::newRow("default stored, then OK") << true;
}

// Changes the program's default background from inside the dialog of one note and watches another
// that follows it. Storing the default takes effect at once, even when the dialog is then
// cancelled; the answer decides only what becomes of the note that opened it.
void TestNoteCommands::defaultBackgroundRepaintsFollowers()
{
    QFETCH(bool, ok);
    constexpr uint32_t kNewDefault = 0x00336699;
    CNoteTestKit kit;
    // 10 follows the default with its own colour for the text; 11 has its own background.
    kit.StoreRecord(
        10, Record(QRect(100, 100, 300, 200), QPoint(40, 40), kNormal, "A", 100, 0x000000FF));
    kit.StoreRecord(
        11, Record(QRect(450, 100, 300, 200), QPoint(40, 300), kNormal, "B", 1, 0x00FF0000));
    QVERIFY(kit.Start());
    // Set before the start-up tick, so the first look at the follower already finds it in this
    // default.
    kit.m_pMain->m_nStyle = 1;
    kit.m_pMain->m_crColor = 0x0000FF00;
    kit.StartUpTick();
    CWndNote* follower = NoteById(*kit.m_pMain, 10);
    CWndNote* own = NoteById(*kit.m_pMain, 11);
    QVERIFY(follower && own && follower->m_pTextChild && own->m_pTextChild);
    // A note of kind 100 draws its strip in the default colour (green here) but keeps the colour
    // of its own record for the text (red, 0x000000FF).
    QCOMPARE(StripColor(follower), FromColorRef(0x0000FF00));
    QCOMPARE(follower->m_pTextChild->palette().color(QPalette::Base), FromColorRef(0x000000FF));
    CPaintCounter paints(follower);

    // Armed before the dialog is: the selection button asks for a colour, and this reply gives it.
    kit.m_answerer.AnswerNextColor(kNewDefault);
    auto answer = CModalAnswer::Next<CDlgBgChoice>([&](CDlgBgChoice* dialog) {
        QVERIFY(dialog->findChild<QRadioButton*>("2001")->isChecked());
        Button(dialog, "1024")->click(); // S&election...
        Button(dialog, "1030")->click(); // Use as &default config
        if (ok)
            Button(dialog, "1")->click();
        else
            Button(dialog, "2")->click();
    });
    QVERIFY(ChooseFromTextMenu(own, QPoint(150, 100), CFormatMenu::ID_SELECT_BACKGROUND));
    // The dialog appears after the menu command has returned, so the event loop has to run before
    // it can be seen.
    QTRY_VERIFY(answer->m_bSeen);
    QCOMPARE(CDlgBgChoice::s_bOpen, 0);
    // Checked for both rows: the default was stored by its own button, and Cancel does not take it
    // back.
    QCOMPARE(kit.m_pMain->m_crColor, kNewDefault);

    // The follower was painted at once, its strip in the new default, its text in its own.
    QVERIFY(paints.m_nPaints > 0);
    // StripColor() paints the follower itself, so the counter had to be read first.
    QCOMPARE(StripColor(follower), FromColorRef(kNewDefault));
    QCOMPARE(follower->m_pTextChild->palette().color(QPalette::Base), FromColorRef(0x000000FF));
    // The follower still follows: only the default changed, not its record.
    QCOMPARE(follower->Record().m_nBgKind, int16_t(100));
    if (ok) {
        // The chosen background is the default's: the note follows it from now on.
        QCOMPARE(own->Record().m_nBgKind, int16_t(100));
        QCOMPARE(own->Record().m_crBg, kNewDefault);
        QCOMPARE(StripColor(own), FromColorRef(kNewDefault));
        QCOMPARE(own->m_pTextChild->palette().color(QPalette::Base), FromColorRef(kNewDefault));
    } else {
        // Cancel keeps the note that opened the dialog on its own kind and colour.
        QCOMPARE(own->Record().m_nBgKind, int16_t(1));
        QCOMPARE(own->Record().m_crBg, uint32_t(0x00FF0000));
        QCOMPARE(StripColor(own), FromColorRef(0x00FF0000));
    }
}

// Changes the default directly in the main window and calls the refresh by itself. Followers must
// be repainted before the call returns, and notes with a background of their own must not be
// touched.
void TestNoteCommands::refreshDefaultBackgroundsPaintsAtOnce()
{
    CNoteTestKit kit;
    kit.StoreRecord(
        10, Record(QRect(100, 100, 300, 200), QPoint(40, 40), kNormal, "A", 100, 0x000000FF));
    kit.StoreRecord(
        11, Record(QRect(450, 100, 300, 200), QPoint(40, 300), kNormal, "B", 1, 0x00FF0000));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* follower = NoteById(*kit.m_pMain, 10);
    CWndNote* own = NoteById(*kit.m_pMain, 11);
    QVERIFY(follower && own);
    // Lets the paints left over from start-up happen before the counters are installed; otherwise
    // they could be counted as the refresh's work.
    QCoreApplication::processEvents();
    CPaintCounter followerPaints(follower);
    CPaintCounter ownPaints(own);

    // The default becomes "no background": the follower's text takes the system colour.
    kit.m_pMain->m_nStyle = 0;
    kit.m_pMain->RefreshDefaultBackgrounds();
    // Nothing has returned to the event loop since the refresh, so these paints were made directly
    // and not just scheduled.
    QVERIFY(followerPaints.m_nPaints > 0);
    QCOMPARE(ownPaints.m_nPaints, 0);
    const QColor system = QGuiApplication::palette().color(QPalette::Base);
    QCOMPARE(follower->m_pTextChild->palette().color(QPalette::Base), system);
    QCOMPARE(own->m_pTextChild->palette().color(QPalette::Base), FromColorRef(0x00FF0000));
    // And back to a colour: the text area takes the note's own colour again.
    kit.m_pMain->m_nStyle = 1;
    kit.m_pMain->RefreshDefaultBackgrounds();
    QCOMPARE(follower->m_pTextChild->palette().color(QPalette::Base), FromColorRef(0x000000FF));
}

// Chooses the menu command from the text area and answers the dialog with "no background"; the
// note's kind becomes 0 and its text takes the system colour.
void TestNoteCommands::backgroundFromTheTextMenu()
{
    CNoteTestKit kit;
    kit.StoreRecord(
        10, Record(QRect(100, 100, 300, 200), QPoint(40, 40), kNormal, "Menu", 1, 0x00FF0000));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note && note->m_pTextChild);

    // "Select back&ground..." chosen over the text area.
    QCursor::setPos(note->m_pTextChild->mapToGlobal(QPoint(40, 40)));
    auto answer = CModalAnswer::Next<CDlgBgChoice>([&](CDlgBgChoice* dialog) {
        QCOMPARE(dialog->parentWidget(), note); // owned by the note
        dialog->findChild<QRadioButton*>("2000")->setChecked(true);
        Button(dialog, "1")->click();
    });
    // The last argument names the command to carry out, so no menu has to be worked by hand here.
    QVERIFY(note->m_pTextChild->FormatMenu().Exec(*note->m_pTextChild, kit.m_pMain->Registry(),
                                                  CFormatMenu::ID_SELECT_BACKGROUND));
    QVERIFY(!answer->m_bSeen); // the press comes once the command has returned
    QTRY_VERIFY(answer->m_bSeen);
    QCOMPARE(note->Record().m_nBgKind, int16_t(0));
    QCOMPARE(note->m_pTextChild->palette().color(QPalette::Base),
             QGuiApplication::palette().color(QPalette::Base));
}

// With something open the user is warned first, and asked to confirm the stop only after answering
// Yes. The answers are listed in the order of the questions, so a row that ends with No has a
// single one.
void TestNoteCommands::quitQuestions_data()
{
    QTest::addColumn<QString>("open"); // what is open when the close button is right-pressed
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("stops");

    QTest::newRow("nothing open, OK stops")
        << "nothing" << QList<int>{IDOK} << QStringList{kStop} << true;
    QTest::newRow("nothing open, Cancel goes on")
        << "nothing" << QList<int>{IDCANCEL} << QStringList{kStop} << false;
    QTest::newRow("information dialog open, Yes then OK stops")
        << "information dialog" << QList<int>{IDYES, IDOK} << QStringList{kDialogsOpen, kStop}
        << true;
    QTest::newRow("information dialog open, No goes on")
        << "information dialog" << QList<int>{IDNO} << QStringList{kDialogsOpen} << false;
    QTest::newRow("information dialog open, Yes then Cancel goes on")
        << "information dialog" << QList<int>{IDYES, IDCANCEL} << QStringList{kDialogsOpen, kStop}
        << false;
    QTest::newRow("another note's delete question open")
        << "note question" << QList<int>{IDYES, IDCANCEL} << QStringList{kDialogsOpen, kStop}
        << false;
    QTest::newRow("a font dialog open")
        << "font dialog" << QList<int>{IDNO} << QStringList{kDialogsOpen} << false;
    QTest::newRow("title dialog open")
        << "title flag" << QList<int>{IDNO} << QStringList{kDialogsOpen} << false;
    QTest::newRow("background dialog open")
        << "background flag" << QList<int>{IDNO} << QStringList{kDialogsOpen} << false;
    QTest::newRow("configuration dialog open")
        << "config flag" << QList<int>{IDNO} << QStringList{kDialogsOpen} << false;
    QTest::newRow("code dialog open")
        << "code flag" << QList<int>{IDNO} << QStringList{kDialogsOpen} << false;
}

// Each row opens something on the note "Busy" and then right-presses the close button of "Closer"
// from inside it. The questions, their flags, the pressed image and what becomes of the two notes
// are checked together at the end.
void TestNoteCommands::quitQuestions()
{
    QFETCH(QString, open);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, asked);
    QFETCH(bool, stops);

    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(40, 40), kNormal, "Busy"));
    kit.StoreRecord(11, Record(QRect(450, 100, 300, 200), QPoint(40, 300), kNormal, "Closer"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* busy = NoteById(*kit.m_pMain, 10);
    CWndNote* closer = NoteById(*kit.m_pMain, 11);
    QVERIFY(busy && closer);
    // Tells whether the program really stopped: the main window gives this signal once in the rows
    // that stop and not at all in the others.
    QSignalSpy closed(kit.m_pMain.get(), &CMainWindow::Closed);
    const QPointer<CWndNote> busyAlive(busy);
    const QPointer<CWndNote> closerAlive(closer);

    const bool noteQuestion = open == "note question";
    if (noteQuestion)
        answers.append(IDCANCEL); // "Delete this note ?" of the other note, once the stop is asked
    // Built after the extra answer has been appended, since the script takes its own copy of the
    // list.
    CBoxScript boxes(answers, closer, CCaptionHitTest::SLOT_CLOSE);
    // Kept as a function because the press has to come from different places: directly, from
    // inside a dialog, or from inside a message box.
    auto pressClose = [&] { Click(closer, SlotPoint(5), Qt::RightButton); };

    std::unique_ptr<CModalAnswer> answer;
    if (open == "nothing") {
        pressClose();
    } else if (open == "information dialog") {
        answer = CModalAnswer::Next<CDlgInfos>([&](CDlgInfos* dialog) {
            pressClose();
            Button(dialog, "1")->click();
        });
        Click(busy, SlotPoint(4));
        QVERIFY(answer->m_bSeen);
    } else if (noteQuestion) {
        // The delete question of "Busy" comes first and runs the press before it is answered. The
        // two stop questions then take Yes and Cancel, and the Cancel appended above is left for
        // the delete question.
        boxes.m_fnAct = pressClose;
        Click(busy, SlotPoint(5)); // "Delete this note ?" stays open meanwhile
        QVERIFY(!boxes.m_seen.isEmpty());
        QCOMPARE(boxes.m_seen[0].strText, kDelete);
        QVERIFY(busyAlive && !busyAlive->Record().m_bDeleted);
    } else if (open == "font dialog") {
        Platform::SetFontDialogAnswerer([&](QWidget*, SChooseFont&) {
            // QVERIFY leaves its function with a plain return, which would not compile in a
            // callback that returns bool. The small inner lambda returns nothing and gives the
            // macro somewhere to return from.
            [&] { QVERIFY(CFormatMenu::IsFontDialogOpen()); }();
            pressClose();
            return false;
        });
        QVERIFY(busy->m_pTextChild->FormatMenu().Exec(*busy->m_pTextChild, kit.m_pMain->Registry(),
                                                      CFormatMenu::ID_FONT));
        // Removed again because the callback refers to local variables of this test.
        Platform::SetFontDialogAnswerer({});
    } else {
        // A dialog of another note holds its program-wide flag.
        int32_t* flag = open == "title flag"        ? &CDlgResume::s_bOpen
                        : open == "background flag" ? &CDlgBgChoice::s_bOpen
                        : open == "config flag"     ? &CDlgConfig::s_bOpen
                                                    : &CGetConfidentialCode::s_bOpen;
        *flag = 1;
        // The flag is a static that outlives the test, so it is raised for this one press and
        // lowered right after it.
        pressClose();
        *flag = 0;
    }
    // Drops the delete question of "Busy", which was recorded first, and leaves just those the
    // stop asked.
    const QList<SBoxSeen> questions = boxes.m_seen.mid(noteQuestion ? 1 : 0);

    QStringList texts;
    for (const SBoxSeen& q : questions)
        texts << q.strText;
    QCOMPARE(texts, asked);
    for (const SBoxSeen& q : questions) {
        // The close button of the note that asks looks pressed during each of the questions, not
        // just the first.
        QCOMPARE(q.strSlotImage, QString("CLOSE_ON"));
        if (q.strText == kDialogsOpen)
            QCOMPARE(q.nFlags, unsigned(MB_YESNO | MB_DEFBUTTON2 | MB_SYSTEMMODAL));
        else
            QCOMPARE(q.nFlags,
                     unsigned(MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_SYSTEMMODAL));
    }
    QCOMPARE(CWndNote::s_nMessageBoxes, 0);
    // Declining either question must leave the program running.
    QCOMPARE(closed.count(), stops ? 1 : 0);
    if (stops) {
        // Every note was saved and closed; none was deleted.
        QVERIFY(!closerAlive || closerAlive->Record().m_bClosed);
        QVERIFY(!busyAlive || busyAlive->Record().m_bClosed);
        QVERIFY(!kit.StoredRecord(10).isEmpty());
        QVERIFY(!kit.StoredRecord(11).isEmpty());
    } else {
        // Both notes are still there, and the close button is at rest again after the refusal.
        QVERIFY(closerAlive && closerAlive->isVisible());
        QCOMPARE(closerAlive->SlotImage(5), QString());
        QVERIFY(busyAlive && busyAlive->isVisible());
        QCOMPARE(kit.m_pMain->m_aNotes.size(), 2);
    }
}

// Most dialogs allow one window of their kind, so asking for a second gives a message box.
// Anything else done on another note must go through without a box.
void TestNoteCommands::otherNotesStayUsable_data()
{
    QTest::addColumn<QString>("open");      // the window open on the first note
    QTest::addColumn<QString>("action");    // what the user does on the second one meanwhile
    QTest::addColumn<QStringList>("boxes"); // the message boxes of the action

    const QStringList none;
    const QStringList oneAtATime{"Can't display more than one of this dialog box at the same "
                                 "time."};
    QTest::newRow("second information button") << "information"
                                               << "information" << oneAtATime;
    QTest::newRow("second title prompt") << "title"
                                         << "title" << oneAtATime;
    QTest::newRow("stroke beside the information") << "information"
                                                   << "stroke" << none;
    QTest::newRow("stroke beside the delete question") << "delete"
                                                       << "stroke" << none;
    QTest::newRow("drag beside the title prompt") << "title"
                                                  << "drag" << none;
    QTest::newRow("typing beside the configuration") << "configuration"
                                                     << "type" << none;
}

// Opens a window on the first note and, from inside it, acts on the second, as a user could if the
// dialog blocks only the note it belongs to. The window is then closed with Escape and both notes
// are checked.
void TestNoteCommands::otherNotesStayUsable()
{
    QFETCH(QString, open);
    QFETCH(QString, action);
    QFETCH(QStringList, boxes);

    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(40, 40), kNormal, "Busy"));
    kit.StoreRecord(11, Record(QRect(450, 100, 300, 200), QPoint(40, 300), kNormal, "Free"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* busy = NoteById(*kit.m_pMain, 10);
    CWndNote* free = NoteById(*kit.m_pMain, 11);
    QVERIFY(busy && free && free->m_pTextChild);

    // Inside the first note's window, the user turns to the second note.
    bool done = false;
    QStringList asked;
    CBoxScript script({IDCANCEL}); // the delete question is answered Cancel
    auto act = [&] {
        // In the delete row the question itself is already recorded when act starts, so the count
        // is 1 and only boxes asked after it are looked at.
        const int before = int(script.m_seen.size());
        if (action == "information" || action == "stroke") {
            Click(free, SlotPoint(action == "stroke" ? 3 : 4));
        } else if (action == "title") {
            Click(free, QPoint(200, 8), Qt::RightButton);
        } else if (action == "drag") {
            const QPoint from = Screen(free, QPoint(200, 8));
            Mouse(free, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {}, from);
            // Straight down by 90 pixels, so the note is expected to go from (450, 100) to (450,
            // 190).
            Mouse(free, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {}, from + QPoint(0, 90));
            Mouse(free, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {},
                  from + QPoint(0, 90));
        } else if (action == "type") {
            // The dialog took the activation from whichever note had it; that has arrived
            // before the user turns to the second note.
            QVERIFY(QTest::qWaitFor([&] { return !free->isActiveWindow(); }));
            Click(free, QPoint(100, 60));
            // To the window the click gave the keyboard, as a window manager does.
            for (char c : QByteArray("typed"))
                QTest::keyClick(free->windowHandle(), c);
        }
        asked = script.Texts().mid(before);
        // Proves that act ran; without it a window that never opened would leave all later checks
        // looking at an untouched note.
        done = true;
    };
    std::unique_ptr<CModalAnswer> answer;
    // Takes a plain QWidget so that one function can serve all three dialog classes. It acts first
    // and closes afterwards, so the window is still open during the action.
    auto closeOpen = [&](QWidget* window) {
        act();
        QTest::keyClick(window, Qt::Key_Escape);
    };
    if (open == "information") {
        answer = CModalAnswer::Next<CDlgInfos>(closeOpen);
        Click(busy, SlotPoint(4));
    } else if (open == "title") {
        answer = CModalAnswer::Next<CDlgResume>(closeOpen);
        Click(busy, QPoint(200, 8), Qt::RightButton);
    } else if (open == "configuration") {
        answer = CModalAnswer::Next<CDlgConfig>(closeOpen);
        Click(busy, SlotPoint(4), Qt::RightButton);
    } else if (open == "delete") {
        // The delete question is a message box, not a dialog, so the action is hooked into the
        // script and answer stays null.
        script.m_fnAct = act;
        Click(busy, SlotPoint(5));
    }
    QVERIFY(done);
    QVERIFY(!answer || answer->m_bSeen);
    // Exact comparison: an empty list means that the action asked nothing at all.
    QCOMPARE(asked, boxes);

    if (action == "stroke")
        QCOMPARE(free->Record().m_bStroked, 1);
    if (action == "drag")
        QCOMPARE(free->geometry().topLeft(), QPoint(450, 190));
    if (action == "type")
        QVERIFY(free->m_pTextChild->toPlainText().contains("typed"));
    // The first note's window was still the only one of its kind.
    QCOMPARE(CDlgInfos::s_bOpen + CDlgResume::s_bOpen + CDlgConfig::s_bOpen, 0);
    QCOMPARE(busy->Record().m_strResume, QString("Busy"));
    QCOMPARE(free->Record().m_strResume, QString("Free"));
}

// Shows that the three labels come from the live record and the note's file path.
void TestNoteCommands::infoDialogShowsTheNote()
{
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(40, 40), kNormal, "Facts"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    // Changed in memory and not saved, so the dialog can show this name only if it reads the
    // record of the open note.
    note->Record().m_strAuthor = "BOB";
    QString moment;
    // The expected text comes from the record's own formatting, so the test holds under any date
    // format.
    note->Record().m_dtMoment.FormatDateTime(&moment);
    QVERIFY(!moment.isEmpty());

    QStringList shown;
    auto answer = CModalAnswer::Next<CDlgInfos>([&](CDlgInfos* dialog) {
        for (const char* id : {"1016", "1017", "1018"})
            shown << dialog->findChild<QLabel*>(QString::fromLatin1(id))->text();
        QCOMPARE(CDlgInfos::s_bOpen, 1);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    Click(note, SlotPoint(4));
    QVERIFY(answer->m_bSeen);
    QCOMPARE(shown, (QStringList{"BOB", kit.m_env.NoteDir() + "/NOTE10", moment}));
    QCOMPARE(CDlgInfos::s_bOpen, 0);
    QCOMPARE(note->SlotImage(4), QString());
}

void TestNoteCommands::configDistancesReachReducedRects_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    // With OK the distances typed; with Cancel those held in memory, which the zones had
    // not taken yet: the zones are recomputed whatever the answer.
    QTest::newRow("OK with new distances") << true << 120 << 35;
    QTest::newRow("Cancel") << false << 90 << 25;
}

// Each record keeps a zone around its reduced rectangle, widened by the two configured distances.
// Closing the configuration dialog has to bring the zones of all notes up to date, whichever
// button closed it.
void TestNoteCommands::configDistancesReachReducedRects()
{
    QFETCH(bool, ok);
    QFETCH(int, dx);
    QFETCH(int, dy);

    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), QPoint(40, 40), kNormal, "Opener"));
    kit.StoreRecord(11, Record(QRect(100, 100, 300, 200), QPoint(500, 400), kReduced, "Column"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* opener = NoteById(*kit.m_pMain, 10);
    CWndNote* reduced = NoteById(*kit.m_pMain, 11);
    QVERIFY(opener && reduced);
    if (!ok) {
        // For the Cancel row the new distances are put straight into memory; the zones still hold
        // the old ones until the dialog has been closed.
        kit.m_pMain->m_nXAttrac = int16_t(dx);
        kit.m_pMain->m_nYAttrac = int16_t(dy);
    }
    const SRect r = reduced->Record().m_rcReduced;
    // Makes sure that the zone does not already have the expected size, since the test would then
    // pass without any recomputing.
    QVERIFY(reduced->Record().m_rcAttractZone !=
            (SRect{r.left - dx, r.top - dy, r.right + dx, r.bottom + dy}));

    auto answer = CModalAnswer::Next<CDlgConfig>([&](CDlgConfig* dialog) {
        QCOMPARE(opener->SlotImage(4), QString("INFO_ON"));
        if (!ok) {
            Button(dialog, "2")->click();
            return;
        }
        dialog->findChild<QCheckBox*>("1020")->setChecked(true);
        dialog->findChild<QLineEdit*>("1021")->setText(QString::number(dx));
        dialog->findChild<QLineEdit*>("1022")->setText(QString::number(dy));
        Button(dialog, "1")->click();
    });
    Click(opener, SlotPoint(4), Qt::RightButton);
    QVERIFY(answer->m_bSeen);
    QCOMPARE(CDlgConfig::s_bOpen, 0);
    QCOMPARE(kit.m_pMain->m_nXAttrac, int16_t(dx));
    QCOMPARE(reduced->Record().m_rcReduced, r);
    // The rectangle grows on all four sides. For the reduced note at (500, 400), distances of 120
    // and 35 put the left edge of the zone at 380 and its top at 365.
    QCOMPARE(reduced->Record().m_rcAttractZone,
             (SRect{r.left - dx, r.top - dy, r.right + dx, r.bottom + dy}));
    const SRect o = opener->Record().m_rcReduced;
    // The note that opened the dialog is shown at its normal size, yet its zone is recomputed too,
    // and from the reduced rectangle. An edge can come out negative: 40 - 120 = -80.
    QCOMPARE(opener->Record().m_rcAttractZone,
             (SRect{o.left - dx, o.top - dy, o.right + dx, o.bottom + dy}));
    QCOMPARE(opener->SlotImage(4), QString());
}

// Follows an arrived note whose sender wants to hear that it was read. The button adds 30 pixels
// to the window but must not get into the stored size; pressing it writes the notification,
// removes the button and gives the height back.
void TestNoteCommands::notifySenderButton()
{
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CMainWindow& main = *kit.m_pMain;
    // A note that arrived from BOB, who asks to be told when it is read (field 18).
    main.m_strSharedDir = kit.m_env.SharedDir();
    main.m_strUserIni = kit.m_env.SharedDir() + "/ANNE.INI";
    // The folder has to exist before the arriving note can be written into a file there.
    QVERIFY(QDir().mkpath(kit.m_env.SharedDir()));
    QVERIFY(ProfileFile::WriteString(
        main.m_strUserIni, "Notes", "3",
        "100,100,330,250,100,100,0,0,1,255, ,Read me,BOB,-1,0,-1,0,7,0,-1"));
    // Created by hand from the record in the shared file, then put into the main window's list as
    // the other notes are.
    auto* note = new CWndNote(&main, 3, OriginArrived);
    QVERIFY(note->CreateNoteWindow());
    main.m_aNotes.append(note);
    // This is the eighteenth field counted from 1; in the list returned by Fields(), which starts
    // at 0, it would be index 17.
    QCOMPARE(note->Record().m_nNotifyReadId, 7);
    QVERIFY(note->m_pNotifyButton);
    QCOMPARE(note->m_pNotifyButton->objectName(), QString("11112"));
    QCOMPARE(note->m_pNotifyButton->text(), QString("Click here to notify sender"));
    // The record spans 100 to 330 and 100 to 250, which is 230 by 150; the button's 30 pixels make
    // the height 180.
    QCOMPARE(note->geometry(), QRect(100, 100, 230, 180));
    QCOMPARE(note->m_pNotifyButton->geometry(),
             QRect(SM_CXFRAME, 180 - SM_CXFRAME - 30, 230 - 2 * SM_CXFRAME, 30));
    // The text ends where the button begins. QRect::bottom() is the last row inside, hence the
    // added 1.
    QCOMPARE(note->m_pTextChild->geometry().bottom() + 1, 180 - SM_CXFRAME - 30);
    // Taken from the note and not assumed to be 3: that was the key in the shared file, while this
    // is the id under which the note is stored here.
    const int id = note->Record().m_nId;
    // Stored at its size without the button.
    QCOMPARE(Fields(kit.StoredRecord(id)).value(3), QString("250"));

    // What the button writes: the read notification in the sender's exchange file.
    const QString senderFile = kit.m_env.SharedDir() + "/BOB.INI";
    auto written = [&] { return ProfileFile::KeyList(senderFile, "Notifications"); };
    // Nothing is sent just by showing the note; the file stays without a notification until the
    // button is pressed.
    QCOMPARE(written(), QStringList{});
    QPushButton* button = note->m_pNotifyButton;
    const QPointer<QPushButton> buttonAlive(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(written().size(), 1);
    QVERIFY2(written().value(0).startsWith("7,") && written().value(0).endsWith(",r"),
             qPrintable(written().join('|')));
    QVERIFY(!note->m_pNotifyButton);
    // The button can still be looked at here because it is hidden at once but destroyed later by
    // the event loop, which the guarded pointer confirms further down.
    QVERIFY(!button->isVisible());
    QCOMPARE(note->geometry(), QRect(100, 100, 230, 150));
    QCOMPARE(note->Record().m_rcNormal, (SRect{100, 100, 330, 250}));
    QCOMPARE(note->m_pTextChild->geometry().bottom() + 1, 150 - SM_CXFRAME);
    QTRY_VERIFY(!buttonAlive);
    QVERIFY(note->Record().Save());
    // Still 250: the button coming and going must not shift the stored bottom edge by its 30
    // pixels.
    QCOMPARE(Fields(kit.StoredRecord(id)).value(3), QString("250"));
    // Saving the note afterwards must not send a second notification.
    QCOMPARE(written().size(), 1);
    // Without the button the strip answers again.
    Click(note, SlotPoint(3));
    QCOMPARE(note->Record().m_bStroked, 1);
}

// Supplies main() with a QApplication. The class with Q_OBJECT is declared in a source file, so
// its generated moc code has to be included here, after the declaration.
QTEST_MAIN(TestNoteCommands)
#include "tst_notecommands.moc"
