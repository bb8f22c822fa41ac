#pragma once

#include <QString>

#include <functional>

class QFile;
class QIODevice;

/**
 * The user's own files, handled so that nothing of theirs is lost or exposed: files are
 * opened without following a symbolic link and without blocking on a FIFO, only regular
 * files are read or replaced, a replacement is written whole under a temporary name and
 * renamed into place (a failed write leaves the old file as it was), and what is created
 * is private to the user (0600 files, 0700 folders) whatever the umask.
 */
namespace PrivateFile {

/** What became of an operation. */
enum EStatus
{
    Done,
    Missing,    ///< there is no file at the path
    NotRegular, ///< a link, a folder, a FIFO, a device or a socket: refused, left alone
    Failed,     ///< the system refused the read or the write; nError says why
};

struct SResult
{
    EStatus eStatus = Done;
    int nError = 0; ///< errno of the failing call, for Failed
    bool Ok() const { return eStatus == Done; }
    /** A short plain reason, as "No space left on device" or "it is not a regular file". */
    QString Reason() const;
};

/**
 * Opens the regular file at path for reading into file (which then owns the descriptor).
 * Refuses a link, a FIFO, a folder or any other kind of file without waiting on it.
 * A file of the user's that others could read is made private on the way.
 */
SResult OpenForReading(const QString& path, QFile* file);

/** What is at path, the link itself being looked at rather than its target. */
EStatus Examine(const QString& path);

/**
 * Replaces the file at path, or creates it: write fills a temporary file in the same
 * folder (mode 0600; with keepMode, for a document the user gives to others, the old
 * file's mode, or a new file's mode under the user's umask), which is synced and renamed
 * over path. Refuses when path is anything but a regular file or
 * nothing. When write returns false or any step fails, the temporary file goes and the
 * old file stays as it was.
 */
SResult Replace(const QString& path, const std::function<bool(QIODevice&)>& write,
                bool keepMode = false);

/**
 * Renames the file at path (whatever it is) to path + suffix, or, when that name is
 * taken, to path + suffix + ".1", ".2", ... The new path, or empty when the rename failed.
 */
QString MoveAside(const QString& path, const QString& suffix);

/**
 * Creates the folder and any missing parents, each new one with mode 0700. True when
 * the folder exists afterwards.
 */
bool MakeFolder(const QString& path);

/**
 * Takes the group and other permissions off a folder or file of the user's own (not one
 * that belongs to someone else, and never through a link). True when it is private now.
 */
bool MakePrivate(const QString& path);

} // namespace PrivateFile
