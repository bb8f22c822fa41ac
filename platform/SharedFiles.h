#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

/**
 * File operations for a folder shared by several users and machines (a local folder or an
 * NFS or SMB mount). Only what such shares support is used: POSIX record locks, exclusive
 * creation, hard links and rename.
 *
 * Files that these operations create are readable and writable by the owner and the
 * folder's group (0660, whatever the umask): the folder is the access boundary. No
 * operation follows a symbolic link in the last component of a path, and only regular
 * files are read.
 */
namespace SharedFiles {

/** Permission bits of the files created in a shared folder. */
constexpr unsigned SharedFileMode = 0660;

/** What a shared folder lacks, in the order it is checked. */
enum EFolderState
{
    FolderUsable,
    FolderMissing,        ///< no folder at the path (or no path at all)
    FolderNotReadable,    ///< this user cannot list the folder (not in its group, say)
    FolderNotWritable,    ///< files cannot be created there by this user
    FolderSticky,         ///< the sticky bit stops users from replacing each other's files
    FolderNoLocks,        ///< the file system refuses record locks
    FolderLocksStayLocal, ///< locks are granted but do not reach other clients of the share
};

/** Checks the folder by creating, locking and removing a hidden probe file. */
EFolderState CheckFolder(const QString& dir);

/** A message for the user about state, naming dir; empty for FolderUsable. */
QString FolderMessage(EFolderState state, const QString& dir);

/**
 * Reads the whole regular file at path into out. False (out empty) when the path is
 * missing, a link, not a regular file, unreadable or larger than maxSize bytes.
 */
bool ReadRegularFile(const QString& path, qint64 maxSize, QByteArray* out);

/**
 * Creates path as an empty file with SharedFileMode when nothing is there. True when a
 * regular file (new or old) is at path afterwards; false for a link or anything else.
 */
bool EnsureFile(const QString& path);

/**
 * Writes key = value into section of the profile file at path, creating the file with
 * SharedFileMode when it is missing. Refuses an empty path, a link or anything that is not
 * a regular file.
 */
bool WriteEntry(const QString& path, const QString& section, const QString& key,
                const QString& value);

/**
 * Puts data into the folder under the first free name that nameFor gives for the
 * attempts 0, 1, 2 ... (at most maxAttempts). The file is written and synced under a
 * hidden temporary name first and then linked to its name, so it appears whole or not at
 * all and never replaces a file that is there. On a file system without hard links the
 * name is created exclusively instead and written in place. True with the attempt number
 * that succeeded in taken. Without syncFolder the folder is not synced afterwards: the
 * caller does it with SyncFolder once for all it writes there, before it counts the file
 * as kept.
 */
bool PlaceNewFile(const QString& dir, const QByteArray& data,
                  const std::function<QString(int attempt)>& nameFor, int maxAttempts, int* taken,
                  bool syncFolder = true);

/**
 * How many names PlaceNewFile found taken in this process so far, each a link or an
 * exclusive creation that failed because the name was there.
 */
int TakenNameTries();

/**
 * Makes the names created, linked and renamed in dir survive a crash. True also on a file
 * system that cannot sync folders (nothing is undone there).
 */
bool SyncFolder(const QString& dir);

/**
 * Removes the hidden temporary files that writers killed in the middle of a write left in
 * dir (note files, profile files and folder probes), once they are older than maxAge
 * seconds: no live writer keeps one that long. Returns how many went.
 */
int RemoveStaleTemporaries(const QString& dir, qint64 maxAge);

/** Removes the file (not a folder); true also when it was not there. */
bool RemoveFile(const QString& path);

/** Seconds since 1970 of the last change of the regular file at path (not followed). */
bool ModificationTime(const QString& path, qint64* seconds);

/**
 * What identifies one version of a file for a cheap "did it change?" test: device,
 * inode, size, modification and status-change times in nanoseconds.
 */
struct SFileStamp
{
    quint64 dev = 0;
    quint64 ino = 0;
    qint64 size = -1;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    bool exists = false;

    bool operator==(const SFileStamp&) const = default;
};

/** The stamp of the file at path (not followed); exists false when there is none. */
SFileStamp Stamp(const QString& path);

} // namespace SharedFiles
