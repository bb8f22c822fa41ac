#include "NoteInput.h"

#include "app/MainWindow.h"
#include "note/WndNote.h"
#include "platform/Metrics.h"

#include "editor/FormatMenu.h"
#include "editor/RtfEdit.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace NoteInput {

CWndNote* NoteById(CMainWindow& main, int id)
{
    for (CWndNote* note : main.m_aNotes)
        if (note->Record().m_nId == id)
            return note;
    return nullptr;
}

int Frame(const CWndNote* note)
{
    return note->Record().m_bReduced ? SM_CXBORDER : SM_CXFRAME;
}

QPoint Screen(const CWndNote* note, const QPoint& client)
{
    const int f = Frame(note);
    return note->geometry().topLeft() + QPoint(f, f) + client;
}

void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers keys, const QPoint& global, int afterMs)
{
    QWidget* top = w->window();
    top->winId(); // the native window that the window system delivers to
    // By default each event a second after the one before: the window system then makes
    // no double click of two presses (the notes tell their own from the program's clock).
    static int timestamp = 0;
    timestamp += afterMs;
    const QPointF local = QPointF(global - top->geometry().topLeft());
    qt_handleMouseEvent(top->windowHandle(), local, QPointF(global), buttons, button, type, keys,
                        timestamp);
}

bool ChooseFromTextMenu(CWndNote* note, const QPoint& client, int commandId)
{
    const QPointer<CWndNote> alive(note);
    const QPoint at = Screen(note, client);
    QCursor::setPos(at);
    CFormatMenu& formats = note->m_pTextChild->FormatMenu();
    const bool colour =
        commandId >= CFormatMenu::ID_FIRST_COLOR && commandId <= CFormatMenu::ID_LAST_COLOR;
    bool shown = false;
    QTimer picker;
    QObject::connect(&picker, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        shown = true;
        QAction* item = formats.Action(commandId);
        if (!item || !item->isEnabled()) {
            picker.stop();
            QTest::keyClick(menu, Qt::Key_Escape);
        } else if (colour && menu == formats.Menu()) {
            // The colours are in the submenu: open it and pick there at the next tick.
            menu->setActiveAction(formats.Action(CFormatMenu::ID_TEXT_COLOR));
            QTest::keyClick(menu, Qt::Key_Right);
        } else {
            picker.stop();
            menu->setActiveAction(item);
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    picker.start(0);
    Mouse(note, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {}, at);
    if (alive)
        Mouse(note, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {}, at);
    return shown;
}

} // namespace NoteInput
