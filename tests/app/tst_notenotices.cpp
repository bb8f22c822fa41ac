/*
 * Checks what the running program posts to the notification service, over a private D-Bus session
 * bus so that the user's own desktop is not involved. Each test puts a recording service on that
 * bus, stores note records or sends notes from BOB, starts the program through the kit and reads
 * the recorded calls. The clock stands at one fixed moment, so whether an alarm is due is plain
 * arithmetic. Calls come in while events are processed, so the tests wait for them; that nothing
 * was posted is shown by causing a later post and counting.
 */
#include "app/MainWindow.h"
#include "app/NoteNotices.h"
#include "exchange/NoteSender.h"
#include "note/NoteRecord.h"
#include "note/WndNote.h"
#include "platform/Clock.h"
#include "platform/Regional.h"
#include "tests/exchange/ExchangeWorld.h"
#include "tests/support/NoteInput.h"
#include "tests/support/NoteTestKit.h"
#include "tests/support/NotificationBus.h"

#include <QApplication>
#include <QTest>

#include <memory>

using NoteInput::NoteById;

// The program's desktop notifications: a ringing alarm and arrived notes reach the
// notification service, and activating one brings its notes to the front.
class TestNoteNotices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void alarmRingPostsTitleAndTime();
    void activationBringsTheNoteToTheFront();
    void turnedOffPostsNothing();
    void arrivalPostsTitleAndSender();
    void batchOfArrivalsPostsOnce();

private:
    // One bus serves all tests, from initTestCase to cleanupTestCase; each test puts a recorder of
    // its own on it.
    std::unique_ptr<CPrivateSessionBus> m_pBus;
    // init hands out plain pointers to this clock and to m_regional, so both must live as long as
    // they are registered; cleanup withdraws them after each test.
    CTestClock m_clock;
    CMapRegional m_regional;
};

namespace {

constexpr int kAlarmOn = 1;

// Seconds of 15 June 2025, 10:00:00, the moment init gives the clock. Alarm times are counted back
// from it: Present() - 1800 is 9:30:00 on the same day.
int64_t Present()
{
    CDateTime moment;
    moment.SetDateTime(15, 6, 2025, 10, 0, 0);
    int64_t seconds = 0;
    moment.GetSeconds(&seconds);
    return seconds;
}

/** A stored note at a place of its own, its alarm on at alarmSeconds. */
QString AlarmRecord(const QString& title, int64_t alarmSeconds, int left = 100)
{
    // Sixteen fields parted by commas, the title at index 11, so a title must hold no comma. The
    // arguments go in one after another, so it must not hold a marker such as %4 either. With left
    // 100 the note spans 100 to 400 across and 100 to 300 down.
    return QStringLiteral("%1,100,%2,300,%1,100,0,0,1,255, ,%3,you !,-1,%4,%5")
        .arg(left)
        .arg(left + 300)
        .arg(title)
        .arg(kAlarmOn)
        .arg(alarmSeconds);
}

QString PlainRecord(const QString& title, int left)
{
    // The last two fields, 0 and -1, leave the alarm off. With left 500 the note spans 500 to 730
    // across and 400 to 550 down, clear of an alarm note at the default place.
    return QStringLiteral("%1,400,%2,550,%1,400,0,0,1,255, ,%3,you !,-1,0,-1")
        .arg(left)
        .arg(left + 230)
        .arg(title);
}

/** A note BOB's program sends to ANNE. */
void SendFromBob(CSettings& bob, const QString& title, int id = 7)
{
    CNoteRecord note(bob, QRect(0, 0, 1280, 1024), -1, OriginOwn);
    note.m_nId = int16_t(id);
    note.m_strResume = title;
    note.m_rcNormal = SRect{100, 120, 400, 320};
    note.m_rcReduced = SRect{100, 120, 200, 139};
    // A failed QCOMPARE returns from this helper only: the test counts as failed, but its caller
    // goes on. value(0) yields a default result if the list is empty, where an index would read
    // past the end.
    QCOMPARE(SendNote(note, RtfOf(title), {"ANNE"}, {}).value(0).status, SendDone);
}

/** ANNE's program on the shared folder of world, knowing BOB. */
bool StartAnne(CNoteTestKit& kit, CExchangeWorld& world)
{
    CRegistry reg;
    if (!reg.Open(kit.m_env.RegistryPath()))
        return false;
    // The settings have to be in the store before Start brings the program up on it.
    reg.SetString(RegKeys::Root, "CommMode", "1");
    reg.SetString(RegKeys::Root, "SharedDir", world.Shared());
    reg.SetString(RegKeys::Users, "BOB", "Bob Stone");
    reg.SetDword(RegKeys::Root, "NotifyWhenDisplayed", 0);
    if (!kit.Start())
        return false;
    kit.StartUpTick();
    return true;
}

} // namespace

void TestNoteNotices::initTestCase()
{
    m_pBus = std::make_unique<CPrivateSessionBus>();
    // A skip in initTestCase skips the whole class, so the tests themselves need not check for a
    // bus.
    if (m_pBus->Address().isEmpty())
        QSKIP("dbus-daemon is needed for a private session bus");
}

void TestNoteNotices::cleanupTestCase()
{
    m_pBus.reset();
}

void TestNoteNotices::init()
{
    m_clock.SetTickCount(100000);
    m_clock.SetSeconds(Present());
    Platform::SetClock(&m_clock);
    Platform::SetRegional(&m_regional);
}

void TestNoteNotices::cleanup()
{
    Platform::SetClock(nullptr);
    Platform::SetRegional(nullptr);
}

void TestNoteNotices::alarmRingPostsTitleAndTime()
{
    CNotificationRecorder service(m_pBus->Address());
    QVERIFY(service.IsServing());
    CNoteTestKit kit;
    kit.StoreRecord(10, AlarmRecord("Dentist", Present() - 1800));
    QVERIFY(kit.Start());
    // Set after Start, when m_pMain exists, and before StartUpTick, during which an overdue alarm
    // already rings.
    kit.m_pMain->m_nRepeatAlarmTime = 0;
    kit.StartUpTick();
    QTRY_COMPARE(service.m_aCalls.size(), 1);
    const SNotifyCall call = service.m_aCalls.first();
    QCOMPARE(call.strSummary, QString("Dentist"));
    // The moment due, in the user's regional time format.
    QCOMPARE(call.strBody, QString("Alarm at 9:30:00"));
    // Urgency 2 is the critical level of desktop notifications; an arrival is posted with 1,
    // normal.
    QCOMPARE(call.hints.value("urgency").toInt(), 2);
}

void TestNoteNotices::activationBringsTheNoteToTheFront()
{
    CNotificationRecorder service(m_pBus->Address());
    QVERIFY(service.IsServing());
    CNoteTestKit kit;
    kit.StoreRecord(10, AlarmRecord("Dentist", Present() - 60));
    kit.StoreRecord(11, PlainRecord("Other", 500));
    QVERIFY(kit.Start());
    kit.m_pMain->m_nRepeatAlarmTime = 0;
    kit.StartUpTick();
    QTRY_COMPARE(service.m_aCalls.size(), 1);
    CWndNote* ringing = NoteById(*kit.m_pMain, 10);
    CWndNote* other = NoteById(*kit.m_pMain, 11);
    QVERIFY(ringing && other);
    // The ring took the note to the front on its own; once that is over, the user went
    // on with another note.
    QTRY_VERIFY(!ringing->IsTimerActive(CWndNote::TIMER_TO_FRONT));
    // The other note must really be active before the notification is invoked, or the ringing note
    // could still be in front from its own ring and the last check would prove nothing.
    other->activateWindow();
    QTRY_VERIFY(other->isActiveWindow());
    service.Invoke(service.m_aCalls.first().nId);
    QTRY_VERIFY(ringing->isActiveWindow());
}

void TestNoteNotices::turnedOffPostsNothing()
{
    CNotificationRecorder service(m_pBus->Address());
    QVERIFY(service.IsServing());
    CNoteTestKit kit;
    kit.StoreRecord(10, AlarmRecord("Silent", Present() - 60));
    {
        CRegistry reg;
        QVERIFY(reg.Open(kit.m_env.RegistryPath()));
        reg.SetDword(RegKeys::Root, CNoteNotices::kValueName, 0);
    }
    QVERIFY(kit.Start());
    kit.m_pMain->m_nRepeatAlarmTime = 0;
    kit.StartUpTick();
    CWndNote* silent = NoteById(*kit.m_pMain, 10);
    QVERIFY(silent && !silent->Record().m_bAlarmOn); // it rang
    // Turned on again, the next ring is told: only that one reaches the service.
    kit.m_pMain->Registry().SetDword(RegKeys::Root, CNoteNotices::kValueName, 1);
    // The new title tells the two rings apart: a post from the first one would have been recorded
    // earlier, as "Silent".
    silent->Record().m_strResume = "Told";
    silent->Ring();
    QTRY_COMPARE(service.m_aCalls.size(), 1);
    QCOMPARE(service.m_aCalls.first().strSummary, QString("Told"));
}

void TestNoteNotices::arrivalPostsTitleAndSender()
{
    CNotificationRecorder service(m_pBus->Address());
    QVERIFY(service.IsServing());
    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    CNoteTestKit kit;
    QVERIFY(StartAnne(kit, world));
    SendFromBob(bob.Settings(), "Lunch");
    kit.m_pMain->OnScanTick();
    QTRY_COMPARE(service.m_aCalls.size(), 1);
    QCOMPARE(service.m_aCalls.first().strSummary, QString("Lunch"));
    QCOMPARE(service.m_aCalls.first().strBody, QString("From BOB (Bob Stone)"));
    QCOMPARE(service.m_aCalls.first().hints.value("urgency").toInt(), 1);
}

void TestNoteNotices::batchOfArrivalsPostsOnce()
{
    CNotificationRecorder service(m_pBus->Address());
    QVERIFY(service.IsServing());
    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    CNoteTestKit kit;
    QVERIFY(StartAnne(kit, world));
    // Numbers 7, 8 and 9, all sent before the single scan, so that they arrive as one batch.
    for (int i = 0; i < 3; ++i)
        SendFromBob(bob.Settings(), QStringLiteral("Part %1").arg(i), 7 + i);
    kit.m_pMain->OnScanTick();
    QTRY_COMPARE(service.m_aCalls.size(), 1);
    QCOMPARE(service.m_aCalls.first().strSummary, QString("3 notes arrived"));
    QCOMPARE(service.m_aCalls.first().strBody, QString("From BOB (Bob Stone)"));
    // A scan that brings nothing tells nothing.
    kit.m_pMain->OnScanTick();
    // A post from the empty scan would come before this one, so either the count of 2 or the last
    // summary would be wrong.
    SendFromBob(bob.Settings(), "Sentinel", 20);
    kit.m_pMain->OnScanTick();
    QTRY_COMPARE(service.m_aCalls.size(), 2);
    QCOMPARE(service.m_aCalls.last().strSummary, QString("Sentinel"));
}

QTEST_MAIN(TestNoteNotices)
#include "tst_notenotices.moc"
