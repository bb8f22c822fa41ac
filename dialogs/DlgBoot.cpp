#include "DlgBoot.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimerEvent>

namespace {

constexpr int kShowDelay = 50; // ms

} // namespace

CDlgBoot::CDlgBoot(QWidget* parent, const QString& strPicture)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_strPicture(strPicture)
{
    setObjectName(QStringLiteral("117"));
    setWindowTitle(QStringLiteral("Plumtak"));
    // It never takes part in user interaction: showing it must not take the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    OnInitDialog();
}

QRect CDlgBoot::BootGeometry(const QRect& rcScreen)
{
    // C++ division truncates toward zero, as the placement wants on tiny screens too.
    const int x = (rcScreen.width() - kWidth) / 2;
    const int y = (rcScreen.height() - kPictureHeight) / 2 - 17;
    return {rcScreen.x() + x, rcScreen.y() + y, kWidth, kHeight};
}

void CDlgBoot::OnInitDialog()
{
    hide();
    // The splash belongs on one monitor, so the primary screen rather than the whole
    // desktop gives its centre.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(BootGeometry(screen->geometry()));
    else
        resize(kWidth, kHeight);
    setFixedSize(kWidth, kHeight);
    m_timer.start(kShowDelay, this);
}

void CDlgBoot::setVisible(bool visible)
{
    if (!visible)
        m_timer.stop();
    QWidget::setVisible(visible);
}

void CDlgBoot::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    m_timer.stop();
    show();
    update();
}

void CDlgBoot::paintEvent(QPaintEvent*)
{
    const QPixmap picture(m_strPicture);
    if (picture.isNull())
        return;
    // A straight copy of the picture's top-left part: never scaled, and a smaller
    // picture leaves the rest of the window as it is.
    const qreal ratio = picture.devicePixelRatio();
    QPainter painter(this);
    painter.drawPixmap(QPointF(0, 0), picture,
                       QRectF(0, 0, kWidth * ratio, kPictureHeight * ratio));
}
