#pragma once

#include "ArrivalScan.h"

#include <QString>

#include <cstdint>

class CNoteRecord;

/**
 * One arrived note while it becomes an own note: what the shared folder held for it and
 * the steps that take it in, acting on the note's record and its settings. The window
 * around the record shows the text, plays the sound and asks the questions; everything
 * that decides and writes is here, so it runs without a window.
 */
class CArrivedNote
{
public:
    CArrivedNote(CNoteRecord& note, SArrival arrival);

    const SArrival& Arrival() const { return m_arrival; }
    /** The note's number in its exchange file (not the note's own number). */
    int16_t SharedNumber() const { return m_arrival.nNote; }

    /** True when a text came with the note (it was sent from a note with a text area). */
    bool HasText() const { return m_arrival.bHasFile; }
    /** True when that text was admitted: Rtf() then holds it. */
    bool TextAdmitted() const
    {
        return m_arrival.bHasFile && m_arrival.error == NoteTextFile::NoError;
    }
    const QByteArray& Rtf() const { return m_arrival.rtf; }
    /** Why the text cannot be shown: the file's error, or an unreadable text once admitted. */
    QString RefusalText() const;

    enum EAnnouncement
    {
        AnnounceNothing,
        AnnounceBeep,
        AnnounceWave, ///< the settings' "ReceiveWaveFile"
    };
    /** The sound of "ReceiveAlarmType"; a note shown only for a while arrives silently. */
    EAnnouncement Announcement() const;

    /** Makes the note confidential when "ReceiveNotesInConfidential" asks so; true then. */
    bool TakeConfidential();

    /**
     * Makes the note an own note and saves it under its own number: its text file (written
     * here as it came when textInWindow is false: a reduced note has no text area yet to
     * save it) and its record. False when it could not be saved: it must then stay in the
     * shared folder.
     */
    bool Keep(bool textInWindow);

    /** True when the sender is in the user list. */
    bool SenderIsKnown() const;
    /** True when the user is to be asked about the sender: named, and not in the list. */
    bool SenderIsUnknown() const;
    /** Brings the user list in line with the shared folder; true when the sender is there now. */
    bool FindSenderAgain() const;

    /** Writes the receipt the sender asked for; true also when none was asked for. */
    bool WriteReceipt() const;

    /** The message when an arrived note cannot be saved as an own note. */
    static QString CannotKeepText();

private:
    bool WriteTextFile() const;

    CNoteRecord& m_note;
    SArrival m_arrival;
};
