#pragma once

#include <QEvent>
#include <QPoint>

class CMainWindow;
class CWndNote;
class QWidget;

/** Finding notes and pressing on them as the window system would. */
namespace NoteInput {

/** The note of the main window's list with that number; null when there is none. */
CWndNote* NoteById(CMainWindow& main, int id);

/** Width of the note's border: the sizing frame when normal, the thin border when reduced. */
int Frame(const CWndNote* note);

/** The screen point of a client point of the note. */
QPoint Screen(const CWndNote* note, const QPoint& client);

/**
 * Delivers a mouse event for the pointer at a screen point to w, in w's coordinates. The
 * screen point is given exactly, as a window that just moved may not yet have told its new
 * place to the mapping that QTest uses.
 */
void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers keys, const QPoint& global);

} // namespace NoteInput
