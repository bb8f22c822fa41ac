#pragma once

#include <QPoint>
#include <QRect>
#include <Qt>

#include "note/NoteRecord.h"

class CWndNote;
class CWndOutline;
class QMouseEvent;

/**
 * The mouse on a note window: presses on the caption (buttons, title, a double click on
 * the strip), the drag of a note or of a column of reduced notes with its attraction,
 * and the resize by the sizing border, which the note tracks itself.
 */
class CNoteMouse
{
public:
    explicit CNoteMouse(CWndNote& note);
    ~CNoteMouse();
    CNoteMouse(const CNoteMouse&) = delete;
    CNoteMouse& operator=(const CNoteMouse&) = delete;

    /** A press (or the second press of a double click) at a point of the window. */
    void Press(QMouseEvent* event);
    /** The pointer moved: the drag or resize follows it, or the cursor shows what is under it. */
    void Move(QMouseEvent* event);
    void Release(QMouseEvent* event);
    /** A right press at a point of the client area. */
    void RightPress(const QPoint& client);
    /** A left press at a point of the client area (global: the same point on the screen). */
    void OnLeftPress(const QPoint& client, const QPoint& global, Qt::KeyboardModifiers keys);

    /** True while a resize by the sizing border runs. */
    bool IsResizing() const { return m_eResizeEdges != Qt::Edges(); }
    /** The outline drawn while a column is dragged; null otherwise. */
    CWndOutline* Outline() const { return m_pOutline; }

private:
    Qt::Edges ResizeEdgesAt(const QPoint& pos) const;
    void StartDrag(const QPoint& client, const QPoint& global, Qt::KeyboardModifiers keys);
    void DragTo(const QPoint& global);
    void EndDrag(const QPoint& global);
    void UpdateCursor(const QPoint& pos);
    void StartOwnResize(Qt::Edges edges, const QPoint& global);
    void TrackOwnResize(const QPoint& global);
    void EndOwnResize();

    CWndNote& m_note;
    CWndOutline* m_pOutline = nullptr;
    /** Where the cursor is kept during a drag (screen, right and bottom exclusive). */
    SRect m_rcCursorClip;
    /** Where the drag put the window's top-left corner. */
    QPoint m_ptDragPos;
    /** A resize by the sizing border, which the note tracks itself. */
    Qt::Edges m_eResizeEdges;
    QRect m_rcResizeStart;
    QPoint m_ptResizePress;
};
