#pragma once

#include <QList>
#include <QRect>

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

} // namespace Screens
