#include "alarm/DlgAlarm.h"
#include "app/MainWindow.h"
#include "common/StringTable.h"
#include "dialogs/GetConfidentialCode.h"
#include "editor/RtfEdit.h"
#include "note/WndNote.h"
#include "platform/Clock.h"
#include "platform/Regional.h"
#include "tests/support/DialogInput.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/NoteInput.h"
#include "tests/support/NoteTestKit.h"
#include "tests/support/RecordText.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimerEvent>
#include <QWindow>

using NoteInput::NoteById;

namespace {

constexpr int kNormal = 0;
constexpr int kReduced = 1;
constexpr int kLocked = 4096;
// Alarm bits of the record: on, and ringing at the end of the session.
constexpr int kAlarmOn = 1;
constexpr int kEndRing = 2;

/** The present of every test: 15/06/2025 10:00:00 local time. */
int64_t Present()
{
    CDateTime moment;
    moment.SetDateTime(15, 6, 2025, 10, 0, 0);
    int64_t seconds = 0;
    moment.GetSeconds(&seconds);
    return seconds;
}

/** A stored record of a note at 100,100 (300 x 200) with its alarm fields. */
QString Record(int alarmBits, int64_t alarmSeconds, int state = kNormal,
               const QString& title = QStringLiteral("Ring"))
{
    return CRecordText()
        .State(state)
        .Background(1, 255)
        .Title(title)
        .Alarm(alarmBits, alarmSeconds)
        .Text();
}

QStringList Fields(const QString& record)
{
    return record.split(QLatin1Char(','));
}

/** The seconds of a note's alarm moment; -1 when it has none. */
int64_t AlarmSeconds(const CWndNote* note)
{
    int64_t seconds = -1;
    if (!note->Record().m_dtAlarm.GetSeconds(&seconds))
        return -1;
    return seconds;
}

/** A tick of one of the note's timers, as the window system delivers it. */
bool Tick(CWndNote* note, CWndNote::ETimer id)
{
    if (!note->IsTimerActive(id))
        return false;
    QTimerEvent tick(note->TimerId(id));
    QApplication::sendEvent(note, &tick);
    return true;
}

/** A click at a client point of the note, sent to its window. */
void Click(CWndNote* note, const QPoint& client, Qt::MouseButton button = Qt::LeftButton)
{
    const int frame = NoteInput::Frame(note);
    QTest::mouseClick(note->windowHandle(), button, {}, client + QPoint(frame, frame));
}

const QPoint kAlarmButton(30, 8);
const QPoint kCloseButton(110, 8);

} // namespace

class TestNoteAlarm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void checkArmsTheLastMinute_data();
    void checkArmsTheLastMinute();
    void tickBeforeTheMomentWaitsForIt();
    void pastAlarmRingsAtCreation_data();
    void pastAlarmRingsAtCreation();
    void restoreWaitsForTheRingingNote();
    void repeatCountsFromTheRing();
    void reducedNoteEnlargesWhenItRings_data();
    void reducedNoteEnlargesWhenItRings();
    void alarmSetThroughTheButton();
    void comingToFrontLeavesTheDialogTheKeyboard();
    void cancelAfterARingStopsTheBlinking();
    void stopAsksFirstWhileTheAlarmDialogIsOpen();
    void secondNotesAlarmButtonRefused();
    void closingStopsTheTimers();
    void endOfSessionHoldsTheClose_data();
    void endOfSessionHoldsTheClose();

private:
    CTestClock m_clock;
    CMapRegional m_regional;
};

void TestNoteAlarm::init()
{
    m_clock.SetTickCount(100000);
    m_clock.SetSeconds(Present());
    Platform::SetClock(&m_clock);
    Platform::SetRegional(&m_regional);
}

void TestNoteAlarm::cleanup()
{
    Platform::SetClock(nullptr);
    Platform::SetRegional(nullptr);
}

void TestNoteAlarm::checkArmsTheLastMinute_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("away");    // seconds from the present
    QTest::addColumn<int>("armedMs"); // -1: not armed
    QTest::newRow("30 s away arms 30 000 ms") << kAlarmOn << 30 << 30000;
    QTest::newRow("60 s away is the last minute") << kAlarmOn << 60 << 60000;
    QTest::newRow("61 s away waits for a later check") << kAlarmOn << 61 << -1;
    QTest::newRow("an alarm that is off is never armed") << 0 << 30 << -1;
}

void TestNoteAlarm::checkArmsTheLastMinute()
{
    QFETCH(int, bits);
    QFETCH(int, away);
    QFETCH(int, armedMs);
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(bits, Present() + away));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);

    // Creation checked the alarm already; the minute's broadcast checks it again.
    kit.m_pMain->OnLookForAlarmTick();
    QCOMPARE(note->TimerInterval(CWndNote::TIMER_ALARM), armedMs);
    QCOMPARE(note->Record().m_bAlarmArmed, armedMs >= 0 ? 1 : 0);
    QCOMPARE(note->IsTimerActive(CWndNote::TIMER_BLINK), armedMs >= 0);
    QVERIFY(kit.m_answerer.m_sounds.isEmpty());
    if (armedMs < 0) {
        if (bits == 0)
            return;
        // A second later the alarm is within the minute.
        m_clock.SetSeconds(Present() + 1);
        kit.m_pMain->OnLookForAlarmTick();
        QCOMPARE(note->TimerInterval(CWndNote::TIMER_ALARM), (away - 1) * 1000);
    }
    QCOMPARE(note->TimerInterval(CWndNote::TIMER_BLINK), 2000);

    // The button blinks between its two images.
    const int phase = note->Record().m_nBlinkPhase;
    QVERIFY(Tick(note, CWndNote::TIMER_BLINK));
    QCOMPARE(note->Record().m_nBlinkPhase, 1 - phase);
    QVERIFY(Tick(note, CWndNote::TIMER_BLINK));
    QCOMPARE(note->Record().m_nBlinkPhase, phase);

    // The moment comes: it rings, and without repetition the alarm is off.
    m_clock.SetSeconds(Present() + away);
    QVERIFY(Tick(note, CWndNote::TIMER_ALARM));
    QCOMPARE(note->Record().m_bAlarmArmed, 0);
    QVERIFY(!note->IsTimerActive(CWndNote::TIMER_ALARM));
    QVERIFY(!note->IsTimerActive(CWndNote::TIMER_BLINK));
    QCOMPARE(note->Record().m_bAlarmOn, 0);
    QCOMPARE(kit.m_answerer.m_sounds.size(), 1);
    QCOMPARE(kit.m_answerer.m_sounds[0].nKind, SSoundCall::Beep);
    QCOMPARE(kit.m_answerer.m_sounds[0].nTimes, 5);
    QVERIFY(note->IsTimerActive(CWndNote::TIMER_TO_FRONT));
}

void TestNoteAlarm::tickBeforeTheMomentWaitsForIt()
{
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(kAlarmOn, Present() + 30));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    QCOMPARE(note->TimerInterval(CWndNote::TIMER_ALARM), 30000);

    // The timer comes a second early: nothing rings, and it is armed for the rest.
    m_clock.SetSeconds(Present() + 29);
    QVERIFY(Tick(note, CWndNote::TIMER_ALARM));
    QVERIFY(kit.m_answerer.m_sounds.isEmpty());
    QCOMPARE(note->Record().m_bAlarmOn, 1);
    QCOMPARE(note->Record().m_bAlarmArmed, 1);
    QCOMPARE(note->TimerInterval(CWndNote::TIMER_ALARM), 1000);

    m_clock.SetSeconds(Present() + 30);
    QVERIFY(Tick(note, CWndNote::TIMER_ALARM));
    QCOMPARE(kit.m_answerer.m_sounds.size(), 1);
    QCOMPARE(note->Record().m_bAlarmOn, 0);
}

void TestNoteAlarm::pastAlarmRingsAtCreation_data()
{
    QTest::addColumn<int>("alarmType");
    QTest::addColumn<QString>("waveFile");
    QTest::addColumn<int>("sounds");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("times");
    QTest::newRow("beep: five beeps") << 0 << "" << 1 << int(SSoundCall::Beep) << 5;
    QTest::newRow("wave: twice in a row")
        << 1 << "/home/anne/ring.wav" << 1 << int(SSoundCall::Wave) << 2;
    QTest::newRow("wave without a file: silent") << 1 << "" << 0 << 0 << 0;
}

void TestNoteAlarm::pastAlarmRingsAtCreation()
{
    QFETCH(int, alarmType);
    QFETCH(QString, waveFile);
    QFETCH(int, sounds);
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(kAlarmOn, Present() - 3600));
    QVERIFY(kit.Start());
    kit.m_pMain->m_nRepeatAlarmTime = 0;
    kit.m_pMain->m_nAlarmType = alarmType;
    kit.m_pMain->m_strAlarmWaveFile = waveFile;
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);

    QCOMPARE(note->Record().m_bAlarmOn, 0);
    QVERIFY(!note->IsTimerActive(CWndNote::TIMER_BLINK));
    // To the front in every case, silent or not.
    QVERIFY(note->IsTimerActive(CWndNote::TIMER_TO_FRONT));
    QCOMPARE(kit.m_answerer.m_sounds.size(), sounds);
    if (sounds) {
        QTEST(int(kit.m_answerer.m_sounds[0].nKind), "kind");
        QTEST(kit.m_answerer.m_sounds[0].nTimes, "times");
        QCOMPARE(kit.m_answerer.m_sounds[0].strPath, waveFile);
    }
    // The ring is kept with the note's next save: the alarm is stored off.
    kit.m_pMain->OnClose();
    QCOMPARE(Fields(kit.StoredRecord(10)).value(14), QString("0"));
}

/** Notes what the program looks like when a note is first painted. */
class CFirstPaintWatch : public QObject
{
public:
    CFirstPaintWatch(CMainWindow& main, int id, int nextId)
        : m_main(main), m_nId(id), m_nNextId(nextId)
    {
        qApp->installEventFilter(this);
    }
    ~CFirstPaintWatch() override { qApp->removeEventFilter(this); }

    bool m_bPainted = false;
    bool m_bNextExisted = false;
    int m_nCreatingNotes = -1;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* note = qobject_cast<CWndNote*>(object);
        if (!m_bPainted && event->type() == QEvent::Paint && note &&
            note->Record().m_nId == m_nId) {
            m_bPainted = true;
            m_bNextExisted = NoteById(m_main, m_nNextId) != nullptr;
            m_nCreatingNotes = m_main.m_bCreatingNotes;
        }
        return false;
    }

private:
    CMainWindow& m_main;
    int m_nId;
    int m_nNextId;
};

void TestNoteAlarm::restoreWaitsForTheRingingNote()
{
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(0, -1, kNormal, "First"));
    kit.StoreRecord(11, Record(kAlarmOn, Present() - 60, kNormal, "Due"));
    kit.StoreRecord(12, Record(0, -1, kNormal, "After"));
    QVERIFY(kit.Start());
    CFirstPaintWatch watch(*kit.m_pMain, 11, 12);
    kit.StartUpTick();
    // The note whose alarm was due rang inside its creation; the next one was made only
    // after its first paint, and the batch flag was down meanwhile.
    QTRY_VERIFY(NoteById(*kit.m_pMain, 12));
    QVERIFY(watch.m_bPainted);
    QVERIFY(!watch.m_bNextExisted);
    QCOMPARE(watch.m_nCreatingNotes, 0);
    QCOMPARE(kit.m_answerer.m_sounds.size(), 1);
    QCOMPARE(kit.m_pMain->m_aNotes.size(), 3);
    QTRY_VERIFY(!kit.m_pMain->m_pDlgBoot); // the restore ended
    QCOMPARE(kit.m_pMain->m_bCreatingNotes, 0);
}

void TestNoteAlarm::repeatCountsFromTheRing()
{
    CNoteTestKit kit;
    // Ten minutes late: the repetition counts from now, not from the moment missed.
    kit.StoreRecord(10, Record(kAlarmOn, Present() - 600));
    QVERIFY(kit.Start());
    kit.m_pMain->m_nRepeatAlarmTime = 5;
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    QCOMPARE(note->Record().m_bAlarmOn, 1);
    QCOMPARE(AlarmSeconds(note), Present() + 300);
    QCOMPARE(note->Record().m_bRepeatBlink, 1);
    QCOMPARE(note->TimerInterval(CWndNote::TIMER_BLINK), 2000);
    QVERIFY(!note->IsTimerActive(CWndNote::TIMER_ALARM));

    // 40 s before the next ring a check arms it; it rings 3 s late, and the next one is
    // five minutes after that.
    m_clock.SetSeconds(Present() + 260);
    kit.m_pMain->OnLookForAlarmTick();
    QCOMPARE(note->TimerInterval(CWndNote::TIMER_ALARM), 40000);
    m_clock.SetSeconds(Present() + 303);
    QVERIFY(Tick(note, CWndNote::TIMER_ALARM));
    QCOMPARE(AlarmSeconds(note), Present() + 603);
    QCOMPARE(note->Record().m_bAlarmOn, 1);
    // It blinks on between the rings.
    QVERIFY(note->IsTimerActive(CWndNote::TIMER_BLINK));
    QCOMPARE(kit.m_answerer.m_sounds.size(), 2);
    kit.m_pMain->OnClose();
    QCOMPARE(Fields(kit.StoredRecord(10)).value(15), QString::number(Present() + 603));
}

void TestNoteAlarm::reducedNoteEnlargesWhenItRings_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("code"); // typed in the code dialog; "cancel" cancels it
    QTest::addColumn<bool>("enlarged");
    QTest::newRow("reduced") << kReduced << "" << true;
    QTest::newRow("locked, the code given") << (kReduced | kLocked) << "Abc1" << true;
    QTest::newRow("locked, the code refused") << (kReduced | kLocked) << "cancel" << false;
}

void TestNoteAlarm::reducedNoteEnlargesWhenItRings()
{
    QFETCH(int, state);
    QFETCH(QString, code);
    QFETCH(bool, enlarged);
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(kAlarmOn, Present() + 20, state));
    QVERIFY(kit.Start());
    QVERIFY(kit.m_pMain->SetPersonalCode("Abc1"));
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    QCOMPARE(note->Record().m_bReduced, 1);
    QCOMPARE(note->TimerInterval(CWndNote::TIMER_ALARM), 20000);

    bool asked = false;
    auto answer = CModalAnswer::Next<CGetConfidentialCode>([&](CGetConfidentialCode* dialog) {
        asked = true;
        if (code == "cancel") {
            Button(dialog, "2")->click();
            return;
        }
        Edit(*dialog, "1008")->setText(code);
        Button(dialog, "1")->click();
    });
    m_clock.SetSeconds(Present() + 20);
    QVERIFY(Tick(note, CWndNote::TIMER_ALARM));
    QCOMPARE(asked, (state & kLocked) != 0);
    QCOMPARE(note->Record().m_bReduced, enlarged ? 0 : 1);
    if (enlarged) {
        QCOMPARE(note->geometry(), note->Record().m_rcNormal.ToQRect());
        QVERIFY(note->m_pTextChild && note->m_pTextChild->isVisible());
    }
    // It rang in every case.
    QCOMPARE(kit.m_answerer.m_sounds.size(), 1);
}

void TestNoteAlarm::alarmSetThroughTheButton()
{
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(0, -1));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);

    QString shownDate;
    QString shownTime;
    QString pressedImage;
    auto answer = CModalAnswer::Next<CDlgAlarm>([&](CDlgAlarm* dialog) {
        pressedImage = note->SlotImage(1);
        // No moment yet: the present is shown; 45 s later is typed.
        shownDate = Edit(*dialog, "1031")->text();
        shownTime = Edit(*dialog, "1032")->text();
        UserType(Edit(*dialog, "1032"), "10:00:45");
        UserClick(Button(dialog, "1"));
    });
    Click(note, kAlarmButton);
    QVERIFY(answer->m_bSeen);
    QCOMPARE(pressedImage, QString("ALARM_ON"));
    QCOMPARE(shownDate, QString("15/06/2025"));
    QCOMPARE(shownTime, QString("10:00:00"));
    QCOMPARE(note->Record().m_bAlarmOn, 1);
    QCOMPARE(AlarmSeconds(note), Present() + 45);
    // Checked at once: within the minute, so armed.
    QCOMPARE(note->TimerInterval(CWndNote::TIMER_ALARM), 45000);
    QVERIFY(note->IsTimerActive(CWndNote::TIMER_BLINK));
    QCOMPARE(note->SlotImage(1), QString()); // the button is at rest again
    const QStringList fields = Fields(kit.StoredRecord(10));
    QCOMPARE(fields.value(14), QString("1"));
    QCOMPARE(fields.value(15), QString::number(Present() + 45));
}

// A note that rang comes to the front until it has the keyboard; a dialog of its own that
// the user opens meanwhile keeps it, so what is typed there does not go into the note, and
// another window the user turns to meanwhile is not robbed of it.
void TestNoteAlarm::comingToFrontLeavesTheDialogTheKeyboard()
{
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(kAlarmOn, Present() - 10));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    QVERIFY(note->IsTimerActive(CWndNote::TIMER_TO_FRONT));

    bool dialogKeptIt = false;
    bool elsewhereKeptIt = false;
    auto answer = CModalAnswer::Next<CDlgAlarm>([&](CDlgAlarm* dialog) {
        dialog->activateWindow();
        (void)QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; });
        for (int i = 0; i < 3; ++i) {
            Tick(note, CWndNote::TIMER_TO_FRONT);
            QCoreApplication::processEvents();
        }
        dialogKeptIt = QApplication::activeWindow() == dialog;
        // The user goes to another window while the dialog waits: it stays there.
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        (void)QTest::qWaitFor([&elsewhere] { return QApplication::activeWindow() == &elsewhere; });
        for (int i = 0; i < 3; ++i) {
            Tick(note, CWndNote::TIMER_TO_FRONT);
            QCoreApplication::processEvents();
        }
        elsewhereKeptIt = QApplication::activeWindow() == &elsewhere;
        UserClick(Button(dialog, "2"));
    });
    Click(note, kAlarmButton);
    QVERIFY(answer->m_bSeen);
    QVERIFY(dialogKeptIt);
    QVERIFY(elsewhereKeptIt);
}

void TestNoteAlarm::cancelAfterARingStopsTheBlinking()
{
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(kAlarmOn, Present() - 1));
    QVERIFY(kit.Start());
    kit.m_pMain->m_nRepeatAlarmTime = 1;
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    // It rang and blinks until the next ring, a minute later, armed at once.
    QCOMPARE(note->Record().m_bRepeatBlink, 1);
    QVERIFY(note->IsTimerActive(CWndNote::TIMER_BLINK));
    QCOMPARE(note->TimerInterval(CWndNote::TIMER_ALARM), 60000);

    auto cancel = CModalAnswer::Next<CDlgAlarm>([](CDlgAlarm* d) { UserClick(Button(d, "2")); });
    Click(note, kAlarmButton);
    QVERIFY(cancel->m_bSeen);
    QVERIFY(!note->IsTimerActive(CWndNote::TIMER_BLINK));
    QVERIFY(!note->IsTimerActive(CWndNote::TIMER_ALARM));
    QCOMPARE(note->Record().m_bRepeatBlink, 1);
    QCOMPARE(note->Record().m_bAlarmOn, 1);

    // The next checks arm and ring the alarm, but the button no longer blinks.
    m_clock.SetSeconds(Present() + 30);
    kit.m_pMain->OnLookForAlarmTick();
    QCOMPARE(note->TimerInterval(CWndNote::TIMER_ALARM), 30000);
    QVERIFY(!note->IsTimerActive(CWndNote::TIMER_BLINK));
    m_clock.SetSeconds(Present() + 60);
    QVERIFY(Tick(note, CWndNote::TIMER_ALARM));
    QCOMPARE(kit.m_answerer.m_sounds.size(), 2);
    QVERIFY(!note->IsTimerActive(CWndNote::TIMER_BLINK));
    QCOMPARE(note->TimerInterval(CWndNote::TIMER_ALARM), 60000);

    // Once confirmed, the alarm blinks again in its last minute.
    auto ok = CModalAnswer::Next<CDlgAlarm>([](CDlgAlarm* d) { UserClick(Button(d, "1")); });
    Click(note, kAlarmButton);
    QVERIFY(ok->m_bSeen);
    QCOMPARE(note->Record().m_bRepeatBlink, 0);
    QVERIFY(note->IsTimerActive(CWndNote::TIMER_BLINK));
    QVERIFY(note->IsTimerActive(CWndNote::TIMER_ALARM));
}

void TestNoteAlarm::stopAsksFirstWhileTheAlarmDialogIsOpen()
{
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(0, -1, kNormal, "One"));
    kit.StoreRecord(11, Record(0, -1, kNormal, "Two"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* one = NoteById(*kit.m_pMain, 10);
    CWndNote* two = NoteById(*kit.m_pMain, 11);
    QVERIFY(one && two);
    QStringList asked;
    auto answer = CModalAnswer::Next<CDlgAlarm>([&](CDlgAlarm* dialog) {
        // The other note's stop command, answered No to the first question.
        kit.m_answerer.AnswerNextBox(IDNO);
        Click(two, kCloseButton, Qt::RightButton);
        asked = kit.m_answerer.BoxTexts();
        UserClick(Button(dialog, "2"));
    });
    Click(one, kAlarmButton);
    QVERIFY(answer->m_bSeen);
    QCOMPARE(asked, QStringList{LoadString(IDS_DIALOGS_OPEN)});
    QVERIFY(!kit.m_pMain->IsClosed());
    // With the dialog gone, only "Stop Plumtak ?" is asked.
    kit.m_answerer.AnswerNextBox(IDCANCEL);
    Click(two, kCloseButton, Qt::RightButton);
    QCOMPARE(kit.m_answerer.BoxTexts().mid(1), QStringList{LoadString(IDS_STOP_PLUMTAK)});
}

void TestNoteAlarm::secondNotesAlarmButtonRefused()
{
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(0, -1, kNormal, "One"));
    kit.StoreRecord(11, Record(kAlarmOn, Present() + 3600, kNormal, "Two"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* one = NoteById(*kit.m_pMain, 10);
    CWndNote* two = NoteById(*kit.m_pMain, 11);
    QVERIFY(one && two);
    QStringList asked;
    int openMeanwhile = -1;
    auto answer = CModalAnswer::Next<CDlgAlarm>([&](CDlgAlarm* dialog) {
        UserType(Edit(*dialog, "1032"), "11:00:00");
        Click(two, kAlarmButton);
        asked = kit.m_answerer.BoxTexts();
        openMeanwhile = CDlgAlarm::s_bOpen;
        UserClick(Button(dialog, "1"));
    });
    Click(one, kAlarmButton);
    QVERIFY(answer->m_bSeen);
    QCOMPARE(asked, QStringList{LoadString(IDS_ONE_DIALOG)});
    QCOMPARE(openMeanwhile, 1);
    // The open one went on and gave the flag back; the other note kept its alarm.
    QCOMPARE(CDlgAlarm::s_bOpen, 0);
    QCOMPARE(one->Record().m_bAlarmOn, 1);
    QCOMPARE(AlarmSeconds(one), Present() + 3600);
    QCOMPARE(two->Record().m_bAlarmOn, 1);
    QCOMPARE(AlarmSeconds(two), Present() + 3600);
}

void TestNoteAlarm::closingStopsTheTimers()
{
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(kAlarmOn, Present() + 30));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    QPointer<CWndNote> note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    QVERIFY(note->IsTimerActive(CWndNote::TIMER_ALARM));
    note->CleanUp();
    QCOMPARE(note->Record().m_bAlarmArmed, 0);
    QVERIFY(!note->IsTimerActive(CWndNote::TIMER_ALARM));
    QVERIFY(!note->IsTimerActive(CWndNote::TIMER_BLINK));
}

void TestNoteAlarm::endOfSessionHoldsTheClose_data()
{
    QTest::addColumn<bool>("sessionEnd"); // else the stop command of a note
    QTest::newRow("the stop command") << false;
    QTest::newRow("a session end that allows interaction") << true;
}

void TestNoteAlarm::endOfSessionHoldsTheClose()
{
    QFETCH(bool, sessionEnd);
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(0, -1, kNormal, "Plain"));
    kit.StoreRecord(11, Record(kEndRing, -1, kNormal, "AtTheEnd"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CMainWindow& main = *kit.m_pMain;
    QPointer<CWndNote> plain = NoteById(main, 10);
    QPointer<CWndNote> ringing = NoteById(main, 11);
    QVERIFY(plain && ringing);
    plain->Record().m_strResume = "Plain saved";
    const int height = ringing->height();

    // While the close waits: the note rings, retitled, with its button below the text.
    bool held = false;
    auto press = [&] {
        QVERIFY(ringing);
        QCOMPARE(ringing->windowTitle(), QString("ANoteToKill"));
        QVERIFY(ringing->m_pContinueButton && ringing->m_pContinueButton->isVisible());
        QCOMPARE(ringing->m_pContinueButton->text(), LoadString(IDS_CONTINUE));
        QCOMPARE(ringing->height(), height + 30);
        QCOMPARE(kit.m_answerer.m_sounds.size(), 1);
        QVERIFY(!main.IsClosed());
        QCOMPARE(main.m_bWaitingNoteToKill, 1);
        held = true;
        const QPoint at = ringing->m_pContinueButton->geometry().center();
        QTest::mouseClick(ringing->windowHandle(), Qt::LeftButton, {}, at);
    };
    if (sessionEnd) {
        QTimer::singleShot(0, this, press);
        main.OnCommitData([] { return true; });
        QVERIFY(held);
        QTRY_VERIFY(!ringing || ringing->Record().m_bClosed);
        QVERIFY(!main.IsClosed()); // a commit is no logout
    } else {
        // The stop command: a right press on a close button, and OK to "Stop Plumtak ?".
        Click(plain, kCloseButton, Qt::RightButton);
        QVERIFY(kit.m_answerer.BoxTexts().contains(LoadString(IDS_STOP_PLUMTAK)));
        QVERIFY(!plain ||
                plain->Record().m_bClosed); // closed before the ringing note held the close
        press();
        QTRY_VERIFY(main.IsClosed());
    }
    // Every note saved, the ringing one at its own height.
    QCOMPARE(Fields(kit.StoredRecord(10)).value(11), QString("Plain saved"));
    const QStringList fields = Fields(kit.StoredRecord(11));
    QCOMPARE(fields.mid(0, 4), (QStringList{"100", "100", "400", "300"}));
    QCOMPARE(fields.value(14), QString::number(kEndRing));
}

QTEST_MAIN(TestNoteAlarm)
#include "tst_notealarm.moc"
