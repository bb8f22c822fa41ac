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
 * A mouse event for the pointer at a screen point, delivered as the window system delivers
 * it: to the native window of w's top-level window, so that Qt routes it to the child under
 * the pointer (or to the widget that holds the mouse), passes on what a child ignores, and
 * drops it while a modal window blocks that window. The screen point is given exactly, as
 * a window that just moved may not yet have told its new place to the mapping that QTest
 * uses. The event comes afterMs after the one before: a second press soon after the first
 * at the same place is the window system's double click.
 */
void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers keys, const QPoint& global, int afterMs = 1000);

/**
 * A right press in the note's text at a client point, and, once the formatting menu is up,
 * the command chosen in it with the keyboard (Escape when commandId is 0 or its item is
 * grayed). The pointer stays at the point meanwhile. True when the menu showed.
 */
bool ChooseFromTextMenu(CWndNote* note, const QPoint& client, int commandId);

} // namespace NoteInput
