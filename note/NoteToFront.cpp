#include "note/NoteToFront.h"

#include "note/Attraction.h"
#include "note/NoteHost.h"
#include "note/WndNote.h"

#include "editor/RtfEdit.h"
#include "settings/Settings.h"

#include <QApplication>

namespace {

// The note of a batch that takes the activation when the batch is over.
QPointer<CWndNote> g_pActivateLater;
bool g_bActivationQueued = false;

} // namespace

CNoteToFront::CNoteToFront(CWndNote& note) : m_note(note)
{
}

void CNoteToFront::Come()
{
    m_note.raise();
    // Notes made in a batch (the restore) each come to the top as they are made, but
    // only the last one made takes the activation, once the batch is over: every
    // activation makes the previous note save itself, and its cost grows with the
    // number of windows.
    if (!m_note.m_pHost->IsCreatingNotes()) {
        g_pActivateLater = nullptr;
        m_note.activateWindow();
        return;
    }
    g_pActivateLater = &m_note;
    if (g_bActivationQueued)
        return;
    g_bActivationQueued = true;
    // Not queued for the application object: while it has an event waiting, Qt looks
    // through every waiting event at each window shown.
    QMetaObject::invokeMethod(
        m_note.m_pHost->HostObject(),
        [] {
            g_bActivationQueued = false;
            const QPointer<CWndNote> note = g_pActivateLater;
            g_pActivateLater = nullptr;
            if (note && !note->m_bDestroying && note->isVisible())
                note->activateWindow();
        },
        Qt::QueuedConnection);
}

void CNoteToFront::OnTick()
{
    // While a dialog or message box of this note is open, the keyboard goes to it, not to
    // the note, which would drop what the user types there. The tick after it closes
    // finishes.
    if (m_note.m_nModalDepth > 0) {
        // Each one is given it once: the user may then go to other notes while it waits.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != m_pModalGivenKeyboard) {
            m_pModalGivenKeyboard = modal;
            modal->raise();
            modal->activateWindow();
        }
        return;
    }
    if (!CWndNote::s_bToFrontSwitch) {
        CWndNote::s_bToFrontSwitch = true;
        m_note.raise();
        m_note.activateWindow();
        return;
    }
    CWndNote::s_bToFrontSwitch = false;
    if (QApplication::activeWindow() != &m_note)
        return;
    m_note.m_timers[CWndNote::TIMER_TO_FRONT].stop();
    CWndNote::s_bToFrontSwitch = true;
    m_note.m_bMoveSeen = false;
    CNoteRecord& record = m_note.m_record;
    m_note.StateRect() = SRect::FromQRect(m_note.geometry());
    if (record.m_bReduced)
        record.m_rcAttractZone = CAttraction::AttractZone(
            record.m_rcReduced, record.Settings().m_nXAttrac, record.Settings().m_nYAttrac);
    if (m_note.m_pTextChild && !record.m_bReduced) {
        m_note.PlaceTextChild();
        m_note.m_pTextChild->setVisible(!record.m_bConfidential && !record.m_bChildPending);
    }
    m_note.repaint();
}
