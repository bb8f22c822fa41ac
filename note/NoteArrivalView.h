#pragma once

#include <cstdint>
#include <memory>

class CArrivedNote;
class CWndNote;
struct SArrival;

/**
 * The window side of a note that arrived from someone else: what the shared folder held
 * for it, its text put into the text child, its taking in as an own note (the sound, the
 * lock, the hand-over to the scan, the question about a sender missing from the user
 * list, the receipt, the temporary display and the bringing to the front), and the
 * "notify sender" button below the text with the read notification it writes.
 */
class CNoteArrivalView
{
public:
    explicit CNoteArrivalView(CWndNote& note);
    ~CNoteArrivalView();
    CNoteArrivalView(const CNoteArrivalView&) = delete;
    CNoteArrivalView& operator=(const CNoteArrivalView&) = delete;

    /** The note is the one the shared folder held as arrival. */
    void Receive(const SArrival& arrival);
    /** The number of the note in its exchange file; -1 for a note that did not arrive. */
    int16_t SharedNumber() const;
    /** The note's text, from what the shared folder held for it. */
    void LoadText();
    /** The arrived note becomes an own note. */
    void TakeIn();
    /** Shows the button below the text, the window growing for it. */
    void ShowNotifyButton();
    /** Writes the read notification, removes the button and shrinks the window back. */
    void OnNotifyButton();

private:
    /** The question about a sender missing from the user list, and the list's update. */
    void AskAboutUnknownSender();

    CWndNote& m_note;
    /** What the shared folder held for an arrived note. */
    std::unique_ptr<CArrivedNote> m_pArrival;
};
