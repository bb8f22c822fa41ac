/*
 * Turns the mouse events of a note window into button commands, a toggle of the reduced state, a
 * drag or a resize. Press decides which; Move then feeds a running drag or resize, and Release
 * ends it, as does a move that arrives without the left button. The drag mark in the note's record
 * and m_eResizeEdges tell which of the two runs, and Press starts neither while one is on. Both
 * hold the mouse grab from start to end. Points come in three forms: window, client (window less
 * the frame) and global, which drags and resizes use.
 */
#include "note/NoteMouse.h"

#include "note/CaptionHitTest.h"
#include "note/DragLimits.h"
#include "note/NoteHost.h"
#include "note/WndNote.h"
#include "note/WndOutline.h"

#include "platform/Clock.h"
#include "platform/Metrics.h"
#include "settings/Settings.h"

#include <QMouseEvent>

namespace {

// The last client row that still counts as the strip for a double click.
constexpr int kStripLastRow = 19;

} // namespace

CNoteMouse::CNoteMouse(CWndNote& note) : m_note(note)
{
}

// EndDrag deletes the outline when a column drag ends; this covers a note destroyed in the middle
// of one.
CNoteMouse::~CNoteMouse()
{
    delete m_pOutline;
}

// Takes window coordinates, frame included. With a border of f, x from 0 to f - 1 is the left edge
// and width - f to width - 1 the right; a corner gives two edges at once.
Qt::Edges CNoteMouse::ResizeEdgesAt(const QPoint& pos) const
{
    if (m_note.Record().m_bReduced)
        return {};
    Qt::Edges edges;
    const int f = SM_CXFRAME;
    if (pos.x() < f)
        edges |= Qt::LeftEdge;
    if (pos.x() >= m_note.width() - f)
        edges |= Qt::RightEdge;
    if (pos.y() < f)
        edges |= Qt::TopEdge;
    if (pos.y() >= m_note.height() - f)
        edges |= Qt::BottomEdge;
    return edges;
}

void CNoteMouse::Press(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QPoint global = event->globalPosition().toPoint();
    // While a drag or a resize runs, other buttons do nothing: the left button's release
    // ends it, and nothing may open meanwhile.
    if (m_note.Record().m_bDragging || m_eResizeEdges)
        return;
    // Only the left button resizes; another button pressed on the border goes on to the client
    // area test below.
    if (event->button() == Qt::LeftButton) {
        const Qt::Edges edges = ResizeEdgesAt(pos);
        if (edges) {
            // The sizing border. The note tracks the resize itself, with or without a window
            // manager: one asked to take over may get the request after a short click's
            // release, and would then resize until the next click.
            m_note.ApplyFrameStyle();
            StartOwnResize(edges, global);
            return;
        }
    }
    const int frame = m_note.Frame();
    // With a frame of 4, window point (10, 6) is client point (6, 2).
    const QPoint client = pos - QPoint(frame, frame);
    if (!QRect(0, 0, m_note.width() - 2 * frame, m_note.height() - 2 * frame).contains(client))
        return; // the thin border of a reduced note answers nothing
    // The press that activates the note is not used up by it: it goes on to the handlers below.
    if (!m_note.isActiveWindow()) {
        // A press activates the note and gives it the keyboard, as a window's activation does.
        m_note.activateWindow();
        m_note.setFocus(Qt::ActiveWindowFocusReason);
    }
    if (event->button() == Qt::LeftButton)
        OnLeftPress(client, global, event->modifiers());
    else if (event->button() == Qt::RightButton)
        RightPress(client);
}

// The order of the tests matters: a note that ignores presses or is locked must return before the
// click is remembered or a drag can begin.
void CNoteMouse::OnLeftPress(const QPoint& client, const QPoint& global, Qt::KeyboardModifiers keys)
{
    if (m_note.IgnoresPresses()) {
        m_note.update();
        return;
    }
    // While an open note is confidential, a left press anywhere in it only asks to unlock. A
    // reduced one goes on, so it can still be dragged and toggled.
    if (m_note.Record().m_bConfidential && !m_note.Record().m_bReduced) {
        if (m_note.m_fnUnlock)
            m_note.m_fnUnlock();
        return;
    }
    const int x = client.x();
    const int y = client.y();

    const uint32_t now = Platform::Clock().TickCount();
    // The time limit is inclusive: with a limit of 500, a second press 500 ticks after the first
    // counts and one after 501 does not. The row tested is that of the second press.
    if (m_note.Record().m_bClickPending &&
        now - m_note.Record().m_dwClickTick <= m_note.Record().Settings().m_dwDoubleClickSpeed &&
        y <= kStripLastRow) {
        // Cleared so that a quick third press starts a new pair instead of toggling again.
        m_note.Record().m_bClickPending = 0;
        if (m_note.m_fnToggleReduced)
            m_note.m_fnToggleReduced(keys);
        return;
    }
    m_note.Record().m_bClickPending = 1;
    m_note.Record().m_dwClickTick = now;

    // Results from 0 up name a button; a result that is neither a button nor the title leaves only
    // the remembered click.
    const int hit = CCaptionHitTest::LeftButton(x, y, m_note.Record().m_bReduced);
    if (hit >= 0)
        m_note.PressButton(hit, false, keys);
    else if (hit == CCaptionHitTest::HIT_TITLE)
        StartDrag(client, global, keys);
}

void CNoteMouse::RightPress(const QPoint& client)
{
    if (m_note.IgnoresPresses()) {
        m_note.update();
        return;
    }
    const int hit =
        CCaptionHitTest::RightButton(client.x(), client.y(), m_note.Record().m_bReduced);
    if (hit >= 0) {
        m_note.PressButton(hit, true, Qt::NoModifier);
    } else if (hit == CCaptionHitTest::HIT_TITLE) {
        // In help mode a press on the title is spent on leaving that mode.
        if (m_note.Record().m_bHelpMode)
            m_note.LeaveHelpMode(CWndNote::HELP_TITLE_AREA);
        else
            m_note.OnButtonCommand(hit, true, Qt::NoModifier);
    } else if (hit == CCaptionHitTest::HIT_TEXT) {
        m_note.OnButtonCommand(hit, true, Qt::NoModifier);
    }
}

void CNoteMouse::StartDrag(const QPoint& client, const QPoint& global, Qt::KeyboardModifiers keys)
{
    if (m_note.Record().m_bHelpMode) {
        m_note.LeaveHelpMode(CWndNote::HELP_TITLE_AREA);
        return;
    }
    // The cursor clip and the right limit for snapping both come from this rectangle, so it is
    // refreshed before each drag.
    m_note.Record().SetScreen(CWndNote::VirtualDesktop());
    // Control on a reduced note drags its whole column. The column must be collected before
    // ColumnRect is read below.
    if (m_note.Record().m_bReduced && (keys & Qt::ControlModifier)) {
        m_note.m_pHost->CollectColumn(&m_note);
        m_note.Record().m_bGroupDrag = 1;
    }
    const SRect reference = m_note.Record().m_bGroupDrag ? m_note.m_pHost->ColumnRect()
                                                         : SRect::FromQRect(m_note.geometry());
    const int f = m_note.Frame();
    m_rcCursorClip =
        CDragLimits::CursorClip(client, QPoint(f, f), reference, m_note.Record().Screen());

    m_note.grabMouse();
    m_ptDragPos = m_note.geometry().topLeft();
    // The distance from the window's top-left corner to the cursor. For a window at (100, 50) with
    // a frame of 4, a press at client (20, 5) gives (24, 9); a cursor at (150, 70) then puts the
    // corner at (126, 61).
    m_note.Record().m_ptGrabOffset = client + QPoint(f, f);
    m_note.Record().m_ptPress = global;
    m_note.Record().m_bSnapped = 0;

    if (m_note.Record().m_bGroupDrag) {
        const SRect c = m_note.m_pHost->ColumnRect();
        // DragTo uses the same inset and EndDrag works back from it, so the three must change
        // together.
        const SRect outline{c.left + SM_CXFRAME, c.top + SM_CXFRAME, c.right - SM_CXFRAME,
                            c.bottom - SM_CXFRAME};
        if (!m_pOutline)
            m_pOutline = new CWndOutline;
        m_pOutline->Draw(outline);
        m_note.m_pHost->SetOutlineRect(outline);
    }
    // Set last, because Move and EndDrag rely on the clip and the grab offset once this is on.
    m_note.Record().m_bDragging = 1;
}

void CNoteMouse::DragTo(const QPoint& global)
{
    QPoint p = CDragLimits::Confine(global, m_rcCursorClip);
    if (m_note.Record().m_bReduced) {
        // Goes in as the cursor point and comes back as the top-left corner of the snapped place.
        // The grab offset is added to it below because the later steps subtract it again.
        QPoint corner = p;
        if (m_note.m_pHost->Attract(&m_note, &corner, !m_note.Record().m_bGroupDrag)) {
            // A snap may touch the right edge: on a screen ending at 1920, a note 134 wide may
            // snap to x 1786 but not to 1787.
            const int64_t screenRight =
                int64_t(m_note.Record().Screen().x()) + m_note.Record().Screen().width();
            // A snap that would push the note off the right edge is not taken.
            if (int64_t(m_note.Record().m_rcReduced.Width()) + corner.x() <= screenRight) {
                p = corner + m_note.Record().m_ptGrabOffset;
                m_note.Record().m_bSnapped = 1;
            }
        }
    }
    if (!m_note.Record().m_bGroupDrag) {
        m_ptDragPos = p - m_note.Record().m_ptGrabOffset;
        m_note.move(m_ptDragPos);
        return;
    }
    // The column moves as an outline only; the window stays until the release.
    const int f = m_note.Frame();
    // In a column drag m_ptDragPos still holds the corner from the start. The frame is taken off
    // here and again within the grab offset, so offset is the movement since the press less one
    // frame: with a frame of 1, 10 pixels to the right give (9, -1).
    const QPoint clientPoint = p - (m_ptDragPos + QPoint(f, f));
    const QPoint offset = clientPoint - m_note.Record().m_ptGrabOffset;
    const SRect c = m_note.m_pHost->ColumnRect();
    const SRect outline{c.left + offset.x() + SM_CXFRAME, c.top + offset.y() + SM_CXFRAME,
                        c.right + offset.x() - SM_CXFRAME, c.bottom + offset.y() - SM_CXFRAME};
    if (m_pOutline)
        m_pOutline->Draw(outline);
    m_note.m_pHost->SetOutlineRect(outline);
}

// Runs for a plain click's release too, which may only expire the remembered click before it
// returns.
void CNoteMouse::EndDrag(const QPoint& global)
{
    const QPoint p =
        m_note.Record().m_bDragging ? CDragLimits::Confine(global, m_rcCursorClip) : global;
    if (m_note.Record().m_bClickPending &&
        Platform::Clock().TickCount() - m_note.Record().m_dwClickTick >
            m_note.Record().Settings().m_dwDoubleClickSpeed)
        m_note.Record().m_bClickPending = 0;
    if (!m_note.Record().m_bDragging)
        return;
    // CNotePlacement::OnMove ignores moves while this mark is on.
    m_note.Record().m_bDragging = 0;
    m_note.releaseMouse();
    if (m_note.Record().m_bGroupDrag && m_pOutline)
        m_pOutline->Erase();
    if (p != m_note.Record().m_ptPress)
        m_note.Record().m_bMoved = 1;

    // Without a snap the release point decides. A snapped single note keeps the corner DragTo last
    // gave it, and a snapped column takes its place from the outline.
    if (!m_note.Record().m_bSnapped) {
        m_ptDragPos = p - m_note.Record().m_ptGrabOffset;
    } else if (m_note.Record().m_bGroupDrag) {
        const SRect o = m_note.m_pHost->OutlineRect();
        // Undoes the inset; with a frame of 1, the added 1 makes up for the frame that DragTo took
        // off twice.
        m_ptDragPos = QPoint(o.left - SM_CXFRAME + 1, o.top - SM_CXFRAME + 1);
    }
    m_note.move(m_ptDragPos);
    // The final move can look to CNotePlacement like one from outside; without this the next size
    // change would compare against a stale corner.
    m_note.m_bMoveSeen = false;
    // Where the note was put, not where the window system last reported it: reports of
    // the drag's earlier moves may still be on their way.
    m_note.Record().m_rcWork =
        SRect{m_ptDragPos.x(), m_ptDragPos.y(), m_ptDragPos.x() + m_note.width(),
              m_ptDragPos.y() + m_note.height()};
    if (m_note.Record().m_bReduced) {
        m_note.Record().m_rcReduced = m_note.Record().m_rcWork;
        m_note.PlaceNormalRect();
        m_note.m_pHost->AppendToColumn(&m_note);
    } else {
        m_note.Record().m_rcNormal = m_note.Record().m_rcWork;
        if (m_note.Record().m_bMoved) {
            // Only the corner is copied. ComputeReducedRect derives the rest from it and the
            // title, and shifts the note left if it would pass the screen's right edge.
            m_note.Record().m_rcReduced.left = m_note.Record().m_rcNormal.left;
            m_note.Record().m_rcReduced.top = m_note.Record().m_rcNormal.top;
        }
        m_note.Record().ComputeReducedRect();
    }
    // Comes after the rectangles are set, since the record is written from them.
    m_note.Record().Save();
    if (m_note.Record().m_bGroupDrag) {
        delete m_pOutline;
        m_pOutline = nullptr;
        m_note.update();
        m_note.m_pHost->RestackColumn(&m_note);
        m_note.Record().m_bGroupDrag = 0;
    }
}

void CNoteMouse::Move(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    // A move without the left button: its release went elsewhere (to a window that took
    // the pointer meanwhile). The drag or resize ends here.
    const bool held = event->buttons() & Qt::LeftButton;
    if (m_eResizeEdges) {
        if (held)
            TrackOwnResize(global);
        else
            EndOwnResize();
        return;
    }
    if (m_note.Record().m_bDragging) {
        if (held)
            DragTo(global);
        else
            EndDrag(global);
        return;
    }
    UpdateCursor(event->position().toPoint());
}

void CNoteMouse::Release(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_eResizeEdges) {
        EndOwnResize();
        return;
    }
    EndDrag(event->globalPosition().toPoint());
}

// Stores nothing itself: the last geometry set by TrackOwnResize stands, and CNotePlacement
// carries window changes into the record.
void CNoteMouse::EndOwnResize()
{
    m_eResizeEdges = {};
    m_note.releaseMouse();
}

void CNoteMouse::StartOwnResize(Qt::Edges edges, const QPoint& global)
{
    m_eResizeEdges = edges;
    m_rcResizeStart = m_note.geometry();
    m_ptResizePress = global;
    m_note.grabMouse();
}

// Works from the rectangle and cursor at the press, not from the last step, so an edge stopped at
// the minimum size meets the cursor again when it comes back.
void CNoteMouse::TrackOwnResize(const QPoint& global)
{
    const QSize minimum = CDragLimits::MinimumTrackSize();
    const QPoint d = global - m_ptResizePress;
    const QRect s = m_rcResizeStart;
    int left = s.left();
    int top = s.top();
    // One past the last column, unlike QRect::right(), so that right - left is the width.
    int right = s.left() + s.width();
    int bottom = s.top() + s.height();
    // The opposite edge stays put: from 100 to 330 with a minimum width of 120, dragging the left
    // edge 150 to the right stops at 210.
    if (m_eResizeEdges & Qt::LeftEdge)
        left = qMin(left + d.x(), right - minimum.width());
    if (m_eResizeEdges & Qt::RightEdge)
        right = qMax(right + d.x(), left + minimum.width());
    if (m_eResizeEdges & Qt::TopEdge)
        top = qMin(top + d.y(), bottom - minimum.height());
    if (m_eResizeEdges & Qt::BottomEdge)
        bottom = qMax(bottom + d.y(), top + minimum.height());
    m_note.setGeometry(left, top, right - left, bottom - top);
}

void CNoteMouse::UpdateCursor(const QPoint& pos)
{
    const Qt::Edges e = ResizeEdgesAt(pos);
    // Corners come first, since the single edge tests further down would match them too.
    if ((e & (Qt::LeftEdge | Qt::TopEdge)) == (Qt::LeftEdge | Qt::TopEdge) ||
        (e & (Qt::RightEdge | Qt::BottomEdge)) == (Qt::RightEdge | Qt::BottomEdge))
        m_note.setCursor(Qt::SizeFDiagCursor);
    else if ((e & (Qt::RightEdge | Qt::TopEdge)) == (Qt::RightEdge | Qt::TopEdge) ||
             (e & (Qt::LeftEdge | Qt::BottomEdge)) == (Qt::LeftEdge | Qt::BottomEdge))
        m_note.setCursor(Qt::SizeBDiagCursor);
    else if (e & (Qt::LeftEdge | Qt::RightEdge))
        m_note.setCursor(Qt::SizeHorCursor);
    else if (e & (Qt::TopEdge | Qt::BottomEdge))
        m_note.setCursor(Qt::SizeVerCursor);
    else if (m_note.Record().m_bHelpMode)
        m_note.setCursor(CWndNote::HelpCursor());
    else
        m_note.setCursor(Qt::ArrowCursor);
}
