#pragma once

#include <QList>
#include <QMargins>
#include <QRect>

#include <functional>

class QWindow;

/**
 * The monitors of the desktop, for placing windows: a new note or dialog goes on the
 * monitor that holds the pointer, and a note put back where no monitor is now (one was
 * unplugged, the layout changed) comes back onto the nearest one.
 */
namespace Screens {

/** The area of every monitor, in desktop coordinates. */
QList<QRect> Areas();

/**
 * Where a new window goes: the available area (panels left out) of the monitor under
 * the pointer, else of the primary monitor; a 1024 x 768 area when there is none.
 */
QRect PointerArea();

/** The area of areas that r overlaps most; when it overlaps none, the closest one. */
QRect Nearest(const QList<QRect>& areas, const QRect& r);

/**
 * r as it may stay: unchanged when every part of it is on some monitor (across the seam
 * of two monitors side by side too); otherwise moved, keeping its size, to lie on the
 * nearest monitor (its top-left corner kept on the monitor when it is larger).
 */
QRect KeepOnAScreen(const QList<QRect>& areas, const QRect& r);

/**
 * Where a frame of the size goes to lie wholly inside area, moved as little as it can be
 * from wanted (its top-left corner); a frame larger than the area keeps its top-left
 * corner in it, so its title bar can still be reached.
 */
QPoint FitInside(const QRect& area, const QPoint& wanted, const QSize& frame);

/**
 * Where a frame of the size goes beside the caller's frame, inside area: right of it,
 * else left, else below, else above, the first one with room, lined up with the caller;
 * over the caller, pulled into the area, when there is room on no side.
 */
QPoint PlaceBeside(const QRect& area, const QRect& caller, const QSize& frame);

/**
 * The frame's size, narrowed (to no less than minWidth) so that it goes beside the caller
 * on its left or right when it would go on no side as it is; unchanged otherwise.
 */
QSize NarrowToGoBeside(const QRect& area, const QRect& caller, const QSize& frame, int minWidth);

/**
 * The frame the window manager puts around window: its own once it is framed; before
 * that, the last one seen around a window of the program, or a usual title bar and
 * border when none has been framed yet.
 */
QMargins FrameMargins(const QWindow* window);

/**
 * Once the window manager has framed window and it shows, place (given the frame's size)
 * says where its frame belongs; it is moved there when it is elsewhere. For windows that
 * must be placed with their frame before the frame is known.
 */
void PlaceWhenFramed(QWindow* window, std::function<QPoint(const QSize& frame)> place);

/** The available area (panels left out) of the monitor that holds most of r. */
QRect AvailableAreaOf(const QRect& r);

} // namespace Screens
