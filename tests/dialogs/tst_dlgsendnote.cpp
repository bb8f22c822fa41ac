/*
 * Drives the send-note dialog with simulated clicks and keystrokes, then compares the widget
 * states, the dialog's fields, the stored options and the cached user list with what is expected.
 * Many tests prepare an SSettingsWorld first and construct the dialog afterwards, because the
 * dialog takes its list and option states from those settings. The two configuration tests start a
 * whole main window through CNoteTestKit instead, so that timers and reloading can be observed. A
 * click that opens a modal dialog or message box does not return until that is closed, so the
 * answers are queued before the click. The static open flags outlive a single test, which is why
 * they are reset before and checked after it.
 */
#include "app/MainWindow.h"
#include "common/StringTable.h"
#include "dialogs/DlgReceiveConfig.h"
#include "dialogs/DlgSendNote.h"
#include "dialogs/DlgUserParams.h"
#include "dialogs/GetConfidentialCode.h"
#include "platform/ProfileFile.h"
#include "tests/support/CodeEntry.h"
#include "tests/support/DialogInput.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/NoteTestKit.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/SettingsWorld.h"
#include "tests/support/SingleDialogChecks.h"

#include <QListWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <memory>

// Qt Test runs these private slots in declaration order, with init and cleanup around every test
// and again around every data row. A slot ending in _data is not a test itself: it supplies the
// rows for the slot with the same name, so the two must be renamed together and their column names
// and types must match the QFETCH lines.
class TestDlgSendNote : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controls();
    void keyboardOrder();
    void withoutCommunicationTheListIsOff();
    void listFromTheUserDirectory();
    void optionsFromTheSettings_data();
    void optionsFromTheSettings();
    void optionRules_data();
    void optionRules();
    void selectionEnablesTheButtons();
    void sendStoresTheOptionsAndTakesTheNames();
    void badSecondsKeepTheDialogOpen_data();
    void badSecondsKeepTheDialogOpen();
    void addUser();
    void deleteUser();
    void modifyUser();
    void rescanList();
    void yourConfigBehindTheCode_data();
    void yourConfigBehindTheCode();
    void yourConfigTurnsCommunicationOff();
    void mail_data();
    void mail();
    void secondDialogRefused();
    void destroyedWhileOpenFreesTheFlag();
};

namespace {

// Finds the user list by its control number, which is also the widget's object name, as
// keyboardOrder shows. The number belongs to this dialog; the other dialogs reuse some of the same
// numbers for different controls.
QListWidget* List(QWidget& d)
{
    return Control<QListWidget>(d, "1000");
}

// Reads the rows from top to bottom, so the result shows the display order. Since the list sorts
// itself, expected values have to be written in alphabetical order.
QStringList Items(QWidget& d)
{
    QStringList items;
    for (int i = 0; i < List(d)->count(); ++i)
        items << List(d)->item(i)->text();
    return items;
}

// Walks the rows instead of asking the widget for its selected items, so the result is in list
// order whatever the order of the clicks.
QStringList Selected(QWidget& d)
{
    QStringList items;
    for (int i = 0; i < List(d)->count(); ++i)
        if (List(d)->item(i)->isSelected())
            items << List(d)->item(i)->text();
    return items;
}

/** Clicks a name of the list, with Ctrl to add it to the selection. */
void ClickName(QWidget& d, const QString& name, Qt::KeyboardModifiers keys = {})
{
    // The dialog must already be shown, because the click is aimed at the row's laid-out
    // rectangle.
    QListWidget* list = List(d);
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    // A failed check in a helper leaves just this helper. The test is marked as failed, but its
    // next lines still run.
    QVERIFY(!found.isEmpty());
    // Item views take mouse input through their viewport, and visualItemRect gives viewport
    // coordinates. Clicking the list widget itself would shift the position by its frame.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, keys,
                      list->visualItemRect(found.first()).center());
}

// The order here fixes the meaning of the digit strings in the option tests. "10100" means that
// the first and third boxes, 1004 and 1008, are set and the other three are not.
const QList<const char*> kOptions{"1004", "1005", "1008", "1010", "1011"};
// Digit order for the user controls, starting with the list itself. "11001" means that the list,
// Add and Rescan are on, while Delete and Modify are off.
const QList<const char*> kUserButtons{"1000", "1001", "1002", "1003", "1048"};

/** The users ANNE (herself), BOB and CARL in the shared list; DAVE only in her cache. */
void WriteUsers(SSettingsWorld& world)
{
    // CARL is written first on purpose of the check: a list in file order would start with CARL, a
    // sorted one starts with BOB. Call this before the dialog is constructed.
    const QString users = world.m_settings.m_strUsersIni;
    ProfileFile::WriteString(users, "Users", "CARL", "Carl Weiss");
    ProfileFile::WriteString(users, "Users", "ANNE", "Anne Martin");
    ProfileFile::WriteString(users, "Users", "BOB", "Bob Stone");
    // The value "deleted" in place of a full name marks a removed user. EVE must therefore not
    // show up in the list.
    ProfileFile::WriteString(users, "Users", "EVE", "deleted");
    world.m_registry.SetString(RegKeys::Users, "DAVE", "Dave Local");
}

} // namespace

void TestDlgSendNote::init()
{
    // A test that fails halfway can leave an open flag set. Without this reset the next dialog
    // would be refused as a second one, and one failure would spread to the tests after it.
    CNoteTestKit::ResetDialogFlags();
}

void TestDlgSendNote::cleanup()
{
    // Runs after the test's local objects are gone, so a flag that is still set means a dialog
    // closed or was destroyed without giving it back.
    QCOMPARE(CDlgSendNote::s_bOpen, 0);
    QCOMPARE(CDlgUserParams::s_bOpen, 0);
    // An override cursor is global to the application and has to be restored as often as it was
    // set, otherwise the wait cursor would stay on for the following tests.
    QVERIFY(!QApplication::overrideCursor());
}

void TestDlgSendNote::controls()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CDlgSendNote d(world.m_settings);
    d.show();
    QCOMPARE(d.windowTitle(), QString("Send this note to ..."));
    QCOMPARE(d.objectName(), QString("103"));
    QCOMPARE(List(d)->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(List(d)->isSortingEnabled());
    // Pairs of control number and caption. The ampersands are part of the comparison because they
    // define the keyboard shortcuts.
    const QList<QPair<const char*, const char*>> texts{
        {"1001", "&Add..."},
        {"1003", "Infos / &Modify..."},
        {"1002", "&Delete"},
        {"1048", "Rescan list"},
        {"1066", "Send the note by e-mail..."},
        {"1004", "Notify when the note is &received"},
        {"1005", "N&otify when the note has been read"},
        {"1008", "&Keep a local copy"},
        {"1010", "Send in confid&ential mode"},
        {"1011", "Display only for"},
        {"1006", "Send with background"},
        {"1", "&Send"},
        {"2", "&Close"},
        {"1012", "&Your config..."},
        {"1057", "&Help"}};
    for (const auto& [id, text] : texts)
        QCOMPARE(Control<QAbstractButton>(d, id)->text(), QString(text));
    QVERIFY(Button(d, "1")->isDefault());
    // Box 1006 exists and has its caption, but is neither shown nor usable. The dialog has been
    // shown by now, so a false isVisible really comes from the box and not from a hidden parent.
    QVERIFY(!Check(d, "1006")->isVisible());
    QVERIFY(!Check(d, "1006")->isEnabled());
    // Two characters let "60" and "61" be typed but not "100", so a range check is still needed
    // for 61 to 99.
    QCOMPARE(Edit(d, "1063")->maxLength(), 2);
    // The answerer records the help request instead of opening help, so the context number can be
    // compared.
    QTest::mouseClick(Button(d, "1057"), Qt::LeftButton);
    QCOMPARE(answerer.m_helpContexts, QList<int>{15});
    QTest::mouseClick(Button(d, "2"), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Rejected));
}

void TestDlgSendNote::keyboardOrder()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    WriteUsers(world);
    CScriptedAnswerer answerer;
    CDlgSendNote d(world.m_settings);
    d.show();
    QApplication::setActiveWindow(&d);
    // Selecting one user switches on Delete, Modify and Send, which Tab would otherwise skip. The
    // click also puts the focus on the list, where the expected order begins.
    ClickName(d, "BOB");
    QStringList order;
    // The name is noted before Tab is pressed, so sixteen rounds record sixteen stops and the last
    // Tab goes unrecorded. The hidden box 1006 is not among them.
    for (int i = 0; i < 16; ++i) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        order << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // Disabled controls are passed over ("Display only for" is off, so its field is open).
    QCOMPARE(order, (QStringList{"1000", "1001", "1003", "1002", "1048", "1066", "1004", "1005",
                                 "1008", "1010", "1011", "1063", "1", "2", "1012", "1057"}));
}

void TestDlgSendNote::withoutCommunicationTheListIsOff()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    WriteUsers(world);
    // Has to be set before the dialog is constructed. With mode 0 the list stays empty even though
    // users are present both in the shared file and in the cache.
    world.m_settings.m_nCommMode = 0;
    CScriptedAnswerer answerer;
    CDlgSendNote d(world.m_settings);
    d.show();
    QCOMPARE(EnabledStates(d, kUserButtons), QString("00000"));
    QCOMPARE(Items(d), QStringList());
    QVERIFY(!Button(d, "1")->isEnabled());
    // Nothing was read from the shared folder either.
    QCOMPARE(world.Cache(), QStringList{"DAVE=Dave Local"});
    d.reject();
}

void TestDlgSendNote::listFromTheUserDirectory()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    WriteUsers(world);
    CScriptedAnswerer answerer;
    CDlgSendNote d(world.m_settings);
    d.show();
    // Sorted; the own name and the deleted user are not offered; the local one stays.
    QCOMPARE(Items(d), (QStringList{"BOB", "CARL", "DAVE"}));
    // With nobody selected, Delete and Modify are off. List, Add and Rescan need no selection.
    QCOMPARE(EnabledStates(d, kUserButtons), QString("11001"));
    QVERIFY(!Button(d, "1")->isEnabled());
    d.reject();
}

// Rows of stored options and the state the dialog must open with. The digits follow kOptions: keep
// 1 and received 1 with the rest off give "10100", that is 1004 and 1008 checked.
void TestDlgSendNote::optionsFromTheSettings_data()
{
    QTest::addColumn<int>("keep");
    QTest::addColumn<int>("received");
    QTest::addColumn<int>("read");
    QTest::addColumn<int>("confidential");
    QTest::addColumn<int>("tmpTime");
    QTest::addColumn<QString>("checked"); // 1004 1005 1008 1010 1011
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<int>("displaySeconds");

    QTest::newRow("defaults") << 1 << 1 << 0 << 0 << -1 << "10100"
                              << "11111"
                              << "" << -1;
    // A time of 25 checks "Display only for" and locks out the read notification and the
    // confidential mode, the second and fourth digits: hence "10101" for the enabled boxes.
    QTest::newRow("temporary for 25 seconds") << 0 << 1 << 0 << 0 << 25 << "10001"
                                              << "10101"
                                              << "25" << 25;
    // When settings contradict each other, the confidential mode wins: box 1011 is unchecked and
    // disabled. The 25 stays in the field, but the effective display time is -1, meaning no limit.
    QTest::newRow("confidential wins over temporary") << 1 << 0 << 0 << 1 << 25 << "00110"
                                                      << "11110"
                                                      << "25" << -1;
    QTest::newRow("read notification wins over temporary") << 1 << 1 << 1 << 0 << 25 << "11100"
                                                           << "11110"
                                                           << "25" << -1;
}

void TestDlgSendNote::optionsFromTheSettings()
{
    QFETCH(int, keep);
    QFETCH(int, received);
    QFETCH(int, read);
    QFETCH(int, confidential);
    QFETCH(int, tmpTime);
    QFETCH(QString, checked);
    QFETCH(QString, enabled);
    QFETCH(QString, seconds);
    QFETCH(int, displaySeconds);

    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    CSettings& s = world.m_settings;
    s.m_bKeepLocalCopy = keep;
    // The setting named "displayed" feeds box 1004, whose caption speaks of the note being
    // received.
    s.m_bNotifyWhenDisplayed = received;
    s.m_bNotifyWhenRead = read;
    s.m_bConfidentialNote = confidential;
    // The setting is a 16-bit number in which -1 stands for no display time. The test column is a
    // plain int, hence the cast.
    s.m_nTmpTime = int16_t(tmpTime);
    CScriptedAnswerer answerer;
    CDlgSendNote d(s);
    d.show();
    QCOMPARE(CheckedStates(d, kOptions), checked);
    QCOMPARE(EnabledStates(d, kOptions), enabled);
    QCOMPARE(Edit(d, "1063")->text(), seconds);
    QCOMPARE(int(d.m_nDisplaySeconds), displaySeconds);
    d.reject();
}

// Rows of user actions and the resulting state, all starting from the default "10100". The
// exclusion works both ways: "Display only for" locks out 1005 and 1010, and either of those locks
// out 1011.
void TestDlgSendNote::optionRules_data()
{
    QTest::addColumn<QStringList>("actions"); // "click:ID" or "type:TEXT" into the seconds
    QTest::addColumn<QString>("checked");     // 1004 1005 1008 1010 1011
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<int>("displaySeconds");

    QTest::newRow("display only for 25 locks out confidential and read")
        << QStringList{"type:25", "click:1011"} << "10101"
        << "10101" << 25;
    // The box may be checked without a time. The value is then -1, the same as for a note without
    // a limit.
    QTest::newRow("display only for with an empty field is an ordinary note")
        << QStringList{"click:1011"} << "10101"
        << "10101" << -1;
    // A zero gives -2, distinct from the -1 of an empty field, so that sending can tell a bad
    // entry from a missing one.
    QTest::newRow("typing 0 while checked") << QStringList{"click:1011", "type:0"} << "10101"
                                            << "10101" << -2;
    QTest::newRow("typing 7 while checked") << QStringList{"click:1011", "type:7"} << "10101"
                                            << "10101" << 7;
    // The typed 9 stays without effect because the box is unchecked: the boxes keep their default
    // state and the time remains -1.
    QTest::newRow("typing while unchecked") << QStringList{"type:9"} << "10100"
                                            << "11111" << -1;
    QTest::newRow("unchecking display only for frees the others")
        << QStringList{"type:30", "click:1011", "click:1011"} << "10100"
        << "11111" << -1;
    QTest::newRow("confidential locks out display only for")
        << QStringList{"type:30", "click:1010"} << "10110"
        << "11110" << -1;
    QTest::newRow("unchecking confidential frees it again")
        << QStringList{"click:1010", "click:1010"} << "10100"
        << "11111" << -1;
    // Read is switched on, then confidential, then read off again. Confidential is still set at
    // the end, so 1011 must stay disabled; freeing it whenever one of the two is unchecked would
    // be wrong.
    QTest::newRow("read still checked keeps it locked out")
        << QStringList{"click:1005", "click:1010", "click:1005"} << "10110"
        << "11110" << -1;
    // Locking out the box does not lose the typed text. After read is switched on and off again,
    // checking 1011 yields the 12 typed at the start.
    QTest::newRow("the field is read again when it comes back")
        << QStringList{"type:12", "click:1005", "click:1005", "click:1011"} << "10101"
        << "10101" << 12;
    QTest::newRow("received and keep follow their boxes")
        << QStringList{"click:1004", "click:1008"} << "00000"
        << "11111" << -1;
}

void TestDlgSendNote::optionRules()
{
    QFETCH(QStringList, actions);
    QFETCH(QString, checked);
    QFETCH(QString, enabled);
    QFETCH(int, displaySeconds);

    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CDlgSendNote d(world.m_settings);
    d.show();
    // The prefix chooses the action and is cut off by its length: mid(6) turns "click:1011" into
    // the control number, mid(5) turns "type:25" into the text.
    for (const QString& action : actions) {
        if (action.startsWith("click:"))
            UserClick(Check(d, action.mid(6).toLatin1()));
        else
            UserType(Edit(d, "1063"), action.mid(5));
    }
    QCOMPARE(CheckedStates(d, kOptions), checked);
    QCOMPARE(EnabledStates(d, kOptions), enabled);
    QCOMPARE(int(d.m_nDisplaySeconds), displaySeconds);
    // The fields are integers holding 0 or 1 and must agree with the boxes after every sequence,
    // including boxes changed by several clicks.
    QCOMPARE(d.m_bConfidential, Check(d, "1010")->isChecked() ? 1 : 0);
    QCOMPARE(d.m_bNotifyWhenRead, Check(d, "1005")->isChecked() ? 1 : 0);
    QCOMPARE(d.m_bNotifyWhenReceived, Check(d, "1004")->isChecked() ? 1 : 0);
    QCOMPARE(d.m_bKeepLocalCopy, Check(d, "1008")->isChecked() ? 1 : 0);
    d.reject();
}

void TestDlgSendNote::selectionEnablesTheButtons()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    WriteUsers(world);
    CScriptedAnswerer answerer;
    CDlgSendNote d(world.m_settings);
    d.show();
    ClickName(d, "CARL");
    // The digits stand for Delete, Modify and Send. One selected user allows all three.
    QCOMPARE(EnabledStates(d, {"1002", "1003", "1"}), QString("111"));
    QCOMPARE(d.m_strCurrentName, QString("CARL"));
    ClickName(d, "BOB", Qt::ControlModifier);
    // With two users selected a note can still be sent, but Delete and Modify work on a single
    // name and are switched off.
    QCOMPARE(EnabledStates(d, {"1002", "1003", "1"}), QString("001"));
    // A Ctrl click on a selected name takes it out again, so these two clicks leave nothing
    // selected.
    ClickName(d, "BOB", Qt::ControlModifier);
    ClickName(d, "CARL", Qt::ControlModifier);
    QCOMPARE(Selected(d), QStringList());
    QCOMPARE(EnabledStates(d, {"1002", "1003", "1"}), QString("000"));
    d.reject();
}

void TestDlgSendNote::sendStoresTheOptionsAndTakesTheNames()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    WriteUsers(world);
    CScriptedAnswerer answerer;
    CDlgSendNote d(world.m_settings);
    d.show();
    // DAVE is clicked before BOB so that click order and list order differ.
    ClickName(d, "DAVE");
    ClickName(d, "BOB", Qt::ControlModifier);
    UserClick(Check(d, "1008")); // no local copy
    UserType(Edit(d, "1063"), "25");
    UserClick(Check(d, "1011"));
    QTest::mouseClick(Button(d, "1"), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // A successful send asks and reports nothing.
    QVERIFY(answerer.m_boxes.isEmpty());
    QCOMPARE(d.m_aChosenNames, (QStringList{"BOB", "DAVE"})); // list order, not click order
    QCOMPARE(int(d.m_nChosenNames), 2);
    // The options become the defaults of the next send; unchanged ones are not written.
    QCOMPARE(world.Dword("TmpTime"), 25);
    QCOMPARE(int(world.m_settings.m_nTmpTime), 25);
    // The default is to keep a copy, so the click above changed the option to 0 and it must be
    // written.
    QCOMPARE(world.Dword("KeepLocalCopy"), 0);
    QCOMPARE(world.m_settings.m_bKeepLocalCopy, 0);
    // A result of -1 means that the value is not in the registry, which shows that the option was
    // left unwritten.
    QCOMPARE(world.Dword("NotifyWhenDisplayed"), -1);
    QCOMPARE(world.Dword("NotifyWhenRead"), -1);
    QCOMPARE(world.Dword("ConfidentialNote"), -1);
    QCOMPARE(world.Dword("SendWithBackground"), -1);
}

// Entries that must be refused. 0 and 61 lie outside the range, whose upper end, 60, is accepted
// at the end of the test. "ab" shows that the field itself takes letters, so the check has to
// happen on sending.
void TestDlgSendNote::badSecondsKeepTheDialogOpen_data()
{
    QTest::addColumn<QString>("seconds");
    QTest::newRow("zero") << "0";
    QTest::newRow("above a minute") << "61";
    QTest::newRow("not a number") << "ab";
}

void TestDlgSendNote::badSecondsKeepTheDialogOpen()
{
    QFETCH(QString, seconds);
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    WriteUsers(world);
    CScriptedAnswerer answerer;
    CDlgSendNote d(world.m_settings);
    d.show();
    // Focus is checked further down, and focusWidget gives a result only while one of the
    // application's windows is active.
    QApplication::setActiveWindow(&d);
    ClickName(d, "BOB");
    UserClick(Check(d, "1011"));
    UserType(Edit(d, "1063"), seconds);
    QTest::mouseClick(Button(d, "1"), Qt::LeftButton);
    QVERIFY(d.isVisible());
    QCOMPARE(answerer.BoxTexts(), QStringList{LoadString(IDS_TMP_RANGE)});
    // The mask picks out the system-modal bit, so other flags of the box do not affect the check.
    QCOMPARE(answerer.m_boxes.first().nFlags & MB_SYSTEMMODAL, unsigned(MB_SYSTEMMODAL));
    // The focus returns to the field, so the user can correct the entry at once.
    QCOMPARE(QApplication::focusWidget(), Edit(d, "1063"));
    // A refused send must have no partial effect: no time is stored and no names are taken.
    QCOMPARE(world.Dword("TmpTime"), -1);
    QVERIFY(d.m_aChosenNames.isEmpty());
    // Corrected, it sends.
    UserType(Edit(d, "1063"), "60");
    QTest::mouseClick(Button(d, "1"), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(world.Dword("TmpTime"), 60);
}

void TestDlgSendNote::addUser()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    WriteUsers(world);
    CScriptedAnswerer answerer;
    CDlgSendNote d(world.m_settings);
    d.show();
    ClickName(d, "BOB");
    // Queued before the click, since the click runs the modal dialog and returns once it is
    // closed. The control numbers inside belong to the user dialog, where 1007 is the short name
    // and 1008 the full name.
    const auto answer1 = CModalAnswer::Next<CDlgUserParams>([](CDlgUserParams* open1) {
        CDlgUserParams& params = *open1;
        QCOMPARE(params.m_nAddMode, 1);
        QTest::keyClicks(Edit(params, "1007"), "zed");
        // Selecting everything first makes the typed text replace whatever the field already
        // contains.
        Edit(params, "1008")->selectAll();
        QTest::keyClicks(Edit(params, "1008"), "Zed Zorn");
        QTest::mouseClick(Button(params, "1"), Qt::LeftButton);
    });
    QTest::mouseClick(Button(d, "1001"), Qt::LeftButton);
    // The name typed as "zed" appears as "ZED", so it has been turned into capitals, and it takes
    // its sorted place in the list.
    QCOMPARE(Items(d), (QStringList{"BOB", "CARL", "DAVE", "ZED"}));
    // BOB was selected before; adding a user clears the selection, and the three buttons that
    // depend on it go off.
    QCOMPARE(Selected(d), QStringList());
    QCOMPARE(EnabledStates(d, {"1002", "1003", "1"}), QString("000"));
    QVERIFY(world.Cache().contains("ZED=Zed Zorn"));
    // Cancelled, nothing changes.
    const auto answer2 = CModalAnswer::Next<CDlgUserParams>([](CDlgUserParams* open2) {
        CDlgUserParams& params = *open2;
        QTest::keyClicks(Edit(params, "1007"), "YAN");
        QTest::mouseClick(Button(params, "2"), Qt::LeftButton);
    });
    QTest::mouseClick(Button(d, "1001"), Qt::LeftButton);
    // YAN was typed but the dialog was cancelled, so the count stays at the four users from
    // before.
    QCOMPARE(Items(d).size(), 4);
    d.reject();
}

void TestDlgSendNote::deleteUser()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    WriteUsers(world);
    CScriptedAnswerer answerer;
    CDlgSendNote d(world.m_settings);
    d.show();
    ClickName(d, "DAVE");
    // The reply is queued before the click because the confirmation box appears during it.
    answerer.AnswerNextBox(IDCANCEL);
    QTest::mouseClick(Button(d, "1002"), Qt::LeftButton);
    QCOMPARE(answerer.BoxTexts(), QStringList{"Are you sure ?"});
    QCOMPARE(answerer.m_boxes.first().strCaption, QString("Deleting a note user"));
    // The low four bits of the flags hold the button set; the mask drops icon and modality bits.
    QCOMPARE(answerer.m_boxes.first().nFlags & 0x0Fu, unsigned(MB_OKCANCEL));
    // Cancelling leaves both the list and the cache as they were, and DAVE stays selected for the
    // second attempt below.
    QCOMPARE(Items(d).size(), 3);
    QVERIFY(world.Cache().contains("DAVE=Dave Local"));

    answerer.AnswerNextBox(IDOK);
    QTest::mouseClick(Button(d, "1002"), Qt::LeftButton);
    QCOMPARE(Items(d), (QStringList{"BOB", "CARL"}));
    QCOMPARE(Selected(d), QStringList());
    QCOMPARE(EnabledStates(d, {"1002", "1003", "1"}), QString("000"));
    QVERIFY(!world.Cache().contains("DAVE=Dave Local"));
    // USERS.INI is not touched.
    QCOMPARE(ProfileFile::ReadString(world.m_settings.m_strUsersIni, "Users", "BOB", "", 256),
             QString("Bob Stone"));
    d.reject();
}

void TestDlgSendNote::modifyUser()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    WriteUsers(world);
    CScriptedAnswerer answerer;
    CDlgSendNote d(world.m_settings);
    d.show();
    ClickName(d, "BOB");
    const auto answer3 = CModalAnswer::Next<CDlgUserParams>([](CDlgUserParams* open3) {
        CDlgUserParams& params = *open3;
        // Mode 0 is editing and mode 1, seen in addUser, is adding. Both use the same dialog
        // class.
        QCOMPARE(params.m_nAddMode, 0);
        QCOMPARE(Edit(params, "1008")->text(), QString("Bob Stone"));
        // Without this selection the new name would be added to "BOB" instead of replacing it.
        Edit(params, "1007")->selectAll();
        QTest::keyClicks(Edit(params, "1007"), "ROBERT");
        QTest::mouseClick(Button(params, "1"), Qt::LeftButton);
    });
    QTest::mouseClick(Button(d, "1003"), Qt::LeftButton);
    // ROBERT moves behind DAVE, so the renamed entry is sorted in again and not just relabelled in
    // its old row.
    QCOMPARE(Items(d), (QStringList{"CARL", "DAVE", "ROBERT"}));
    QCOMPARE(Selected(d), QStringList{"ROBERT"});
    QCOMPARE(d.m_strCurrentName, QString("ROBERT"));
    // Delete and Modify are on for the renamed user, but Send is off although a name is selected.
    QCOMPARE(EnabledStates(d, {"1002", "1003", "1"}), QString("110"));
    QVERIFY(world.Cache().contains("ROBERT=Bob Stone"));
    // The short name is the key in the cache, so renaming has to remove the old entry as well as
    // write the new one.
    QVERIFY(!world.Cache().contains("BOB=Bob Stone"));
    // "&Send" comes back with the next change of the selection.
    ClickName(d, "CARL");
    QVERIFY(Button(d, "1")->isEnabled());
    d.reject();
}

void TestDlgSendNote::rescanList()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    WriteUsers(world);
    CScriptedAnswerer answerer;
    CDlgSendNote d(world.m_settings);
    d.show();
    ClickName(d, "BOB");
    // Answering No must leave the list unchanged, including DAVE, who exists just in the cache.
    answerer.AnswerNextBox(IDNO);
    QTest::mouseClick(Button(d, "1048"), Qt::LeftButton);
    QCOMPARE(answerer.BoxTexts(), QStringList{LoadString(IDS_RESCAN_USERS)});
    QCOMPARE(answerer.m_boxes.first().nFlags & 0x0Fu, unsigned(MB_YESNO));
    QCOMPARE(Items(d), (QStringList{"BOB", "CARL", "DAVE"}));

    // A user who joined meanwhile; the list becomes exactly the shared one.
    ProfileFile::WriteString(world.m_settings.m_strUsersIni, "Users", "FRED", "Fred");
    answerer.AnswerNextBox(IDYES);
    QTest::mouseClick(Button(d, "1048"), Qt::LeftButton);
    // DAVE is gone because the cache was rebuilt from the shared file, FRED is new, and the own
    // name ANNE and the deleted EVE are still left out.
    QCOMPARE(Items(d), (QStringList{"BOB", "CARL", "FRED"}));
    QCOMPARE(EnabledStates(d, {"1002", "1003", "1"}), QString("000"));
    QVERIFY(!QApplication::overrideCursor());
    d.reject();
}

// Rows of stored code, typed entry and whether the configuration opens. A "-" in the second column
// means that no code dialog is expected; an empty text cannot say that, because an empty entry is
// one of the cases.
void TestDlgSendNote::yourConfigBehindTheCode_data()
{
    QTest::addColumn<QString>("code"); // stored; empty: none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");

    QTest::newRow("no code: the configuration opens at once") << ""
                                                              << "-" << true;
    QTest::newRow("the right code") << "Ab12"
                                    << "Ab12" << true;
    QTest::newRow("a code in the wrong case") << "Ab12"
                                              << "ab12" << false;
    QTest::newRow("an empty entry") << "Ab12"
                                    << "" << false;
}

void TestDlgSendNote::yourConfigBehindTheCode()
{
    QFETCH(QString, code);
    QFETCH(QString, typed);
    QFETCH(bool, opens);

    CNoteTestKit kit;
    CRegistry reg;
    QVERIFY(reg.Open(kit.m_env.RegistryPath()));
    // The values are written and the registry is closed before kit.Start(), so that the main
    // window finds them when it starts.
    reg.SetString(RegKeys::Root, "CommMode", "1");
    reg.SetString(RegKeys::Root, "SharedDir", kit.m_env.SharedDir());
    reg.SetString(RegKeys::Root, "RefreshRate", "2");
    reg.Close();
    QVERIFY(QDir().mkpath(kit.m_env.SharedDir()));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CMainWindow& main = *kit.m_pMain;
    if (!code.isEmpty())
        QVERIFY(main.SetPersonalCode(code));
    QVERIFY(main.IsTimerActive(CMainWindow::TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR));
    // The stored refresh rate 2 becomes a period of 3000 ms. It is checked here so that the later
    // change to 32000 is known to come from the configuration dialog.
    QCOMPARE(int(main.m_nRefreshPeriod), 3000);

    CDlgSendNote d(main);
    d.show();
    bool codeAsked = false;
    bool configOpened = false;
    bool toldWrong = false;
    // Declared outside the conditions because the answers must still exist at the click further
    // down, and held by pointer because some rows need one of them or the other but not both.
    std::unique_ptr<CModalAnswer> answer4;
    std::unique_ptr<CModalAnswer> answer5;
    if (typed != "-") {
        answer4 = CModalAnswer::Next<CGetConfidentialCode>([&, typed](CGetConfidentialCode* open4) {
            CGetConfidentialCode& dialog = *open4;
            codeAsked = true;
            toldWrong = EnterCode(dialog, typed);
        });
    }
    // An answer is queued just for the dialog that should open. For a wrong code the configuration
    // must not appear at all.
    if (opens) {
        answer5 = CModalAnswer::Next<CDlgReceiveConfig>([&](CDlgReceiveConfig* open5) {
            CDlgReceiveConfig& config = *open5;
            configOpened = true;
            UserClick(Radio(config, "1016")); // low: every 32 s
            QTest::mouseClick(Button(config, "1"), Qt::LeftButton);
        });
    }
    QTest::mouseClick(Button(d, "1012"), Qt::LeftButton);
    QCOMPARE(codeAsked, typed != "-");
    // A wrong or empty entry must be reported. In the row without a code nothing is asked, so the
    // flag keeps its initial false.
    QCOMPARE(toldWrong, !opens);
    QCOMPARE(configOpened, opens);
    QVERIFY(kit.m_answerer.m_boxes.isEmpty()); // the folder is fine
    // Reloaded: the scan runs at the new period.
    QCOMPARE(int(main.m_nRefreshPeriod), opens ? 32000 : 3000);
    QVERIFY(main.IsTimerActive(CMainWindow::TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR));
    QCOMPARE(EnabledStates(d, kUserButtons), QString("11001"));
    d.reject();
}

void TestDlgSendNote::yourConfigTurnsCommunicationOff()
{
    CNoteTestKit kit;
    CRegistry reg;
    QVERIFY(reg.Open(kit.m_env.RegistryPath()));
    reg.SetString(RegKeys::Root, "CommMode", "1");
    reg.SetString(RegKeys::Root, "SharedDir", kit.m_env.SharedDir());
    reg.Close();
    QVERIFY(QDir().mkpath(kit.m_env.SharedDir()));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CMainWindow& main = *kit.m_pMain;
    CDlgSendNote d(main);
    d.show();
    // Radio button 1013 switches communication off in the configuration dialog. Saving must stop
    // the scan timer and disable the user controls of the send dialog, which stays open
    // throughout.
    const auto answer6 = CModalAnswer::Next<CDlgReceiveConfig>([](CDlgReceiveConfig* open6) {
        CDlgReceiveConfig& config = *open6;
        UserClick(Radio(config, "1013"));
        QTest::mouseClick(Button(config, "1"), Qt::LeftButton);
    });
    QTest::mouseClick(Button(d, "1012"), Qt::LeftButton);
    QCOMPARE(int(main.m_nCommMode), 0);
    QVERIFY(!main.IsTimerActive(CMainWindow::TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR));
    QCOMPARE(EnabledStates(d, kUserButtons), QString("00000"));

    // And on again, with a folder that is not there: that is told, and the scan starts.
    const QString missing = kit.m_env.Root() + "/nowhere";
    const auto answer7 = CModalAnswer::Next<CDlgReceiveConfig>([missing](CDlgReceiveConfig* open7) {
        CDlgReceiveConfig& config = *open7;
        UserClick(Radio(config, "1009"));
        // In this dialog 1010 is the folder field, unlike in the send dialog, where the same
        // number is the confidential box.
        UserType(Edit(config, "1010"), missing);
        QTest::mouseClick(Button(config, "1"), Qt::LeftButton);
    });
    QTest::mouseClick(Button(d, "1012"), Qt::LeftButton);
    QCOMPARE(int(main.m_nCommMode), 1);
    QCOMPARE(main.m_strSharedDir, missing);
    // The configuration asks whether to keep the folder (the answerer keeps it); the send
    // dialog then tells that it cannot be used.
    QCOMPARE(kit.m_answerer.m_boxes.size(), 2);
    QVERIFY(kit.m_answerer.m_boxes[0].nFlags & MB_YESNO);
    for (const SMessageBoxCall& box : kit.m_answerer.m_boxes)
        QVERIFY(box.strText.contains(missing));
    QVERIFY(main.IsTimerActive(CMainWindow::TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR));
    // The user controls follow the communication mode and not the state of the folder, so they are
    // on again although the folder is missing.
    QCOMPARE(EnabledStates(d, kUserButtons), QString("11001"));
    d.reject();
}

void TestDlgSendNote::mail_data()
{
    QTest::addColumn<QString>("resume");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("messages");

    // The expected bodies are built from the same header text that the dialog puts in front of the
    // note, so changing that string does not break the rows.
    const QString intro = LoadString(IDS_MAIL_HEADER);
    QTest::newRow("title and text")
        << "Meeting"
        << "Hello" << int(MailOpened) << intro + "Hello" << QStringList();
    QTest::newRow("an empty text") << "Empty"
                                   << "" << int(MailOpened) << intro << QStringList();
    QTest::newRow("lines end in CR LF")
        << "Two"
        << "one\ntwo" << int(MailOpened) << intro + "one\r\ntwo" << QStringList();
    // 5000 characters are more than the mail body can hold. The expected body is header plus text,
    // cut at 4095 bytes.
    const QString longText(5000, QLatin1Char('x'));
    QTest::newRow("cut to the mail buffer")
        << "Long" << longText << int(MailOpened) << (intro + longText).left(4095) << QStringList();
    // U+00E9 takes two bytes in UTF-8, so 2100 of them make 4200 bytes and exceed the limit.
    QString accents;
    for (int i = 0; i < 2100; ++i)
        accents += QChar(0xE9);
    // The bytes left after the header are halved and rounded down, so no character is cut in two.
    // A header of 100 bytes would leave 3995, room for 1997 characters or 3994 bytes. The formula
    // counts one byte per header character, so it holds as long as the header is plain ASCII.
    QTest::newRow("never inside a character")
        << "Accents" << accents << int(MailOpened)
        << intro + accents.left((4095 - intro.size()) / 2) << QStringList();
    QTest::newRow("no mail program") << "Meeting"
                                     << "Hello" << int(MailNoHandler) << intro + "Hello"
                                     << QStringList{CDlgSendNote::NoMailProgramText()};
    // The mail is attempted with the complete body in the failing cases too; the difference is the
    // message shown afterwards.
    QTest::newRow("the mail program fails")
        << "Meeting"
        << "Hello" << int(MailFailed) << intro + "Hello" << QStringList{"Send mail failure !"};
}

void TestDlgSendNote::mail()
{
    QFETCH(QString, resume);
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(QString, body);
    QFETCH(QStringList, messages);

    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    answerer.m_nMailResult = EMailResult(result);
    // Declared before the dialog, so it is destroyed after it and the pointer handed over below
    // stays valid for the dialog's whole life.
    QTextEdit edit;
    edit.setPlainText(text);
    // Selects part of the note, "el" in "Hello", to show that the whole text is mailed and not
    // just the selection. qMin keeps the positions inside shorter texts; for an empty note both
    // are 0.
    QTextCursor part = edit.textCursor();
    part.setPosition(qMin(1, int(text.size())));
    part.setPosition(qMin(3, int(text.size())), QTextCursor::KeepAnchor);
    edit.setTextCursor(part);
    CDlgSendNote d(world.m_settings);
    d.m_strResume = resume;
    d.m_pTextChild = &edit;
    d.show();
    QTest::mouseClick(Button(d, "1066"), Qt::LeftButton);
    QCOMPARE(answerer.m_mails.size(), 1);
    QCOMPARE(answerer.m_mails[0].strSubject, resume);
    QCOMPARE(answerer.m_mails[0].strBody, body);
    // The limit counts UTF-8 bytes, not characters, so the body is converted before it is
    // measured.
    QVERIFY(answerer.m_mails[0].strBody.toUtf8().size() < CDlgSendNote::kMailBodyBytes);
    QCOMPARE(answerer.BoxTexts(), messages);
    // The selection is reset to the start; the note and the dialog stay.
    QVERIFY(!edit.textCursor().hasSelection());
    QCOMPARE(edit.textCursor().position(), 0);
    QCOMPARE(edit.toPlainText(), text);
    QVERIFY(d.isVisible());
    d.reject();
}

void TestDlgSendNote::secondDialogRefused()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CDlgSendNote first(world.m_settings);
    first.show();
    CDlgSendNote second(world.m_settings);
    // The refusal happens in exec(), which returns at once instead of waiting for the user;
    // constructing a second dialog is still possible.
    QCOMPARE(second.exec(), int(QDialog::Rejected));
    QCOMPARE(answerer.BoxTexts(), QStringList{LoadString(IDS_ONE_DIALOG)});
    // The refused dialog must not disturb the one that is already open.
    QVERIFY(first.isVisible());
    first.reject();
}

void TestDlgSendNote::destroyedWhileOpenFreesTheFlag()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    // Nothing calls reject() or accept() here, so the destructor has to free the flag. The check
    // receives a factory instead of a dialog because it must control when the object is created
    // and destroyed.
    CheckDestroyedWhileOpenFreesTheFlag<CDlgSendNote>(
        [&] { return std::make_unique<CDlgSendNote>(world.m_settings); });
}

// Creates the QApplication that widgets need and runs the test class. The moc file is included
// below because the Q_OBJECT class is defined in a source file instead of a header.
QTEST_MAIN(TestDlgSendNote)
#include "tst_dlgsendnote.moc"
