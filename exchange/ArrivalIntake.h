#pragma once

#include "ArrivalScan.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>

class CSettings;

/**
 * The intake of the notes that arrive in the user's exchange file, over one run: which
 * entries a scan takes in, which wait, which were taken in already, and the removal of
 * the entries taken in. Headless: it acts on the settings (their registry holds the
 * marks of the arrivals taken in) and on the scan of the shared folder. The windows of
 * the arrived notes are made by its owner; each arrived note takes itself in through
 * CArrivedNote and is then handed back here with Kept.
 *
 * The order that never loses a note nor takes one in twice: the note is saved as an own
 * note together with the mark of its entry (one transaction of the settings store for a
 * batch), then its entry leaves the exchange file; an entry whose mark is found is only
 * removed.
 */
class CArrivalIntake
{
public:
    CArrivalIntake(CSettings& settings, CArrivalScan& scan);

    /** The numbers a scan reads now, in file order, and whether more wait after them. */
    struct SBatch
    {
        QList<int16_t> aNumbers;
        bool bMore = false;
    };
    /**
     * At most most whole entries of arrivals that are not held, with every entry found
     * cut before (read again to see whether it was mended; they take no place).
     */
    SBatch PlanBatch(const SArrivals& arrivals, int most);

    /**
     * The orphan note files the scan found since it was last asked (see
     * CArrivalScan::TakeOrphans), not held, each with a record made for it: the default
     * place on screen and the default colours, its text's first line as its title, no
     * sender, nothing asked of the receiver. Sort and the rest treat them as entries.
     */
    QList<SArrival> Orphans(const QRect& screen);

    enum EEntry
    {
        EntryGone,  ///< no longer in the file (another copy of the user, or its sender)
        EntryCut,   ///< its record is not whole: it waits for its sender to write it again
        EntryTaken, ///< taken in before (its mark is stored): only its removal is left
        EntryNew,   ///< to become a note
    };
    /**
     * What to do with arrival, read by a scan. An entry taken in before goes with the
     * next Acknowledge. For a cut entry, told is set to the text for the user once it has
     * stayed cut for kPartialReportMs (once a run), else emptied.
     */
    EEntry Sort(const SArrival& arrival, QString* told);

    /** Arrival was saved as an own note: it is marked, and its entry goes with Acknowledge. */
    void Kept(const SArrival& arrival);
    /** Arrival n stays in the shared folder and is not taken in again during this run. */
    void Hold(int16_t n);
    bool IsHeld(int16_t n) const { return m_aHeld.contains(n); }
    /** True the first time in this run that the user is to be asked about sender. */
    bool FirstQuestionAbout(const QString& sender);

    /**
     * Removes the entries of the arrivals kept so far, and of those whose removal failed
     * before, in one rewrite of the exchange file. A failure holds them (they are not
     * taken in again); the text for the user then, once a run, else an empty text.
     */
    QString Acknowledge();

    enum ESavedAgain
    {
        NoWindow,      ///< nothing to save again (its note was saved by an earlier run)
        SavedAgain,    ///< saved on its own
        NotSavedAgain, ///< could not be saved: it stays in the shared folder
    };
    /**
     * The transaction of a batch failed: nothing of it is stored. Each arrival kept is
     * saved again on its own through saveAgain(its number) and marked again; one that
     * cannot be is held.
     */
    void KeepAfterLostBatch(const std::function<ESavedAgain(int16_t)>& saveAgain);

    /** What tells one arrival's entry (or orphan file) from another's under the same number. */
    static QString ArrivalMark(const SArrival& arrival);
    /** The record an orphan with text rtf is taken in with, for a note placed on screen. */
    static QString OrphanRecord(CSettings& settings, const QByteArray& rtf, const QRect& screen);
    /** The message when arrivals were kept but their entries cannot be removed from file. */
    static QString CannotAcknowledgeText(const QString& file);
    /**
     * The message for an entry of file whose record stayed cut: what can be read of the
     * record, and the note file its text waits in when there is one.
     */
    static QString PartialArrivalText(const QString& file, const QString& record,
                                      const QString& noteFile);

    /** How long an entry stays not whole before the user is told of it, in milliseconds. */
    static constexpr uint32_t kPartialReportMs = 3 * 60 * 1000;

private:
    /** Reads the marks of arrivals taken in, forgetting those whose entries are gone. */
    void LoadTakenMarks(const SArrivals& arrivals);
    /** Forgets the marks of arrivals whose entries went. */
    void ForgetTakenMarks(const QList<SArrival>& arrivals);
    bool StoreMark(const SArrival& arrival);
    /** Stores the mark of arrival's own note file, under the orphans' prefix. */
    bool StoreFileMark(const SArrival& arrival);
    /** The name of arrival's mark in the settings store. */
    static QString MarkName(const SArrival& arrival);
    QString NotePartial(const SArrival& arrival);

    CSettings& m_settings;
    CArrivalScan& m_scan;
    /**
     * Arrived notes held in the shared folder for the rest of the run: those that could
     * not be saved as own notes, and those saved whose entry could not be removed.
     */
    QSet<int16_t> m_aHeld;
    /** Arrivals saved as own notes whose entries are still to go. */
    QList<SArrival> m_aKept;
    /** Arrivals saved as own notes whose entries could not be removed; tried every time. */
    QList<SArrival> m_aUnacknowledged;
    /** An entry whose record was not whole when a scan last read it. */
    struct SPartialArrival
    {
        /** Tick count when it was first found not whole. */
        uint32_t dwFirstSeen = 0;
        /** The user was told of it. */
        bool bTold = false;
    };
    QHash<int16_t, SPartialArrival> m_aPartial;
    /** Senders missing from the user list that the user was asked about in this run. */
    QSet<QString> m_aAskedSenders;
    /**
     * The arrivals taken in whose entries may still be in the exchange file, by their
     * number there, each with its mark (ArrivalMark), as stored in the settings store.
     */
    QHash<int16_t, QString> m_aTakenMarks;
    /**
     * The same for note files, by their number, each with the mark of its text: orphans
     * taken in, and the files of entries taken in, so that a file left when a stop came
     * between the removal of its entry and its own is only removed.
     */
    QHash<int16_t, QString> m_aTakenOrphanMarks;
    /** Orphans handed over by the scan and not yet sorted, by number (a batch ran out). */
    QHash<int16_t, SArrival> m_aWaitingOrphans;
    /**
     * The marks of the entries taken in and removed during this run, by number: a sender
     * that did not see its entry read back writes it again, and the same note is then
     * only removed once more.
     */
    QHash<int16_t, QString> m_aAcknowledgedMarks;
    bool m_bTakenMarksLoaded = false;
    /** The user was told that the exchange file cannot be written. */
    bool m_bAckFailureTold = false;
};
