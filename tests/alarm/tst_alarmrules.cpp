/*
 * Checks the decisions about an alarm, namely when to arm it, ring, blink, repeat or stop, against
 * a test clock held at kNow, so that no real timer has to run. A test builds an SAlarmState, hands
 * it to a CAlarmRules and calls a decision. The rules answer with an SSteps that tells the window
 * what to do, and write their own changes into the caller's state. Describe turns the steps into
 * text, so that one comparison covers the whole answer; flags and moment are then read back from
 * the state.
 */
#include "alarm/AlarmRules.h"
#include "platform/Clock.h"

#include <QTest>

namespace {

using SSteps = CAlarmRules::SSteps;

// A moment well inside the calendar, where no change of offset is near in any zone.
constexpr int64_t kNow = 1'700'000'000;

// Steps written as a short text, so that a table row reads as what the window does:
// "stop-alarm stop-blink arm=30000 blink ring".
QString Describe(const SSteps& s)
{
    // The order of these checks fixes the order of the words in the expected texts. Steps with
    // nothing set give an empty string.
    QStringList parts;
    if (s.bStopAlarmTimer)
        parts << "stop-alarm";
    if (s.bStopBlink)
        parts << "stop-blink";
    // Zero is a real delay, so only a negative nArmMs means that no timer is to be armed.
    if (s.nArmMs >= 0)
        parts << QString("arm=%1").arg(s.nArmMs);
    if (s.bStartBlink)
        parts << "blink";
    if (s.bRing)
        parts << "ring";
    return parts.join(' ');
}

SAlarmState State(bool on, int offsetSeconds, bool armed, bool repeatBlink)
{
    SAlarmState state;
    state.m_bAlarmOn = on ? 1 : 0;
    state.m_dtAlarm.SetFromSeconds(kNow + offsetSeconds);
    state.m_bAlarmArmed = armed ? 1 : 0;
    state.m_bRepeatBlink = repeatBlink ? 1 : 0;
    return state;
}

int64_t AlarmSeconds(const SAlarmState& state)
{
    int64_t seconds = 0;
    // An invalid moment writes nothing, so the 0 above is what comes back then.
    state.m_dtAlarm.GetSeconds(&seconds);
    return seconds;
}

} // namespace

class TestAlarmRules : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void check_data();
    void check();
    void checkWithoutMoment();
    void timer_data();
    void timer();
    void repeat_data();
    void repeat();
    void stop_data();
    void stop();
    void blinkPhases();
    void past_data();
    void past();

private:
    CTestClock m_clock;
};

void TestAlarmRules::init()
{
    // QTest runs this before each table row too, so a row that moves the clock, as in past(), does
    // not shift the next one.
    m_clock.SetSeconds(kNow);
    Platform::SetClock(&m_clock);
}

void TestAlarmRules::cleanup()
{
    // The platform was given the address of a member, so it is taken back before this object can
    // go away.
    Platform::SetClock(nullptr);
}

void TestAlarmRules::check_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("offset"); // seconds from now to the moment
    QTest::addColumn<bool>("armed");
    QTest::addColumn<bool>("repeatBlink");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("armedAfter");

    QTest::newRow("off") << false << -10 << false << false << "" << false;
    QTest::newRow("past rings") << true << -1 << false << false << "ring" << false;
    QTest::newRow("long past rings") << true << -86400 << false << false << "ring" << false;
    // Only a moment strictly before the clock rings in a check; an equal one is armed with no
    // delay and left to OnTimer to ring.
    QTest::newRow("now is armed, not rung") << true << 0 << false << false << "arm=0 blink" << true;
    QTest::newRow("in half a minute") << true << 30 << false << false << "arm=30000 blink" << true;
    // The arming window includes its end: 60 s ahead arms 60000 ms, while 61 s ahead asks for
    // nothing yet.
    QTest::newRow("in a minute") << true << 60 << false << false << "arm=60000 blink" << true;
    QTest::newRow("later waits") << true << 61 << false << false << "" << false;
    QTest::newRow("repeat blinks already") << true << 30 << false << true << "arm=30000" << true;
    // An armed alarm is stopped and then judged afresh, so the delay follows the clock: 20 s left
    // gives 20000 ms.
    QTest::newRow("armed is armed again")
        << true << 20 << true << false << "stop-alarm stop-blink arm=20000 blink" << true;
    QTest::newRow("armed keeps the repeat's blinking")
        << true << 20 << true << true << "stop-alarm arm=20000" << true;
    QTest::newRow("armed, moved later")
        << true << 3600 << true << false << "stop-alarm stop-blink" << false;
    QTest::newRow("armed, now past")
        << true << -5 << true << false << "stop-alarm stop-blink ring" << false;
    // An alarm switched off is left as it is, armed or not: the window stops it itself.
    QTest::newRow("off while armed") << false << 20 << true << false << "" << true;
}

void TestAlarmRules::check()
{
    QFETCH(bool, on);
    QFETCH(int, offset);
    QFETCH(bool, armed);
    QFETCH(bool, repeatBlink);
    QFETCH(QString, steps);
    QFETCH(bool, armedAfter);

    SAlarmState state = State(on, offset, armed, repeatBlink);
    // The rules work on this very object, so the fields read below show what Check changed.
    CAlarmRules rules(state);
    QCOMPARE(Describe(rules.Check()), steps);
    QCOMPARE(state.m_bAlarmArmed, armedAfter ? 1 : 0);
    QCOMPARE(state.m_bAlarmOn, on ? 1 : 0); // a check never switches the alarm
    QCOMPARE(state.m_bRepeatBlink, repeatBlink ? 1 : 0);
    QCOMPARE(AlarmSeconds(state), kNow + offset);
}

void TestAlarmRules::checkWithoutMoment()
{
    SAlarmState state;
    // Switched on but with no moment set: Check asks for nothing, while OnTimer rings for the same
    // state.
    state.m_bAlarmOn = 1;
    QVERIFY(!state.m_dtAlarm.IsValid());
    CAlarmRules rules(state);
    QCOMPARE(Describe(rules.Check()), QString());
    QCOMPARE(Describe(rules.OnTimer()), QString("stop-alarm stop-blink ring"));
}

void TestAlarmRules::timer_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("repeatBlink");
    QTest::addColumn<QString>("steps");

    // The timer counts from a whole second of the clock and may come before the moment.
    QTest::newRow("early: armed for what is left") << 2 << false << "stop-alarm arm=2000 blink";
    QTest::newRow("early during a repeat") << 1 << true << "stop-alarm arm=1000";
    QTest::newRow("on time") << 0 << false << "stop-alarm stop-blink ring";
    QTest::newRow("late") << -3 << false << "stop-alarm stop-blink ring";
    QTest::newRow("on time during a repeat") << 0 << true << "stop-alarm ring";
}

void TestAlarmRules::timer()
{
    QFETCH(int, offset);
    QFETCH(bool, repeatBlink);
    QFETCH(QString, steps);

    SAlarmState state = State(true, offset, true, repeatBlink);
    CAlarmRules rules(state);
    const QString seen = Describe(rules.OnTimer());
    QCOMPARE(seen, steps);
    // The flag must agree with the steps: set if the timer was armed again, clear if the alarm
    // rang.
    QCOMPARE(state.m_bAlarmArmed, seen.contains("arm=") ? 1 : 0);
}

void TestAlarmRules::repeat_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("repeatBlink");
    QTest::addColumn<int>("late"); // seconds the ring came after the moment
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("onAfter");
    QTest::addColumn<bool>("armedAfter");

    QTest::newRow("no repeat: off") << 0 << false << 0 << "" << false << false;
    // One minute fits the 60 s window, so the repeat is armed at once; five minutes, 300 s, is too
    // far ahead and only blinks.
    QTest::newRow("every minute: armed at once")
        << 1 << false << 0 << "arm=60000 blink" << true << true;
    QTest::newRow("every five minutes") << 5 << false << 0 << "blink" << true << false;
    QTest::newRow("second ring, blinking already") << 5 << true << 0 << "" << true << false;
    // The next ring counts from this one, not from the moment that was due.
    QTest::newRow("late ring counts from now")
        << 1 << false << 600 << "arm=60000 blink" << true << true;
}

void TestAlarmRules::repeat()
{
    QFETCH(int, minutes);
    QFETCH(bool, repeatBlink);
    QFETCH(int, late);
    QFETCH(QString, steps);
    QFETCH(bool, onAfter);
    QFETCH(bool, armedAfter);

    SAlarmState state = State(true, -late, false, repeatBlink);
    CAlarmRules rules(state);
    QCOMPARE(Describe(rules.Repeat(minutes)), steps);
    QCOMPARE(state.m_bAlarmOn, onAfter ? 1 : 0);
    QCOMPARE(state.m_bAlarmArmed, armedAfter ? 1 : 0);
    // A repeat sets m_bRepeatBlink, which makes later checks leave the blinking alone; without a
    // repeat the flag stays as it was.
    if (minutes > 0) {
        QCOMPARE(AlarmSeconds(state), kNow + int64_t(minutes) * 60);
        QCOMPARE(state.m_bRepeatBlink, 1);
    } else {
        QCOMPARE(state.m_bRepeatBlink, repeatBlink ? 1 : 0);
    }
}

void TestAlarmRules::stop_data()
{
    QTest::addColumn<bool>("armed");
    QTest::addColumn<bool>("repeatBlink");
    QTest::addColumn<QString>("editing");
    QTest::addColumn<QString>("closing");

    QTest::newRow("idle") << false << false << ""
                          << "";
    QTest::newRow("armed") << true << false << "stop-alarm stop-blink"
                           << "stop-alarm stop-blink";
    QTest::newRow("armed during a repeat") << true << true << "stop-alarm stop-blink"
                                           << "stop-alarm stop-blink";
    // A closing note leaves the blinking between rings to its window's end.
    QTest::newRow("blinking between rings") << false << true << "stop-blink"
                                            << "";
}

void TestAlarmRules::stop()
{
    QFETCH(bool, armed);
    QFETCH(bool, repeatBlink);
    QFETCH(QString, editing);
    QFETCH(QString, closing);

    // Each call changes the state it is given, so the second one gets a state of its own; on this
    // one Disarm would find the alarm already disarmed.
    SAlarmState edited = State(true, 30, armed, repeatBlink);
    QCOMPARE(Describe(CAlarmRules(edited).StopForEditing()), editing);
    QCOMPARE(edited.m_bAlarmArmed, 0);
    QCOMPARE(edited.m_bAlarmOn, 1);

    SAlarmState closed = State(true, 30, armed, repeatBlink);
    QCOMPARE(Describe(CAlarmRules(closed).Disarm()), closing);
    QCOMPARE(closed.m_bAlarmArmed, 0);
}

void TestAlarmRules::blinkPhases()
{
    SAlarmState state;
    CAlarmRules rules(state);
    // At rest the button shows its first image, whatever the phase.
    QVERIFY(rules.ShowsFirstPhase(false));
    QList<bool> seen;
    for (int step = 0; step < 4; ++step) {
        rules.Blink();
        seen << rules.ShowsFirstPhase(true) << rules.ShowsFirstPhase(false);
    }
    // One pair for each step, blinking then at rest: the first Blink shows the first image, the
    // second the other one, and the resting answer stays true.
    QCOMPARE(seen, (QList<bool>{true, true, false, true, true, true, false, true}));
}

void TestAlarmRules::past_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("past");

    QTest::newRow("a second ago") << true << -1 << true;
    QTest::newRow("now") << true << 0 << false;
    QTest::newRow("later") << true << 5 << false;
    QTest::newRow("off") << false << -100 << false;
}

void TestAlarmRules::past()
{
    QFETCH(bool, on);
    QFETCH(int, offset);
    QFETCH(bool, past);

    SAlarmState state = State(on, offset, false, false);
    QCOMPARE(CAlarmRules(state).IsPast(), past);
    // One second after the moment, whatever the offset was: offset 5 puts the clock at kNow + 6.
    // What is left to decide the answer is whether the alarm is on.
    m_clock.SetSeconds(kNow + offset + 1);
    QCOMPARE(CAlarmRules(state).IsPast(), on);
}

QTEST_GUILESS_MAIN(TestAlarmRules)
#include "tst_alarmrules.moc"
