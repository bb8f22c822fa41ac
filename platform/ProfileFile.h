#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

/**
 * Profile (INI) files, with the semantics of the Windows private-profile functions the
 * program relies on: sections and keys compare without case, a read returns its default
 * when the file, section or key is missing, values are trimmed of surrounding blanks and
 * of one pair of surrounding double quotes.
 *
 * Files are UTF-8 text with LF, CRLF or lone CR line ends, mixed as they come (the last
 * line may lack one; new lines take the first line's end). A line
 * "[name]" starts a section, "key = value" is an entry of the section above it (the first
 * of duplicate keys counts), a line starting with ";" is a comment. Lines before the first
 * section, comments and lines without "=" are ignored by reads and kept unchanged by
 * writes. A section that appears twice is read as one.
 *
 * Every write is atomic and serialised across processes: the file is locked, read,
 * changed, written to a temporary file in the same folder, synced and renamed over the
 * old one, keeping its permission bits. Readers take no lock and always see a whole file,
 * so a read never waits for anyone. A write waits for another process's lock at most
 * LockWait() milliseconds, and not at all once a stop signal came (CSignalWatcher): then
 * it fails, changing nothing, and BusyPath() names the file.
 * A write creates the file when it is missing (never its folder); a write that changes
 * nothing leaves the file untouched.
 *
 * Names and values never carry CR or LF into the file: such characters are written as
 * spaces, and names given to any operation are taken that way and trimmed of blanks.
 * A value that would lose something on reading (surrounding blanks, surrounding quotes)
 * is written inside double quotes, so it reads back exactly.
 *
 * Files larger than MaxFileSize are read as empty and are not rewritten. A symbolic link at
 * the path is neither read nor written through: it reads as a missing file and every write
 * to it fails.
 */
namespace ProfileFile {

constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

/** How long a write waits for a lock unless told otherwise: short enough for a window. */
constexpr int DefaultLockWaitMs = 1500;

/** Sets how long every later write (of any thread) waits for another process's lock. */
void SetLockWait(int milliseconds);
int LockWait();

/**
 * The file the last write of this thread gave up on because another process held its
 * lock for the whole wait; empty when that write did not fail so.
 */
QString BusyPath();

/**
 * True when another process (or another open file of this one) holds a lock on the file
 * at this moment; false also when the file is missing. It never waits: a caller that can
 * come back later asks it first rather than wait in a write.
 */
bool IsLockedByOther(const QString& path);

/**
 * The value of key in section, cut to bufferSize - 1 characters (the room a zero-terminated
 * buffer of bufferSize leaves); def (cut the same way) when the file, section or key is
 * missing.
 */
QString ReadString(const QString& path, const QString& section, const QString& key,
                   const QString& def, int bufferSize);

/**
 * The leading decimal number of the value (optional sign, held to the range of int); def
 * when missing or no digits.
 */
int ReadInt(const QString& path, const QString& section, const QString& key, int def);

/**
 * All key names of the section, in file order, each once (in its first spelling); empty
 * when file or section is missing.
 */
QStringList KeyList(const QString& path, const QString& section);

/** All section names of the file, in file order, each once (in its first spelling). */
QStringList SectionList(const QString& path);

/**
 * Writes key = value in section, adding the section and key when missing. Fails (and
 * changes nothing) when the folder is missing, the file cannot be locked or replaced, the
 * section name is empty, or the key cannot be stored as one: empty, containing "=", or
 * starting with "[" or ";".
 */
bool WriteString(const QString& path, const QString& section, const QString& key,
                 const QString& value);

/**
 * All entries of the section in file order, each key once (its first entry), with values
 * cut as ReadString cuts them: one read of the file for the whole section.
 */
QList<QPair<QString, QString>> ReadSection(const QString& path, const QString& section,
                                           int bufferSize);

/** One change of Update: the new value computed from the current one. */
struct SUpdate
{
    QString section;
    QString key;
    /** Given the current value (nullopt when missing), the new one; nullopt removes the key. */
    std::function<std::optional<QString>(const std::optional<QString>& current)> fnValue;
};

/**
 * Applies the updates in order under one lock and one replacement of the file, so that
 * several keys change together and a value can depend on what another writer left.
 * Fails (changing nothing) when a section or key cannot be stored, or as WriteString
 * fails. Without create a missing file stays missing. Without syncFolder the folder is
 * not synced after the replacement: the caller does it (SharedFiles::SyncFolder) once
 * for all it writes there, before it counts the change as kept.
 */
bool Update(const QString& path, const std::vector<SUpdate>& updates, bool create,
            bool syncFolder = true);

/** Removes the key from the section; true also when it was not there. */
bool DeleteKey(const QString& path, const QString& section, const QString& key);

/** Removes the section with all its lines; true also when it was not there. */
bool DeleteSection(const QString& path, const QString& section);

} // namespace ProfileFile
