/*
 * Works the configuration dialog as a user would, then checks the widgets, the registry, the
 * settings in memory and the user list USERS.INI. A test builds its own SSettingsWorld, stores
 * starting values, creates a CScriptedAnswerer that records message boxes, file dialogs and
 * sounds, and only then opens the dialog. Controls are found by their numeric names, and OK or
 * Cancel ends the scene. The static members s_bOpen and s_strPreviousName are shared by all
 * dialogs, so init() resets them before each row and cleanup() checks that the open flag was
 * released.
 */
#include "common/StringTable.h"
#include "dialogs/DlgReceiveConfig.h"
#include "platform/PasswordHash.h"
#include "platform/ProfileFile.h"
#include "tests/support/DialogInput.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PeerLock.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/SettingsWorld.h"
#include "tests/support/SingleDialogChecks.h"

#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QTest>

#include <memory>

class TestDlgReceiveConfig : public QObject
{
    Q_OBJECT
private slots:
    void init();
    // Runs after each row, once the test's dialogs are destroyed. A dialog that leaves the flag
    // set thus fails the very test that opened it, instead of making a later one refuse to open.
    void cleanup() { QCOMPARE(CDlgReceiveConfig::s_bOpen, 0); }

    void controls();
    void firstOpeningAndOkAtOnce();
    void storedChoicesShown_data();
    void storedChoicesShown();
    void communicationWritten_data();
    void communicationWritten();
    void renamingMarksTheOldNameDeleted();
    void commaRefused_data();
    void commaRefused();
    void shortNameThatCannotNameAFile_data();
    void shortNameThatCannotNameAFile();
    void sharedFolderCheckedWhenChosen_data();
    void sharedFolderCheckedWhenChosen();
    void userListLockedByPeerIsTold();
    void personalCode_data();
    void personalCode();
    void arrivalSound_data();
    void arrivalSound();
    void browsingAndTest();
    void cancelWritesNothing();
    void secondDialogRefused();
    void destroyedWhileOpenFreesTheFlag();
};

namespace {

// Control "1" is OK and "2" is Cancel. Clicking instead of calling accept() also covers what the
// button is connected to.
void PressOk(QWidget& d)
{
    QTest::mouseClick(Button(d, "1"), Qt::LeftButton);
}

// The order matters: a digit in an EnabledStates() string belongs to the control at the same place
// in this list, so "11111" means all five are usable. Among them are the file field 1035, its
// browse button 1036 and the Test button 1037.
const QList<const char*> kWaveControls{"5000", "5001", "1035", "1036", "1037"};

} // namespace

void TestDlgReceiveConfig::init()
{
    // Both members are static and outlive the dialogs, so a test that failed half way could leave
    // them set. Clearing them keeps that failure from spreading to the next row.
    CDlgReceiveConfig::s_bOpen = 0;
    CDlgReceiveConfig::s_strPreviousName.clear();
}

void TestDlgReceiveConfig::controls()
{
    // The order of these locals matters here and in the tests below. The dialog writes its results
    // into world.m_settings, so the world has to outlive it, and locals are destroyed in reverse
    // order of declaration.
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CDlgReceiveConfig d(world.m_settings);
    d.show();
    QCOMPARE(d.windowTitle(), QString("Your configuration"));
    QCOMPARE(d.objectName(), QString("105"));
    QCOMPARE(Edit(d, "1007")->maxLength(), 8);
    QCOMPARE(Edit(d, "1012")->maxLength(), 50);
    QCOMPARE(Edit(d, "1008")->maxLength(), 8);
    QCOMPARE(Edit(d, "1008")->echoMode(), QLineEdit::Password);
    QCOMPARE(Edit(d, "1010")->maxLength(), 255);
    QCOMPARE(Edit(d, "1035")->maxLength(), 255);
    QCOMPARE(Check(d, "1040")->text(), QString("Receive notes &in confidential mode"));
    QCOMPARE(Radio(d, "1013")->text(), QString("No comm&unications"));
    QCOMPARE(Radio(d, "1009")->text(), QString("Receive note in a &shared directory : "));
    QCOMPARE(Radio(d, "1014")->text(), QString("Hi&gh"));
    QCOMPARE(Radio(d, "1015")->text(), QString("&Medium"));
    QCOMPARE(Radio(d, "1016")->text(), QString("&Low"));
    QCOMPARE(Radio(d, "1038")->text(), QString("N&one"));
    QCOMPARE(Radio(d, "1033")->text(), QString("&Bip"));
    QCOMPARE(Radio(d, "1051")->text(), QString("&Wave file :"));
    QCOMPARE(Button(d, "1037")->text(), QString("&Test"));
    QVERIFY(Button(d, "1011")->isEnabled()); // the folder chooser exists here
    // The group boxes are looked up by title and not by number. The spaces around the titles are
    // part of the text compared.
    QStringList groups;
    for (auto* g : d.findChildren<QGroupBox*>())
        groups << g->title();
    QVERIFY(groups.contains("  General :  "));
    QVERIFY(groups.contains("  Communication mode :  "));
    QVERIFY(groups.contains("  Alarm when a note arrives :  "));
    QVERIFY(Button(d, "1")->isDefault());
    // The typed name is shown in capitals; a code longer than 8 cannot be typed.
    UserType(Edit(d, "1007"), "carl");
    QCOMPARE(Edit(d, "1007")->text(), QString("CARL"));
    // Nine digits are typed and the field itself drops the ninth, as its maxLength() is 8.
    UserType(Edit(d, "1008"), "123456789");
    QCOMPARE(Edit(d, "1008")->text(), QString("12345678"));
    QTest::mouseClick(Button(d, "1057"), Qt::LeftButton);
    // The whole list is compared, so Help has to ask exactly once, for context 49, and nothing may
    // have asked before it.
    QCOMPARE(answerer.m_helpContexts, QList<int>{49});
    d.reject();
}

void TestDlgReceiveConfig::firstOpeningAndOkAtOnce()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    // The default folder "." is the working folder: the test's own.
    const QString cwd = QDir::currentPath();
    // With nothing stored the folder falls back to ".", and OK writes USERS.INI there. Moving into
    // the world's root keeps that file out of the folder the tests were started from.
    QDir::setCurrent(world.m_env.Root());
    CScriptedAnswerer answerer;
    {
        // The dialog is destroyed at the end of this block, before the working folder is switched
        // back, since "." means whatever folder is current at that moment.
        CDlgReceiveConfig d(world.m_settings);
        d.show();
        QCOMPARE(Edit(d, "1007")->text(), QString("???"));
        QCOMPARE(Edit(d, "1012")->text(), QString("???"));
        QCOMPARE(Edit(d, "1008")->text(), QString());
        QCOMPARE(Edit(d, "1010")->text(), QString("."));
        // The digits follow the names given: 1009 on, 1013 off, 1014 on, 1015 and 1016 off, which
        // is the shared folder at the high rate.
        QCOMPARE(CheckedStates(d, {"1009", "1013", "1014", "1015", "1016"}), QString("10100"));
        PressOk(d);
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    QDir::setCurrent(cwd);
    QVERIFY(answerer.m_boxes.isEmpty());
    // OK stores the defaults just as if they had been typed. The high rate is stored as "2",
    // medium as "1" and low as "0".
    QCOMPARE(world.Text("YourName"), QString("???"));
    QCOMPARE(world.Text("YourRealName"), QString("???"));
    QCOMPARE(world.Text("CommMode"), QString("1"));
    QCOMPARE(world.Text("SharedDir"), QString("."));
    QCOMPARE(world.Text("RefreshRate"), QString("2"));
    QCOMPARE(world.Dword("ReceiveNotesInConfidential"), 0);
    QCOMPARE(ProfileFile::ReadString(world.m_env.Root() + "/USERS.INI", "Users", "???", "", 256),
             QString("???"));
    QVERIFY(!world.m_settings.HasPersonalCode());
}

void TestDlgReceiveConfig::storedChoicesShown_data()
{
    QTest::addColumn<QString>("commMode");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("alarmType");
    // 1009 1013, 1014 1015 1016, 1038 1033 1051
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("waveControls");

    // The eight digits fall into mode, rate and alarm. "10001001" reads as 10, 001 and 001: shared
    // folder, low, wave file.
    QTest::newRow("shared folder, low, wave") << "1"
                                              << "0" << 1 << "10001001"
                                              << "11111";
    QTest::newRow("none, medium, beep") << "0"
                                        << "1" << 0 << "01010010"
                                        << "00000";
    // These values match no button, yet they are treated differently: mode "7" leaves both mode
    // buttons off, while rate "x" falls back to high. That gives 00, 100 and 100.
    QTest::newRow("other mode, other rate, no sound") << "7"
                                                      << "x" << -1 << "00100100"
                                                      << "00000";
    // Alarm type 5 is neither 0 (beep) nor 1 (wave file), so "None" is checked and the wave
    // controls are disabled, just as for -1.
    QTest::newRow("any other alarm type counts as none") << "1"
                                                         << "2" << 5 << "10100100"
                                                         << "00000";
}

void TestDlgReceiveConfig::storedChoicesShown()
{
    QFETCH(QString, commMode);
    QFETCH(QString, rate);
    QFETCH(int, alarmType);
    QFETCH(QString, checked);
    QFETCH(QString, waveControls);

    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    CRegistry& reg = world.m_registry;
    // These values go into the registry after the settings object was built, so the fields can
    // show them only if they are read from the registry later. The alarm type and wave file are
    // set in memory instead, which is where the dialog takes them from.
    reg.SetString(RegKeys::Root, "YourName", "ANNE");
    reg.SetString(RegKeys::Root, "YourRealName", "Anne Martin");
    reg.SetString(RegKeys::Root, "CommMode", commMode);
    reg.SetString(RegKeys::Root, "RefreshRate", rate);
    reg.SetString(RegKeys::Root, "SharedDir", "/srv/notes");
    reg.SetDword(RegKeys::Root, "ReceiveNotesInConfidential", 0x10000u); // low 16 bits count
    world.m_settings.m_nReceiveAlarmType = alarmType;
    world.m_settings.m_strReceiveWaveFile = "/x/arrive.wav";
    CScriptedAnswerer answerer;
    CDlgReceiveConfig d(world.m_settings);
    d.show();
    QCOMPARE(Edit(d, "1007")->text(), QString("ANNE"));
    QCOMPARE(Edit(d, "1012")->text(), QString("Anne Martin"));
    QCOMPARE(Edit(d, "1010")->text(), QString("/srv/notes"));
    QCOMPARE(Edit(d, "1035")->text(), QString("/x/arrive.wav"));
    // 0x10000 is not zero, but its low 16 bits are, so the box has to stay unchecked. A plain test
    // for non-zero would check it.
    QVERIFY(!Check(d, "1040")->isChecked());
    QCOMPARE(CheckedStates(d, {"1009", "1013", "1014", "1015", "1016", "1038", "1033", "1051"}),
             checked);
    QCOMPARE(EnabledStates(d, kWaveControls), waveControls);
    // Opening the dialog notes the stored name in this static, before the user can edit the field.
    QCOMPARE(CDlgReceiveConfig::s_strPreviousName, QString("ANNE"));
    d.reject();
}

// An empty button name means no click, so the choice loaded from the registry stands. All rows
// start with folder "/old" and rate "1"; where "/old" comes back, the typed folder was not stored.
void TestDlgReceiveConfig::communicationWritten_data()
{
    QTest::addColumn<QString>("storedMode");
    QTest::addColumn<QString>("modeButton"); // clicked, or empty
    QTest::addColumn<QString>("rateButton");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("commMode");
    QTest::addColumn<QString>("sharedDir");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("memoryMode");

    QTest::newRow("shared folder, medium") << "0"
                                           << "1009"
                                           << "1015"
                                           << "/srv/notes"
                                           << "1"
                                           << "/srv/notes"
                                           << "1" << 1;
    QTest::newRow("low") << "1"
                         << ""
                         << "1016"
                         << "/srv/notes"
                         << "1"
                         << "/srv/notes"
                         << "0" << 1;
    // One separator at the end is cut and no more: "/srv/notes/" becomes "/srv/notes", while
    // "/srv/notes//" in the next row keeps one slash.
    QTest::newRow("a trailing slash goes") << "1"
                                           << ""
                                           << ""
                                           << "/srv/notes/"
                                           << "1"
                                           << "/srv/notes"
                                           << "1" << 1;
    QTest::newRow("two trailing slashes lose one") << "1"
                                                   << ""
                                                   << ""
                                                   << "/srv/notes//"
                                                   << "1"
                                                   << "/srv/notes/"
                                                   << "1" << 1;
    // The literal holds a single backslash, which is cut in the same way as a slash.
    QTest::newRow("a trailing backslash goes") << "1"
                                               << ""
                                               << ""
                                               << "notes\\"
                                               << "1"
                                               << "notes"
                                               << "1" << 1;
    // Cutting the only character would leave an empty path, so a lone "/" is stored as it is.
    QTest::newRow("the root stays") << "1"
                                    << ""
                                    << ""
                                    << "/"
                                    << "1"
                                    << "/"
                                    << "1" << 1;
    // Only the mode is stored. The typed folder and the click on the low rate are dropped, so
    // "/old" and "1" remain in the registry.
    QTest::newRow("no communications keeps folder and rate") << "1"
                                                             << "1013"
                                                             << "1016"
                                                             << "/elsewhere"
                                                             << "0"
                                                             << "/old"
                                                             << "1" << 0;
    // Mode "5" checks neither button, so OK leaves mode, folder and rate in the registry alone,
    // although a folder was typed and the low rate clicked. The mode in memory is expected to be
    // 1, not 5.
    QTest::newRow("another stored mode writes none of the three") << "5"
                                                                  << ""
                                                                  << "1016"
                                                                  << "/elsewhere"
                                                                  << "5"
                                                                  << "/old"
                                                                  << "1" << 1;
}

void TestDlgReceiveConfig::communicationWritten()
{
    QFETCH(QString, storedMode);
    QFETCH(QString, modeButton);
    QFETCH(QString, rateButton);
    QFETCH(QString, dir);
    QFETCH(QString, commMode);
    QFETCH(QString, sharedDir);
    QFETCH(QString, rate);
    QFETCH(int, memoryMode);

    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    CRegistry& reg = world.m_registry;
    reg.SetString(RegKeys::Root, "YourName", "ANNE");
    reg.SetString(RegKeys::Root, "YourRealName", "Anne Martin");
    reg.SetString(RegKeys::Root, "CommMode", storedMode);
    reg.SetString(RegKeys::Root, "SharedDir", "/old");
    reg.SetString(RegKeys::Root, "RefreshRate", "1");
    CScriptedAnswerer answerer;
    CDlgReceiveConfig d(world.m_settings);
    d.show();
    // The temporary made by toLatin1() lives until the end of the statement, so the name stays
    // valid during the lookup. Keeping only a pointer to it in a variable would not work.
    if (!modeButton.isEmpty())
        UserClick(Radio(d, modeButton.toLatin1()));
    if (!rateButton.isEmpty())
        UserClick(Radio(d, rateButton.toLatin1()));
    UserType(Edit(d, "1010"), dir);
    PressOk(d);
    // OK has to go through in all rows. Messages about the folder are not looked at here;
    // sharedFolderCheckedWhenChosen() covers them.
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(world.Text("CommMode"), commMode);
    QCOMPARE(world.Text("SharedDir"), sharedDir);
    QCOMPARE(world.Text("RefreshRate"), rate);
    QCOMPARE(int(world.m_settings.m_nCommMode), memoryMode);
    // Without the shared folder mode the typed folder is not taken over, so there is nothing to
    // compare in memory.
    if (commMode == "1")
        QCOMPARE(world.m_settings.m_strSharedDir, sharedDir);
}

void TestDlgReceiveConfig::renamingMarksTheOldNameDeleted()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    CRegistry& reg = world.m_registry;
    reg.SetString(RegKeys::Root, "YourName", "ALICE");
    reg.SetString(RegKeys::Root, "YourRealName", "Alice Bell");
    reg.SetString(RegKeys::Root, "SharedDir", world.m_env.SharedDir());
    const QString users = world.m_settings.m_strUsersIni;
    // The old name has to be in the list beforehand, so that the test sees an existing entry
    // change.
    QVERIFY(ProfileFile::WriteString(users, "Users", "ALICE", "Alice Bell"));
    CScriptedAnswerer answerer;
    CDlgReceiveConfig d(world.m_settings);
    d.show();
    UserType(Edit(d, "1007"), "bob");
    UserType(Edit(d, "1012"), "Bob Stone");
    UserType(Edit(d, "1010"), world.m_env.SharedDir());
    PressOk(d);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // The old entry is not removed: its value becomes the word "deleted", and BOB gets an entry of
    // his own beside it. The key is in capitals because the field turned the typed "bob" into
    // "BOB".
    QCOMPARE(ProfileFile::ReadString(users, "Users", "ALICE", "", 256), QString("deleted"));
    QCOMPARE(ProfileFile::ReadString(users, "Users", "BOB", "", 256), QString("Bob Stone"));
    // The new name has to arrive in the registry and in memory, so that the running program and
    // its next start agree on it.
    QCOMPARE(world.Text("YourName"), QString("BOB"));
    QCOMPARE(world.m_settings.m_strYourName, QString("BOB"));
    QCOMPARE(world.m_settings.m_strYourRealName, QString("Bob Stone"));
}

// The last column shows how far OK gets before the comma stops it. The short name is checked
// before USERS.INI is touched, so ALICE keeps her real name there. The real name and the code are
// checked later, when the rename has already marked her as deleted.
void TestDlgReceiveConfig::commaRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("oldMarked"); // ALICE in USERS.INI afterwards

    QTest::newRow("short name") << "1007"
                                << "AL,B"
                                << "Alice Bell";
    QTest::newRow("real name, after the user list changed") << "1012"
                                                            << "Bell, A"
                                                            << "deleted";
    QTest::newRow("code") << "1008"
                          << "a,b"
                          << "deleted";
}

void TestDlgReceiveConfig::commaRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, oldMarked);

    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    world.m_registry.SetString(RegKeys::Root, "YourName", "ALICE");
    const QString users = world.m_settings.m_strUsersIni;
    QVERIFY(ProfileFile::WriteString(users, "Users", "ALICE", "Alice Bell"));
    CScriptedAnswerer answerer;
    CDlgReceiveConfig d(world.m_settings);
    d.show();
    // focusWidget() returns null while the application has no active window, so the focus check
    // below depends on this call.
    QApplication::setActiveWindow(&d);
    // For the two later fields the name has to change too, as without a rename no old entry would
    // be marked. In the first row the name field takes the text with the comma itself.
    if (field != "1007")
        UserType(Edit(d, "1007"), "BOB");
    UserType(Edit(d, field.toLatin1()), text);
    PressOk(d);
    QVERIFY(d.isVisible());
    QCOMPARE(answerer.BoxTexts(), QStringList{LoadString(IDS_NO_COMMAS)});
    QCOMPARE(QApplication::focusWidget(), Edit(d, field.toLatin1()));
    // Only the comma is selected, so the next key replaces that character and the rest of the text
    // stays.
    QCOMPARE(Edit(d, field.toLatin1())->selectedText(), QString(","));
    // The registry keeps its old state in all three rows, even where the user list has already
    // changed. "(none)" is what Text() gives for a value that was never stored.
    QCOMPARE(world.Text("YourName"), QString("ALICE"));
    QCOMPARE(world.Text("YourRealName"), QString("(none)"));
    QCOMPARE(ProfileFile::ReadString(users, "Users", "ALICE", "", 256), oldMarked);
    d.reject();
}

// The second column is a piece of the message giving the reason, and the third is the part of the
// name that is left selected for the user to correct.
void TestDlgReceiveConfig::shortNameThatCannotNameAFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("selected");

    QTest::newRow("a slash") << "A/B"
                             << "\"/\" would put that file into a folder"
                             << "/";
    // This name holds both dots and a slash, and it is the slash that gets reported and selected.
    // The message about dots is for names that are nothing but "." or "..".
    QTest::newRow("leading dots and a slash") << "../X"
                                              << "\"/\" would put that file"
                                              << "/";
    QTest::newRow("one dot") << "."
                             << "the names \".\" and \"..\""
                             << ".";
    QTest::newRow("two dots") << ".."
                              << "the names \".\" and \"..\""
                              << "..";
    // C++ doubles the backslashes: the name typed is an A, one backslash and a B.
    QTest::newRow("a backslash") << "A\\B"
                                 << "\"\\\" or control characters"
                                 << "\\";
}

void TestDlgReceiveConfig::shortNameThatCannotNameAFile()
{
    QFETCH(QString, name);
    QFETCH(QString, says);
    QFETCH(QString, selected);

    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    world.m_registry.SetString(RegKeys::Root, "YourName", "ALICE");
    world.m_registry.SetString(RegKeys::Root, "SharedDir", world.m_env.SharedDir());
    const QString users = world.m_settings.m_strUsersIni;
    QVERIFY(ProfileFile::WriteString(users, "Users", "ALICE", "Alice Bell"));
    // The file is compared byte by byte afterwards, so even a rewrite with the same entries in
    // another layout would be noticed. Such a name has to stop OK before the user list is changed
    // at all.
    const QByteArray usersBefore = FileBytes(users);
    CScriptedAnswerer answerer;
    CDlgReceiveConfig d(world.m_settings);
    d.show();
    QApplication::setActiveWindow(&d);
    UserType(Edit(d, "1007"), name);
    PressOk(d);

    // Refused where it is typed, with the reason; nothing stored, the old name not given up.
    QVERIFY(d.isVisible());
    QCOMPARE(answerer.m_boxes.size(), 1);
    // The start of the message is common to all rows, and the piece from the table shows that the
    // reason fits the name typed. On failure the full text is printed.
    QVERIFY2(answerer.m_boxes[0].strText.startsWith("This version doesn't accept") &&
                 answerer.m_boxes[0].strText.contains(says),
             qPrintable(answerer.m_boxes[0].strText));
    QCOMPARE(QApplication::focusWidget(), Edit(d, "1007"));
    QCOMPARE(Edit(d, "1007")->selectedText(), selected);
    QCOMPARE(world.Text("YourName"), QString("ALICE"));
    QCOMPARE(FileBytes(users), usersBefore);
    d.reject();
}

// "@shared" and "@missing" are placeholders, because the real folders belong to a world that is
// built later, once per row. An answer of 0 goes with an empty message: no question is expected.
void TestDlgReceiveConfig::sharedFolderCheckedWhenChosen_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("says"); // empty: no question
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("kept");

    QTest::newRow("a usable folder") << "/old"
                                     << "@shared"
                                     << "" << 0 << true;
    QTest::newRow("a missing folder, kept for later") << "/old"
                                                      << "@missing"
                                                      << "does not exist" << int(IDYES) << true;
    QTest::newRow("a missing folder, chosen again") << "/old"
                                                    << "@missing"
                                                    << "does not exist" << int(IDNO) << false;
    // On Linux /proc exists but takes no new files, even from root, so this row does not depend on
    // which user runs the tests.
    QTest::newRow("a folder that cannot be written") << "/old"
                                                     << "/proc"
                                                     << "cannot be written" << int(IDNO) << false;
    // The folder is just as missing as in the rows above, but it equals the stored one. Only a
    // newly given folder is questioned, so no box appears and OK goes through.
    QTest::newRow("the folder given before is not asked about again") << "@missing"
                                                                      << "@missing"
                                                                      << "" << 0 << true;
}

void TestDlgReceiveConfig::sharedFolderCheckedWhenChosen()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, says);
    QFETCH(int, answer);
    QFETCH(bool, kept);

    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    const QString missing = world.m_env.Root() + "/not-yet";
    // Looping over pointers lets replace() change the fetched strings themselves, where a loop
    // over values would edit copies. Paths without a placeholder, such as "/old", pass through
    // unchanged.
    for (QString* dir : {&stored, &typed})
        dir->replace("@shared", world.m_env.SharedDir()).replace("@missing", missing);
    // Only the shared folder is created. The other one must not exist, or its rows would get no
    // question.
    QVERIFY(QDir().mkpath(world.m_env.SharedDir()));
    CRegistry& reg = world.m_registry;
    reg.SetString(RegKeys::Root, "YourName", "ANNE");
    reg.SetString(RegKeys::Root, "YourRealName", "Anne Martin");
    reg.SetString(RegKeys::Root, "CommMode", "1");
    reg.SetString(RegKeys::Root, "SharedDir", stored);
    CScriptedAnswerer answerer;
    // IDYES and IDNO are both non-zero, so an answer is queued exactly for the rows that expect a
    // question.
    if (answer)
        answerer.AnswerNextBox(answer);
    CDlgReceiveConfig d(world.m_settings);
    d.show();
    QApplication::setActiveWindow(&d);
    UserType(Edit(d, "1010"), typed);
    PressOk(d);

    if (says.isEmpty()) {
        QVERIFY(answerer.m_boxes.isEmpty());
    } else {
        QCOMPARE(answerer.m_boxes.size(), 1);
        const SMessageBoxCall& box = answerer.m_boxes[0];
        QVERIFY2(box.strText.contains(typed) && box.strText.contains(says) &&
                     box.strText.contains("Keep this shared directory all the same ?"),
                 qPrintable(box.strText));
        // The low four bits of the flags choose the buttons. The mask removes what lies above
        // them, such as the icon, which this test leaves open.
        QCOMPARE(box.nFlags & 0xF, unsigned(MB_YESNO));
    }
    // While the dialog is still open its result is not Accepted, so this one comparison also
    // covers the rows where OK is turned down.
    QCOMPARE(d.result() == QDialog::Accepted, kept);
    QCOMPARE(world.Text("SharedDir"), kept ? typed : stored);
    if (!kept) {
        QVERIFY(d.isVisible());
        QCOMPARE(QApplication::focusWidget(), Edit(d, "1010"));
        // The whole path is selected, so typing replaces it at once. This differs from a comma,
        // where only the character at fault is selected.
        QCOMPARE(Edit(d, "1010")->selectedText(), typed);
        d.reject();
    }
}

void TestDlgReceiveConfig::userListLockedByPeerIsTold()
{
    // Another member of the group keeps USERS.INI locked: the new real name cannot be
    // published, the dialog does not wait for it longer than a moment, and says so.
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    QVERIFY(QDir().mkpath(world.m_env.SharedDir()));
    CRegistry& reg = world.m_registry;
    reg.SetString(RegKeys::Root, "YourName", "ANNE");
    reg.SetString(RegKeys::Root, "YourRealName", "Anne Martin");
    reg.SetString(RegKeys::Root, "CommMode", "1");
    reg.SetString(RegKeys::Root, "SharedDir", world.m_env.SharedDir());
    const QString users = world.m_env.SharedDir() + "/USERS.INI";
    // The entry has to be written before the peer takes the lock, since afterwards a write from
    // here would be held off as well.
    QVERIFY(ProfileFile::WriteString(users, "Users", "ANNE", "Anne Martin"));
    // The wait belongs to ProfileFile as a whole, not to one dialog. It is shortened so that the
    // test does not dwell on the lock, and put back right after OK, before the checks below, which
    // leave the function when they fail.
    const int wait = ProfileFile::LockWait();
    ProfileFile::SetLockWait(200);
    CPeerLock peer(users);
    QVERIFY(peer.Locked());
    CScriptedAnswerer answerer;
    CDlgReceiveConfig d(world.m_settings);
    d.show();
    QApplication::setActiveWindow(&d);
    UserType(Edit(d, "1012"), "Anne Stone");
    PressOk(d);
    ProfileFile::SetLockWait(wait);

    // OK succeeds all the same. The new name is in the registry and only its publication failed,
    // so the list read further down still holds "Anne Martin".
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(world.Text("YourRealName"), QString("Anne Stone"));
    QCOMPARE(answerer.m_boxes.size(), 1);
    QVERIFY2(answerer.m_boxes[0].strText.contains(users) &&
                 answerer.m_boxes[0].strText.contains("another program keeps it locked"),
             qPrintable(answerer.m_boxes[0].strText));
    QCOMPARE(ProfileFile::ReadString(users, "Users", "ANNE", "", 256), QString("Anne Martin"));
    // Once the lock is gone, the same confirmation publishes the name and tells nothing.
    peer.Release();
    // A second dialog can open because OK on the first one released the flag. Nothing is typed
    // into it: it loads "Anne Stone" from the registry, and OK writes that name to the list
    // although it was not edited. The box count stays at the 1 from before.
    CDlgReceiveConfig again(world.m_settings);
    again.show();
    PressOk(again);
    QCOMPARE(answerer.m_boxes.size(), 1);
    QCOMPARE(ProfileFile::ReadString(users, "Users", "ANNE", "", 256), QString("Anne Stone"));
}

// The mask shown for a stored code is eight stars, whatever the length of the code: "Secret" has
// only six characters. Besides the edits named at the column, the table uses "paste:",
// "menupaste:" and "backspace".
void TestDlgReceiveConfig::personalCode_data()
{
    QTest::addColumn<QString>("stored"); // empty: no code
    QTest::addColumn<QString>("edit");   // "keep", "clear", "append:x" or a new code
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("result"); // the code afterwards; empty: none

    QTest::newRow("no code, untouched") << ""
                                        << "keep"
                                        << ""
                                        << "";
    QTest::newRow("no code, one typed") << ""
                                        << "Abc"
                                        << ""
                                        << "Abc";
    QTest::newRow("a code, untouched, is kept") << "Secret"
                                                << "keep"
                                                << "********"
                                                << "Secret";
    QTest::newRow("a code, emptied, is removed") << "Secret"
                                                 << "clear"
                                                 << "********"
                                                 << "";
    QTest::newRow("a code, replaced") << "Secret"
                                      << "New1"
                                      << "********"
                                      << "New1";
    // The field holds at most 8 characters and the mask fills it, so a key pressed at the end
    // could add nothing unless the mask is cleared first. That leaves "x" alone as the new code.
    QTest::newRow("typing after the mask keeps only what is typed") << "Secret"
                                                                    << "append:x"
                                                                    << "********"
                                                                    << "x";
    // The mask goes as a whole at the first key: stars typed or pasted are the code's own.
    QTest::newRow("stars typed over the mask are kept") << "Secret"
                                                        << "*x*y"
                                                        << "********"
                                                        << "*x*y";
    QTest::newRow("a star typed after the mask is kept") << "Secret"
                                                         << "append:*z"
                                                         << "********"
                                                         << "*z";
    QTest::newRow("a code pasted with the keys keeps its stars") << "Secret"
                                                                 << "paste:*p*q"
                                                                 << "********"
                                                                 << "*p*q";
    QTest::newRow("a code pasted from the menu keeps its stars") << "Secret"
                                                                 << "menupaste:**m*"
                                                                 << "********"
                                                                 << "**m*";
    // One backspace has to clear all eight stars. If it removed just one, the seven left over
    // would look like a new code made of stars; an empty field means no code.
    QTest::newRow("backspace on the mask removes the code") << "Secret"
                                                            << "backspace"
                                                            << "********"
                                                            << "";
}

void TestDlgReceiveConfig::personalCode()
{
    QFETCH(QString, stored);
    QFETCH(QString, edit);
    QFETCH(QString, shown);
    QFETCH(QString, result);

    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    world.m_registry.SetString(RegKeys::Root, "YourName", "ANNE");
    world.m_registry.SetString(RegKeys::Root, "SharedDir", world.m_env.SharedDir());
    if (!stored.isEmpty())
        QVERIFY(world.m_settings.SetPersonalCode(stored));
    CScriptedAnswerer answerer;
    CDlgReceiveConfig d(world.m_settings);
    d.show();
    QLineEdit* code = Edit(d, "1008");
    QCOMPARE(code->text(), shown);
    if (edit == "clear") {
        UserType(code, "");
    } else if (edit.startsWith("append:")) {
        // End drops any selection and puts the cursor behind the mask. With the mask selected,
        // typing would replace it anyway and the row would prove nothing. mid(7) skips the prefix
        // "append:"; "paste:" and "menupaste:" below take 6 and 10.
        code->setFocus();
        QTest::keyClick(code, Qt::Key_End);
        QTest::keyClicks(code, edit.mid(7));
    } else if (edit.startsWith("paste:")) {
        QGuiApplication::clipboard()->setText(edit.mid(6));
        code->setFocus();
        QTest::keyClick(code, Qt::Key_End);
        QTest::keySequence(code, QKeySequence::Paste);
    } else if (edit.startsWith("menupaste:")) {
        // What the field's context menu does: a paste at the cursor, after the mask.
        QGuiApplication::clipboard()->setText(edit.mid(10));
        code->setFocus();
        // end(false) moves the cursor without selecting. paste() then inserts the text without a
        // key press, so the mask has to go even when no key event reaches the field.
        code->end(false);
        code->paste();
    } else if (edit == "backspace") {
        code->setFocus();
        QTest::keyClick(code, Qt::Key_End);
        QTest::keyClick(code, Qt::Key_Backspace);
    } else if (edit != "keep") {
        // Any other text is the new code itself and takes the place of the mask, as with "New1" or
        // "*x*y".
        UserType(code, edit);
    }
    PressOk(d);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(answerer.m_boxes.isEmpty());
    const QString storedNow = world.Text("YourCode");
    if (result.isEmpty()) {
        // Without a code the registry value is absent altogether, neither an empty string nor a
        // hash of one.
        QVERIFY(!world.m_settings.HasPersonalCode());
        QCOMPARE(storedNow, QString("(none)"));
    } else {
        // Never in the clear: a hash that the code matches.
        QVERIFY(PasswordHash::IsHash(storedNow));
        // A very short code such as "x" could turn up in the text of the hash by chance, so the
        // search is made only from four characters up.
        if (result.size() >= 4)
            QVERIFY(!storedNow.contains(result));
        QVERIFY(world.m_settings.CheckPersonalCode(result));
        // The added "!" makes this differ from the right code in all rows, even where the code is
        // in lower case already, so it has to be refused.
        QVERIFY(!world.m_settings.CheckPersonalCode(result.toLower() + "!"));
    }
}

// The first column is the alarm type in memory when the dialog opens. In the first three rows the
// clicked button changes it, so a write is expected; in the last row the beep is already set and
// nothing may be written.
void TestDlgReceiveConfig::arrivalSound_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("wave");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("written"); // -2: not written
    QTest::addColumn<QString>("waveControls");

    QTest::newRow("none") << 0 << "1038"
                          << "" << -1 << -1 << "00000";
    QTest::newRow("beep") << -1 << "1033"
                          << "" << 0 << 0 << "00000";
    QTest::newRow("wave") << -1 << "1051"
                          << "/x/a.wav" << 1 << 1 << "11111";
    QTest::newRow("unchanged is not rewritten") << 0 << "1033"
                                                << "" << 0 << -2 << "00000";
}

void TestDlgReceiveConfig::arrivalSound()
{
    QFETCH(int, before);
    QFETCH(QString, button);
    QFETCH(QString, wave);
    QFETCH(int, type);
    QFETCH(int, written);
    QFETCH(QString, waveControls);

    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    world.m_settings.m_nReceiveAlarmType = before;
    CScriptedAnswerer answerer;
    CDlgReceiveConfig d(world.m_settings);
    d.show();
    UserClick(Radio(d, button.toLatin1()));
    // Checked before OK is pressed: the wave controls have to follow the radio button at once.
    QCOMPARE(EnabledStates(d, kWaveControls), waveControls);
    if (!wave.isEmpty())
        UserType(Edit(d, "1035"), wave);
    // With no folder stored the field shows ".", and OK would then work on a USERS.INI in the
    // working folder. Typing the world's folder keeps the files of this test inside its world.
    UserType(Edit(d, "1010"), world.m_env.SharedDir());
    PressOk(d);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(world.m_settings.m_nReceiveAlarmType, type);
    // Dword() gives -1 for an absent value, which is also what choosing "None" stores. In the
    // unchanged row the Text() check below settles it: "(none)" means that nothing was written.
    QCOMPARE(world.Dword("ReceiveAlarmType"), written == -2 ? -1 : written);
    if (written == -2)
        QCOMPARE(world.Text("ReceiveAlarmType"), QString("(none)"));
    QCOMPARE(world.m_settings.m_strReceiveWaveFile, wave);
    // A path reaches the registry only in the row that typed one; in the others the value stays
    // absent.
    QCOMPARE(world.Text("ReceiveWaveFile"), wave.isEmpty() ? QString("(none)") : wave);
}

void TestDlgReceiveConfig::browsingAndTest()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    // Type 1 makes the wave controls usable from the start. While disabled, the Test and "..."
    // buttons would ignore the clicks below.
    world.m_settings.m_nReceiveAlarmType = 1;
    world.m_settings.m_strReceiveWaveFile = "/x/stored.wav";
    CScriptedAnswerer answerer;
    CDlgReceiveConfig d(world.m_settings);
    d.show();
    // Test plays the stored file, not what is typed by hand.
    UserType(Edit(d, "1035"), "/typed.wav");
    QTest::mouseClick(Button(d, "1037"), Qt::LeftButton);
    QCOMPARE(answerer.m_sounds.size(), 1);
    QCOMPARE(answerer.m_sounds[0].strPath, QString("/x/stored.wav"));
    // The file chosen with "..." becomes the one played.
    answerer.AnswerNextFileDialog("/y/chosen.wav");
    QTest::mouseClick(Button(d, "1036"), Qt::LeftButton);
    QCOMPARE(answerer.m_fileDialogs.last().strFilter, LoadString(IDS_WAVE_FILTER));
    QCOMPARE(Edit(d, "1035")->text(), QString("/y/chosen.wav"));
    QTest::mouseClick(Button(d, "1037"), Qt::LeftButton);
    QCOMPARE(answerer.m_sounds.last().strPath, QString("/y/chosen.wav"));
    // The folder chooser fills the folder field; cancelling it leaves the field.
    answerer.AnswerNextFileDialog(world.m_env.SharedDir());
    QTest::mouseClick(Button(d, "1011"), Qt::LeftButton);
    QCOMPARE(answerer.m_fileDialogs.last().nKind, SFileDialogCall::Folder);
    QCOMPARE(Edit(d, "1010")->text(), world.m_env.SharedDir());
    // No answer is queued this time, which counts as cancelling, so the folder chosen before has
    // to remain.
    QTest::mouseClick(Button(d, "1011"), Qt::LeftButton);
    QCOMPARE(Edit(d, "1010")->text(), world.m_env.SharedDir());
    d.reject();
}

void TestDlgReceiveConfig::cancelWritesNothing()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    world.m_registry.SetString(RegKeys::Root, "YourName", "ALICE");
    CScriptedAnswerer answerer;
    CDlgReceiveConfig d(world.m_settings);
    d.show();
    // Name, mode and alarm are all changed first, so that Cancel has something to discard in each
    // place checked below.
    UserType(Edit(d, "1007"), "BOB");
    UserClick(Radio(d, "1013"));
    UserClick(Radio(d, "1051"));
    QTest::mouseClick(Button(d, "2"), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(world.Text("YourName"), QString("ALICE"));
    QCOMPARE(world.Text("CommMode"), QString("(none)"));
    QCOMPARE(world.Text("ReceiveAlarmType"), QString("(none)"));
    // The user list did not exist in this world, so finding no file shows that the rename never
    // got as far as USERS.INI.
    QVERIFY(!QFile::exists(world.m_settings.m_strUsersIni));
}

void TestDlgReceiveConfig::secondDialogRefused()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CDlgReceiveConfig first(world.m_settings);
    first.show();
    // Building a second dialog is allowed; the refusal comes from exec(), which shows one box and
    // returns Rejected at once. If the dialog opened instead, exec() would wait for input that
    // never comes and the test would hang.
    CDlgReceiveConfig second(world.m_settings);
    QCOMPARE(second.exec(), int(QDialog::Rejected));
    QCOMPARE(answerer.BoxTexts(), QStringList{LoadString(IDS_ONE_DIALOG)});
    QVERIFY(first.isVisible());
    // Releases the flag that cleanup() checks, after the line above has shown that the refusal
    // left the first dialog open.
    first.reject();
}

void TestDlgReceiveConfig::destroyedWhileOpenFreesTheFlag()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    // The helper is given a function that makes dialogs, not a finished one. It then owns the
    // dialog through the unique_ptr and can destroy it while it is open, with neither OK nor
    // Cancel pressed. Capturing by reference is enough, as the world outlives the call.
    CheckDestroyedWhileOpenFreesTheFlag<CDlgReceiveConfig>(
        [&] { return std::make_unique<CDlgReceiveConfig>(world.m_settings); });
}

QTEST_MAIN(TestDlgReceiveConfig)
#include "tst_dlgreceiveconfig.moc"
