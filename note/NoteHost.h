#pragma once

#include "note/NoteRecord.h"

#include <QList>
#include <QPoint>

#include <cstdint>

class CArrivalScan;
class CDialogHost;
class QObject;
class CRegistry;
class CWndNote;
struct SArrival;

/**
 * What a note window needs from the program that holds it: the settings it shows and
 * stores with, the run of note creation, the close at the end of the session, the
 * attraction and columns of reduced notes, the list of notes and the exchange's state.
 * The main window is the one host of the program; a note never reaches further into it.
 */
class CNoteHost
{
public:
    virtual ~CNoteHost() = default;

    /** The settings of the program, which the note's record and dialogs use. */
    virtual CSettings& NoteSettings() = 0;
    /** What the note's dialogs act on beside the settings (the scan, the creation icon). */
    virtual CDialogHost* NoteDialogHost() = 0;
    /** An object that outlives every note, for calls queued past a note's handler. */
    virtual QObject* HostObject() = 0;

    // The creation of notes.
    /** True while notes are made in a batch (the restore): none takes the activation. */
    virtual bool IsCreatingNotes() const = 0;
    /** Starts or ends the batch, as a note whose alarm is already past interrupts it. */
    virtual void SetCreatingNotes(bool creating) = 0;
    /** The note has finished its creation; the next stored note may be made. */
    virtual void OnEndNoteCreate(CWndNote* reporter) = 0;
    /** A note came on screen (+1) or was cleaned up (-1): the count of open notes. */
    virtual void CountOpenNote(int delta) = 0;
    /** Ctrl+N on a note: a new note, as a second start of the program makes one. */
    virtual void RequestNewNote() = 0;
    /** The top-left corners of the notes on the screen, for placing a new one. */
    virtual QList<QPoint> OpenNotePlaces() const = 0;
    /** Ctrl+F in a note: the window that finds a note. */
    virtual void RequestFindWindow() = 0;

    // The end of the session and of the program.
    /** A note that held the close was dismissed: close it and go on with the close. */
    virtual void OnEndWindowsNotify(CWndNote* note) = 0;
    /** The user stopped the program from a note: the orderly close. */
    virtual void StopProgram() = 0;

    // The list of notes.
    /** Every note window of this run, in creation order. */
    virtual const QList<CWndNote*>& Notes() const = 0;
    /** The note is deleted: it leaves the list of notes. */
    virtual void RemoveFromList(CWndNote* note) = 0;
    /** The note object goes: it leaves every list that holds it. */
    virtual void ForgetNote(CWndNote* note) = 0;

    // Attraction and columns of reduced notes.
    /**
     * Attraction of a dragged reduced note, for the cursor at *p: true and *p replaced by
     * the top-left corner the note must take, or false.
     */
    virtual bool Attract(CWndNote* dragged, QPoint* p, bool snapAbove) = 0;
    /** Gathers the notes hanging below leader; ColumnRect is their union afterwards. */
    virtual void CollectColumn(CWndNote* leader) = 0;
    /** Stacks the gathered notes under the moved leader, in order. */
    virtual void RestackColumn(CWndNote* leader) = 0;
    /** A reduced note dropped on another's top-left corner goes to the foot of its column. */
    virtual void AppendToColumn(CWndNote* dropped) = 0;
    /** Union of the reduced rectangles of the column being dragged. */
    virtual SRect ColumnRect() const = 0;
    /** The outline last drawn during a column drag. */
    virtual SRect OutlineRect() const = 0;
    virtual void SetOutlineRect(const SRect& outline) = 0;

    // Changes that reach every note.
    /** The attraction settings may have changed: every note recomputes its reduced rectangle. */
    virtual void RefreshReducedRects() = 0;
    /** The default background changed: every note that follows it is repainted. */
    virtual void RefreshDefaultBackgrounds() = 0;
    /** Shows (true) or hides the notification list; "NotifyOn" has been changed already. */
    virtual void ShowNotifyList(bool shown) = 0;
    /** A note's alarm rang: the desktop is told of it as well. */
    virtual void AlarmRang(CWndNote& note) = 0;

    // The exchange.
    /** What waits in the user's exchange file. */
    virtual CArrivalScan& ArrivalScan() = 0;
    /** An arrival was saved as an own note: its entry and file leave the shared folder. */
    virtual void ArrivalKept(const SArrival& arrival) = 0;
    /** Arrival n stays in the shared folder and is not taken in again during this run. */
    virtual void HoldArrival(int16_t n) = 0;
    /** True the first time in this run that the user is to be asked about sender. */
    virtual bool FirstQuestionAbout(const QString& sender) = 0;

protected:
    CNoteHost() = default;
    CNoteHost(const CNoteHost&) = default;
    CNoteHost& operator=(const CNoteHost&) = default;
};
