/*
 * Works out where windows go, mostly as plain rectangle arithmetic, with Qt asked for monitors,
 * pointer and frames. Nearest ranks areas by overlap and then by distance; KeepOnAScreen builds on
 * it, and FitInside does the final clamping there and in PlaceBeside. The last frame seen is
 * shared state: FrameMargins and the exposure watch both refresh it, and FrameMargins falls back
 * on it while a window has no frame.
 */
#include "Screens.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// The distance between two rectangles that do not overlap, squared (0 when they touch
// or overlap).
int64_t DistanceSquared(const QRect& a, const QRect& b)
{
    // QRect's right() is the last column inside, hence the - 1: with a ending at 99, b starting at
    // 100 gives 0 and b starting at 110 gives 10.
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

// The frame of the last window the window manager framed: the best guess for the next.
QMargins& LastFrame()
{
    static QMargins margins(4, 28, 4, 4);
    return margins;
}

// Waits for the first exposure of a window, by when the window manager has framed it.
class CFramedWatch : public QObject
{
public:
    CFramedWatch(QWindow* window, std::function<QPoint(const QSize&)> place)
        : QObject(window), m_pWindow(window), m_place(std::move(place))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt also sends Expose when a window stops showing, so isExposed() is checked too.
        if (watched == m_pWindow && event->type() == QEvent::Expose && m_pWindow->isExposed()) {
            // Framed or not, the window's frame is known now: none when nothing framed it.
            const QMargins margins = m_pWindow->frameMargins();
            if (!margins.isNull())
                LastFrame() = margins;
            // geometry() leaves the frame out: a 400 x 300 window at (100, 128) with margins 4,
            // 28, 4, 4 has a 408 x 332 frame at (96, 100).
            const QRect frame = m_pWindow->geometry().marginsAdded(margins);
            const QPoint where = m_place(frame.size());
            if (where != frame.topLeft())
                m_pWindow->setFramePosition(where);
            // The watch acts once. Its own handler is still running, so deletion waits, while the
            // filter goes now so that no further Expose moves the window again.
            deleteLater();
            m_pWindow->removeEventFilter(this);
        }
        return false;
    }

private:
    QPointer<QWindow> m_pWindow;
    std::function<QPoint(const QSize&)> m_place;
};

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
        // The strict comparison gives ties to the earlier area and never picks one without
        // overlap.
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
    // The union lets a window straddle a seam: with monitors at 0 to 1919 and 1920 to 3839, one
    // spanning 1800 to 2199 stays put.
    if (QRegion(r).subtracted(desktop).isEmpty())
        return r;
    return QRect(FitInside(Nearest(areas, r), r.topLeft(), r.size()), r.size());
}

QPoint FitInside(const QRect& area, const QPoint& wanted, const QSize& frame)
{
    QRect r(wanted, frame);
    // Left and top are corrected last so that they win for an oversized frame: in an area 0 to 99,
    // a width of 150 wanted at 20 moves to -50, then to 0.
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r.topLeft();
}

namespace {

constexpr int kGap = 8; // between a window and the one it is put beside

// The first side of the caller with room for the frame, lined up with the caller (slid
// along that side as far as the area asks); none when no side has room.
std::optional<QPoint> SideWithRoom(const QRect& area, const QRect& caller, const QSize& frame)
{
    const QPoint sides[] = {
        {caller.right() + 1 + kGap, caller.top()},
        {caller.left() - kGap - frame.width(), caller.top()},
        {caller.left(), caller.bottom() + 1 + kGap},
        {caller.left(), caller.top() - kGap - frame.height()},
    };
    for (const QPoint& side : sides) {
        const QPoint fitted = Screens::FitInside(area, side, frame);
        const bool horizontal = side.y() == caller.top();
        const QRect placed(fitted, frame);
        // Sliding along the side is fine, but a shift towards the caller means there is no room.
        // With the area ending at 999 and the caller at 899, a 200 wide frame wanted at 908 is
        // pulled back to 800 and refused.
        if (area.contains(placed) && !placed.intersects(caller) &&
            (horizontal ? fitted.x() == side.x() : fitted.y() == side.y()))
            return fitted;
    }
    return std::nullopt;
}

} // namespace

QPoint PlaceBeside(const QRect& area, const QRect& caller, const QSize& frame)
{
    if (const std::optional<QPoint> side = SideWithRoom(area, caller, frame))
        return *side;
    return FitInside(
        area,
        QPoint(caller.center().x() - frame.width() / 2, caller.center().y() - frame.height() / 2),
        frame);
}

QSize NarrowToGoBeside(const QRect& area, const QRect& caller, const QSize& frame, int minWidth)
{
    if (SideWithRoom(area, caller, frame) || frame.height() > area.height())
        return frame;
    // The wider of the two free strips, less the gap: in an area 0 to 999 with the caller at 300
    // to 699, both give 292. A frame that wide starts at 708 and ends exactly at 999.
    const int room =
        std::max(area.right() - caller.right() - kGap, caller.left() - area.left() - kGap);
    return room >= minWidth && room < frame.width() ? QSize(room, frame.height()) : frame;
}

QMargins FrameMargins(const QWindow* window)
{
    if (window) {
        const QMargins margins = window->frameMargins();
        if (!margins.isNull()) {
            LastFrame() = margins;
            return margins;
        }
    }
    return LastFrame();
}

void PlaceWhenFramed(QWindow* window, std::function<QPoint(const QSize& frame)> place)
{
    // The window owns the watch as its parent, so one that is never exposed takes the watch with
    // it when destroyed.
    if (window)
        new CFramedWatch(window, std::move(place));
}

QRect AvailableAreaOf(const QRect& r)
{
    const QScreen* best = QGuiApplication::primaryScreen();
    int64_t bestOverlap = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // Overlap is measured on the whole monitor, panels included, so a rectangle lying over a
        // panel still counts for that monitor.
        const int64_t overlap = Area(screen->geometry().intersected(r));
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = screen;
        }
    }
    if (bestOverlap == 0 && !r.isEmpty())
        if (const QScreen* at = QGuiApplication::screenAt(r.center()))
            best = at;
    return best ? best->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace Screens
