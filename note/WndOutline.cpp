#include "WndOutline.h"

#include "platform/Metrics.h"

#include <QCoreApplication>
#include <QPainter>
#include <QRegion>

namespace {
// The outline's pen is centred on the rectangle, as a wide pen is.
constexpr int kPen = SM_CXFRAME;
constexpr int kOutside = kPen / 2;
} // namespace

CWndOutline::CWndOutline()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus |
                           Qt::BypassWindowManagerHint)
{
    setWindowTitle(QCoreApplication::translate("CWndOutline", "Outline"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void CWndOutline::Draw(const SRect& r)
{
    m_rcDrawn = r;
    setGeometry(r.left - kOutside, r.top - kOutside, std::max(r.Width() + 2 * kOutside, 2 * kPen),
                std::max(r.Height() + 2 * kOutside, 2 * kPen));
    if (!isVisible())
        show();
}

void CWndOutline::Erase()
{
    hide();
}

void CWndOutline::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the frame itself is part of the window: what lies inside stays visible and live.
    const QRect outer = rect();
    setMask(QRegion(outer).subtracted(QRegion(outer.adjusted(kPen, kPen, -kPen, -kPen))));
}

void CWndOutline::paintEvent(QPaintEvent*)
{
    // Black outside and white inside: one of the two shows on any background.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const int dark = kPen / 2;
    painter.fillRect(rect().adjusted(dark, dark, -dark, -dark), Qt::white);
}
