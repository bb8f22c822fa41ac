#pragma once

#include <QPoint>

class CWndNote;

/**
 * A note window's place and size as the window system moves and sizes it: a temporary
 * note, or one with a bottom button past its growth for it, is put back to its stored
 * rectangle; otherwise the rectangle of the current state, the moved mark, the reduced
 * note's attraction zone and the text child follow the window. A move from outside the
 * note keeps where it stood for the next size change.
 */
class CNotePlacement
{
public:
    explicit CNotePlacement(CWndNote& note);
    CNotePlacement(const CNotePlacement&) = delete;
    CNotePlacement& operator=(const CNotePlacement&) = delete;

    /** The window's size changed. */
    void OnSize();
    /** The window moved. */
    void OnMove();

private:
    CWndNote& m_note;
    /** The stored top-left before a move from outside the note, until the next size change. */
    QPoint m_ptMovedFrom;
};
