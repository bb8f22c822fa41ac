#pragma once

#include "alarm/DateTime.h"

#include <cstdint>

/**
 * The alarm of one note as it is stored and as it runs: whether it is on and when, and
 * the state of the minute before it rings (armed, blinking).
 */
struct SAlarmState
{
    /** The alarm timer runs towards the moment, at most a minute away. */
    int32_t m_bAlarmArmed = 0;
    int32_t m_bAlarmOn = 0;
    CDateTime m_dtAlarm;
    /** The button blinks on between the rings of a repeated alarm. */
    int32_t m_bRepeatBlink = 0;
    /** The image the blinking button shows: 1 the first, 0 the second. */
    int32_t m_nBlinkPhase = 0;
};

/**
 * The rules of a note's alarm, without a window: when it rings, when its timer is armed
 * and its button blinks, what a ring leaves for the next one. Each rule changes the
 * state and says which of the window's timers start or stop; the window runs them, rings
 * (sound, front) and paints. Time is the program's clock (Platform::Clock).
 */
class CAlarmRules
{
public:
    /** What the window does with its alarm and blink timers after a rule, in this order. */
    struct SSteps
    {
        bool bStopAlarmTimer = false;
        bool bStopBlink = false;
        /** Milliseconds to arm the alarm timer for; -1 leaves it alone. */
        int nArmMs = -1;
        bool bStartBlink = false;
        /** The alarm rings now. */
        bool bRing = false;

        bool operator==(const SSteps&) const = default;
    };

    /** The blinking's period, in milliseconds. */
    static constexpr int kBlinkMs = 2000;
    /** An alarm at most this far away (seconds) is armed to ring at its moment. */
    static constexpr int kArmSeconds = 60;

    explicit CAlarmRules(SAlarmState& state) : m_state(state) {}

    /**
     * The alarm check: an alarm already past rings at once; one at most a minute away is
     * armed to ring at its moment, and its button blinks meanwhile (unless it blinks for
     * a repeat already); a later one waits for a later check. An armed timer is disarmed
     * first.
     */
    SSteps Check();
    /**
     * The armed timer came: it rings, unless the clock has not reached the moment yet
     * (the timer counts from a whole second), when it is armed again for what is left.
     */
    SSteps OnTimer();
    /**
     * What a ring leaves: without repeat (repeatMinutes 0) the alarm goes off; else the
     * next moment is repeatMinutes from now (not from the moment that was due), the
     * button blinks until then, and the alarm is checked again.
     */
    SSteps Repeat(int repeatMinutes);
    /** The alarm is being edited: the timers stop; a blinking after a ring stays off. */
    SSteps StopForEditing();
    /** The note closes: an armed alarm is disarmed. */
    SSteps Disarm();
    /** One step of the blinking: the other image. */
    void Blink() { m_state.m_nBlinkPhase = 1 - m_state.m_nBlinkPhase; }
    /** True when the button shows its first image (always while it does not blink). */
    bool ShowsFirstPhase(bool blinking) const { return !blinking || m_state.m_nBlinkPhase == 1; }
    /** True when the alarm is on and its moment has passed. */
    bool IsPast() const;

private:
    SAlarmState& m_state;
};
