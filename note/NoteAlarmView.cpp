#include "note/NoteAlarmView.h"

#include "note/CaptionHitTest.h"
#include "note/NoteHost.h"
#include "note/WndNote.h"

#include "platform/Sound.h"
#include "settings/Settings.h"

CNoteAlarmView::CNoteAlarmView(CWndNote& note) : m_note(note)
{
}

void CNoteAlarmView::RunSteps(const CAlarmRules::SSteps& steps)
{
    if (steps.bStopAlarmTimer)
        m_note.m_timers[CWndNote::TIMER_ALARM].stop();
    if (steps.bStopBlink)
        m_note.m_timers[CWndNote::TIMER_BLINK].stop();
    if (steps.nArmMs >= 0)
        m_note.StartNoteTimer(CWndNote::TIMER_ALARM, steps.nArmMs);
    if (steps.bStartBlink)
        m_note.StartNoteTimer(CWndNote::TIMER_BLINK, CAlarmRules::kBlinkMs);
    if (steps.bRing)
        m_note.Ring();
}

void CNoteAlarmView::Ring()
{
    const CWndNote::CModalScope scope(m_note);
    const CNoteRecord& record = m_note.m_record;
    m_note.m_pHost->AlarmRang(m_note);
    RunSteps(m_note.m_alarmRules.Repeat(record.Settings().m_nRepeatAlarmTime));

    m_note.update();
    m_note.raise();
    m_note.activateWindow();
    m_note.StartNoteTimer(CWndNote::TIMER_TO_FRONT, 1000);

    if (record.m_bReduced)
        m_note.ToggleReduced({}); // a locked note asks for its code first
    if (m_note.m_bDestroying)
        return;

    // The sounds play while the notes go on: the interface is never held for them.
    if (record.Settings().m_nAlarmType == 0)
        Platform::Beep(5);
    else if (!record.Settings().m_strAlarmWaveFile.isEmpty())
        Platform::PlayWave(record.Settings().m_strAlarmWaveFile, 2);
}

void CNoteAlarmView::Blink()
{
    m_note.m_alarmRules.Blink();
    const int frame = m_note.Frame();
    // The image of the phase is chosen by the paint (ALARM_ON / ALARM_ON2, or the mark in
    // red / blue when reduced), at once.
    const QRect area(frame + CWndNote::BUTTON_WIDTH * int(CCaptionHitTest::SLOT_ALARM), frame,
                     CWndNote::BUTTON_WIDTH, CWndNote::STRIP_HEIGHT);
    if (m_note.isVisible())
        m_note.repaint(area);
}
