#include "WndNote.h"

#include "app/MainWindow.h"
#include "dialogs/DlgResume.h"
#include "editor/RtfEdit.h"
#include "common/StringTable.h"
#include "platform/Metrics.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

bool CWndNote::s_bToFrontSwitch = true;

namespace {

QRect VirtualDesktop()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
}

QColor FromColorRef(uint32_t cr)
{
    return QColor(int(cr & 0xFF), int((cr >> 8) & 0xFF), int((cr >> 16) & 0xFF));
}

QPixmap Image(const QString& name)
{
    return QPixmap(QStringLiteral(":/res/bitmaps/") + name + QStringLiteral(".png"));
}

} // namespace

CWndNote::CWndNote(CMainWindow* pMainWindow, int16_t nId, int32_t nOrigin)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint),
      CNoteRecord(*pMainWindow, VirtualDesktop(), nId, nOrigin, &CWndNote::MeasureTitle),
      m_pMainWindow(pMainWindow)
{
    setWindowTitle(QStringLiteral("ANote"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    m_fnHasBottomButton = [this] { return m_pNotifyButton || m_pContinueButton; };
    m_fnRemoveFromList = [this] { m_pMainWindow->m_aNotes.removeAll(this); };
}

CWndNote::~CWndNote()
{
    if (m_pMainWindow)
        m_pMainWindow->m_aNotes.removeAll(this);
}

QSize CWndNote::MeasureTitle(const QString& title)
{
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    return QSize(metrics.horizontalAdvance(title), metrics.height());
}

void CWndNote::EffectiveBackground(int* kind, uint32_t* color) const
{
    *kind = m_nBgKind;
    *color = m_crBg;
    if (m_nBgKind == 100) {
        *kind = m_pMainWindow->m_nStyle;
        *color = m_pMainWindow->m_crColor;
    }
}

bool CWndNote::CreateNoteWindow()
{
    const SRect& r = m_rcWork;
    setGeometry(r.ToQRect());
    m_bWindowMade = true;
    if (!OnCreate()) {
        // The note removed itself (a cancelled title prompt): its object goes too.
        deleteLater();
        return false;
    }
    return true;
}

bool CWndNote::OnCreate()
{
    setCursor(Qt::ArrowCursor);
    show();
    raise();
    activateWindow();
    ++m_pMainWindow->m_nNotes;

    if (m_nId == -1) {
        m_bCreating = 1;
        if (!EditResume())
            return false;
        update();
        m_bCreating = 0;
        AllocateId();
        LayoutChildRect();
        if (!CreateTextChild())
            return true;
        ApplyTextBackground();
        m_pTextChild->show();
        activateWindow();
        m_pTextChild->setFocus();
    } else if (m_bReduced) {
        m_bChildPending = 1;
    } else {
        LayoutChildRect();
        if (!CreateTextChild())
            return true;
        if (m_bConfidential)
            m_pTextChild->hide();
        ApplyTextBackground();
    }

    if (m_nOrigin == OriginArrived) {
        AllocateId();
        m_nOrigin = OriginOwn;
        if (m_nDisplaySeconds > 0)
            m_timers[TIMER_TEMPORARY].start(m_nDisplaySeconds * 1000, this);
        m_timers[TIMER_TO_FRONT].start(1000, this);
    }

    Save();

    if (m_bAlarmOn) {
        int64_t alarm = 0;
        if (m_dtAlarm.GetSeconds(&alarm)) {
            CDateTime now;
            now.SetNow();
            int64_t present = 0;
            now.GetSeconds(&present);
            if (alarm - present < 0) {
                m_bReportCreateNow = 0;
                m_pMainWindow->m_bCreatingNotes = 0;
            }
        }
        OnLookForAlarm();
    }

    if (m_bReportCreateNow)
        m_pMainWindow->OnEndNoteCreate();
    return true;
}

bool CWndNote::CreateTextChild()
{
    const SRect& c = m_rcChild;
    const int frame = m_bReduced ? SM_CXBORDER : SM_CXFRAME;
    m_pTextChild = new CRtfEdit(this, QRect(c.left + frame, c.top + frame, c.Width(), c.Height()),
                                IDC_TEXT_CHILD, m_pMainWindow->Registry());
    return m_pTextChild != nullptr;
}

void CWndNote::ApplyTextBackground()
{
    if (!m_pTextChild)
        return;
    const bool useSystem =
        m_nBgKind == 0 || (m_nBgKind == 100 && m_pMainWindow->m_nStyle == 0);
    m_pTextChild->SetBackgroundColor(useSystem, m_crBg);
}

void CWndNote::LayoutChildRect()
{
    const int frame = m_bReduced ? SM_CXBORDER : SM_CXFRAME;
    const int clientWidth = width() - 2 * frame;
    const int clientHeight = height() - 2 * frame;
    const bool button = !m_bReduced && (m_pNotifyButton || m_pContinueButton);
    m_rcChild = SRect{0, STRIP_HEIGHT, clientWidth, clientHeight - (button ? 30 : 0)};
}

void CWndNote::PlaceTextChild()
{
    LayoutChildRect();
    const int frame = m_bReduced ? SM_CXBORDER : SM_CXFRAME;
    m_pTextChild->setGeometry(m_rcChild.left + frame, m_rcChild.top + frame, m_rcChild.Width(),
                              m_rcChild.Height());
}

bool CWndNote::EditResume()
{
    CDlgResume dialog;
    dialog.m_strResume = m_strResume;
    dialog.m_bAllowCancel = m_bCreating ? 1 : 0;
    dialog.m_rcOwner = frameGeometry();
    if (dialog.exec() != QDialog::Accepted) {
        if (m_bCreating) {
            DeleteNote();
            m_bDestroying = true;
            CleanUp();
            hide();
        }
        return false;
    }
    m_strResume = dialog.m_strResume;
    m_bMoved = 1;
    if (m_bReduced) {
        ComputeReducedRect();
        setGeometry(m_rcReduced.ToQRect());
    }
    update();
    if (!m_bCreating)
        Save();
    return true;
}

void CWndNote::CleanUp()
{
    if (m_bClosed)
        return;
    m_bClosed = 1;
    --m_pMainWindow->m_nNotes;
    if (m_pNotifyButton)
        m_pNotifyButton->hide();
    if (m_bAlarmArmed) {
        m_bAlarmArmed = 0;
        m_timers[TIMER_ALARM].stop();
        m_timers[TIMER_BLINK].stop();
    }
    if (m_pTextChild) {
        m_pTextChild->OnClose();
        m_pTextChild = nullptr;
    }
}

void CWndNote::CloseNote()
{
    close();
}

void CWndNote::closeEvent(QCloseEvent* event)
{
    if (!m_bDestroying) {
        Save();
        CleanUp();
        m_bDestroying = true;
    }
    event->accept();
    hide();
    deleteLater();
}

void CWndNote::RemoveNote()
{
    DeleteNote();
    m_bDestroying = true;
    CleanUp();
    hide();
    deleteLater();
}

void CWndNote::OnLookForAlarm()
{
    // The alarm itself rings through its own timer once armed; nothing is due here yet
    // when the note has no alarm.
    if (!m_bAlarmOn)
        return;
}

void CWndNote::RingAtWindowsEnd()
{
    setWindowTitle(QStringLiteral("ANoteToKill"));
    if (!m_pContinueButton) {
        m_pContinueButton = new QPushButton(LoadString(IDS_CONTINUE), this);
        m_pContinueButton->setObjectName(QString::number(IDC_CONTINUE_BUTTON));
        connect(m_pContinueButton, &QPushButton::clicked, this, [this] {
            QMetaObject::invokeMethod(
                m_pMainWindow, [main = m_pMainWindow, note = QPointer<CWndNote>(this)] {
                    main->OnEndWindowsNotify(note);
                },
                Qt::QueuedConnection);
        });
    }
    const QRect g = geometry();
    setGeometry(g.x(), g.y(), g.width(), g.height() + 30);
    const int frame = m_bReduced ? SM_CXBORDER : SM_CXFRAME;
    m_pContinueButton->setGeometry(frame, height() - frame - 30, width() - 2 * frame, 30);
    m_pContinueButton->show();
    if (m_pTextChild)
        PlaceTextChild();
    show();
    raise();
    activateWindow();
}

void CWndNote::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_bWindowMade &&
        !m_bDestroying)
        OnLoseActivation();
}

void CWndNote::OnLoseActivation()
{
    // A window of the note's own (its dialogs, its menu) taking the activation leaves the
    // selection alone; the note is saved in every case.
    bool ownWindow = false;
    for (QWidget* w = QApplication::activeWindow(); w; w = w->parentWidget())
        ownWindow = ownWindow || w == this;
    if (!ownWindow && m_pTextChild) {
        QTextCursor cursor = m_pTextChild->textCursor();
        cursor.setPosition(0);
        m_pTextChild->setTextCursor(cursor);
    }
    Save();
}

void CWndNote::timerEvent(QTimerEvent* event)
{
    const int id = event->timerId();
    if (id == m_timers[TIMER_TEMPORARY].timerId()) {
        m_timers[TIMER_TEMPORARY].stop();
        RemoveNote();
    } else if (id == m_timers[TIMER_TO_FRONT].timerId()) {
        OnToFrontTick();
    } else {
        QWidget::timerEvent(event);
    }
}

void CWndNote::OnToFrontTick()
{
    if (!s_bToFrontSwitch) {
        s_bToFrontSwitch = true;
        raise();
        activateWindow();
        return;
    }
    s_bToFrontSwitch = false;
    if (QApplication::activeWindow() != this)
        return;
    m_timers[TIMER_TO_FRONT].stop();
    s_bToFrontSwitch = true;
    (m_bReduced ? m_rcReduced : m_rcNormal) = SRect::FromQRect(geometry());
    if (m_pTextChild && !m_bReduced) {
        PlaceTextChild();
        m_pTextChild->setVisible(!m_bConfidential && !m_bChildPending);
    }
    repaint();
}

void CWndNote::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_bWindowMade)
        return;
    (m_bReduced ? m_rcReduced : m_rcNormal) = SRect::FromQRect(geometry());
    if (m_pTextChild && !m_bReduced)
        PlaceTextChild();
    if (m_pContinueButton) {
        const int frame = m_bReduced ? SM_CXBORDER : SM_CXFRAME;
        m_pContinueButton->setGeometry(frame, height() - frame - 30, width() - 2 * frame, 30);
    }
}

void CWndNote::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (m_bWindowMade)
        (m_bReduced ? m_rcReduced : m_rcNormal) = SRect::FromQRect(geometry());
}

Qt::Edges CWndNote::ResizeEdgesAt(const QPoint& pos) const
{
    if (m_bReduced)
        return {};
    Qt::Edges edges;
    const int f = SM_CXFRAME;
    if (pos.x() < f)
        edges |= Qt::LeftEdge;
    if (pos.x() >= width() - f)
        edges |= Qt::RightEdge;
    if (pos.y() < f)
        edges |= Qt::TopEdge;
    if (pos.y() >= height() - f)
        edges |= Qt::BottomEdge;
    return edges;
}

void CWndNote::mousePressEvent(QMouseEvent* event)
{
    const Qt::Edges edges = ResizeEdgesAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && edges && windowHandle()) {
        windowHandle()->startSystemResize(edges);
        return;
    }
    QWidget::mousePressEvent(event);
}

void CWndNote::mouseMoveEvent(QMouseEvent* event)
{
    const Qt::Edges e = ResizeEdgesAt(event->position().toPoint());
    if ((e & (Qt::LeftEdge | Qt::TopEdge)) == (Qt::LeftEdge | Qt::TopEdge) ||
        (e & (Qt::RightEdge | Qt::BottomEdge)) == (Qt::RightEdge | Qt::BottomEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if ((e & (Qt::RightEdge | Qt::TopEdge)) == (Qt::RightEdge | Qt::TopEdge) ||
             (e & (Qt::LeftEdge | Qt::BottomEdge)) == (Qt::LeftEdge | Qt::BottomEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (e & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (e & (Qt::TopEdge | Qt::BottomEdge))
        setCursor(Qt::SizeVerCursor);
    else
        setCursor(Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void CWndNote::PaintStripBackground(QPainter& painter)
{
    const int frame = m_bReduced ? SM_CXBORDER : SM_CXFRAME;
    QRect rect(0, 0, width() - 2 * frame, height() - 2 * frame);
    if (!m_bCreating)
        rect.setHeight(STRIP_HEIGHT);
    int kind = 0;
    uint32_t color = 0;
    EffectiveBackground(&kind, &color);
    if (kind == 0)
        painter.fillRect(rect, palette().color(QPalette::Base));
    else if (kind == 1)
        painter.fillRect(rect, FromColorRef(color));
}

void CWndNote::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int frame = m_bReduced ? SM_CXBORDER : SM_CXFRAME;

    // The border: a thin dark outline, and in the normal state a sizing frame inside it.
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.translate(frame, frame);
    painter.setClipRect(0, 0, width() - 2 * frame, height() - 2 * frame);

    PaintStripBackground(painter);

    painter.setPen(Qt::black);
    painter.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    const int titleX = m_bReduced ? TITLE_X_REDUCED : TITLE_X_NORMAL;
    painter.drawText(QRect(titleX, 0, qMax(0, width() - titleX), STRIP_HEIGHT),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_strResume);

    auto draw = [&](const QString& name, int slot) {
        const QPixmap image = Image(name);
        if (!image.isNull())
            painter.drawPixmap(QRect(BUTTON_WIDTH * slot, 0, BUTTON_WIDTH, STRIP_HEIGHT), image);
    };
    draw(m_bConfidential ? QStringLiteral("CADENAS")
                         : (m_bReduced ? QStringLiteral("REDUCED_ON") : QStringLiteral("ENLARGE_ON")),
         0);
    if (m_bAlarmOn && !m_bReduced) {
        draw(QStringLiteral("ALARM_ON"), 1);
    } else if (m_bAlarmOn && m_bReduced) {
        painter.setPen(QColor(255, 0, 0));
        for (int k = 4; k >= 0; --k)
            painter.drawLine(20, k, 20 + k, 0);
    } else if (!m_bReduced) {
        draw(QStringLiteral("ALARM_OFF"), 1);
    }
    if (!m_bReduced) {
        draw(QStringLiteral("SEND_OFF"), 2);
        draw(m_bStroked ? QStringLiteral("STROKED_ON") : QStringLiteral("STROKED_OFF"), 3);
        draw(QStringLiteral("INFO_OFF"), 4);
        draw(QStringLiteral("CLOSE_OFF"), 5);
    }
    if (m_nPressedSlot >= 0)
        draw(m_strPressedImage, m_nPressedSlot);
    if (m_bStroked) {
        painter.setPen(QPen(QColor(255, 0, 0), 3));
        painter.drawLine(m_bReduced ? 20 : 120, STRIP_HEIGHT, width() - 2 * frame, 0);
    }
    painter.end();

    if (!m_bReportCreateNow) {
        m_bReportCreateNow = 1;
        m_pMainWindow->m_bCreatingNotes = 1;
        m_pMainWindow->OnEndNoteCreate();
    }
}

void CWndNote::DrawButton(const QString& image, int slot)
{
    // Qt paints only inside paint events: the pressed image is shown by an immediate
    // repaint of the slot with the image in its place.
    const int frame = m_bReduced ? SM_CXBORDER : SM_CXFRAME;
    m_strPressedImage = image;
    m_nPressedSlot = slot;
    repaint(frame + BUTTON_WIDTH * slot, frame, BUTTON_WIDTH, STRIP_HEIGHT);
}

void CWndNote::ReleaseButton()
{
    m_strPressedImage.clear();
    m_nPressedSlot = -1;
    update();
}
