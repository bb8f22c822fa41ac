/*
 * Compares a note's alarm moment with the clock and answers with timer steps for the caller to
 * carry out. Check arms an alarm in its last minute, OnTimer rings it or goes back to Check, and
 * Repeat sets the next moment and ends in Check too. They share m_state, whose armed flag must
 * match the real timer.
 */
#include "alarm/AlarmRules.h"

#include "platform/Clock.h"

CAlarmRules::SSteps CAlarmRules::Check()
{
    SSteps steps;
    if (!m_state.m_bAlarmOn || !m_state.m_dtAlarm.IsValid())
        return steps;
    if (m_state.m_bAlarmArmed) {
        m_state.m_bAlarmArmed = 0;
        steps.bStopAlarmTimer = true;
        steps.bStopBlink = !m_state.m_bRepeatBlink;
    }
    // This check runs for every note every minute: the conversion that does not read the
    // zone rules again at every call keeps it cheap.
    int64_t alarm = 0;
    m_state.m_dtAlarm.GetSecondsQuickly(&alarm);
    // The present as a count of seconds is the clock's own count.
    const double d = double(alarm - Platform::Clock().Seconds());
    // At 61 seconds away the alarm waits, at 60 it is armed for 60000 ms, at 0 for 0 ms, and one
    // second late it rings.
    if (d < 0) {
        steps.bRing = true;
    } else if (d <= kArmSeconds) {
        steps.nArmMs = int(d * 1000);
        // The button blinks during the last minute.
        steps.bStartBlink = !m_state.m_bRepeatBlink;
        m_state.m_bAlarmArmed = 1;
    }
    return steps;
}

CAlarmRules::SSteps CAlarmRules::OnTimer()
{
    // Cleared first, so that Check does not take the spent timer for a running one and ask for the
    // blinking to stop.
    m_state.m_bAlarmArmed = 0;
    int64_t alarm = 0;
    if (m_state.m_dtAlarm.IsValid() && m_state.m_dtAlarm.GetSecondsQuickly(&alarm) &&
        Platform::Clock().Seconds() < alarm) {
        SSteps steps = Check();
        steps.bStopAlarmTimer = true;
        return steps;
    }
    SSteps steps;
    steps.bStopAlarmTimer = true;
    steps.bStopBlink = !m_state.m_bRepeatBlink;
    steps.bRing = true;
    return steps;
}

CAlarmRules::SSteps CAlarmRules::Repeat(int repeatMinutes)
{
    if (repeatMinutes == 0) {
        m_state.m_bAlarmOn = 0;
        return {};
    }
    CDateTime now;
    now.SetNow();
    int64_t seconds = 0;
    now.GetSeconds(&seconds);
    m_state.m_dtAlarm.SetFromSeconds(seconds + int64_t(repeatMinutes) * 60);
    if (!m_state.m_dtAlarm.IsValid()) {
        m_state.m_bAlarmOn = 0;
        return {};
    }
    // Read before the flag is set: with the flag at 1 Check no longer starts the blinking, so the
    // first repeat asks for it here.
    const bool startBlink = !m_state.m_bRepeatBlink;
    m_state.m_bRepeatBlink = 1;
    SSteps steps = Check();
    steps.bStartBlink = steps.bStartBlink || startBlink;
    return steps;
}

CAlarmRules::SSteps CAlarmRules::StopForEditing()
{
    SSteps steps = Disarm();
    // Disarm reports nothing when no timer is armed, as between repeats more than a minute apart.
    if (!steps.bStopAlarmTimer && m_state.m_bRepeatBlink)
        steps.bStopBlink = true;
    return steps;
}

CAlarmRules::SSteps CAlarmRules::Disarm()
{
    SSteps steps;
    if (m_state.m_bAlarmArmed) {
        m_state.m_bAlarmArmed = 0;
        steps.bStopAlarmTimer = true;
        steps.bStopBlink = true;
    }
    return steps;
}

bool CAlarmRules::IsPast() const
{
    if (!m_state.m_bAlarmOn)
        return false;
    int64_t alarm = 0;
    if (!m_state.m_dtAlarm.GetSeconds(&alarm))
        return false;
    CDateTime now;
    now.SetNow();
    int64_t present = 0;
    now.GetSeconds(&present);
    return alarm - present < 0;
}
