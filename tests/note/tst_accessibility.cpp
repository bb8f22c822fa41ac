/*
 * Builds real notes and dialogs, reads them through Qt's accessibility interfaces and compares the
 * result with tables of expected values. Note tests start from SNoteWorld, which stores a record,
 * starts the program and finds the note that comes of it. WalkTree collects the visible controls
 * and their faults from a tree, while Act asks for an action and then delivers the queued press.
 * Effects are read from the note's record, the stored record, the message boxes noted by the kit
 * or the dialog that opened. An answer to a dialog or box has to be arranged before Act, because
 * Act returns only once the press has run to its end.
 */
#include "alarm/DlgAlarm.h"
#include "app/MainWindow.h"
#include "dialogs/DlgBgChoice.h"
#include "dialogs/DlgConfig.h"
#include "dialogs/DlgInfos.h"
#include "dialogs/DlgInit.h"
#include "dialogs/DlgMin.h"
#include "dialogs/DlgMinAccessible.h"
#include "dialogs/DlgNotify.h"
#include "dialogs/DlgReceiveConfig.h"
#include "dialogs/DlgResume.h"
#include "dialogs/DlgSendNote.h"
#include "dialogs/DlgUserParams.h"
#include "dialogs/GetConfidentialCode.h"
#include "editor/RtfEdit.h"
#include "note/CaptionHitTest.h"
#include "note/WndNote.h"
#include "note/WndNoteAccessible.h"
#include "platform/Clock.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBox.h"
#include "platform/ProfileFile.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/NoteInput.h"
#include "tests/support/NoteTestKit.h"
#include "tests/support/SettingsWorld.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

// What assistive technology sees of notes and dialogs through Qt's accessibility tree:
// every control a user can work has a name, every button an action, a note is named by
// its title and the buttons its caption draws act as a click on them does.
class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase once, and init and cleanup around each data row. It pairs a test
    // with its rows by name alone, so a test and its _data function have to be renamed together.
    void initTestCase();
    void init();
    void cleanup();

    void noteTree_data();
    void noteTree();
    void buttonActions_data();
    void buttonActions();
    void buttonsOpenTheirDialogs_data();
    void buttonsOpenTheirDialogs();
    void actionsAnswerBeforeTheyPress();
    void titleChangeRenamesWindowAndText();
    void pressesThatOnlyRepaint_data();
    void pressesThatOnlyRepaint();
    void helpModeOpensTheButtonsTopic();
    void childAtFindsTheButtonUnderAPoint();

    void dialogTrees_data();
    void dialogTrees();
    void iconWindowAsksForANote();

private:
    // Handed out by address in init, so it is a member, which outlives each test function, and not
    // a local of init.
    CTestClock m_clock;
};

namespace {

using namespace NoteInput;

// State values as NoteRecord takes them. Reduced and locked are separate bits, so they can be
// added for a note that is both and tested with the & operator.
constexpr int kNormal = 0;
constexpr int kReduced = 1;
constexpr int kLocked = 4096;

// Positions count from 0; the tests read 6 for struck through, 7 for reduced and 11 for the title.
// The split is made at every comma, so the titles used here hold none.
QStringList Fields(const QString& record)
{
    return record.split(QLatin1Char(','));
}

/** Roles of the elements a user works: each needs a name. */
bool IsInteractive(QAccessible::Role role)
{
    // A role left out of this list is neither reported as an element nor checked for a name, so a
    // new kind of control has to be added here before the walks cover it.
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
    case QAccessible::Link:
    case QAccessible::HotkeyField:
    case QAccessible::PageTab:
        return true;
    default:
        return false;
    }
}

/** Roles that are pressed: each needs an action as well. */
bool IsPressed(QAccessible::Role role)
{
    // Narrower than IsInteractive: a text field or a list is worked without being pressed, so a
    // missing action is no fault there. Walk asks this only after IsInteractive has said yes, so a
    // role added here has to be in that list too.
    return role == QAccessible::Button || role == QAccessible::CheckBox ||
           role == QAccessible::RadioButton || role == QAccessible::ButtonMenu ||
           role == QAccessible::ButtonDropDown || role == QAccessible::ButtonDropGrid ||
           role == QAccessible::PageTab;
}

/** What a walk of the tree found: the visible interactive elements and their faults. */
struct STreeReport
{
    // One line for each fault, starting with the path of the element from the root. The tests want
    // this empty and print it joined when it is not.
    QStringList faults;
    /** "role:name" of each visible interactive element, in the order of the tree. */
    QStringList elements;
};

// The role's number in hexadecimal, without a prefix. QAccessible::Button is 0x2B, so a button
// named "Reduce" appears among the elements as "2b:Reduce". Expected values are built with this
// same function.
QString RoleName(QAccessible::Role role)
{
    return QString::number(int(role), 16);
}

// Goes depth first and notes an element before its children, which gives the report the order of
// the tree. The path grows with each level, so a fault tells where its element sits.
void Walk(QAccessibleInterface* iface, const QString& path, STreeReport* report, int depth = 0)
{
    // A null child ends here, so the loop below can pass on whatever child() returned. The depth
    // limit stops a tree that leads back into itself from recursing without end.
    if (!iface || !iface->isValid() || depth > 30)
        return;
    // Returns before the children are looked at, so a hidden element takes its whole subtree out
    // of the report, even a child that does not call itself invisible.
    if (iface->state().invisible)
        return; // out of sight: nothing reads it
    const QAccessible::Role role = iface->role();
    // Trimmed, so that a name made of spaces alone counts as no name.
    const QString name = iface->text(QAccessible::Name).trimmed();
    const QString here =
        path + QLatin1Char('/') + RoleName(role) + QLatin1Char('"') + name + QLatin1Char('"');
    if (IsInteractive(role)) {
        // Listed even when the name is empty, so a nameless control shows up both among the
        // elements and as a fault.
        report->elements << RoleName(role) + QLatin1Char(':') + name;
        if (name.isEmpty())
            report->faults << here + QStringLiteral(" has no name");
        // Qt gives a greyed button no action: it cannot be pressed.
        if (IsPressed(role) && !iface->state().disabled) {
            // An element may lack the action interface altogether or offer one with an empty list;
            // both leave a screen reader with nothing to press.
            QAccessibleActionInterface* actions = iface->actionInterface();
            if (!actions || actions->actionNames().isEmpty())
                report->faults << here + QStringLiteral(" has no action");
        }
    }
    // The index check comes before the child's own visibility is known, so hidden children have to
    // be found at their index as well.
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        // Every child knows its place among its parent's: tools walk both ways.
        if (child && iface->indexOfChild(child) != i)
            report->faults << here + QStringLiteral(" child %1 is not found at its index").arg(i);
        Walk(child, here, report, depth + 1);
    }
}

// Starts at depth 0 with an empty path. A root without an interface gives an empty report and so
// no faults, which is why the dialog tests also ask for elements or a name.
STreeReport WalkTree(QObject* root)
{
    STreeReport report;
    Walk(QAccessible::queryAccessibleInterface(root), QString(), &report);
    return report;
}

QAccessibleInterface* NoteInterface(CWndNote* note)
{
    return QAccessible::queryAccessibleInterface(note);
}

// The caption buttons are the first children of the note, in slot order, so the slot number serves
// as the child index. The text and the bottom button come after them.
QAccessibleInterface* CaptionButton(CWndNote* note, int slot)
{
    return NoteInterface(note)->child(slot);
}

/** The names of the visible caption buttons, in the order of the strip. */
QStringList ButtonNames(CWndNote* note)
{
    QStringList names;
    // Every slot has a child whether or not the button is drawn; visibility alone decides. On a
    // reduced note only slot 0 remains, which gives the single name "Enlarge".
    for (int slot = 0; slot < CCaptionHitTest::SLOT_COUNT; ++slot) {
        QAccessibleInterface* button = CaptionButton(note, slot);
        if (button && !button->state().invisible)
            names << button->text(QAccessible::Name);
    }
    return names;
}

/**
 * Asks for an action of an element as assistive technology does, and lets the press that
 * follows the answer run; false when the element has no such action.
 */
bool Act(QAccessibleInterface* iface, const QString& action)
{
    // A null element counts as one without actions, so a wrong slot fails the caller's QVERIFY
    // instead of crashing here.
    QAccessibleActionInterface* actions = iface ? iface->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(action))
        return false;
    // Only queues the press. True as the result of this function therefore means that the action
    // was offered, not that it changed something; callers check the effect themselves.
    actions->doAction(action);
    // Delivers queued calls and no other kind of event. A press that opens a modal dialog runs the
    // dialog's loop inside this line, so Act comes back after the dialog has been closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return true;
}

QString Press()
{
    return QAccessibleActionInterface::pressAction();
}

/** A note of the user's in a running program, stored under number 10 before the start. */
struct SNoteWorld
{
    // The record has to be stored before Start, since the note under test is the one the program
    // makes from its stored records. On a failed start m_pNote stays null and Ready() tells the
    // test.
    explicit SNoteWorld(const QString& record)
    {
        m_kit.StoreRecord(10, record);
        m_bStarted = m_kit.Start();
        if (!m_bStarted)
            return;
        // The note is looked up only after this tick; before it the lookup could come too early.
        m_kit.StartUpTick();
        m_pNote = NoteById(*m_kit.m_pMain, 10);
    }
    /** The program started and shows the note. */
    bool Ready() const { return m_bStarted && m_pNote; }
    // Declared first and so destroyed last among the members. It owns the running program, and
    // m_pNote is a plain pointer into it that does not notice when the note is deleted.
    CNoteTestKit m_kit;
    bool m_bStarted = false;
    CWndNote* m_pNote = nullptr;
};

} // namespace

void TestAccessibility::initTestCase()
{
    // Qt keeps an interface once it has made it for an object, so both have to be installed before
    // the first query. A note asked earlier would keep Qt's general widget interface.
    CWndNoteAccessible::Install();
    CDlgMinAccessible::Install();
}

void TestAccessibility::init()
{
    // Each row starts from the same ticks and seconds, so nothing that reads this clock depends on
    // when the test runs.
    m_clock.SetTickCount(100000);
    m_clock.SetSeconds(1700000000);
    Platform::SetClock(&m_clock);
    // Dialog classes keep static state, CDlgAlarm::s_bOpen for one, which would otherwise pass
    // from one test to the next within the process.
    CNoteTestKit::ResetDialogFlags();
}

void TestAccessibility::cleanup()
{
    // Takes the pointer to m_clock back, so the platform does not hold it after this object is
    // gone.
    Platform::SetClock(nullptr);
}

void TestAccessibility::noteTree_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("stroked");
    QTest::addColumn<QString>("extra"); // "", "notify", "continue", "temporary"
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("textShown");
    QTest::addColumn<QString>("bottomButton");

    // Names in slot order, 0 to 5. The same list is compared with the strip and with the start of
    // the walked tree.
    const QStringList six{"Reduce", "Alarm", "Send", "Done", "Information", "Delete"};
    QTest::newRow("normal note: six buttons and its text")
        << kNormal << 0 << "" << six << true << "";
    QTest::newRow("struck note: the same names") << kNormal << 1 << "" << six << true << "";
    QTest::newRow("reduced note: the enlarge button alone, no text")
        << kReduced << 0 << "" << QStringList{"Enlarge"} << false << "";
    QTest::newRow("locked note: the padlock first, its text out of sight")
        << kLocked << 0 << ""
        << QStringList{"Unlock", "Alarm", "Send", "Done", "Information", "Delete"} << false << "";
    // 4096 + 1 sets both bits. The padlock wins over the enlarge button, so slot 0 reads "Unlock"
    // here and not "Enlarge".
    QTest::newRow("locked reduced note: the padlock alone")
        << kLocked + kReduced << 0 << "" << QStringList{"Unlock"} << false << "";
    QTest::newRow("read notification asked: its bottom button")
        << kNormal << 0 << "notify" << six << true << "Click here to notify sender";
    QTest::newRow("held at the end of the session: its bottom button")
        << kNormal << 0 << "continue" << six << true << "Click on the button to continue...";
}

// Checks one tree from two sides: the caption strip slot by slot, and the full walk with its
// order, names and faults.
void TestAccessibility::noteTree()
{
    QFETCH(int, state);
    QFETCH(int, stroked);
    QFETCH(QString, extra);
    QFETCH(QStringList, buttons);
    QFETCH(bool, textShown);
    QFETCH(QString, bottomButton);

    SNoteWorld world(CNoteTestKit::NoteRecord(QRect(100, 100, 300, 200), QPoint(40, 40), state,
                                              "Call the plumber"));
    QVERIFY(world.Ready());
    CWndNote* note = world.m_pNote;
    // Set on the live record after the start, so the checks below also show that the interface
    // reads the present state and not one kept from when the note was made.
    note->Record().m_bStroked = stroked;
    if (extra == "notify")
        note->ShowNotifyButton();
    else if (extra == "continue")
        note->RingAtWindowsEnd();

    QAccessibleInterface* window = NoteInterface(note);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QString("Call the plumber"));
    // The X window title stays what other programs look for.
    QVERIFY(note->windowTitle().startsWith("ANote"));
    QCOMPARE(ButtonNames(note), buttons);

    const STreeReport report = WalkTree(note);
    QVERIFY2(report.faults.isEmpty(), qPrintable(report.faults.join('\n')));
    // Built in the order of the tree: caption buttons, text, bottom button. An ordinary note gives
    // 6 + 1 = 7 elements, a note with the notify button 8, a locked one just its 6 buttons.
    QStringList expected;
    for (const QString& name : buttons)
        expected << RoleName(QAccessible::Button) + ':' + name;
    if (textShown)
        expected << RoleName(QAccessible::EditableText) + ":Call the plumber";
    if (!bottomButton.isEmpty())
        expected << RoleName(QAccessible::Button) + ':' + bottomButton;
    QCOMPARE(report.elements, expected);

    // Each child finds its way back to the note.
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        QVERIFY(child);
        // Compared by pointer, so parent() has to return the very interface the walk came from,
        // not another one for the same note.
        QCOMPARE(child->parent(), window);
    }
    QAccessibleInterface* stroke = CaptionButton(note, CCaptionHitTest::SLOT_STROKE);
    // A reduced note does not show this button, so its state and place are checked only on the
    // others, locked notes included.
    if (!(state & kReduced)) {
        QVERIFY(stroke->state().checkable);
        QCOMPARE(bool(stroke->state().checked), stroked == 1);
        // Buttons are 20 wide and begin 4 in from the window's edge, so slot 3 starts at 4 + 3 *
        // 20 = 64. The rectangle is in screen coordinates, as Qt asks of rect().
        QCOMPARE(stroke->rect(), QRect(note->mapToGlobal(QPoint(4 + 60, 4)), QSize(20, 19)));
    }
}

void TestAccessibility::buttonActions_data()
{
    QTest::addColumn<int>("state");
    // Slots as in the strip: 0 reduce or enlarge, 1 alarm, 2 send, 3 done, 4 information, 5
    // delete.
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("action"); // empty: the press action
    QTest::addColumn<int>("boxAnswer");  // answer of the message box it asks; 0 for none
    // What follows: "reduced", "normal" (enlarged), "stroked", "deleted", "kept", "list"
    // (the notification list shown), "stopped" (the program ended).
    QTest::addColumn<QString>("expected");

    QTest::newRow("Reduce reduces, and the record says so") << kNormal << 0 << "" << 0 << "reduced";
    QTest::newRow("Enlarge enlarges, and the record says so")
        << kReduced << 0 << "" << 0 << "normal";
    QTest::newRow("Done strikes the title through") << kNormal << 3 << "" << 0 << "stroked";
    QTest::newRow("Delete with OK removes the note and its record")
        << kNormal << 5 << "" << int(IDOK) << "deleted";
    QTest::newRow("Delete with Cancel keeps it") << kNormal << 5 << "" << int(IDCANCEL) << "kept";
    QTest::newRow("the second action of Send shows the notification list")
        << kNormal << 2 << CWndNoteAccessible::NotificationsAction() << 0 << "list";
    QTest::newRow("the second action of Delete asks to stop, Cancel keeps running")
        << kNormal << 5 << CWndNoteAccessible::StopAction() << int(IDCANCEL) << "kept";
    QTest::newRow("the second action of Delete stops the program with OK")
        << kNormal << 5 << CWndNoteAccessible::StopAction() << int(IDOK) << "stopped";
}

// Performs one action and follows it to its end, in the live objects first and then in the stored
// record. Rows that remove the note return early, as the remaining checks need it alive.
void TestAccessibility::buttonActions()
{
    QFETCH(int, state);
    QFETCH(int, slot);
    QFETCH(QString, action);
    QFETCH(int, boxAnswer);
    QFETCH(QString, expected);

    SNoteWorld world(
        CNoteTestKit::NoteRecord(QRect(100, 100, 300, 200), QPoint(40, 40), state, "Buy milk"));
    QVERIFY(world.Ready());
    CNoteTestKit& kit = world.m_kit;
    // A QPointer turns null when the note is deleted, which is how the "deleted" and "stopped"
    // rows see that it is gone.
    const QPointer<CWndNote> note = world.m_pNote;
    if (boxAnswer)
        kit.m_answerer.AnswerNextBox(boxAnswer);

    // The box is asked and answered within this call, which is why its answer is set above.
    QVERIFY(Act(CaptionButton(note, slot), action.isEmpty() ? Press() : action));

    // Catches a box that did not come as well as one nobody expected: rows with answer 0 want none
    // at all.
    QCOMPARE(kit.m_answerer.m_boxes.size(), boxAnswer ? 1 : 0);
    if (expected == "deleted") {
        // Waits with the event loop running, since the note may be deleted later than the press
        // itself.
        QTRY_VERIFY(!note);
        QCOMPARE(kit.StoredRecord(10), QString());
        return;
    }
    if (expected == "stopped") {
        QVERIFY(kit.m_answerer.BoxTexts().first().startsWith("Stop Plumtak"));
        QTRY_VERIFY(!note);
        // Stopping ends the note on screen but keeps its record, unlike Delete, which leaves an
        // empty one. If the record were missing, value(11) would give an empty string and the
        // comparison would fail.
        QCOMPARE(Fields(kit.StoredRecord(10)).value(11), QString("Buy milk"));
        return;
    }
    QVERIFY(note);
    QCOMPARE(kit.m_pMain->m_bNotifyOn, expected == "list" ? 1 : 0);
    // The list dialog may not exist yet, so the pointer is tested before its visibility.
    const bool listShown = kit.m_pMain->m_pDlgNotify && kit.m_pMain->m_pDlgNotify->isVisible();
    QCOMPARE(listShown, expected == "list");
    for (int s = 0; s < CCaptionHitTest::SLOT_COUNT; ++s)
        QCOMPARE(note->SlotImage(s), QString()); // every button back at rest
    // Followed to the record the note saves as it closes.
    note->CloseNote();
    const QStringList fields = Fields(kit.StoredRecord(10));
    QCOMPARE(fields.value(11), QString("Buy milk"));
    // "normal" comes first because that row starts from kReduced, which the last test would take
    // for still reduced. "Enlarge" thus expects "0", "Reduce" expects "1", and the other rows keep
    // the state they began with.
    const bool reducedAfter =
        expected == "normal" ? false : expected == "reduced" || state == kReduced;
    QCOMPARE(fields.value(7), reducedAfter ? QString("1") : QString("0"));
    QCOMPARE(fields.value(6), expected == "stroked" ? QString("1") : QString("0"));
}

void TestAccessibility::buttonsOpenTheirDialogs_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("element"); // a slot number, or "window"
    QTest::addColumn<QString>("action");  // empty: the press action
    QTest::addColumn<QString>("dialog");

    QTest::newRow("Alarm opens the alarm settings") << kNormal << "1"
                                                    << ""
                                                    << "alarm";
    QTest::newRow("Send opens the send dialog") << kNormal << "2"
                                                << ""
                                                << "send";
    QTest::newRow("Information opens the information") << kNormal << "4"
                                                       << ""
                                                       << "infos";
    QTest::newRow("the second action of Information opens the configuration")
        << kNormal << "4" << CWndNoteAccessible::ConfigurationAction() << "config";
    QTest::newRow("Unlock asks for the code") << kLocked << "0"
                                              << ""
                                              << "code";
    QTest::newRow("any button of a locked note asks for the code first") << kLocked << "5"
                                                                         << ""
                                                                         << "code";
    QTest::newRow("the window asks for a new title")
        << kNormal << "window" << CWndNoteAccessible::RenameAction() << "title";
    QTest::newRow("a reduced window asks for a new title")
        << kReduced << "window" << CWndNoteAccessible::RenameAction() << "title";
    QTest::newRow("the window opens the background dialog")
        << kNormal << "window" << CWndNoteAccessible::BackgroundAction() << "background";
}

// Checks that an action opens the right dialog, that the dialog is readable as the note sets it
// up, and that cancelling it changes nothing in the note.
void TestAccessibility::buttonsOpenTheirDialogs()
{
    QFETCH(int, state);
    QFETCH(QString, element);
    QFETCH(QString, action);
    QFETCH(QString, dialog);

    SNoteWorld world(
        CNoteTestKit::NoteRecord(QRect(100, 100, 300, 200), QPoint(40, 40), state, "Buy milk"));
    QVERIFY(world.Ready());
    const QPointer<CWndNote> note = world.m_pNote;

    // The dialog is walked while it is open, as the note opened it, then cancelled.
    STreeReport report;
    QString seen;
    // Declared after report and seen, so it is destroyed before them and its timer cannot fire
    // into variables that are gone.
    auto answer = std::make_unique<CModalAnswer>();
    CModalAnswer* self = answer.get();
    QObject::connect(&self->m_timer, &QTimer::timeout, [&, self] {
        // With an interval of 0 the timer fires on each turn of the event loop, so it may come
        // before the dialog is up. Such a turn is let pass and the next one looks again.
        QWidget* open = QApplication::activeModalWidget();
        if (!open || !open->isVisible())
            return;
        // Stopped before the walk and the reject, so the handler does its work once.
        self->m_timer.stop();
        self->m_bSeen = true;
        // A dialog not in this list yields its class name, so a failed comparison prints what
        // opened instead.
        seen = qobject_cast<CDlgAlarm*>(open)              ? "alarm"
               : qobject_cast<CDlgSendNote*>(open)         ? "send"
               : qobject_cast<CDlgInfos*>(open)            ? "infos"
               : qobject_cast<CDlgConfig*>(open)           ? "config"
               : qobject_cast<CGetConfidentialCode*>(open) ? "code"
               : qobject_cast<CDlgResume*>(open)           ? "title"
               : qobject_cast<CDlgBgChoice*>(open)         ? "background"
                                                           : open->metaObject()->className();
        report = WalkTree(open);
        qobject_cast<QDialog*>(open)->reject();
    });
    self->m_timer.start(0);

    // toInt() is reached only for slot numbers, as "window" is sorted out first.
    QAccessibleInterface* target =
        element == "window" ? NoteInterface(note) : CaptionButton(note, element.toInt());
    QVERIFY(Act(target, action.isEmpty() ? Press() : action));
    QVERIFY(answer->m_bSeen);
    QCOMPARE(seen, dialog);
    QVERIFY2(report.faults.isEmpty(), qPrintable(report.faults.join('\n')));
    QVERIFY(!report.elements.isEmpty());
    QVERIFY(note);
    // Cancelling the code dialog must leave a locked note locked, and cancelling the title dialog
    // must leave the old title.
    QCOMPARE(note->Record().m_bConfidential, state & kLocked ? 1 : 0);
    QCOMPARE(note->Record().m_strResume, QString("Buy milk"));
}

// Shows that doAction only queues the press. A press run at once would keep the screen reader
// waiting for its answer until the user had closed the dialog.
void TestAccessibility::actionsAnswerBeforeTheyPress()
{
    SNoteWorld world(
        CNoteTestKit::NoteRecord(QRect(100, 100, 300, 200), QPoint(40, 40), kNormal, "Buy milk"));
    QVERIFY(world.Ready());
    CWndNote* note = world.m_pNote;
    bool openedAfterward = false;
    auto answer = CModalAnswer::Next<CDlgAlarm>([&](CDlgAlarm* dialog) {
        openedAfterward = true;
        dialog->reject();
    });

    // The screen reader has its answer before the dialog's loop runs.
    CaptionButton(note, CCaptionHitTest::SLOT_ALARM)->actionInterface()->doAction(Press());
    QCOMPARE(CDlgAlarm::s_bOpen, 0);
    QVERIFY(!openedAfterward);
    // Waiting turns the event loop, which now delivers the press, opens the dialog and lets the
    // prepared answer reject it.
    QTRY_VERIFY(answer->m_bSeen);
    QVERIFY(openedAfterward);
    QTRY_COMPARE(CDlgAlarm::s_bOpen, 0);

    // A note gone before its press came to run is left alone.
    CaptionButton(note, CCaptionHitTest::SLOT_STROKE)->actionInterface()->doAction(Press());
    const QPointer<CWndNote> alive(note);
    delete note;
    // Gives the queued press its chance to run after the delete. It has to have been dropped with
    // the note, or it would reach a destroyed object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QVERIFY(!alive);
}

void TestAccessibility::titleChangeRenamesWindowAndText()
{
    SNoteWorld world(
        CNoteTestKit::NoteRecord(QRect(100, 100, 300, 200), QPoint(40, 40), kNormal, "Old title"));
    QVERIFY(world.Ready());
    CWndNote* note = world.m_pNote;
    QVERIFY(note->m_pTextChild);
    // Fetched before the change and read again after it, so the same interface has to report the
    // new title, as a screen reader that holds on to it would need.
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(note->m_pTextChild);
    QCOMPARE(text->role(), QAccessible::EditableText);
    QCOMPARE(text->text(QAccessible::Name), QString("Old title"));

    auto answer = CModalAnswer::Next<CDlgResume>([](CDlgResume* dialog) {
        // The controls carry numbers as object names: "1015" is the title field and "1" the button
        // that accepts the dialog.
        dialog->findChild<QLineEdit*>(QStringLiteral("1015"))->setText("New title");
        dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    QVERIFY(Act(NoteInterface(note), CWndNoteAccessible::RenameAction()));
    QVERIFY(answer->m_bSeen);

    QCOMPARE(NoteInterface(note)->text(QAccessible::Name), QString("New title"));
    QCOMPARE(text->text(QAccessible::Name), QString("New title"));
    // The note is still open here, so the new title has to be stored by the change itself and not
    // only on closing.
    QCOMPARE(Fields(world.m_kit.StoredRecord(10)).value(11), QString("New title"));
}

void TestAccessibility::pressesThatOnlyRepaint_data()
{
    QTest::addColumn<QString>("why"); // "temporary", "bottom button"
    QTest::newRow("a temporary note") << "temporary";
    QTest::newRow("a note showing its bottom button") << "bottom button";
}

// While a note is temporary or shows its bottom button, its caption buttons are greyed but still
// list their actions. Act therefore succeeds on each of them, and the test shows that nothing
// follows.
void TestAccessibility::pressesThatOnlyRepaint()
{
    QFETCH(QString, why);
    SNoteWorld world(
        CNoteTestKit::NoteRecord(QRect(100, 100, 300, 200), QPoint(40, 40), kNormal, "Shown"));
    QVERIFY(world.Ready());
    CWndNote* note = world.m_pNote;
    if (why == "temporary")
        note->Record().m_nDisplaySeconds = 10;
    else
        note->ShowNotifyButton();

    for (int slot = 0; slot < CCaptionHitTest::SLOT_COUNT; ++slot) {
        QAccessibleInterface* button = CaptionButton(note, slot);
        QVERIFY(button->state().disabled);
        QVERIFY(Act(button, Press()));
    }
    QVERIFY(Act(CaptionButton(note, 5), CWndNoteAccessible::StopAction()));
    // Each of these would betray a press that got through: slot 0 would reduce, slot 3 strike
    // through, slot 5 ask with a box, and the others open a dialog.
    QCOMPARE(note->Record().m_bReduced, 0);
    QCOMPARE(note->Record().m_bStroked, 0);
    QCOMPARE(world.m_kit.m_answerer.m_boxes.size(), 0);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(world.m_kit.m_pMain->m_aNotes.contains(note));
}

void TestAccessibility::helpModeOpensTheButtonsTopic()
{
    SNoteWorld world(
        CNoteTestKit::NoteRecord(QRect(100, 100, 300, 200), QPoint(40, 40), kNormal, "Help"));
    QVERIFY(world.Ready());
    CWndNote* note = world.m_pNote;
    // Shift+F1 is a key of the note itself, so it gets the focus first.
    note->setFocus();
    QTest::keyClick(note, Qt::Key_F1, Qt::ShiftModifier);
    QCOMPARE(note->Record().m_bHelpMode, 1);

    QVERIFY(Act(CaptionButton(note, CCaptionHitTest::SLOT_STROKE), Press()));
    // The first press is used up by help: it asks for the button's topic, leaves the title
    // unstruck and ends help mode. Exactly one context may be noted.
    QCOMPARE(world.m_kit.m_answerer.m_helpContexts, QList<int>{20});
    QCOMPARE(note->Record().m_bStroked, 0);
    QCOMPARE(note->Record().m_bHelpMode, 0);
    // Once out of help mode, the press acts.
    QVERIFY(Act(CaptionButton(note, CCaptionHitTest::SLOT_STROKE), Press()));
    QCOMPARE(note->Record().m_bStroked, 1);
}

void TestAccessibility::childAtFindsTheButtonUnderAPoint()
{
    SNoteWorld world(
        CNoteTestKit::NoteRecord(QRect(100, 100, 300, 200), QPoint(40, 40), kNormal, "Points"));
    QVERIFY(world.Ready());
    CWndNote* note = world.m_pNote;
    QVERIFY(note->m_pTextChild);
    QAccessibleInterface* window = NoteInterface(note);
    for (int slot = 0; slot < CCaptionHitTest::SLOT_COUNT; ++slot) {
        // Steps by one button width and lands inside each button: 10 for slot 0, 30 for slot 1, up
        // to 110 for slot 5. childAt takes screen coordinates, hence the conversion.
        const QPoint at = Screen(note, QPoint(20 * slot + 10, 8));
        QCOMPARE(window->childAt(at.x(), at.y()), CaptionButton(note, slot));
    }
    const QPoint inText = Screen(note, QPoint(50, 60));
    QCOMPARE(window->childAt(inText.x(), inText.y()),
             QAccessible::queryAccessibleInterface(note->m_pTextChild));
}

void TestAccessibility::dialogTrees_data()
{
    QTest::addColumn<QString>("dialog");
    // The name is both the row's label and the key of the chain in dialogTrees. A name without a
    // branch there leaves the widget null and fails its QVERIFY.
    for (const char* name : {"alarm", "background", "config", "infos", "init", "min", "notify",
                             "receive config", "title", "send", "user params", "code", "help"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Shows each dialog without running its modal loop, so the walk can follow in plain order and no
// timer is needed as in buttonsOpenTheirDialogs.
void TestAccessibility::dialogTrees()
{
    QFETCH(QString, dialog);
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    // Users in the list, so that its entries are read too.
    ProfileFile::WriteString(world.m_settings.m_strUsersIni, "Users", "BOB", "Bob Stone");
    ProfileFile::WriteString(world.m_settings.m_strUsersIni, "Users", "CARL", "Carl Weiss");
    // Declared ahead of the widget, as world is, so both are still there when the widget is
    // destroyed.
    int32_t notifyShown = 0;

    std::unique_ptr<QWidget> widget;
    if (dialog == "alarm")
        widget = std::make_unique<CDlgAlarm>(world.m_settings);
    else if (dialog == "background")
        widget = std::make_unique<CDlgBgChoice>(world.m_settings);
    else if (dialog == "config")
        widget = std::make_unique<CDlgConfig>(world.m_settings);
    else if (dialog == "infos")
        widget = std::make_unique<CDlgInfos>();
    else if (dialog == "init")
        widget = std::make_unique<CDlgInit>();
    else if (dialog == "min")
        widget = std::make_unique<CDlgMin>(0, 100, 100);
    else if (dialog == "notify")
        widget = std::make_unique<CDlgNotify>(notifyShown);
    else if (dialog == "receive config")
        widget = std::make_unique<CDlgReceiveConfig>(world.m_settings);
    else if (dialog == "title")
        widget = std::make_unique<CDlgResume>();
    else if (dialog == "send")
        widget = std::make_unique<CDlgSendNote>(world.m_settings);
    else if (dialog == "user params")
        widget = std::make_unique<CDlgUserParams>(world.m_settings);
    else if (dialog == "code")
        widget = std::make_unique<CGetConfidentialCode>(world.m_settings);
    else if (dialog == "help") {
        // The help window is made by the platform code and not here, so it has to be opened before
        // it can be fetched and handed to the same pointer.
        Platform::ShowHelp(1);
        widget.reset(Platform::HelpWindow());
    }
    QVERIFY(widget);
    widget->show();
    QVERIFY(widget->isVisible());

    const STreeReport report = WalkTree(widget.get());
    QVERIFY2(report.faults.isEmpty(), qPrintable(report.faults.join('\n')));
    QVERIFY(
        !QAccessible::queryAccessibleInterface(widget.get())->text(QAccessible::Name).isEmpty());
    // The icon window is one control by itself, the help a page to read; every dialog has
    // controls of its own.
    if (dialog != "min" && dialog != "help")
        QVERIFY(!report.elements.isEmpty());
    if (dialog == "send") {
        // The user list is read out with its users.
        QVERIFY2(report.elements.contains(RoleName(QAccessible::List) + ":Plumtak users"),
                 qPrintable(report.elements.join('\n')));
        // Not the group's title, which Qt gives a field of its own without a label.
        QVERIFY2(report.elements.contains(RoleName(QAccessible::EditableText) +
                                          ":Display only for seconds"),
                 qPrintable(report.elements.join('\n')));
    }
    widget->hide();
}

// The icon window is a single control, so the action is asked of the window itself. One press has
// to give exactly one request, which a count above 1 would disprove.
void TestAccessibility::iconWindowAsksForANote()
{
    CDlgMin window(0, 100, 100);
    window.show();
    QSignalSpy asked(&window, &CDlgMin::CreateNoteRequested);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&window);
    QCOMPARE(iface->text(QAccessible::Name), QString("Create Note"));
    QVERIFY(Act(iface, Press()));
    QCOMPARE(asked.size(), 1);
}

// Supplies main with a QApplication, which the widgets need. The moc include below belongs to it,
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
