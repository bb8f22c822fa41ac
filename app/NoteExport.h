#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>

class CSettings;

/**
 * Taking every note out and back in: an export writes each stored note as one RTF file
 * into a new private folder, with an index (index.json) that holds what the RTF cannot
 * (number, title, state, colours, place, alarm); an import reads such a folder back as
 * new notes. Headless: the store and the note files are read and written directly, so
 * the command line needs no display.
 *
 * An import folder is someone else's file until proven otherwise: its index and its files
 * are read only within caps, only by plain names inside the folder, never through a link,
 * and whatever does not fit is refused by name, the rest imported.
 */
namespace NoteExport {

/** The index file of an export folder. */
inline constexpr char IndexName[] = "index.json";
/** The "format" an index carries. */
inline constexpr char FormatName[] = "plumtak-notes";
inline constexpr int FormatVersion = 1;

/** Most notes an import takes from one index. */
constexpr int kMaxNotes = 5000;
/** Largest index file an import reads. */
constexpr qint64 kMaxIndexBytes = 8 * 1024 * 1024;
/** Most bytes of RTF one import reads in all. */
constexpr qint64 kMaxTotalBytes = 512LL * 1024 * 1024;
/** Longest title an imported note keeps (the title prompt's limit). */
constexpr int kMaxTitle = 29;
/** Longest file name an export gives, in characters, before ".rtf". */
constexpr int kMaxNameLength = 64;

/** What an export did. */
struct SExportReport
{
    int nWritten = 0;
    /** Locked notes left out because the personal code was not given. */
    int nLockedSkipped = 0;
    /** Why the export could not start (folder exists, cannot be made), or what failed. */
    QStringList aFailures;
    bool Ok() const { return aFailures.isEmpty(); }
};

/** The number of stored notes that are locked. */
int LockedCount(CSettings& settings);

/**
 * Writes every stored note into the folder, which must not exist yet: it is made 0700,
 * its files 0600, created afresh (a link or a file put in their place is refused). Locked
 * notes are written only with includeLocked.
 */
SExportReport Export(CSettings& settings, const QString& folder, bool includeLocked);

/** What an import did. */
struct SImportReport
{
    /** Numbers of the notes made, in index order. */
    QList<int16_t> aNew;
    /** Notes passed over because the store holds one with the same title and text. */
    int nDuplicates = 0;
    /** Entries refused, each with why. */
    QStringList aRefused;
    /** Why nothing could be imported; empty when the index was read. */
    QString strFailure;
};

/**
 * Reads the export in folder into new notes: new numbers (AllocateId), nothing stored
 * changed. An entry whose title and text (as plain text) equal those of a note already
 * stored, or of one imported before it from the same index, is a duplicate and skipped.
 */
SImportReport Import(CSettings& settings, const QString& folder);

/**
 * A file name for title: the characters a file name cannot carry or a desktop mishandles
 * become "_", it is cut to kMaxNameLength, an empty one becomes "Note id", and a name
 * already in taken (compared without case) gets " (2)", " (3)", ... Ends in ".rtf"; the
 * name given is added to taken.
 */
QString FileNameFor(const QString& title, int16_t id, QSet<QString>* taken);

/**
 * A folder name in parent that is not taken yet: "Plumtak notes" and the date and time,
 * with " (2)", " (3)", ... when needed.
 */
QString NewFolderIn(const QString& parent);

/** Says in one line or a few what an export did, for the user. */
QString ExportText(const SExportReport& report, const QString& folder);
/** Says what an import did, for the user. */
QString ImportText(const SImportReport& report, const QString& folder);

/**
 * The command lines --export DIR and --import DIR, on the user's store: prints what was
 * done and returns the exit code (0 done, 1 failed or partly failed). The personal code
 * for locked notes is asked on the terminal, without echo; without a terminal they are
 * skipped, and the report says so. An import is handed over to a running copy, which
 * shows the notes at once; without one it is done here.
 */
int RunExport(int argc, char** argv, const QString& folder);
int RunImport(int argc, char** argv, const QString& folder);

} // namespace NoteExport
