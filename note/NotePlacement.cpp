#include "note/NotePlacement.h"

#include "note/Attraction.h"
#include "note/NoteHost.h"
#include "note/WndNote.h"

#include "editor/RtfEdit.h"
#include "settings/Settings.h"

CNotePlacement::CNotePlacement(CWndNote& note) : m_note(note)
{
}

void CNotePlacement::OnSize()
{
    CNoteRecord& record = m_note.m_record;
    if (m_note.m_bInSize || m_note.m_bDestroying)
        return;
    const bool bottomButton = m_note.m_pNotifyButton || m_note.m_pContinueButton;
    if (record.m_nDisplaySeconds > 0 || bottomButton) {
        // A temporary note keeps its size; a note with a bottom button takes the changes
        // of its creation and of its growth for the button, and no more.
        if (!bottomButton || record.m_nSizePasses >= 2) {
            m_note.m_bInSize = true;
            m_note.setGeometry(m_note.StateRect().ToQRect());
            m_note.m_bInSize = false;
            m_note.update();
            return;
        }
        ++record.m_nSizePasses;
    }
    const int frame = m_note.Frame();
    m_note.update(frame + 120, frame, qMax(0, m_note.width() - 2 * frame - 120),
                  CWndNote::STRIP_HEIGHT);

    if (m_note.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    if (m_note.m_pHost->IsCreatingNotes() || (m_note.m_pNotifyButton && m_note.m_pContinueButton))
        return;
    const QRect g = m_note.geometry();
    const QPoint normalBefore =
        m_note.m_bMoveSeen ? m_ptMovedFrom : QPoint(record.m_rcNormal.left, record.m_rcNormal.top);
    if (g.topLeft() != normalBefore)
        record.m_bMoved = 1;
    m_note.m_bMoveSeen = false;
    m_note.StateRect() = SRect::FromQRect(g);
    if (record.m_bReduced)
        record.m_rcAttractZone = CAttraction::AttractZone(
            record.m_rcReduced, record.Settings().m_nXAttrac, record.Settings().m_nYAttrac);
    if (m_note.m_pTextChild && !record.m_bReduced) {
        m_note.PlaceTextChild();
        if (record.m_bConfidential || record.m_bChildPending)
            m_note.m_pTextChild->hide();
    }
    if (record.m_nOrigin != OriginOwn)
        record.Save();
}

void CNotePlacement::OnMove()
{
    CNoteRecord& record = m_note.m_record;
    // A drag stores its place when it ends; a note that keeps its size keeps its place.
    if (!m_note.m_bWindowMade || record.m_bDragging || m_note.m_bInSize || m_note.IgnoresPresses())
        return;
    SRect& r = m_note.StateRect();
    const QPoint pos = m_note.geometry().topLeft();
    if (r.left == pos.x() && r.top == pos.y())
        return;
    // Moved by someone else (the window manager, a resize by the top or left edge): the
    // next size change still sees where the note stood.
    if (!record.m_bReduced && !m_note.m_bMoveSeen) {
        m_ptMovedFrom = QPoint(r.left, r.top);
        m_note.m_bMoveSeen = true;
    }
    r = SRect{pos.x(), pos.y(), pos.x() + r.Width(), pos.y() + r.Height()};
    if (record.m_bReduced)
        record.m_rcAttractZone = CAttraction::AttractZone(
            record.m_rcReduced, record.Settings().m_nXAttrac, record.Settings().m_nYAttrac);
}
