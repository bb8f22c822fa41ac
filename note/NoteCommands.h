#pragma once

#include <Qt>

#include <cstdint>

class CWndNote;

/**
 * The commands of a note's caption buttons and of its title and text areas: what a
 * press runs once the mouse has found its place, the dialogs and questions included.
 */
class CNoteCommands
{
public:
    explicit CNoteCommands(CWndNote& note);
    CNoteCommands(const CNoteCommands&) = delete;
    CNoteCommands& operator=(const CNoteCommands&) = delete;

    /**
     * Left: reduce or enlarge, alarm, send, stroke, information, delete (after a
     * confirmation). Right: the notification list shown or hidden, the general
     * configuration, stopping the program (after its questions), the title prompt on the
     * title area, the background dialog on the text area.
     */
    void Run(int slot, bool rightButton, Qt::KeyboardModifiers keys);
    /**
     * The send dialog, then the note goes to every recipient chosen. 0 when the dialog was
     * closed without sending, 1 after a send; keepLocalCopy then says whether the note
     * stays (always 1 when a recipient could not be reached).
     */
    int Send(int32_t* keepLocalCopy);
    /**
     * Reduces a normal note to its title strip (locking it as well when keys hold Ctrl) or
     * enlarges a reduced one, after asking for the code when it is locked. Saves the note.
     */
    void ToggleReduced(Qt::KeyboardModifiers keys);
    /** Asks for the code of a locked note and, when it is given, shows the text. */
    void Unlock();
    /** The alarm's settings; on OK the note takes the alarm and checks it at once. */
    void EditAlarm();

private:
    /** The code dialog: true when the code was given (and the note still lives). */
    bool AskCode();
    void AskDelete();
    void AskStop();
    void ShowInfos();
    void ShowConfig();
    void ToggleNotifyList();
    void Rename();
    void ChooseBackground();

    CWndNote& m_note;
};
