#pragma once

#include "editor/NoteTextFile.h"
#include "platform/SharedFiles.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>

class CSettings;

/** One notification waiting in the user's exchange file, with the line it gives. */
struct SNotification
{
    /** The key in [Notifications], for DeleteNotification once the line is shown. */
    QString strKey;
    /** Who, then " has received : " / " has read :" / " made something unknown on :", then the
     * title. */
    QString strLine;
};

/** What waits in the user's exchange file, in file order. */
struct SArrivals
{
    /** Numbers of the arrived notes ([Notes] keys). */
    QList<int16_t> aNotes;
    /** Notifications that give a line (keys without any field are left out, and stay). */
    QList<SNotification> aNotifications;
};

/** An arrived note as read from the shared folder, before it becomes an own note. */
struct SArrival
{
    int16_t nNote = 0;
    /** The record of [Notes] n (exported record and exchange fields); empty when gone. */
    QString strRecord;
    /** True when NOTEn was there and readable (whether or not it was admitted). */
    bool bHasFile = false;
    /** The RTF text when admitted; empty otherwise. */
    QByteArray rtf;
    /** NoError when the text was admitted or there was no file; else why it was refused. */
    NoteTextFile::EError error = NoteTextFile::NoError;
    /** True when NOTEn was written for this reader (its last destination), so it may go. */
    bool bFileIsOurs = false;
    /**
     * True for a note file of this reader that no entry names (its sender stopped or
     * failed before writing the entry): strRecord is then made here, not read.
     */
    bool bOrphan = false;
};

/**
 * The receiving end of the exchange: what waits in the user's own exchange file
 * ("SharedDir"/YOURNAME.INI) and the operations that take it in.
 *
 * Scan is cheap while the file is unchanged: it compares the file's stamp (device, inode,
 * size, times) with the one of the last parse and then answers from memory, so an idle
 * tick costs a stat. A file changed within the last two seconds is parsed again at the
 * next scan too, since coarse time stamps (network shares) could hide a second change.
 * About once an hour a scan also clears the folder of temporary files that writers killed
 * in the middle of a write left behind a day or more ago, and about once a minute it
 * looks for note files made for this user that no entry of the exchange file names once
 * they are kOrphanAge old: a sender stopped or failed between placing the file and
 * writing its entry left them. Their texts are handed over by TakeOrphans, to be taken
 * in as notes, so that no text sent is lost.
 *
 * The order that never loses a note: Scan, ReadArrival, save the note as an own note,
 * then AcknowledgeArrival. A crash before the acknowledgement makes the note arrive again;
 * nothing is ever deleted before it is saved.
 */
class CArrivalScan
{
public:
    explicit CArrivalScan(const CSettings& settings);

    /**
     * What waits now. parsed (when given) tells whether the file was read this time.
     * Nothing waits without an exchange file, or while "SharedDir" or "YourName" is unset.
     */
    const SArrivals& Scan(bool* parsed = nullptr);

    /** Forgets the last parse, so the next Scan reads the file. */
    void Invalidate();

    /**
     * Reads arrived note n: its record from [Notes] n and its text from NOTEn, checking
     * that the file's destination names the user. Deletes nothing.
     */
    SArrival ReadArrival(int16_t n) const;

    /** As ReadArrival for each of numbers, in that order, with one read of the exchange file. */
    QList<SArrival> ReadArrivals(const QList<int16_t>& numbers) const;

    /**
     * Removes arrived note n from the exchange: the [Notes] entry, then NOTEn when it was
     * written for this user (a file made for somebody else is left to its owner). Call it
     * only once the note is saved as an own note. True when the entry is gone: a note
     * file that could not be removed is no longer named and goes as an orphan later.
     */
    bool AcknowledgeArrival(const SArrival& arrival);

    /** As AcknowledgeArrival for several notes, with one rewrite of the exchange file. */
    bool AcknowledgeArrivals(const QList<SArrival>& arrivals);

    /** The user's own exchange file; empty while "SharedDir" or "YourName" is unset. */
    QString ExchangeFile() const { return UserIni(); }

    /**
     * Looks for the note files of the shared folder made for this user (their destination
     * ends with the user's name) that no [Notes] entry of arrivals names and that are
     * older than minAge seconds. Those with a readable text wait for TakeOrphans; one whose
     * text cannot be read is removed (nothing of it could be taken in). Returns how many
     * wait now.
     */
    int LookForOrphanNoteFiles(const SArrivals& arrivals, qint64 minAge);

    /** The orphan note files found so far, each once (bOrphan set, no record); then none. */
    QList<SArrival> TakeOrphans();

    /**
     * Removes the note file of an orphan taken in as a note, unless an entry names it
     * now (a late sender: its entry then comes with the file). True when the file is gone
     * or left to such an entry.
     */
    bool RemoveOrphan(const SArrival& orphan);

    /** Seconds after which a note file no entry names counts as abandoned. */
    static constexpr qint64 kOrphanAge = 3 * 60;

    /**
     * True when record holds every field a sent note's record has, each number whole: a
     * record cut in the middle of its writing (a share that lost part of the file) lacks
     * its last fields, or ends in a field that is no number.
     */
    static bool RecordIsWhole(const QString& record);

    /** Fields a sent note's record has: the note's own and the exchange's. */
    static constexpr int kRecordFields = 20;

    /** Removes a notification whose line was shown. */
    bool DeleteNotification(const QString& key);

    /**
     * The line of the notification key = value, or an empty text when the key has no
     * field at all (such a key is skipped and left in the file).
     */
    static QString NotificationLine(const QString& key, const QString& value);

private:
    QString UserIni() const;
    /**
     * Reads the note file into arrival (bHasFile, error, rtf, bFileIsOurs) for reader;
     * false when there is no readable regular file.
     */
    static bool ReadNoteFile(const QString& file, const QString& reader, SArrival* arrival);

    const CSettings& m_settings;
    QString m_strParsedPath;
    SharedFiles::SFileStamp m_stamp;
    bool m_bStampTrusted = false;
    /** Monotonic milliseconds of the last clearing of stale temporaries; -1 for never. */
    qint64 m_nLastCleanMs = -1;
    /** Monotonic milliseconds of the last look for orphan note files; -1 for never. */
    qint64 m_nLastOrphanMs = -1;
    /** Note files found to be for somebody else, by name, with the stamp they had then. */
    QHash<QString, SharedFiles::SFileStamp> m_aOthersFiles;
    SArrivals m_arrivals;
    /** Orphan note files found and not yet handed over, by number. */
    QHash<int16_t, SArrival> m_aOrphans;
};
