/*
 * Filters the application's events and restarts a single-shot timer at each key press, click or
 * input method event. When it runs out, Stop() saves the flash time and sets it to 0; Blink() puts
 * it back. While m_bStopped is set, m_nFlashTime holds the desktop's value.
 */
#include "editor/CaretBlink.h"

#include "platform/DesktopSettings.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QStyleHints>

CCaretBlink& CCaretBlink::Instance()
{
    // The object is a child of the application and dies with it; the pointer then turns null, and
    // the next call makes a new one.
    static QPointer<CCaretBlink> instance;
    if (!instance)
        instance = new CCaretBlink;
    return *instance;
}

CCaretBlink::CCaretBlink() : QObject(qApp)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(DesktopSettings::CaretBlinkTimeoutMs());
    connect(&m_timer, &QTimer::timeout, this, &CCaretBlink::Stop);
    qApp->installEventFilter(this);
    m_timer.start();
}

void CCaretBlink::SetTimeout(int ms)
{
    m_timer.setInterval(ms);
    Blink();
}

int CCaretBlink::FlashTime() const
{
    return m_bStopped ? m_nFlashTime : QGuiApplication::styleHints()->cursorFlashTime();
}

bool CCaretBlink::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::InputMethod:
        Blink();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CCaretBlink::Stop()
{
    // A second pass would save the 0 set below as the desktop's time.
    if (m_bStopped)
        return;
    m_nFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
    m_bStopped = true;
    if (m_nFlashTime == 0)
        return; // the desktop does not blink the caret at all
    // Every caret shown follows the application's flash time: one at 0 stays lit.
    QApplication::setCursorFlashTime(0);
}

void CCaretBlink::Blink()
{
    m_timer.start();
    if (!m_bStopped)
        return;
    m_bStopped = false;
    if (m_nFlashTime == 0)
        return;
    QApplication::setCursorFlashTime(m_nFlashTime);
}
