/*
 * Reads the monitor rectangles from Qt and does the geometry that puts a window on one of them.
 * Areas and PointerArea query the live screens, while Nearest and KeepOnAScreen work only on the
 * rectangles passed in, so they give the same answer for the same layout. KeepOnAScreen leaves the
 * choice of monitor to Nearest and then shifts the window into it.
 */
#include "Screens.h"

#include <QCursor>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace {

// The distance between two rectangles that do not overlap, squared (0 when they touch
// or overlap).
int64_t DistanceSquared(const QRect& a, const QRect& b)
{
    // QRect's right() is the last column inside it, hence the extra 1: right 1919 and left 2000
    // leave a gap of 80, and left 1920 leaves 0.
    const int64_t dx = std::max<int64_t>(
        {0, int64_t(b.left()) - a.right() - 1, int64_t(a.left()) - b.right() - 1});
    const int64_t dy = std::max<int64_t>(
        {0, int64_t(b.top()) - a.bottom() - 1, int64_t(a.top()) - b.bottom() - 1});
    return dx * dx + dy * dy;
}

int64_t Area(const QRect& r)
{
    return r.isEmpty() ? 0 : int64_t(r.width()) * r.height();
}

} // namespace

namespace Screens {

QList<QRect> Areas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->geometry();
    return areas;
}

QRect PointerArea()
{
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QRect Nearest(const QList<QRect>& areas, const QRect& r)
{
    QRect best;
    int64_t bestOverlap = 0;
    for (const QRect& area : areas) {
        const int64_t overlap = Area(area.intersected(r));
        // A tie stays with the earlier area in the list.
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = area;
        }
    }
    if (bestOverlap > 0)
        return best;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (const QRect& area : areas) {
        const int64_t d = DistanceSquared(area, r);
        if (d < bestDistance) {
            bestDistance = d;
            best = area;
        }
    }
    return best;
}

QRect KeepOnAScreen(const QList<QRect>& areas, const QRect& r)
{
    if (areas.isEmpty() || r.isEmpty())
        return r;
    QRegion desktop;
    for (const QRect& area : areas)
        desktop += area;
    if (QRegion(r).subtracted(desktop).isEmpty())
        return r;
    const QRect area = Nearest(areas, r);
    QRect moved = r;
    // Left and top are corrected last so that they win for an oversized window: 2200 wide on
    // columns 0 to 1919, it first moves to left -280, then back to 0.
    if (moved.right() > area.right())
        moved.moveRight(area.right());
    if (moved.bottom() > area.bottom())
        moved.moveBottom(area.bottom());
    if (moved.left() < area.left())
        moved.moveLeft(area.left());
    if (moved.top() < area.top())
        moved.moveTop(area.top());
    return moved;
}

} // namespace Screens
