#include "DragLimits.h"

#include "platform/Metrics.h"

#include <algorithm>

QSize CDragLimits::MinimumTrackSize()
{
    return QSize(2 * SM_CXFRAME + 140, 2 * SM_CYFRAME + 29);
}

SRect CDragLimits::CursorClip(const QPoint& client, const QPoint& frame, const SRect& reference,
                              const QRect& screen)
{
    const int64_t screenLeft = screen.x();
    const int64_t screenTop = screen.y();
    const int64_t screenRight = screenLeft + screen.width();
    const int64_t screenBottom = screenTop + screen.height();
    const int64_t x = client.x();
    const int64_t y = client.y();
    const int64_t fx = frame.x();
    const int64_t fy = frame.y();
    // At the clip's left edge the reference's left lies on the screen's left edge, at its
    // last column the reference's right lies on the screen's right edge; likewise down.
    auto clamp32 = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    return SRect{clamp32(screenLeft + x + fx), clamp32(screenTop + y + fy),
                 clamp32(fx + screenRight - reference.right + x + reference.left + 1),
                 clamp32(fy + screenBottom - reference.bottom + y + reference.top + 1)};
}

QPoint CDragLimits::Confine(const QPoint& p, const SRect& clip)
{
    const int x = std::max(clip.left, std::min(p.x(), clip.right - 1));
    const int y = std::max(clip.top, std::min(p.y(), clip.bottom - 1));
    return QPoint(x, y);
}
