#pragma once

class CWndNote;

/**
 * A note holding the end of the desktop session: it rings, retitles itself, grows by the
 * height of a "continue" button below its text and keeps that button at its bottom edge
 * as it is sized; the button tells the main window to go on with the close and goes,
 * the window shrinking back.
 */
class CNoteSessionHold
{
public:
    explicit CNoteSessionHold(CWndNote& note);
    CNoteSessionHold(const CNoteSessionHold&) = delete;
    CNoteSessionHold& operator=(const CNoteSessionHold&) = delete;

    /** The note rings and shows the continue button. */
    void Ring();
    /** The continue button: the close goes on and the button goes. */
    void OnContinueButton();
    /** Keeps the button, while there is one, at the bottom of the resized window. */
    void PlaceButton();

private:
    CWndNote& m_note;
};
