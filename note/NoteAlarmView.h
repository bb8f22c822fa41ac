#pragma once

#include "alarm/AlarmRules.h"

class CWndNote;

/**
 * The window side of a note's alarm: it runs what the alarm rules decide on the note's
 * timers (arming, blinking, stopping), rings (the note to the front and enlarged, the
 * sound of the settings) and repaints the alarm button for each step of its blinking.
 * The rules and the timers stay the note's.
 */
class CNoteAlarmView
{
public:
    explicit CNoteAlarmView(CWndNote& note);
    CNoteAlarmView(const CNoteAlarmView&) = delete;
    CNoteAlarmView& operator=(const CNoteAlarmView&) = delete;

    /** Starts and stops the alarm's timers as a rule says, and rings when it says so. */
    void RunSteps(const CAlarmRules::SSteps& steps);
    /** The alarm rings. */
    void Ring();
    /** One step of the alarm button's blinking. */
    void Blink();

private:
    CWndNote& m_note;
};
