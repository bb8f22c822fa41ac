/*
 * Tests the configuration dialog CDlgConfig: what it shows for given settings, what OK writes and
 * in which order, and what Cancel leaves alone. Most tests use an SWorld, whose registry starts
 * empty, so Stored() tells a value that was written from one that exists only in memory. The tests
 * at the main window use CNoteTestKit and check effects on timers and on the icon window.
 * g_nWinVersion and s_bOpen are globals that decide which controls work and whether a dialog may
 * open; init() sets both before each test.
 */
#include "app/MainWindow.h"
#include "common/StringTable.h"
#include "dialogs/DlgConfig.h"
#include "dialogs/DlgMin.h"
#include "platform/Registry.h"
#include "platform/WinVersion.h"
#include "settings/Settings.h"
#include "tests/support/DialogInput.h"
#include "tests/support/NoteTestKit.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/SingleDialogChecks.h"
#include "tests/support/TestEnv.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <QTimer>

namespace {

/** Settings on a private registry, without windows. */
class CTestSettings : public CSettings
{
public:
    using CSettings::CSettings;

protected:
    // Both overrides answer without a window, so a settings call cannot hold up the test run.
    bool RunFirstRunDialog(SFirstRunData&) override { return false; }
    int ShowMessage(const QString&, unsigned) override { return IDOK; }
};

/** A private registry, empty, and the settings on it with their defaults in memory. */
struct SWorld
{
    SWorld() { m_bOpen = m_registry.Open(m_env.RegistryPath()) && m_settings.OpenKeys(); }
    /** The stored number, or -1 when the value was never written. */
    int Stored(const char* name) const
    {
        // The root key is read directly and not through the settings, so a change made only in
        // memory does not show here.
        uint32_t value = 0;
        if (!m_registry.QueryDword(RegKeys::Root, QString::fromLatin1(name), &value))
            return -1;
        // A stored 0xFFFFFFFF would also come out as -1, so the marker for a missing value works
        // because the tests expect no negative number to be stored.
        return int(int32_t(value));
    }
    // The order matters: the environment supplies the path for the registry, and the settings
    // refer to the registry, so they are built last and destroyed first.
    CTestEnv m_env;
    CRegistry m_registry;
    CTestSettings m_settings{m_registry};
    bool m_bOpen = false;
};

/** "1" or "0" per control, in the order given: enabled, or checked. */
QString States(QWidget& d, const QList<const char*>& ids, bool enabled)
{
    QString s;
    for (const char* id : ids) {
        auto* w = Control<QWidget>(d, id);
        const auto* button = qobject_cast<QAbstractButton*>(w);
        // A control that is no button, such as a group box, counts as not checked. On NT 3, asking
        // which of 1064, 1060 and 1061 are enabled gives "101": the key button is off.
        const bool on = enabled ? w->isEnabled() : (button && button->isChecked());
        s += on ? QLatin1Char('1') : QLatin1Char('0');
    }
    return s;
}

// An empty string cannot mean "leave it", because emptying a field is itself an input that the
// rows test.
const QString kKeep = QStringLiteral("keep"); // field left as shown

} // namespace

// Each private slot is a test, apart from init, cleanup and the _data slots, whose rows are fed
// one by one to the test of the same name.
class TestDlgConfig : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controls();
    void opening_data();
    void opening();
    void distances_data();
    void distances();
    void refusedDistanceCanBeCorrected();
    void creationMethod_data();
    void creationMethod();
    void methodButtonsToggleTheIconOptions();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void storedDistanceLongerThanItsField();
    void displayNbNotesStartsAndStopsTheCount();
    void iconOnTopChangesTheStackingAtOnce();
    void iconMethodMakesTheIconWindow();
    void afterOkHook();
    void secondDialogRefusedWhileOneIsOpen();
    void refusedExecReturnsAtOnce();
    void destroyedWhileOpenFreesTheFlag();
};

// Starts each test on NT 4, where the note creation controls are disabled; tests that need those
// controls change the version before building the dialog.
void TestDlgConfig::init()
{
    CDlgConfig::s_bOpen = 0;
    g_nWinVersion = OSV_NT4;
}

// The version is put back before the comparison, because a failing QCOMPARE returns at once and
// would skip what follows.
void TestDlgConfig::cleanup()
{
    g_nWinVersion = OSV_NT4;
    QCOMPARE(CDlgConfig::s_bOpen, 0);
}

// Checks texts, field lengths and the default button. The limits of 4 and 3 characters matter to
// the distance tests, where longer input is cut.
void TestDlgConfig::controls()
{
    SWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CDlgConfig d(world.m_settings);
    d.show();
    QCOMPARE(d.objectName(), QString("108"));
    QCOMPARE(d.windowTitle(), QString("Plumtak Configuration"));
    QCOMPARE(Check(d, "1020")->text(), QString("Activate &attraction"));
    QCOMPARE(Edit(d, "1021")->maxLength(), 4);
    QCOMPARE(Edit(d, "1022")->maxLength(), 3);
    QCOMPARE(Check(d, "1067")->text(), QString("Display the # of notes in active wnd. title bar"));
    QCOMPARE(Control<QGroupBox>(d, "1064")->title(), QString("  Create Note by :  "));
    QCOMPARE(Control<QRadioButton>(d, "1060")->text(), QString::fromUtf8("&Key Alt + ²"));
    QCOMPARE(Control<QRadioButton>(d, "1061")->text(), QString("&Icon 'Add Note'"));
    QCOMPARE(Control<QGroupBox>(d, "1062")->title(), QString("  Add Note icon :  "));
    QCOMPARE(Check(d, "1058")->text(), QString("&Display always in top-most"));
    QCOMPARE(Check(d, "1059")->text(), QString("&Save the icon position"));
    QCOMPARE(Button(d, "1")->text(), QString("&OK"));
    QVERIFY(Button(d, "1")->isDefault());
    QCOMPARE(Button(d, "2")->text(), QString("&Cancel"));
    QCOMPARE(CDlgConfig::s_bOpen, 1);

    // Help is passed on with context 26 and must not close the dialog.
    QTest::mouseClick(Button(d, "1057"), Qt::LeftButton);
    QCOMPARE(answerer.m_helpContexts, QList<int>{26});
    QVERIFY(d.isVisible());
    d.reject();
}

// The two strings hold one digit per control, in the order named beside their columns. methodAfter
// is the creation method in memory once the dialog is shown.
void TestDlgConfig::opening_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("onTop");
    QTest::addColumn<int>("savePos");
    QTest::addColumn<QString>("enabled"); // 1064 1060 1061 1062 1058 1059
    QTest::addColumn<QString>("checked"); // 1060 1061 1058 1059
    QTest::addColumn<int>("methodAfter");

    // All three creation settings are 1, yet no button is checked: on this version the dialog does
    // not load them into the disabled controls.
    QTest::newRow("NT 4 and later: creation groups disabled, states not loaded")
        << int(OSV_NT4) << 1 << 1 << 1 << "000000"
        << "0000" << 1;
    QTest::newRow("Windows 95: the same") << int(OSV_WIN95) << 1 << 1 << 0 << "000000"
                                          << "0000" << 1;
    // Opening alone changes the method from 0 to 1, since the key cannot be chosen here. "101111"
    // has only the key button, 1060, disabled.
    QTest::newRow("NT 3: the key is off, the icon is the method")
        << int(OSV_NT3) << 0 << 1 << 0 << "101111"
        << "0110" << 1;
    QTest::newRow("NT 3: icon options as stored") << int(OSV_NT3) << 1 << 0 << 1 << "101111"
                                                  << "0101" << 1;
    // The icon options are greyed out but still loaded: "1011" means the key, top-most and save
    // position are checked while "111000" shows the last three controls disabled.
    QTest::newRow("Win32s, key method: icon options disabled")
        << int(OSV_WIN32S) << 0 << 1 << 1 << "111000"
        << "1011" << 0;
    QTest::newRow("Win32s, icon method: icon options enabled")
        << int(OSV_WIN32S) << 1 << 0 << 0 << "111111"
        << "0100" << 1;
}

// Fills the settings with values unlike the defaults, such as 120 and 35 for the distances, so a
// field left at its default would be noticed.
void TestDlgConfig::opening()
{
    QFETCH(int, version);
    QFETCH(int, method);
    QFETCH(int, onTop);
    QFETCH(int, savePos);
    QFETCH(QString, enabled);
    QFETCH(QString, checked);
    QFETCH(int, methodAfter);

    // Set before the dialog is built and shown, since the enabled controls depend on it.
    g_nWinVersion = int16_t(version);
    SWorld world;
    QVERIFY(world.m_bOpen);
    world.m_settings.m_nAddNoteMethode = int16_t(method);
    world.m_settings.m_bAddIconOnTop = onTop;
    world.m_settings.m_bSaveIconPos = savePos;
    world.m_settings.m_bAttractionOn = 0;
    world.m_settings.m_nXAttrac = 120;
    world.m_settings.m_nYAttrac = 35;
    world.m_settings.m_bDisplayNbNotes = 0;
    CScriptedAnswerer answerer;
    CDlgConfig d(world.m_settings);
    d.show();

    QCOMPARE(States(d, {"1064", "1060", "1061", "1062", "1058", "1059"}, true), enabled);
    QCOMPARE(States(d, {"1060", "1061", "1058", "1059"}, false), checked);
    QCOMPARE(int(world.m_settings.m_nAddNoteMethode), methodAfter);
    // The method taken on NT 3 is only in memory.
    QCOMPARE(world.Stored("AddNoteMethode"), -1);
    QVERIFY(!Check(d, "1020")->isChecked());
    QCOMPARE(Edit(d, "1021")->text(), QString("120"));
    QCOMPARE(Edit(d, "1022")->text(), QString("35"));
    QVERIFY(!Check(d, "1067")->isChecked());
    d.reject();
}

// storedX and storedY are the registry values after OK, memX and memY those in memory; all rows
// start from 75 and 20 in memory and nothing stored. With attraction on a bad distance is refused,
// with attraction off it is silently replaced.
void TestDlgConfig::distances_data()
{
    QTest::addColumn<int>("attractionBefore");
    QTest::addColumn<bool>("toggleAttraction");
    QTest::addColumn<QString>("x"); // typed, or kKeep
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("refusedAt"); // field given the focus after 60031, or ""
    QTest::addColumn<int>("storedX");       // -1: not written
    QTest::addColumn<int>("storedY");
    QTest::addColumn<int>("memX");
    QTest::addColumn<int>("memY");

    // Shown at opening: 75 and 20.
    QTest::newRow("OK without changes leaves the distances untouched")
        << 1 << false << kKeep << kKeep << "" << -1 << -1 << 75 << 20;
    // What counts is the text, not whether the user typed: retyping 75 and 20 writes nothing.
    QTest::newRow("same text typed again counts as unchanged") << 1 << false << "75"
                                                               << "20"
                                                               << "" << -1 << -1 << 75 << 20;
    QTest::newRow("attraction on, new distances stored") << 1 << false << "300"
                                                         << "45"
                                                         << "" << 300 << 45 << 300 << 45;
    QTest::newRow("attraction on, horizontal 0: refused")
        << 1 << false << "0" << kKeep << "1021" << -1 << -1 << 75 << 20;
    // The fields are handled one after the other. The horizontal 100 is stored and stays so,
    // although the vertical 0 then keeps the dialog open.
    QTest::newRow("attraction on, vertical 0: refused after the horizontal is stored")
        << 1 << false << "100"
        << "0"
        << "1022" << 100 << -1 << 100 << 20;
    QTest::newRow("attraction on, 2000 is the largest") << 1 << false << "2000"
                                                        << "999"
                                                        << "" << 2000 << 999 << 2000 << 999;
    QTest::newRow("attraction on, 2001 refused")
        << 1 << false << "2001" << kKeep << "1021" << -1 << -1 << 75 << 20;
    QTest::newRow("attraction on, 1 is the smallest") << 1 << false << "1"
                                                      << "1"
                                                      << "" << 1 << 1 << 1 << 1;
    QTest::newRow("attraction on, emptied field refused")
        << 1 << false << "" << kKeep << "1021" << -1 << -1 << 75 << 20;
    QTest::newRow("attraction on, letters refused")
        << 1 << false << "ab" << kKeep << "1021" << -1 << -1 << 75 << 20;
    // Parsing stops at the first character that is no digit: "12ab" gives 12 and "7x" gives 7.
    // Without a leading digit, as in "ab", the input is refused.
    QTest::newRow("leading digits are taken") << 1 << false << "12ab"
                                              << "7x"
                                              << "" << 12 << 7 << 12 << 7;
    // The cut happens while typing: 1234 ends as 123 in the field, and that is what OK reads.
    QTest::newRow("the vertical field takes three digits") << 1 << false << kKeep << "1234"
                                                           << "" << -1 << 123 << 75 << 123;
    QTest::newRow("the horizontal field takes four digits")
        << 1 << false << "12345" << kKeep << "" << 1234 << -1 << 1234 << 20;
    // The fall-backs are 50 horizontally and 20 vertically, not the earlier values: the horizontal
    // distance was 75 and still becomes 50.
    QTest::newRow("attraction off: 5000 becomes 50, 0 becomes 20") << 0 << false << "5000"
                                                                   << "0"
                                                                   << "" << 50 << 20 << 50 << 20;
    QTest::newRow("attraction off: emptied fields fall back") << 0 << false << ""
                                                              << ""
                                                              << "" << 50 << 20 << 50 << 20;
    QTest::newRow("attraction off: valid distances kept") << 0 << false << "10"
                                                          << "30"
                                                          << "" << 10 << 30 << 10 << 30;
    // The state of the check box at the moment of OK decides, not the stored setting, so turning
    // attraction off and typing 0 is accepted in the same visit.
    QTest::newRow("attraction turned off in the dialog: silent fall-back")
        << 1 << true << "0"
        << "0"
        << "" << 50 << 20 << 50 << 20;
    QTest::newRow("attraction turned on in the dialog: refused")
        << 0 << true << "0" << kKeep << "1021" << -1 << -1 << 75 << 20;
}

// Types the row's distances, presses OK once and then checks either the closed dialog or the
// refusal.
void TestDlgConfig::distances()
{
    QFETCH(int, attractionBefore);
    QFETCH(bool, toggleAttraction);
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QString, refusedAt);
    QFETCH(int, storedX);
    QFETCH(int, storedY);
    QFETCH(int, memX);
    QFETCH(int, memY);

    SWorld world;
    QVERIFY(world.m_bOpen);
    world.m_settings.m_bAttractionOn = attractionBefore;
    CScriptedAnswerer answerer;
    CDlgConfig d(world.m_settings);
    d.show();
    QCOMPARE(Check(d, "1020")->isChecked(), attractionBefore != 0);
    QCOMPARE(Edit(d, "1021")->text(), QString("75"));
    QCOMPARE(Edit(d, "1022")->text(), QString("20"));
    if (toggleAttraction)
        UserClick(Check(d, "1020"));
    if (x != kKeep)
        UserType(Edit(d, "1021"), x);
    if (y != kKeep)
        UserType(Edit(d, "1022"), y);
    // Moves the focus away from the edit fields, so that finding it in the refused field later
    // proves the dialog put it there.
    Button(d, "1")->setFocus();
    QSignalSpy finished(&d, &QDialog::finished);
    QTest::mouseClick(Button(d, "1"), Qt::LeftButton);

    const int attractionNow = toggleAttraction ? !attractionBefore : attractionBefore;
    // "AttractionOn" is stored first, whatever follows.
    QCOMPARE(world.Stored("AttractionOn"), attractionNow);
    QCOMPARE(world.m_settings.m_bAttractionOn, attractionNow);
    QCOMPARE(world.Stored("XAttrac"), storedX);
    QCOMPARE(world.Stored("YAttrac"), storedY);
    QCOMPARE(int(world.m_settings.m_nXAttrac), memX);
    QCOMPARE(int(world.m_settings.m_nYAttrac), memY);
    if (refusedAt.isEmpty()) {
        QVERIFY(answerer.m_boxes.isEmpty());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // The display option was not changed, yet it is written on each accepted OK. That makes it
        // a good sign that OK ran to its end.
        QCOMPARE(world.Stored("DisplayNbNotes"), 1);
        QCOMPARE(CDlgConfig::s_bOpen, 0);
    } else {
        QCOMPARE(answerer.BoxTexts(), QStringList{LoadString(IDS_ATTRACTION_RANGE)});
        QCOMPARE(answerer.m_boxes[0].nFlags, unsigned(MB_OK | MB_SYSTEMMODAL));
        // No finished signal: a refusal leaves the same dialog open for correction, still holding
        // s_bOpen.
        QCOMPARE(finished.count(), 0);
        QVERIFY(d.isVisible());
        QCOMPARE(d.focusWidget(), Edit(d, qPrintable(refusedAt)));
        // The steps after the refusal did not run.
        QCOMPARE(world.Stored("DisplayNbNotes"), -1);
        QCOMPARE(CDlgConfig::s_bOpen, 1);
        d.reject();
    }
}

// A refusal must not leave any state behind: the same dialog accepts a corrected distance, without
// a second message.
void TestDlgConfig::refusedDistanceCanBeCorrected()
{
    SWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CDlgConfig d(world.m_settings);
    d.show();
    UserType(Edit(d, "1021"), "0");
    QTest::mouseClick(Button(d, "1"), Qt::LeftButton);
    QVERIFY(d.isVisible());
    QCOMPARE(answerer.m_boxes.size(), 1);

    UserType(Edit(d, "1021"), "150");
    QTest::mouseClick(Button(d, "1"), Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(answerer.m_boxes.size(), 1);
    QCOMPARE(world.Stored("XAttrac"), 150);
    // The vertical field was not edited, so even the successful OK does not write it.
    QCOMPARE(world.Stored("YAttrac"), -1);
}

// The method is written only when it changed, the icon options whenever the icon is the accepted
// method. Columns starting with "stored" are -1 for values that must stay unwritten.
void TestDlgConfig::creationMethod_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("method");
    QTest::addColumn<QStringList>("clicks"); // controls clicked before OK
    QTest::addColumn<bool>("refusedKey");    // the keyboard method's message
    QTest::addColumn<int>("storedMethod");   // -1: not written
    QTest::addColumn<int>("storedOnTop");
    QTest::addColumn<int>("storedSavePos");
    QTest::addColumn<int>("memMethod");
    QTest::addColumn<int>("memOnTop");
    QTest::addColumn<int>("memSavePos");

    // Stored before: "AddIconOnTop" 1, "SaveIconPos" 0.
    QTest::newRow("NT 4 and later: OK never touches the creation settings")
        << int(OSV_NT4) << 1 << QStringList{} << false << -1 << -1 << -1 << 1 << 1 << 0;
    QTest::newRow("Windows 95: the same")
        << int(OSV_WIN95) << 1 << QStringList{} << false << -1 << -1 << -1 << 1 << 1 << 0;
    // Nothing was clicked, but the options are written as they are: 1 and 0. The method stays at
    // -1 because it was the icon already.
    QTest::newRow("Win32s, icon kept: its options written")
        << int(OSV_WIN32S) << 1 << QStringList{} << false << -1 << 1 << 0 << 1 << 1 << 0;
    QTest::newRow("Win32s, icon options changed")
        << int(OSV_WIN32S) << 1 << QStringList{"1058", "1059"} << false << -1 << 0 << 1 << 1 << 0
        << 1;
    QTest::newRow("Win32s, the key chosen instead of the icon: refused, icon kept")
        << int(OSV_WIN32S) << 1 << QStringList{"1060"} << true << -1 << -1 << -1 << 1 << 1 << 0;
    // The top-most option was unticked before the key was chosen. The refusal skips the options as
    // well, so memory keeps 1 for it.
    QTest::newRow("Win32s, the key chosen after changing options: options not written")
        << int(OSV_WIN32S) << 1 << QStringList{"1058", "1060"} << true << -1 << -1 << -1 << 1 << 1
        << 0;
    QTest::newRow("Win32s, key method kept: nothing written")
        << int(OSV_WIN32S) << 0 << QStringList{} << false << -1 << -1 << -1 << 0 << 1 << 0;
    // The order of clicks counts: 1059 is disabled until 1061 selects the icon.
    QTest::newRow("Win32s, from the key to the icon")
        << int(OSV_WIN32S) << 0 << QStringList{"1061", "1059"} << false << 1 << 1 << 1 << 1 << 1
        << 1;
    // The method was switched to 1 in memory on opening, so OK finds no change to write and only
    // the options reach the registry.
    QTest::newRow("NT 3: the icon taken at opening, options written")
        << int(OSV_NT3) << 0 << QStringList{"1058"} << false << -1 << 0 << 0 << 1 << 0 << 0;
}

// Clicks the row's controls, presses OK and compares registry and memory separately, as some
// changes are meant to stay in memory.
void TestDlgConfig::creationMethod()
{
    QFETCH(int, version);
    QFETCH(int, method);
    QFETCH(QStringList, clicks);
    QFETCH(bool, refusedKey);
    QFETCH(int, storedMethod);
    QFETCH(int, storedOnTop);
    QFETCH(int, storedSavePos);
    QFETCH(int, memMethod);
    QFETCH(int, memOnTop);
    QFETCH(int, memSavePos);

    g_nWinVersion = int16_t(version);
    SWorld world;
    QVERIFY(world.m_bOpen);
    world.m_settings.m_nAddNoteMethode = int16_t(method);
    world.m_settings.m_bAddIconOnTop = 1;
    world.m_settings.m_bSaveIconPos = 0;
    CScriptedAnswerer answerer;
    CDlgConfig d(world.m_settings);
    d.show();
    for (const QString& id : clicks)
        UserClick(Control<QAbstractButton>(d, qPrintable(id)));
    QTest::mouseClick(Button(d, "1"), Qt::LeftButton);

    // The refusal is told, and the dialog still closes with OK.
    QCOMPARE(answerer.BoxTexts(), refusedKey
                                      ? QStringList{QString::fromUtf8(
                                            "Cannot use Alt+² for creating notes : use the icon !")}
                                      : QStringList{});
    // Only MB_OK here, unlike the distance refusal, which also carries MB_SYSTEMMODAL.
    if (refusedKey)
        QCOMPARE(answerer.m_boxes[0].nFlags, unsigned(MB_OK));
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(!d.isVisible());
    QCOMPARE(world.Stored("AddNoteMethode"), storedMethod);
    QCOMPARE(world.Stored("AddIconOnTop"), storedOnTop);
    QCOMPARE(world.Stored("SaveIconPos"), storedSavePos);
    QCOMPARE(int(world.m_settings.m_nAddNoteMethode), memMethod);
    QCOMPARE(world.m_settings.m_bAddIconOnTop, memOnTop);
    QCOMPARE(world.m_settings.m_bSaveIconPos, memSavePos);
    // The steps after the creation method always run.
    QCOMPARE(world.Stored("DisplayNbNotes"), 1);
    QCOMPARE(world.Stored("AttractionOn"), 1);
}

// Win32s is the version on which both methods can be selected, so the icon options can be seen
// going off with the key and on again with the icon.
void TestDlgConfig::methodButtonsToggleTheIconOptions()
{
    g_nWinVersion = OSV_WIN32S;
    SWorld world;
    QVERIFY(world.m_bOpen);
    world.m_settings.m_nAddNoteMethode = 1;
    CScriptedAnswerer answerer;
    CDlgConfig d(world.m_settings);
    d.show();
    const QList<const char*> icon{"1062", "1058", "1059"};
    QCOMPARE(States(d, icon, true), QString("111"));
    UserClick(Control<QRadioButton>(d, "1060"));
    // This is the dialog's own copy, which follows the click at once; the registry is checked
    // separately below.
    QCOMPARE(d.m_nAddNoteMethode, int16_t(0));
    QCOMPARE(States(d, icon, true), QString("000"));
    UserClick(Control<QRadioButton>(d, "1061"));
    QCOMPARE(d.m_nAddNoteMethode, int16_t(1));
    QCOMPARE(States(d, icon, true), QString("111"));
    // Nothing is stored before OK.
    QCOMPARE(world.Stored("AddNoteMethode"), -1);
    d.reject();
}

// The rows differ in how the dialog is left and in whether an OK was refused before.
void TestDlgConfig::cancelWritesNothing_data()
{
    QTest::addColumn<bool>("afterRefusal");
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("every option changed, then Cancel") << false << false;
    QTest::newRow("every option changed, then Escape") << false << true;
    QTest::newRow("Cancel after a refused distance") << true << false;
}

// Changes options and distances, leaves without a successful OK, and expects the settings in
// memory to be just as they were.
void TestDlgConfig::cancelWritesNothing()
{
    QFETCH(bool, afterRefusal);
    QFETCH(bool, byEscape);

    g_nWinVersion = OSV_WIN32S;
    SWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CDlgConfig d(world.m_settings);
    d.show();
    UserClick(Check(d, "1067"));
    UserClick(Check(d, "1058"));
    UserClick(Check(d, "1059"));
    // Clicking the count option has no effect until OK.
    QCOMPARE(world.m_settings.m_bDisplayNbNotes, 1);
    UserType(Edit(d, "1022"), "40");
    // The refused 0 is horizontal and comes before the vertical field is handled, so the 40 typed
    // there must not be stored either. Attraction stays on here, as otherwise 0 would be replaced
    // and accepted.
    if (afterRefusal) {
        UserType(Edit(d, "1021"), "0");
        QTest::mouseClick(Button(d, "1"), Qt::LeftButton);
        QVERIFY(d.isVisible());
    } else {
        // Turns attraction off and types a valid distance, so here only the cancelling keeps the
        // changes from being saved.
        UserClick(Check(d, "1020"));
        UserType(Edit(d, "1021"), "333");
    }
    if (byEscape)
        QTest::keyClick(&d, Qt::Key_Escape);
    else
        QTest::mouseClick(Button(d, "2"), Qt::LeftButton);

    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(CDlgConfig::s_bOpen, 0);
    // A refused OK has already stored "AttractionOn"; nothing else is ever stored.
    QCOMPARE(world.Stored("AttractionOn"), afterRefusal ? 1 : -1);
    for (const char* name :
         {"XAttrac", "YAttrac", "DisplayNbNotes", "AddNoteMethode", "AddIconOnTop", "SaveIconPos"})
        QCOMPARE(world.Stored(name), -1);
    QCOMPARE(world.m_settings.m_bAttractionOn, 1);
    QCOMPARE(int(world.m_settings.m_nXAttrac), 75);
    QCOMPARE(int(world.m_settings.m_nYAttrac), 20);
    QCOMPARE(world.m_settings.m_bDisplayNbNotes, 1);
    QCOMPARE(world.m_settings.m_bAddIconOnTop, 1);
    QCOMPARE(world.m_settings.m_bSaveIconPos, 0);
}

void TestDlgConfig::storedDistanceLongerThanItsField()
{
    // A stored distance wider than its field shows cut; OK without typing leaves it.
    SWorld world;
    QVERIFY(world.m_bOpen);
    // Both values are beyond what the fields can hold, and 12345 is also above the allowed 2000.
    // OK must compare with the text as shown, "1234", or an untouched field would count as
    // changed.
    world.m_settings.m_nXAttrac = 12345;
    world.m_settings.m_nYAttrac = 1500;
    CScriptedAnswerer answerer;
    CDlgConfig d(world.m_settings);
    d.show();
    QCOMPARE(Edit(d, "1021")->text(), QString("1234"));
    QCOMPARE(Edit(d, "1022")->text(), QString("150"));
    QTest::mouseClick(Button(d, "1"), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(answerer.m_boxes.isEmpty());
    QCOMPARE(world.Stored("XAttrac"), -1);
    QCOMPARE(world.Stored("YAttrac"), -1);
    QCOMPARE(int(world.m_settings.m_nXAttrac), 12345);
}

// Passes the main window as the settings, so that OK acts on the running timer and not only on
// stored values.
void TestDlgConfig::displayNbNotesStartsAndStopsTheCount()
{
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    // The count timer runs only after this start-up step, and the loop below depends on finding it
    // running.
    kit.StartUpTick();
    CMainWindow& main = *kit.m_pMain;
    QVERIFY(main.IsTimerActive(CMainWindow::TIMER__DISPLAY_NB_NOTES));

    // Each pass starts from what the previous one left: first the option goes from on to off, then
    // back to on, which is why the box must show !on at opening.
    for (const bool on : {false, true}) {
        CDlgConfig d(main);
        d.show();
        QCOMPARE(Check(d, "1067")->isChecked(), !on);
        UserClick(Check(d, "1067"));
        // No effect before OK.
        QCOMPARE(main.IsTimerActive(CMainWindow::TIMER__DISPLAY_NB_NOTES), !on);
        QTest::mouseClick(Button(d, "1"), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(main.m_bDisplayNbNotes, on ? 1 : 0);
        QCOMPARE(main.IsTimerActive(CMainWindow::TIMER__DISPLAY_NB_NOTES), on);
        // 99 is neither of the expected results, so a query that left it alone would fail the
        // comparison.
        uint32_t stored = 99;
        QVERIFY(main.Registry().QueryDword(RegKeys::Root, "DisplayNbNotes", &stored));
        QCOMPARE(stored, on ? 1u : 0u);
    }
}

// Follows the stay-on-top hint of an existing icon window through two visits to the dialog, off
// and then on again.
void TestDlgConfig::iconOnTopChangesTheStackingAtOnce()
{
    g_nWinVersion = OSV_WIN32S;
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    CMainWindow& main = *kit.m_pMain;
    // Creates the icon window first; the dialog then has a live window whose stacking it can
    // change.
    main.MakeCreationTrigger(false);
    QVERIFY(main.m_pDlgMin);
    QVERIFY(main.m_pDlgMin->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    for (const bool on : {false, true}) {
        CDlgConfig d(main);
        d.show();
        QCOMPARE(Check(d, "1058")->isChecked(), !on);
        UserClick(Check(d, "1058"));
        // The click alone must not alter the window; the hint may change only with OK.
        QCOMPARE(main.m_pDlgMin->windowFlags().testFlag(Qt::WindowStaysOnTopHint), !on);
        QTest::mouseClick(Button(d, "1"), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(main.m_bAddIconOnTop, on ? 1 : 0);
        QCOMPARE(main.m_pDlgMin->windowFlags().testFlag(Qt::WindowStaysOnTopHint), on);
        // Qt hides a window when its flags are changed, so the icon disappears unless it is shown
        // again afterwards.
        QVERIFY(main.m_pDlgMin->isVisible());
    }
}

// Choosing the icon must create its window as soon as OK is pressed, without a restart.
void TestDlgConfig::iconMethodMakesTheIconWindow()
{
    g_nWinVersion = OSV_WIN32S;
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    CMainWindow& main = *kit.m_pMain;
    QVERIFY(!main.m_pDlgMin);
    QVERIFY(!main.m_pTrayIcon);
    // Starts from the key method, so that selecting 1061 is a real change; with the icon already
    // set, OK would not treat the method as new.
    main.m_nAddNoteMethode = 0;

    CDlgConfig d(main);
    d.show();
    UserClick(Control<QRadioButton>(d, "1061"));
    QTest::mouseClick(Button(d, "1"), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(main.m_pDlgMin);
    QVERIFY(main.m_pDlgMin->isVisible());
    QCOMPARE(int(main.m_nAddNoteMethode), 1);
}

// m_fnAfterOk must run exactly once per accepted OK, after the dialog is hidden and the new
// distance is in the settings. Refusals and Cancel must not call it.
void TestDlgConfig::afterOkHook()
{
    SWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CDlgConfig d(world.m_settings);
    int calls = 0;
    bool openDuringCall = true;
    int16_t xDuringCall = 0;
    // Captures the state inside the call, because after the click returns the dialog is closed in
    // any case and the order could no longer be seen.
    d.m_fnAfterOk = [&] {
        ++calls;
        openDuringCall = d.isVisible();
        xDuringCall = world.m_settings.m_nXAttrac;
    };
    d.show();
    UserType(Edit(d, "1021"), "0");
    QTest::mouseClick(Button(d, "1"), Qt::LeftButton);
    QCOMPARE(calls, 0); // refused: nothing to recompute yet
    UserType(Edit(d, "1021"), "90");
    QTest::mouseClick(Button(d, "1"), Qt::LeftButton);
    QCOMPARE(calls, 1);
    QVERIFY(!openDuringCall);
    QCOMPARE(xDuringCall, int16_t(90));

    // The same dialog object is shown again and cancelled; the hook is still set but must stay
    // silent.
    d.show();
    d.reject();
    QCOMPARE(calls, 1);
}

// The refused dialog must announce itself, close, store nothing and leave the first dialog
// working.
void TestDlgConfig::secondDialogRefusedWhileOneIsOpen()
{
    SWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CDlgConfig first(world.m_settings);
    first.show();

    {
        CDlgConfig second(world.m_settings);
        int calls = 0;
        second.m_fnAfterOk = [&] { ++calls; };
        // Connected before show(), as the refusal sends its signal during that call.
        QSignalSpy rejected(&second, &QDialog::rejected);
        second.show();
        QCOMPARE(answerer.BoxTexts(), QStringList{LoadString(IDS_ONE_DIALOG)});
        QVERIFY(answerer.m_boxes[0].nFlags & MB_SYSTEMMODAL);
        QCOMPARE(second.m_bRefused, 1);
        QVERIFY(!second.isVisible());
        QCOMPARE(rejected.count(), 1);
        second.reject();
        // The hook is set on the refused dialog to prove that neither the refusal nor the extra
        // reject() is taken for an OK.
        QCOMPARE(calls, 0);
        QCOMPARE(CDlgConfig::s_bOpen, 1);
    }
    // The second dialog has been destroyed by now; its destructor must not have released the flag
    // held by the first.
    QCOMPARE(CDlgConfig::s_bOpen, 1);
    // The refused one stored nothing.
    QCOMPARE(world.Stored("AttractionOn"), -1);
    QVERIFY(first.isVisible());
    QTest::mouseClick(Button(first, "1"), Qt::LeftButton);
    QCOMPARE(first.result(), int(QDialog::Accepted));
    QCOMPARE(CDlgConfig::s_bOpen, 0);

    CDlgConfig third(world.m_settings);
    third.show();
    QVERIFY(third.isVisible());
    // The count stays at one, so the third dialog opened without a message once the first was
    // closed.
    QCOMPARE(answerer.m_boxes.size(), 1);
    third.reject();
}

// exec() on a refused dialog must return Rejected and not wait for input, while a normal modal run
// works once the flag is free.
void TestDlgConfig::refusedExecReturnsAtOnce()
{
    SWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CDlgConfig first(world.m_settings);
    first.show();

    CDlgConfig second(world.m_settings);
    bool rescued = false;
    // Ends a hanging loop after 5 seconds and records it, so that a fault shows as a failed check
    // and not as a test that never finishes.
    QTimer::singleShot(5000, &second, [&] {
        rescued = true;
        QCoreApplication::exit(1);
    });
    QCOMPARE(second.exec(), int(QDialog::Rejected));
    QVERIFY(!rescued);
    QCOMPARE(second.m_bRefused, 1);
    QCOMPARE(CDlgConfig::s_bOpen, 1);
    // Frees the flag; otherwise the modal dialog below would be refused too.
    first.reject();

    CDlgConfig modal(world.m_settings);
    // Queued ahead of exec() because that call blocks. The typing and the OK click then run inside
    // the modal loop.
    QTimer::singleShot(0, &modal, [&] {
        UserType(Edit(modal, "1022"), "33");
        QTest::mouseClick(Button(modal, "1"), Qt::LeftButton);
    });
    QCOMPARE(modal.exec(), int(QDialog::Accepted));
    QCOMPARE(world.Stored("YAttrac"), 33);
    QCOMPARE(CDlgConfig::s_bOpen, 0);
}

// Hands over a factory, so the shared check controls the dialog's lifetime and can destroy it
// while it is open; world outlives every dialog made.
void TestDlgConfig::destroyedWhileOpenFreesTheFlag()
{
    SWorld world;
    QVERIFY(world.m_bOpen);
    CheckDestroyedWhileOpenFreesTheFlag<CDlgConfig>(
        [&] { return std::make_unique<CDlgConfig>(world.m_settings); });
}

// Supplies main() with a Qt application and runs the class. The moc file is included at the end
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDlgConfig)
#include "tst_dlgconfig.moc"
