/*
 * Drives a real CDlgAlarm through simulated typing, clicks and list choices, then compares its
 * widgets, its public members, the main window's settings and the stored values with what is
 * expected. Before each test or data row, init() installs a fixed clock and fixed regional
 * settings and starts a fresh program; cleanup() takes them down and checks that the dialog's open
 * flag went back to 0. Test functions with a _data partner run once per row, so one body covers
 * accepted, refused and untouched input. A test fills in the dialog's members after constructing
 * it and before show(), and reads them back after OK. Controls are looked up by their numeric
 * object names.
 */
#include "alarm/DlgAlarm.h"
#include "app/MainWindow.h"
#include "common/StringTable.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Regional.h"
#include "platform/Registry.h"
#include "tests/support/DialogInput.h"
#include "tests/support/NoteTestKit.h"
#include "tests/support/SingleDialogChecks.h"

#include <QComboBox>
#include <QGroupBox>
#include <QTest>

#include <memory>

namespace {

/** The count of seconds of a local moment. */
int64_t Seconds(int day, int month, int year, int hour, int minute, int second)
{
    CDateTime moment;
    moment.SetDateTime(day, month, year, hour, minute, second);
    int64_t seconds = 0;
    moment.GetSeconds(&seconds);
    return seconds;
}

// Takes the month as people write it, 1 to 12, while the m_nMonth member counts from 0: Moment(5,
// 3, 2025, ...) is shown as 05/03/2025.
CDateTime Moment(int day, int month, int year, int hour, int minute, int second)
{
    CDateTime moment;
    moment.SetDateTime(day, month, year, hour, minute, second);
    return moment;
}

/** The stored number, or -1 when the value was never written. */
int Stored(CMainWindow& main, const char* name)
{
    uint32_t value = 0;
    if (!main.Registry().QueryDword(RegKeys::Root, QString::fromLatin1(name), &value))
        return -1;
    // The registry holds unsigned 32-bit numbers, so the cast brings a negative setting back as
    // negative. A stored 0xFFFFFFFF would therefore look the same as a missing value; the tests
    // here only store small non-negative numbers.
    return int(int32_t(value));
}

QComboBox* Combo(QWidget& d, const char* id)
{
    return Control<QComboBox>(d, id);
}

/** "1" or "0" per wave control: enabled. */
QString WaveControlsEnabled(QWidget& d)
{
    // The characters follow the order of this list, so "11111" means that all five are enabled and
    // "00000" that none is.
    return EnabledStates(d, {"5000", "5001", "1035", "1036", "1037"});
}

} // namespace

// Qt Test runs the private slots as tests, wrapping init() and cleanup() around each one and
// around each row of a _data table. A slot named after another with _data added supplies its rows
// and is not a test itself.
class TestDlgAlarm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controls();
    void initialisation_data();
    void initialisation();
    void typingSwitchesTheAlarmOn_data();
    void typingSwitchesTheAlarmOn();
    void datePresets_data();
    void datePresets();
    void timePresets_data();
    void timePresets();
    void ok_data();
    void ok();
    void refusedDateCanBeCorrected();
    void waveStyleEnablesTheWaveControls();
    void browseAndTest();
    void cancelLeavesTheNote();
    void help();
    void secondDialogRefused();
    void destroyedWhileOpenFreesTheFlag();

private:
    /** A running program with its settings; the present is 31/01/2025 14:30:00. */
    std::unique_ptr<CNoteTestKit> m_pKit;
    // The platform layer is given the address of this member, so it has to stay alive until
    // cleanup() takes the pointer away. Tests may move the present by setting it again.
    CTestClock m_clock;
    CMapRegional m_regional; // the defaults: dd/MM/yyyy, 24-hour clock, no leading zero
};

void TestDlgAlarm::init()
{
    // The clock is set and installed before the program starts, so nothing started by the kit sees
    // the real time.
    m_clock.SetSeconds(Seconds(31, 1, 2025, 14, 30, 0));
    Platform::SetClock(&m_clock);
    Platform::SetRegional(&m_regional);
    // A new kit per row keeps settings and recorded calls apart. Tests that expect -1 from
    // Stored(), or exactly one message box, depend on it.
    m_pKit = std::make_unique<CNoteTestKit>();
    QVERIFY(m_pKit->Start());
}

void TestDlgAlarm::cleanup()
{
    // The program goes first, while the clock and the regional settings it may still ask for are
    // in place.
    m_pKit.reset();
    Platform::SetClock(nullptr);
    Platform::SetRegional(nullptr);
    // The flag is static and outlives every dialog. If one test left it set, the next dialog would
    // be refused, so the failure is reported here, at the test that caused it.
    QCOMPARE(CDlgAlarm::s_bOpen, 0);
}

void TestDlgAlarm::controls()
{
    CDlgAlarm d(*m_pKit->m_pMain);
    d.show();
    QCOMPARE(d.objectName(), QString("110"));
    QCOMPARE(d.windowTitle(), QString("Alarm settings"));
    QCOMPARE(Check(d, "1038")->text(), QString("&Alarm ON"));
    QCOMPARE(Check(d, "1065")->text(), QString("at the &end of the session"));
    QCOMPARE(Check(d, "1066")->text(), QString("when the session starts"));
    // The user cannot change this box; the dialog only carries its value through, which
    // initialisation() checks after OK.
    QVERIFY(!Check(d, "1066")->isEnabled());
    QCOMPARE(Edit(d, "1031")->maxLength(), 10);
    QCOMPARE(Edit(d, "1032")->maxLength(), 10);
    QCOMPARE(Edit(d, "1044")->maxLength(), 2);
    QCOMPARE(Edit(d, "1035")->maxLength(), 255);
    QCOMPARE(Combo(d, "1041")->count(), 5);
    QCOMPARE(Combo(d, "1041")->itemText(4), QString("In a month"));
    QCOMPARE(Combo(d, "1042")->count(), 12);
    QCOMPARE(Combo(d, "1042")->itemText(6), QString("At midday"));
    // The last entries of the time list are blank; timePresets() checks that choosing a blank one
    // changes nothing.
    QCOMPARE(Combo(d, "1042")->itemText(11), QString());
    // Neither list shows a choice.
    QCOMPARE(Combo(d, "1041")->currentIndex(), -1);
    QCOMPARE(Combo(d, "1042")->currentIndex(), -1);
    QCOMPARE(Radio(d, "1033")->text(), QString("&Beep"));
    QCOMPARE(Radio(d, "1034")->text(), QString("&Wave file :"));
    QCOMPARE(Control<QGroupBox>(d, "5000")->title(), QString("  Wave settings :  "));
    // The id doubles as the failure message, so the report names the button concerned.
    for (const char* id : {"1036", "1037", "1", "2", "1057"})
        QVERIFY2(Button(d, id), id);
    d.reject();
}

void TestDlgAlarm::initialisation_data()
{
    QTest::addColumn<bool>("alarmOn");
    QTest::addColumn<CDateTime>("moment");
    QTest::addColumn<int>("endRing");
    QTest::addColumn<int>("startRing");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<int>("alarmType");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("repeatText");
    QTest::addColumn<QString>("waveEnabled");

    // A default CDateTime is not valid, and the dialog then shows the clock's present, 31/01/2025
    // 14:30:00, without switching the alarm on.
    QTest::newRow("no moment shows the present")
        << false << CDateTime() << 0 << 0 << 0 << 0 << "31/01/2025"
        << "14:30:00"
        << ""
        << "00000";
    // The hour is shown as 9, not 09, because the regional defaults have no leading zero, while
    // day and month are padded by dd/MM/yyyy.
    QTest::newRow("a moment shows itself, alarm on")
        << true << Moment(5, 3, 2025, 9, 5, 0) << 1 << 0 << 4 << 0 << "05/03/2025"
        << "9:05:00"
        << "4"
        << "00000";
    QTest::newRow("wave style, start ring passes through")
        << false << Moment(1, 12, 2026, 23, 59, 59) << 0 << 1 << 6 << 1 << "01/12/2026"
        << "23:59:59"
        << "6"
        << "11111";
}

void TestDlgAlarm::initialisation()
{
    QFETCH(bool, alarmOn);
    QFETCH(CDateTime, moment);
    QFETCH(int, endRing);
    QFETCH(int, startRing);
    QFETCH(int, repeat);
    QFETCH(int, alarmType);
    CMainWindow& main = *m_pKit->m_pMain;
    // The repeat time and the alarm style are program-wide settings held by the main window; the
    // moment and the ring flags belong to the dialog and are set on it below.
    main.m_nRepeatAlarmTime = int16_t(repeat);
    main.m_nAlarmType = alarmType;
    main.m_strAlarmWaveFile = "/sounds/ring.wav";

    CDlgAlarm d(main);
    d.m_bAlarmOn = alarmOn;
    d.m_dtAlarm = moment;
    d.m_bWindowsEndRing = endRing;
    d.m_bWindowsStartRing = startRing;
    d.show();
    QCOMPARE(d.m_bInitialised, 1);
    QTEST(Edit(d, "1031")->text(), "date");
    QTEST(Edit(d, "1032")->text(), "time");
    // Filling the fields is no typing: the alarm stays as it came.
    QCOMPARE(Check(d, "1038")->isChecked(), alarmOn);
    // QCOMPARE wants the same type on both sides, hence the cast of the bool to the int that the
    // dialog keeps.
    QCOMPARE(d.m_bAlarmOn, int(alarmOn));
    // This holds for the row without a moment too: the dialog has put the present into its own
    // member, not only into the fields.
    QVERIFY(d.m_dtAlarm.IsValid());
    QCOMPARE(Check(d, "1065")->isChecked(), endRing != 0);
    QCOMPARE(Check(d, "1066")->isChecked(), startRing != 0);
    // One number drives two controls: 0 leaves the box unchecked and the minutes empty, 4 checks
    // it and shows "4".
    QCOMPARE(Check(d, "1043")->isChecked(), repeat > 0);
    QTEST(Edit(d, "1044")->text(), "repeatText");
    QCOMPARE(Radio(d, "1033")->isChecked(), alarmType == 0);
    QCOMPARE(Radio(d, "1034")->isChecked(), alarmType != 0);
    QTEST(WaveControlsEnabled(d), "waveEnabled");
    QCOMPARE(Edit(d, "1035")->text(), QString("/sounds/ring.wav"));
    QCOMPARE(d.m_strWavePath, QString("/sounds/ring.wav"));

    // OK untouched gives back what came in (the start ring unchanged, disabled as it is).
    UserClick(Button(d, "1"));
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.m_bWindowsStartRing, startRing);
    QCOMPARE(d.m_bWindowsEndRing, endRing);
    QCOMPARE(d.m_bAlarmOn, int(alarmOn));
    QString shown;
    d.m_dtAlarm.FormatDateTime(&shown);
    // Converting one side to QByteArray makes this compare the text of the tag and not two
    // pointers. The row without a moment has its expected text written out; the others are checked
    // against the two fields joined by a space.
    QCOMPARE(shown, QTest::currentDataTag() == QByteArray("no moment shows the present")
                        ? QString("31/01/2025 14:30:00")
                        : Edit(d, "1031")->text() + " " + Edit(d, "1032")->text());
}

void TestDlgAlarm::typingSwitchesTheAlarmOn_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("a date typed") << "1031"
                                  << "02/02/2025";
    QTest::newRow("a time typed") << "1032"
                                  << "8:00:00";
    // The field starts with the present date, so emptying it is a change like any other and also
    // switches the alarm on.
    QTest::newRow("the date emptied") << "1031"
                                      << "";
}

void TestDlgAlarm::typingSwitchesTheAlarmOn()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    CDlgAlarm d(*m_pKit->m_pMain);
    d.show();
    QVERIFY(!Check(d, "1038")->isChecked());
    // The temporary made by toLatin1() lives until the end of the whole statement, so the pointer
    // is still good while the control is looked up.
    UserType(Edit(d, field.toLatin1().constData()), text);
    QVERIFY(Check(d, "1038")->isChecked());
    // The member follows the check box at once, without waiting for OK.
    QCOMPARE(d.m_bAlarmOn, 1);
    d.reject();
}

// Presets count from the clock's present, 31/01/2025, and not from the date in the field; 10 June
// is there to show the difference. Only the time of day comes from the moment given.
void TestDlgAlarm::datePresets_data()
{
    QTest::addColumn<CDateTime>("moment");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");

    const CDateTime none;
    const CDateTime morning = Moment(10, 6, 2025, 9, 15, 0);
    QTest::newRow("Today") << morning << 0 << "31/01/2025"
                           << "9:15:00";
    QTest::newRow("Tomorrow keeps the time shown") << morning << 1 << "01/02/2025"
                                                   << "9:15:00";
    QTest::newRow("Day after tomorrow") << morning << 2 << "02/02/2025"
                                        << "9:15:00";
    QTest::newRow("In a week") << morning << 3 << "07/02/2025"
                               << "9:15:00";
    // 28 days lead from 31 January to 28 February 2025, and the two left over reach 2 March.
    QTest::newRow("In a month is 30 days: 31 January gives 2 March") << morning << 4 << "02/03/2025"
                                                                     << "9:15:00";
    QTest::newRow("no moment: the present's time") << none << 1 << "01/02/2025"
                                                   << "14:30:00";
}

void TestDlgAlarm::datePresets()
{
    QFETCH(CDateTime, moment);
    QFETCH(int, item);
    CDlgAlarm d(*m_pKit->m_pMain);
    d.m_dtAlarm = moment;
    d.show();
    QVERIFY(UserChoose(Combo(d, "1041"), item));
    QTEST(Edit(d, "1031")->text(), "date");
    QTEST(Edit(d, "1032")->text(), "time");
    // The list works like a menu: after acting it goes back to showing no choice.
    QCOMPARE(Combo(d, "1041")->currentIndex(), -1);
    // Writing the field is a change of it: the alarm goes on.
    QVERIFY(Check(d, "1038")->isChecked());
    // The moment the dialog gives back at OK is the one shown.
    UserClick(Button(d, "1"));
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QString shown;
    d.m_dtAlarm.FormatDateTime(&shown);
    QCOMPARE(shown, Edit(d, "1031")->text() + " " + Edit(d, "1032")->text());
}

void TestDlgAlarm::timePresets_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("time");
    // The present is 23:30:00: an hour later is the next day, but the date shown stays.
    QTest::newRow("Now") << 0 << "23:30:00";
    // 23:30 plus one hour wraps to 0:30. The test also expects the date field to stay at
    // 10/06/2025, so the day is not carried over.
    QTest::newRow("In 1 hour goes past midnight") << 1 << "0:30:00";
    QTest::newRow("In 2 hours") << 2 << "1:30:00";
    QTest::newRow("At 8 o'clock am") << 3 << "8:00:00";
    QTest::newRow("At 10 o'clock am") << 5 << "10:00:00";
    QTest::newRow("At midday") << 6 << "12:00:00";
    QTest::newRow("At 6 o'clock pm") << 9 << "18:00:00";
    QTest::newRow("an empty item does nothing") << 10 << "9:15:00";
}

void TestDlgAlarm::timePresets()
{
    QFETCH(int, item);
    // Moves the present from the 14:30 set by init(), before the dialog exists, so that the hour
    // presets cross midnight.
    m_clock.SetSeconds(Seconds(31, 1, 2025, 23, 30, 0));
    CDlgAlarm d(*m_pKit->m_pMain);
    d.m_dtAlarm = Moment(10, 6, 2025, 9, 15, 0);
    d.show();
    QVERIFY(UserChoose(Combo(d, "1042"), item));
    QTEST(Edit(d, "1032")->text(), "time");
    QCOMPARE(Edit(d, "1031")->text(), QString("10/06/2025"));
    // Entries 0 to 9 carry a time. The blank ones must leave the alarm off, since nothing was
    // written into the field.
    const bool acts = item < 10;
    QCOMPARE(Check(d, "1038")->isChecked(), acts);
    if (acts)
        QCOMPARE(Combo(d, "1042")->currentIndex(), -1);
    d.reject();
}

void TestDlgAlarm::ok_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("repeatOn");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<int>("message"); // 0 for none
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("repeatInMemory");
    QTest::addColumn<int>("repeatStored");
    QTest::addColumn<QString>("moment"); // after OK

    // Before OK: "RepeatAlarmTime" 3 in memory and 2 stored, so that a write shows.
    QTest::newRow("valid, repeat 5")
        << "01/02/2025"
        << "8:00:00" << true << "5" << 0 << "" << 5 << 5 << "01/02/2025 8:00:00";
    // The day is not checked against the length of the month, nor rolled over into March.
    QTest::newRow("31 February is taken as written")
        << "31/02/2025"
        << "8:00:00" << false << "" << 0 << "" << 0 << 0 << "31/02/2025 8:00:00";
    // The year 79 becomes 2079, and PM is understood although the regional setting is a 24-hour
    // clock: 10:30 PM comes back as 22:30.
    QTest::newRow("two-digit year")
        << "5/3/79"
        << "10:30:00 PM" << true << "1" << 0 << "" << 1 << 1 << "05/03/2079 22:30:00";
    // With the box unchecked the text is not looked at: 9 would be out of range, yet OK succeeds
    // and the repeat becomes 0.
    QTest::newRow("repeat unchecked with text: off")
        << "01/02/2025"
        << "8:00:00" << false << "9" << 0 << "" << 0 << 0 << "01/02/2025 8:00:00";
    // The repeat of 5 is valid here, but memory and store keep 3 and 2: a refused date or time
    // ends OK before the repeat is taken over.
    QTest::newRow("date in two pieces")
        << "05/03"
        << "8:00:00" << true << "5" << int(IDS_DATE_INVALID) << "1031" << 3 << 2 << "";
    QTest::newRow("time without seconds")
        << "05/03/2025"
        << "10:30" << true << "5" << int(IDS_TIME_INVALID) << "1032" << 3 << 2 << "";
    // A refused repeat leaves 0 in memory while the store still holds 2. With the 6 accepted in
    // initialisation() and the 1 above, these rows mark the range as 1 to 6.
    QTest::newRow("repeat 7") << "05/03/2025"
                              << "10:30:00" << true << "7" << int(IDS_REPEAT_RANGE) << "1044" << 0
                              << 2 << "";
    QTest::newRow("repeat 0") << "05/03/2025"
                              << "10:30:00" << true << "0" << int(IDS_REPEAT_RANGE) << "1044" << 0
                              << 2 << "";
    QTest::newRow("repeat empty") << "05/03/2025"
                                  << "10:30:00" << true << "" << int(IDS_REPEAT_RANGE) << "1044"
                                  << 0 << 2 << "";
}

void TestDlgAlarm::ok()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(bool, repeatOn);
    QFETCH(QString, minutes);
    QFETCH(int, message);
    QFETCH(QString, focus);
    CMainWindow& main = *m_pKit->m_pMain;
    main.m_nRepeatAlarmTime = 3;
    main.Registry().SetDword(RegKeys::Root, "RepeatAlarmTime", 2);
    main.m_nAlarmType = 0;
    main.Registry().SetDword(RegKeys::Root, "AlarmType", 0);

    CDlgAlarm d(main, nullptr);
    d.show();
    // The box starts checked because the repeat in memory is 3, so the single click below switches
    // it off.
    QVERIFY(Check(d, "1043")->isChecked());
    UserType(Edit(d, "1031"), date);
    UserType(Edit(d, "1032"), time);
    if (!repeatOn)
        UserClick(Check(d, "1043"));
    QCOMPARE(Check(d, "1043")->isChecked(), repeatOn);
    UserType(Edit(d, "1044"), minutes);
    // The wave style chosen: kept at OK whatever comes after.
    UserClick(Radio(d, "1034"));
    UserClick(Button(d, "1"));

    // Checked ahead of the split between accepted and refused rows, because both must have kept
    // the style in memory and in the store.
    QCOMPARE(main.m_nAlarmType, 1);
    QCOMPARE(Stored(main, "AlarmType"), 1);
    QTEST(int(main.m_nRepeatAlarmTime), "repeatInMemory");
    QTEST(Stored(main, "RepeatAlarmTime"), "repeatStored");
    QList<SMessageBoxCall>& boxes = m_pKit->m_answerer.m_boxes;
    if (message == 0) {
        QVERIFY(boxes.isEmpty());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.isVisible());
        QCOMPARE(CDlgAlarm::s_bOpen, 0);
        // Nobody clicked the alarm box; typing the date and time switched it on.
        QCOMPARE(d.m_bAlarmOn, 1);
        QString shown;
        d.m_dtAlarm.FormatDateTime(&shown);
        QTEST(shown, "moment");
        return;
    }
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].strText, LoadString(message));
    // The mask picks out the one flag of interest and leaves the others of the message box open.
    QCOMPARE(boxes[0].nFlags & MB_SYSTEMMODAL, unsigned(MB_SYSTEMMODAL));
    QVERIFY(d.isVisible());
    QCOMPARE(CDlgAlarm::s_bOpen, 1);
    // Asks the dialog for its own focus child, which does not depend on the window being active on
    // the desktop.
    QCOMPARE(d.focusWidget(), Control<QWidget>(d, focus.toLatin1().constData()));
    // A refused date or time switches the alarm off; a refused repeat leaves it.
    const bool moment = message != int(IDS_REPEAT_RANGE);
    QCOMPARE(Check(d, "1038")->isChecked(), !moment);
    d.reject();
}

void TestDlgAlarm::refusedDateCanBeCorrected()
{
    CDlgAlarm d(*m_pKit->m_pMain);
    d.m_bAlarmOn = 1;
    d.show();
    // A single piece is no date, so the OK that follows is refused.
    UserType(Edit(d, "1031"), "12");
    UserClick(Button(d, "1"));
    QVERIFY(d.isVisible());
    QCOMPARE(d.m_bAlarmOn, 0);
    QVERIFY(!Check(d, "1038")->isChecked());
    // Typing the correction switches the alarm on again.
    QTest::keyClicks(Edit(d, "1031"), "/02/2025");
    QVERIFY(Check(d, "1038")->isChecked());
    UserClick(Button(d, "1"));
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.m_bAlarmOn, 1);
    QCOMPARE(d.m_dtAlarm.m_nDay, uint8_t(12));
    // Months count from 0 in this member, so February is 1.
    QCOMPARE(d.m_dtAlarm.m_nMonth, uint8_t(1));
}

void TestDlgAlarm::waveStyleEnablesTheWaveControls()
{
    CDlgAlarm d(*m_pKit->m_pMain);
    d.show();
    QCOMPARE(WaveControlsEnabled(d), QString("00000"));
    UserClick(Radio(d, "1034"));
    QCOMPARE(WaveControlsEnabled(d), QString("11111"));
    UserClick(Radio(d, "1033"));
    QCOMPARE(WaveControlsEnabled(d), QString("00000"));
    // Cancel: the style chosen is not kept.
    UserClick(Radio(d, "1034"));
    UserClick(Button(d, "2"));
    QCOMPARE(m_pKit->m_pMain->m_nAlarmType, 0);
    // -1 means that nothing was written at all, which is stricter than finding the old value.
    QCOMPARE(Stored(*m_pKit->m_pMain, "AlarmType"), -1);
}

void TestDlgAlarm::browseAndTest()
{
    CMainWindow& main = *m_pKit->m_pMain;
    CScriptedAnswerer& answerer = m_pKit->m_answerer;
    // The wave style has to be on from the start, since the browse and test buttons are disabled
    // with the beep style.
    main.m_nAlarmType = 1;
    main.m_strAlarmWaveFile = QString();
    CDlgAlarm d(main);
    d.show();

    // With no wave file, Test plays nothing.
    UserClick(Button(d, "1037"));
    QVERIFY(answerer.m_sounds.isEmpty());

    // "..." asks for a sound file; Cancel changes nothing.
    UserClick(Button(d, "1036"));
    QCOMPARE(answerer.m_fileDialogs.size(), 1);
    QCOMPARE(answerer.m_fileDialogs[0].nKind, SFileDialogCall::Open);
    QCOMPARE(answerer.m_fileDialogs[0].strFilter, QString("Sound files (*.wav)|*.wav||"));
    QCOMPARE(Edit(d, "1035")->text(), QString());
    // The answer is queued before the click, because the file dialog is asked for and answered
    // while the click is being handled.
    answerer.AnswerNextFileDialog("/home/anne/ring.wav");
    UserClick(Button(d, "1036"));
    QCOMPARE(Edit(d, "1035")->text(), QString("/home/anne/ring.wav"));

    // Test plays the file chosen, once, not what is typed by hand.
    UserType(Edit(d, "1035"), "/typed/by/hand.wav");
    UserClick(Button(d, "1037"));
    QCOMPARE(answerer.m_sounds.size(), 1);
    QCOMPARE(answerer.m_sounds[0].nKind, SSoundCall::Wave);
    QCOMPARE(answerer.m_sounds[0].strPath, QString("/home/anne/ring.wav"));
    QCOMPARE(answerer.m_sounds[0].nTimes, 1);

    // OK keeps the text of the field, and writes it since it changed.
    UserClick(Button(d, "1"));
    QCOMPARE(main.m_strAlarmWaveFile, QString("/typed/by/hand.wav"));
    QString stored;
    QVERIFY(main.Registry().QueryString(RegKeys::Root, "AlarmWaveFile", 256, &stored));
    QCOMPARE(stored, QString("/typed/by/hand.wav"));
}

void TestDlgAlarm::cancelLeavesTheNote()
{
    CMainWindow& main = *m_pKit->m_pMain;
    main.m_nRepeatAlarmTime = 2;
    CDlgAlarm d(main);
    d.m_bAlarmOn = 0;
    d.show();
    UserType(Edit(d, "1032"), "8:00:00");
    UserType(Edit(d, "1044"), "5");
    UserClick(Button(d, "2"));
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(CDlgAlarm::s_bOpen, 0);
    QCOMPARE(main.m_nRepeatAlarmTime, int16_t(2));
    // The store is looked at as well as the memory, so a write that skipped the main window would
    // also show.
    QCOMPARE(Stored(main, "RepeatAlarmTime"), -1);
}

void TestDlgAlarm::help()
{
    CDlgAlarm d(*m_pKit->m_pMain);
    d.show();
    UserClick(Button(d, "1057"));
    QCOMPARE(m_pKit->m_answerer.m_helpContexts, QList<int>{6});
    // Help does not end the dialog, so the test has to close it itself.
    QVERIFY(d.isVisible());
    d.reject();
}

void TestDlgAlarm::secondDialogRefused()
{
    CMainWindow& main = *m_pKit->m_pMain;
    CDlgAlarm first(main);
    first.show();
    QCOMPARE(CDlgAlarm::s_bOpen, 1);
    {
        // The inner block destroys the refused dialog before the checks below, which proves that
        // its destructor does not clear the flag owned by the first one.
        CDlgAlarm second(main);
        // exec() comes back at once with Rejected; a dialog that really opened would wait here for
        // an answer.
        QCOMPARE(second.exec(), int(QDialog::Rejected));
        QCOMPARE(second.m_bRefused, 1);
        QCOMPARE(m_pKit->m_answerer.BoxTexts(),
                 QStringList{"Can't display more than one of this dialog box at the same time."});
    }
    // The open one is unaffected and still gives the flag back when it ends.
    QCOMPARE(CDlgAlarm::s_bOpen, 1);
    QVERIFY(first.isVisible());
    UserClick(Button(first, "1"));
    QCOMPARE(first.result(), int(QDialog::Accepted));
    QCOMPARE(CDlgAlarm::s_bOpen, 0);
}

void TestDlgAlarm::destroyedWhileOpenFreesTheFlag()
{
    // The shared check receives a function that makes the dialog and hands over its ownership, so
    // it can destroy the dialog itself without OK or Cancel.
    CheckDestroyedWhileOpenFreesTheFlag<CDlgAlarm>(
        [this] { return std::make_unique<CDlgAlarm>(*m_pKit->m_pMain); });
}

// Supplies main(), with the application object that widgets need. The moc output is included after
// it because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestDlgAlarm)
#include "tst_dlgalarm.moc"
