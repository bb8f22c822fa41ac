#include "note/WndNote.h"

#include "note/Attraction.h"
#include "note/CaptionHitTest.h"
#include "note/DragLimits.h"
#include "note/NewNotePlace.h"
#include "note/NoteImages.h"
#include "note/WndNoteAccessible.h"
#include "note/WndOutline.h"

#include "alarm/DlgAlarm.h"

#include "common/ColorRef.h"
#include "common/StringTable.h"
#include "dialogs/DlgBgChoice.h"
#include "dialogs/DlgConfig.h"
#include "dialogs/DlgInfos.h"
#include "dialogs/DlgReceiveConfig.h"
#include "dialogs/DlgResume.h"
#include "dialogs/DlgSendNote.h"
#include "dialogs/DlgUserParams.h"
#include "dialogs/GetConfidentialCode.h"
#include "editor/FormatMenu.h"
#include "editor/RtfEdit.h"
#include "exchange/ArrivalScan.h"
#include "exchange/ArrivedNote.h"
#include "note/NoteHost.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBox.h"
#include "platform/Metrics.h"
#include "platform/Screens.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

#include <algorithm>

bool CWndNote::s_bToFrontSwitch = true;
int CWndNote::s_nMessageBoxes = 0;
int CWndNote::s_nUnsavedAtClose = 0;

namespace {

// The help topic of each caption button, by slot.
int ButtonHelpTopic(int slot)
{
    switch (slot) {
    case CCaptionHitTest::SLOT_REDUCE:
        return 5;
    case CCaptionHitTest::SLOT_ALARM:
        return 4;
    case CCaptionHitTest::SLOT_SEND:
        return 3;
    case CCaptionHitTest::SLOT_STROKE:
        return 20;
    case CCaptionHitTest::SLOT_INFO:
        return 19;
    case CCaptionHitTest::SLOT_CLOSE:
        return 18;
    default:
        return CWndNote::HELP_GENERAL;
    }
}

} // namespace

QRect CWndNote::VirtualDesktop()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
}

CWndNote::CWndNote(CNoteHost* pHost, int16_t nId, int32_t nOrigin, const SArrival* arrival)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint),
      // A new note is centred on the monitor the user is at, not across the desktop.
      m_record(pHost->NoteSettings(), nId == -1 ? Screens::PointerArea() : VirtualDesktop(), nId,
               nOrigin, &CWndNote::MeasureTitle,
               arrival && nOrigin == OriginArrived ? &arrival->strRecord : nullptr),
      m_pHost(pHost)
{
    m_record.SetScreen(VirtualDesktop());
    if (nId == -1) // a new note steps aside from an open note standing where it starts
        m_record.m_rcWork = m_record.m_rcReduced = m_record.m_rcNormal =
            SRect::FromQRect(NewNotePlace(m_record.m_rcNormal.ToQRect(), m_pHost->OpenNotePlaces(),
                                          SM_CYCAPTION, Screens::PointerArea()));
    if (nId != -1) {
        // Stored where a monitor may be no more: each state's rectangle comes back onto
        // the nearest monitor.
        const QList<QRect> areas = Screens::Areas();
        m_record.m_rcNormal =
            SRect::FromQRect(Screens::KeepOnAScreen(areas, m_record.m_rcNormal.ToQRect()));
        const QRect reduced = m_record.m_rcReduced.ToQRect();
        const QRect kept = Screens::KeepOnAScreen(areas, reduced);
        if (kept != reduced) {
            m_record.m_rcReduced = SRect::FromQRect(kept);
            m_record.ComputeReducedRect();
        }
        m_record.m_rcWork = m_record.m_bReduced ? m_record.m_rcReduced : m_record.m_rcNormal;
        // The user's own places are kept for the screen they were stored on; a place that
        // came with a note from someone else's screen is taken as it is shown here.
        if (m_record.m_nOrigin == OriginOwn)
            m_record.KeepStoredPlace();
    }
    if (nOrigin == OriginArrived) {
        m_arrivalView.Receive(arrival ? *arrival : pHost->ArrivalScan().ReadArrival(nId));
        // The number of the exchange file belongs to the senders: it names nothing of
        // the user's. The note is the user's under a number of her own from the start,
        // so no save, however early, can reach a record or a text file she has.
        m_record.AllocateId();
    }
    setWindowTitle(QStringLiteral("ANote"));
    // Nothing shows the icon of a frameless tool window: none is sent with it, rather
    // than every size of the program's icon with each window.
    setWindowIcon(NoteIcon());
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    HelpCursor(); // loaded once for all notes, with the first
    m_record.SetOwner(this);
    m_fnButtonCommand = [this](int slot, bool rightButton, Qt::KeyboardModifiers keys) {
        RunButtonCommand(slot, rightButton, keys);
    };
    m_fnToggleReduced = [this](Qt::KeyboardModifiers keys) { ToggleReduced(keys); };
    m_fnUnlock = [this] { Unlock(); };
}

CWndNote::CModalScope::CModalScope(CWndNote& note) : m_note(note)
{
    ++m_note.m_nModalDepth;
}

CWndNote::CModalScope::~CModalScope()
{
    if (--m_note.m_nModalDepth == 0 && m_note.m_bDeletePending) {
        m_note.m_bDeletePending = false;
        m_note.deleteLater();
    }
}

void CWndNote::DeleteWhenFree()
{
    // A deletion asked for inside a dialog's event loop would run there, under the feet
    // of the handler that opened the dialog.
    if (m_nModalDepth > 0)
        m_bDeletePending = true;
    else
        deleteLater();
}

CWndNote::~CWndNote()
{
    if (m_pHost)
        m_pHost->ForgetNote(this);
}

int CWndNote::Frame() const
{
    return m_record.m_bReduced ? SM_CXBORDER : SM_CXFRAME;
}

SRect& CWndNote::StateRect()
{
    return m_record.m_bReduced ? m_record.m_rcReduced : m_record.m_rcNormal;
}

bool CWndNote::IgnoresPresses() const
{
    return m_record.m_nDisplaySeconds > 0 || m_pNotifyButton || m_pContinueButton;
}

void CWndNote::ApplyFrameStyle()
{
    if (m_record.m_bReduced) {
        setMinimumSize(0, 0);
    } else {
        // Raising the limit may grow the window at once; that is no size change of the
        // user's, and the caller sizes the window for its state next.
        const bool wasInSize = m_bInSize;
        m_bInSize = true;
        setMinimumSize(CDragLimits::MinimumTrackSize());
        m_bInSize = wasInSize;
    }
    update();
}

void CWndNote::PlaceNormalRect()
{
    CAttraction::PlaceNormalRect(m_record);
}

QSize CWndNote::MeasureTitle(const QString& title)
{
    // Every note measures its title as it is made: the metrics are made again only when
    // the desktop's font changes. They go with the application, before its fonts do.
    struct SMetrics
    {
        QFont font;
        QFontMetrics metrics;
    };
    static SMetrics* s_pMetrics = nullptr;
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (!s_pMetrics || font != s_pMetrics->font) {
        if (!s_pMetrics)
            qAddPostRoutine([] {
                delete s_pMetrics;
                s_pMetrics = nullptr;
            });
        delete s_pMetrics;
        s_pMetrics = new SMetrics{font, QFontMetrics(font)};
    }
    return QSize(s_pMetrics->metrics.horizontalAdvance(title), s_pMetrics->metrics.height());
}

void CWndNote::EffectiveBackground(int* kind, uint32_t* color) const
{
    *kind = m_record.m_nBgKind;
    *color = m_record.m_crBg;
    if (m_record.m_nBgKind == 100) {
        *kind = m_record.Settings().m_nStyle;
        *color = m_record.Settings().m_crColor;
    }
}

bool CWndNote::CreateNoteWindow()
{
    const SRect& r = m_record.m_rcWork;
    ApplyFrameStyle();
    setGeometry(r.ToQRect());
    m_bWindowMade = true;
    if (!OnCreate()) {
        // The note removed itself (a cancelled title prompt): its object goes too.
        DeleteWhenFree();
        return false;
    }
    // The window system reports the size once more when creation is complete; a note
    // that grew for a bottom button during its creation counts it as its second change.
    OnSize();
    return true;
}

bool CWndNote::OnCreate()
{
    setCursor(Qt::ArrowCursor);
    // A stored note of the user's makes and fills its text before its window shows: the
    // text then comes up with the window, laid out once, and a window already on the
    // screen is not told of a child appearing. A failed load is told once the note shows.
    const bool textFirst =
        m_record.m_nId != -1 && !m_record.m_bReduced && m_record.m_nOrigin != OriginArrived;
    QStringList loadMessages;
    const bool textMade = textFirst && CreateTextChild(&loadMessages);
    // In a batch the window system is not to activate each one as it appears either.
    setAttribute(Qt::WA_ShowWithoutActivating, m_pHost->IsCreatingNotes());
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    m_toFront.Come();
    m_pHost->CountOpenNote(1);

    if (m_record.m_nId == -1 && m_record.m_nOrigin != OriginArrived) {
        m_record.m_bCreating = 1;
        if (!EditResume())
            return false;
        update();
        m_record.m_bCreating = 0;
        m_record.AllocateId();
        LayoutChildRect();
        if (!m_textChild.Make(false))
            return true;
        ApplyTextBackground();
        m_pTextChild->show();
        activateWindow();
        m_pTextChild->setFocus();
    } else if (m_record.m_bReduced) {
        m_record.m_bChildPending = 1;
    } else if (textFirst) {
        if (!textMade)
            return true;
        m_pTextChild->ShowLoadMessages(loadMessages);
    } else {
        LayoutChildRect();
        if (!m_textChild.Make(false))
            return true;
        m_arrivalView.LoadText();
        ApplyTextBackground();
        if (!m_record.m_bConfidential)
            m_pTextChild->show();
    }

    if (m_record.m_nOrigin == OriginArrived)
        m_arrivalView.TakeIn();

    m_record.Save();

    if (m_record.m_bAlarmOn) {
        if (m_alarmRules.IsPast()) {
            m_record.m_bReportCreateNow = 0;
            m_pHost->SetCreatingNotes(false);
        }
        OnLookForAlarm();
    }

    if (m_record.m_bReportCreateNow)
        m_pHost->OnEndNoteCreate(this);
    return true;
}

bool CWndNote::SaveBeforeExit()
{
    if (m_record.m_bClosed || m_bDestroying)
        return true;
    m_bClosing = true;
    return m_record.Save();
}

QString CWndNote::CannotKeepArrivalText()
{
    return CArrivedNote::CannotKeepText();
}

bool CWndNote::HasBottomButton() const
{
    return m_pNotifyButton || m_pContinueButton;
}

void CWndNote::RemoveFromList()
{
    m_pHost->RemoveFromList(this);
}

bool CWndNote::EditResume()
{
    CDlgResume dialog(this);
    dialog.m_strResume = m_record.m_strResume;
    dialog.m_bAllowCancel = m_record.m_bCreating ? 1 : 0;
    dialog.m_rcOwner = frameGeometry();
    const CModalScope scope(*this);
    const int result = dialog.exec();
    if (m_bDestroying)
        return false; // closed while the prompt was open
    if (result != QDialog::Accepted) {
        if (m_record.m_bCreating) {
            m_record.DeleteNote();
            m_bDestroying = true;
            CleanUp();
            hide();
        }
        return false;
    }
    m_record.m_strResume = dialog.m_strResume;
    CWndNoteAccessible::TitleChanged(*this);
    m_record.Save();
    return true;
}

void CWndNote::CleanUp()
{
    if (m_record.m_bClosed)
        return;
    m_record.m_bClosed = 1;
    m_pHost->CountOpenNote(-1);
    if (m_pNotifyButton)
        m_pNotifyButton->hide();
    RunAlarmSteps(m_alarmRules.Disarm());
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
        m_bClosing = true;
        m_record.Save();
        CleanUp();
        m_bDestroying = true;
    }
    event->accept();
    hide();
    DeleteWhenFree();
}

void CWndNote::RemoveNote()
{
    m_record.DeleteNote();
    m_bDestroying = true;
    CleanUp();
    hide();
    DeleteWhenFree();
}

void CWndNote::StartNoteTimer(ETimer id, int ms)
{
    m_nTimerMs[id] = ms;
    // A coarse timer may fire up to 5 % early, which would ring seconds before the moment.
    m_timers[id].start(ms, id == TIMER_ALARM ? Qt::PreciseTimer : Qt::CoarseTimer, this);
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
    m_record.Save();
}

void CWndNote::timerEvent(QTimerEvent* event)
{
    const int id = event->timerId();
    if (m_textStore.OnTimer(id))
        return; // the idle save
    if (id == m_timers[TIMER_TEMPORARY].timerId()) {
        m_timers[TIMER_TEMPORARY].stop();
        RemoveNote();
    } else if (id == m_timers[TIMER_TO_FRONT].timerId()) {
        m_toFront.OnTick();
    } else if (id == m_timers[TIMER_ALARM].timerId()) {
        OnAlarmTick();
    } else if (id == m_timers[TIMER_BLINK].timerId()) {
        Blink();
    } else {
        QWidget::timerEvent(event);
    }
}

void CWndNote::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_bWindowMade)
        return;
    OnSize();
    m_sessionHold.PlaceButton();
}

void CWndNote::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    m_placement.OnMove();
}

void CWndNote::mousePressEvent(QMouseEvent* event)
{
    const CModalScope scope(*this);
    m_mouse.Press(event);
}

void CWndNote::mouseMoveEvent(QMouseEvent* event)
{
    m_mouse.Move(event);
}

void CWndNote::mouseReleaseEvent(QMouseEvent* event)
{
    m_mouse.Release(event);
}

void CWndNote::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Double clicks are told apart from the tick count: the second press is a press.
    mousePressEvent(event);
}

void CWndNote::RightPressAt(const QPoint& windowPoint)
{
    const CModalScope scope(*this);
    if (m_bDestroying)
        return;
    const int frame = Frame();
    m_mouse.RightPress(windowPoint - QPoint(frame, frame));
}

void CWndNote::PressButton(int slot, bool rightButton, Qt::KeyboardModifiers keys)
{
    if (!rightButton)
        m_record.m_bClickPending = 0;
    if (m_record.m_bHelpMode) {
        LeaveHelpMode(ButtonHelpTopic(slot));
        return;
    }
    const QString image = PressedImage(slot);
    if (!image.isEmpty())
        DrawButton(image, slot);
    const QPointer<CWndNote> self(this);
    OnButtonCommand(slot, rightButton, keys);
    if (self && !m_bDestroying)
        ReleaseButton(slot);
}

void CWndNote::LeaveHelpMode(int topic)
{
    m_record.m_bHelpMode = 0;
    setCursor(Qt::ArrowCursor);
    Platform::ShowHelp(topic);
}

void CWndNote::PressSlot(int slot)
{
    // A reduced note draws its first slot alone: the others are its title, which drags.
    if (slot < 0 || slot >= CCaptionHitTest::SLOT_COUNT ||
        (m_record.m_bReduced && slot != CCaptionHitTest::SLOT_REDUCE))
        return;
    const CModalScope scope(*this);
    m_record.m_bClickPending = 0; // never the second press of a double click
    const QPoint client(BUTTON_WIDTH * slot + BUTTON_WIDTH / 2, STRIP_HEIGHT / 2);
    m_mouse.OnLeftPress(client, mapToGlobal(client), Qt::NoModifier);
}

void CWndNote::OnButtonCommand(int slot, bool rightButton, Qt::KeyboardModifiers keys)
{
    if (m_fnButtonCommand)
        m_fnButtonCommand(slot, rightButton, keys);
}

bool CWndNote::IsAnyDialogOpen()
{
    return CDlgResume::s_bOpen || CDlgBgChoice::s_bOpen || CDlgConfig::s_bOpen ||
           CDlgInfos::s_bOpen || CGetConfidentialCode::s_bOpen || CDlgAlarm::s_bOpen ||
           CDlgSendNote::s_bOpen || CDlgReceiveConfig::s_bOpen || CDlgUserParams::s_bOpen ||
           CFormatMenu::IsFontDialogOpen();
}

int CWndNote::NoteMessageBox(int stringId, unsigned flags)
{
    return CountedMessageBox(this, stringId, flags);
}

int CWndNote::CountedMessageBox(QWidget* parent, int stringId, unsigned flags)
{
    ++s_nMessageBoxes;
    const int answer = Platform::MessageBox(parent, LoadString(stringId), flags);
    --s_nMessageBoxes;
    return answer;
}

bool CWndNote::ConfirmStop(QWidget* parent, const std::function<bool()>& stillWanted)
{
    // Closing every note while a dialog waits on one of them may lose what it holds.
    if (IsAnyDialogOpen() || s_nMessageBoxes >= 1) {
        const int answer =
            CountedMessageBox(parent, IDS_DIALOGS_OPEN, MB_YESNO | MB_DEFBUTTON2 | MB_SYSTEMMODAL);
        if (answer != IDYES || !stillWanted())
            return false;
    }
    const int answer = CountedMessageBox(
        parent, IDS_STOP_PLUMTAK, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_SYSTEMMODAL);
    return answer == IDOK && stillWanted();
}

QString CWndNote::SlotImage(int slot) const
{
    if (slot < 0 || slot >= CCaptionHitTest::SLOT_COUNT)
        return QString();
    return m_strSlotImage[slot];
}

QString CWndNote::PressedImage(int slot) const
{
    switch (slot) {
    case CCaptionHitTest::SLOT_REDUCE:
        if (m_record.m_bConfidential)
            return QString();
        return m_record.m_bReduced ? QStringLiteral("ENLARGE_ON") : QStringLiteral("REDUCED_ON");
    case CCaptionHitTest::SLOT_ALARM:
        return QStringLiteral("ALARM_ON");
    case CCaptionHitTest::SLOT_SEND:
        return QStringLiteral("SEND_ON");
    case CCaptionHitTest::SLOT_STROKE:
        return QStringLiteral("STROKED_ON");
    case CCaptionHitTest::SLOT_INFO:
        return QStringLiteral("INFO_ON");
    case CCaptionHitTest::SLOT_CLOSE:
        return QStringLiteral("CLOSE_ON");
    default:
        return QString();
    }
}

void CWndNote::keyPressEvent(QKeyEvent* event)
{
    // The text passes on the keys it does not use: help, the end of help mode and a new
    // note work the same from the text as from the note.
    const Qt::KeyboardModifiers keys = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_N && keys == Qt::ControlModifier) {
        // A new note, as a second start of the program makes one.
        m_pHost->RequestNewNote();
        return;
    }
    if (event->key() == Qt::Key_F && keys == Qt::ControlModifier) {
        m_pHost->RequestFindWindow();
        return;
    }
    if (event->key() == Qt::Key_F1) {
        if ((event->modifiers() & Qt::ShiftModifier) && m_record.m_nDisplaySeconds <= 0) {
            if (!HelpCursor().pixmap().isNull()) {
                setCursor(HelpCursor());
                m_record.m_bHelpMode = 1;
            }
        } else {
            Platform::ShowHelp(HELP_GENERAL);
        }
        return;
    }
    if (event->key() == Qt::Key_Escape && m_record.m_bHelpMode) {
        m_record.m_bHelpMode = 0;
        setCursor(Qt::ArrowCursor);
        return;
    }
    QWidget::keyPressEvent(event);
}

QColor CWndNote::PaintStripBackground(QPainter& painter)
{
    const int frame = m_record.m_bReduced ? SM_CXBORDER : SM_CXFRAME;
    QRect rect(0, 0, width() - 2 * frame, height() - 2 * frame);
    if (!m_record.m_bCreating)
        rect.setHeight(STRIP_HEIGHT);
    int kind = 0;
    uint32_t color = 0;
    EffectiveBackground(&kind, &color);
    // The title reads on the strip's own colour, never in the theme's text colour on a
    // colour of the note's.
    if (kind == 0) {
        painter.fillRect(rect, palette().color(QPalette::Base));
        return palette().color(QPalette::Text);
    }
    if (kind == 1) {
        painter.fillRect(rect, FromColorRef(color));
        return CRtfEdit::TextColorOn(FromColorRef(color));
    }
    return CRtfEdit::TextColorOn(palette().color(QPalette::Button));
}

bool CWndNote::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int frame = Frame();
    const QPoint client = help->pos() - QPoint(frame, frame);
    const QString title = m_record.m_strResume.trimmed();
    if (title.isEmpty() ||
        CCaptionHitTest::LeftButton(client.x(), client.y(), m_record.m_bReduced) !=
            CCaptionHitTest::HIT_TITLE) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // The tip stays while the pointer is on the title area, not on the buttons.
    const int titleLeft =
        BUTTON_WIDTH * (m_record.m_bReduced ? 1 : int(CCaptionHitTest::SLOT_COUNT));
    const QRect area(frame + titleLeft, frame, width() - 2 * frame - titleLeft, STRIP_HEIGHT);
    QToolTip::showText(help->globalPos(), title, this, area);
    return true;
}

void CWndNote::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int frame = m_record.m_bReduced ? SM_CXBORDER : SM_CXFRAME;

    // The border: a thin dark outline, and in the normal state a sizing frame inside it.
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.translate(frame, frame);
    painter.setClipRect(0, 0, width() - 2 * frame, height() - 2 * frame);

    painter.setPen(PaintStripBackground(painter));
    painter.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    const int titleX = m_record.m_bReduced ? TITLE_X_REDUCED : TITLE_X_NORMAL;
    painter.drawText(QRect(titleX, 0, qMax(0, width() - titleX), STRIP_HEIGHT),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_record.m_strResume);

    const qreal ratio = devicePixelRatioF();
    auto draw = [&](const QString& name, int slot) {
        const QPixmap image = CNoteImages::Strip(name, ratio);
        if (!image.isNull())
            painter.drawPixmap(QRect(BUTTON_WIDTH * slot, 0, BUTTON_WIDTH, STRIP_HEIGHT), image);
    };
    draw(m_record.m_bConfidential
             ? QStringLiteral("CADENAS")
             : (m_record.m_bReduced ? QStringLiteral("REDUCED_ON") : QStringLiteral("ENLARGE_ON")),
         0);
    // While the button blinks, the phase chooses its image (the mark's colour when reduced).
    const bool blinking = m_timers[TIMER_BLINK].isActive();
    const bool firstPhase = m_alarmRules.ShowsFirstPhase(blinking);
    if ((m_record.m_bAlarmOn || blinking) && !m_record.m_bReduced) {
        draw(firstPhase ? QStringLiteral("ALARM_ON") : QStringLiteral("ALARM_ON2"), 1);
    } else if ((m_record.m_bAlarmOn || blinking) && m_record.m_bReduced) {
        painter.setPen(firstPhase ? QColor(255, 0, 0) : QColor(0, 0, 255));
        for (int k = 4; k >= 0; --k)
            painter.drawLine(20, k, 20 + k, 0);
    } else if (!m_record.m_bReduced) {
        draw(QStringLiteral("ALARM_OFF"), 1);
    }
    if (!m_record.m_bReduced) {
        draw(QStringLiteral("SEND_OFF"), 2);
        draw(m_record.m_bStroked ? QStringLiteral("STROKED_ON") : QStringLiteral("STROKED_OFF"), 3);
        draw(QStringLiteral("INFO_OFF"), 4);
        draw(QStringLiteral("CLOSE_OFF"), 5);
    }
    for (int slot = 0; slot < CCaptionHitTest::SLOT_COUNT; ++slot)
        if (!m_strSlotImage[slot].isEmpty())
            draw(m_strSlotImage[slot], slot);
    if (m_record.m_bStroked) {
        painter.setPen(QPen(QColor(255, 0, 0), 3));
        painter.drawLine(m_record.m_bReduced ? 20 : 120, STRIP_HEIGHT, width() - 2 * frame, 0);
    }
    painter.end();

    if (!m_record.m_bReportCreateNow) {
        m_record.m_bReportCreateNow = 1;
        m_pHost->SetCreatingNotes(true);
        m_pHost->OnEndNoteCreate(this);
    }
}

void CWndNote::DrawButton(const QString& image, int slot)
{
    if (slot < 0 || slot >= CCaptionHitTest::SLOT_COUNT)
        return;
    // Qt paints only inside paint events: the image is kept for the slot and the slot is
    // repainted at once, so it shows while a dialog or message box runs.
    m_strSlotImage[slot] = image;
    const int frame = Frame();
    const QRect area(frame + BUTTON_WIDTH * slot, frame, BUTTON_WIDTH, STRIP_HEIGHT);
    if (isVisible() && !testAttribute(Qt::WA_WState_InPaintEvent))
        repaint(area);
    else
        update(area);
}

void CWndNote::ReleaseButton(int slot)
{
    if (slot < 0 || slot >= CCaptionHitTest::SLOT_COUNT)
        return;
    m_strSlotImage[slot].clear();
    const int frame = Frame();
    update(frame + BUTTON_WIDTH * slot, frame, BUTTON_WIDTH, STRIP_HEIGHT);
    if (slot == CCaptionHitTest::SLOT_STROKE)
        update(frame + 120, frame, qMax(0, width() - 2 * frame - 120), STRIP_HEIGHT);
}

void CWndNote::AddBottomButton(QPushButton*& button, const QString& text, int id,
                               void (CWndNote::*onClick)())
{
    const int frame = Frame();
    button = new QPushButton(text, this);
    button->setObjectName(QString::number(id));
    // From the bottom of the client area down: the window grows next to uncover it.
    button->setGeometry(frame, height() - frame, width() - 2 * frame, BOTTOM_BUTTON_HEIGHT);
    connect(button, &QPushButton::clicked, this, onClick);
    button->show();
    setGeometry(m_record.m_rcNormal.left, m_record.m_rcNormal.top, m_record.m_rcNormal.Width(),
                m_record.m_rcNormal.Height() + BOTTOM_BUTTON_HEIGHT);
}

void CWndNote::DropBottomButton(QPushButton*& button)
{
    // Its own click is still being delivered: the button goes once that is over.
    button->hide();
    button->deleteLater();
    button = nullptr;
    // The stored rectangle loses the button's height first, so that a note that keeps
    // its size (a temporary one) keeps the smaller one.
    m_record.m_rcNormal.bottom -= BOTTOM_BUTTON_HEIGHT;
    setGeometry(m_record.m_rcNormal.ToQRect());
}
