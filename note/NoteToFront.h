#pragma once

#include <QPointer>
#include <QWidget>

class CWndNote;

/**
 * A note window coming to the front: raised and activated as it is made (in a batch of
 * notes only the last one made takes the activation, once the batch is over), and the
 * bring-to-front timer's ticks, which hand the keyboard to a dialog or message box of the
 * note while one is open and otherwise keep raising the note until it is the active window.
 */
class CNoteToFront
{
public:
    explicit CNoteToFront(CWndNote& note);
    CNoteToFront(const CNoteToFront&) = delete;
    CNoteToFront& operator=(const CNoteToFront&) = delete;

    /** Raises the new window and makes it the active one (in a batch, the last one does). */
    void Come();
    /** One tick of the bring-to-front timer. */
    void OnTick();

private:
    CWndNote& m_note;
    // The dialog or box of this note that coming to the front gave the keyboard to.
    QPointer<QWidget> m_pModalGivenKeyboard;
};
