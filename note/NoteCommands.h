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

private:
    void AskDelete();
    void AskStop();
    void ShowInfos();
    void ShowConfig();
    void ToggleNotifyList();
    void Rename();
    void ChooseBackground();

    CWndNote& m_note;
};
