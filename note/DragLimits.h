#pragma once

#include "NoteRecord.h"

#include <QPoint>
#include <QRect>
#include <QSize>

/** The limits on moving and sizing a note: where the cursor may go and how small it may get. */
class CDragLimits
{
public:
    /** The smallest size the user may give a normal note: 2 × frame + 140 by 2 × frame + 29. */
    static QSize MinimumTrackSize();

    /**
     * The rectangle (right and bottom exclusive) the cursor is kept in during a drag so
     * that the reference rectangle (the dragged window, or the whole column) stays inside
     * the screen. client is the pressed point in client coordinates, frame the border
     * widths of the window (the client origin's offset inside the window).
     */
    static SRect CursorClip(const QPoint& client, const QPoint& frame, const SRect& reference,
                            const QRect& screen);

    /** p kept inside clip; a clip narrower than one pixel keeps its left or top edge. */
    static QPoint Confine(const QPoint& p, const SRect& clip);
};
