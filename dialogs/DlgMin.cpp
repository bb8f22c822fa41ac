#include "DlgMin.h"

#include "common/StringTable.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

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
    setWindowTitle(QStringLiteral("Create Note"));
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
    text->setText(QStringLiteral("Create Note"));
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
    if (screen && nLeft != kNoPosition && IsIconPosUsable(nLeft, nTop, desktop)) {
        // This window is larger than an icon: a saved place near an edge (or on a
        // desktop that has shrunk since) is pulled in until the whole window shows.
        const int x = qBound(desktop.left(), nLeft, desktop.left() + desktop.width() - kWidth);
        const int y = qBound(desktop.top(), nTop, desktop.top() + desktop.height() - kHeight);
        move(x, y);
    } else if (screen) {
        const QRect area = screen->availableGeometry();
        move(area.x() + area.width() - kWidth - kMargin,
             area.y() + area.height() - kHeight - kMargin);
    }
    show();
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
