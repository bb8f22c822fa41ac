#include "DlgMin.h"

#include "common/StringTable.h"
#include "platform/Screens.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr int kMargin = 8; // from the screen corner when the window manager places it

QLabel* MakeLabel()
{
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    // Clicks on the picture or the text are clicks on the window.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

CDlgMin::CDlgMin(int32_t bOnTop, int nLeft, int nTop, QWidget* parent, const QString& strIcon)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("122"));
    setWindowTitle(tr("Create Note"));
    setToolTip(LoadString(IDS_TRAY_TIP));
    setFocusPolicy(Qt::StrongFocus);

    QIcon icon;
    if (QFile::exists(strIcon))
        icon = QIcon(strIcon);
    if (icon.isNull())
        icon = QIcon(QStringLiteral(":/res/plumtak.svg"));
    setWindowIcon(icon);

    auto* picture = MakeLabel();
    picture->setObjectName(QStringLiteral("icon"));
    picture->setPixmap(icon.pixmap(kIconSize, kIconSize));
    auto* text = MakeLabel();
    text->setObjectName(QStringLiteral("text"));
    text->setText(tr("Create Note"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(picture, 1);
    layout->addWidget(text);

    OnInitDialog(bOnTop, nLeft, nTop);
}

bool CDlgMin::IsIconPosUsable(int nLeft, int nTop, const QRect& rcDesktop, int nIconSize)
{
    const int x = nLeft - rcDesktop.x();
    const int y = nTop - rcDesktop.y();
    return 5 - nIconSize < x && x < rcDesktop.width() + nIconSize - 5 && 5 - nIconSize < y &&
           y < rcDesktop.height() + nIconSize - 5;
}

void CDlgMin::OnInitDialog(int32_t bOnTop, int nLeft, int nTop)
{
    setFixedSize(kWidth, kHeight);
    setWindowFlag(Qt::WindowStaysOnTopHint, bOnTop != 0);

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->virtualGeometry() : QRect();
    m_bHasSavedPos = screen && nLeft != kNoPosition && IsIconPosUsable(nLeft, nTop, desktop);
    m_ptSaved = QPoint(nLeft, nTop);

    // The window manager's frame is known only once it has framed the window: placed with
    // the frame it is likely to get, the window is put right as soon as it shows.
    const QMargins frame = Screens::FrameMargins(nullptr);
    move(Place(
        QSize(kWidth + frame.left() + frame.right(), kHeight + frame.top() + frame.bottom())));
    winId();
    Screens::PlaceWhenFramed(windowHandle(), [this](const QSize& size) { return Place(size); });
    show();

    // Notes moved, resized, shown or hidden may come over the window or leave it.
    qApp->installEventFilter(this);
    UpdateGiveWay();
}

QPoint CDlgMin::Place(const QSize& frame) const
{
    if (m_bHasSavedPos) {
        // This window is larger than an icon: a saved place near an edge (or on a desktop
        // that has shrunk since) is pulled in until the whole window, frame and all, shows.
        const QRect area = Screens::AvailableAreaOf(QRect(m_ptSaved, frame));
        return Screens::FitInside(area, m_ptSaved, frame);
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    return Screens::FitInside(area,
                              QPoint(area.right() + 1 - kMargin - frame.width(),
                                     area.bottom() + 1 - kMargin - frame.height()),
                              frame);
}

namespace {

// Every note window is titled "ANote" ("ANoteToKill" while it waits at the end).
bool IsNote(const QWidget* window)
{
    return window->windowTitle().startsWith(QLatin1String("ANote"));
}

} // namespace

bool CDlgMin::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == this) {
            UpdateGiveWay();
        } else if (watched->isWidgetType()) {
            const auto* window = static_cast<const QWidget*>(watched);
            if (!window->isWindow() || !IsNote(window))
                break;
            // Only a note that comes over the window can make it step under; only one
            // that leaves it or goes can end that, and then all of them are looked at.
            if (m_bGivesWay)
                UpdateGiveWay();
            else if (window->isVisible() && window->frameGeometry().intersects(frameGeometry()))
                UpdateGiveWay();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CDlgMin::UpdateGiveWay()
{
    const QRect own = frameGeometry();
    bool covered = false;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible() && IsNote(window) &&
            window->frameGeometry().intersects(own)) {
            covered = true;
            break;
        }
    }
    if (covered == m_bGivesWay || !windowHandle() || !isVisible())
        return;
    m_bGivesWay = covered;
    // Only the native window's stacking changes: the setting stays what the user chose, and
    // the window is not hidden and shown again as a change of the widget's flags would do.
    const bool onTop = windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    windowHandle()->setFlag(Qt::WindowStaysOnTopHint, onTop && !covered);
    if (covered)
        windowHandle()->lower();
    else if (onTop)
        windowHandle()->raise();
}

void CDlgMin::SetOnTop(int32_t bOnTop)
{
    const bool onTop = bOnTop != 0;
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    // Changing the flags hides the window; it comes back where it was.
    const QPoint where = pos();
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    move(where);
    if (visible)
        show();
    if (m_bGivesWay && windowHandle())
        windowHandle()->setFlag(Qt::WindowStaysOnTopHint, false);
}

void CDlgMin::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit CreateNoteRequested();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void CDlgMin::contextMenuEvent(QContextMenuEvent* event)
{
    emit MenuRequested(event->globalPos());
    event->accept();
}

void CDlgMin::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        // A held key asks once, not once per repetition.
        if (!event->isAutoRepeat())
            emit CreateNoteRequested();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CDlgMin::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
