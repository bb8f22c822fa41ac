#include "NoteInput.h"

#include "app/MainWindow.h"
#include "note/WndNote.h"
#include "platform/Metrics.h"

#include <QApplication>
#include <QMouseEvent>

namespace NoteInput {

CWndNote* NoteById(CMainWindow& main, int id)
{
    for (CWndNote* note : main.m_aNotes)
        if (note->m_nId == id)
            return note;
    return nullptr;
}

int Frame(const CWndNote* note)
{
    return note->m_bReduced ? SM_CXBORDER : SM_CXFRAME;
}

QPoint Screen(const CWndNote* note, const QPoint& client)
{
    const int f = Frame(note);
    return note->geometry().topLeft() + QPoint(f, f) + client;
}

void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers keys, const QPoint& global)
{
    const QPointF local = QPointF(global - w->geometry().topLeft());
    QMouseEvent event(type, local, QPointF(global), button, buttons, keys);
    QApplication::sendEvent(w, &event);
}

} // namespace NoteInput
