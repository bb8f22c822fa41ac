/*
 * Creates, reads, checks and cleans up files in a folder that several processes and machines write
 * to at once. Safety between writers rests on the file system: exclusive creation and hard links
 * fail when a name is taken, so the code tries first and reads errno afterwards, which must
 * therefore survive any cleanup. CheckFolder and PlaceNewFile work under hidden temporary names,
 * and RemoveStaleTemporaries recognises those names later. The only state kept in the process is a
 * counter of names found taken.
 */
#include "SharedFiles.h"

#include "FileDescriptor.h"
#include "ProfileFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <atomic>

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Fd = CFileDescriptor;

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

/** A hidden name in dir that no other writer uses. */
QByteArray TemporaryName(const QString& dir, const char* stem)
{
    // Process ids can repeat between machines sharing the folder, so 64 random bits are added, as
    // in ".NOTE.4242.9f3c.tmp". RemoveStaleTemporaries matches the leading dot, the stem and the
    // suffix: change them in both places.
    return Native(dir) + "/." + stem + '.' + QByteArray::number(::getpid()) + '.' +
           QByteArray::number(QRandomGenerator::global()->generate64(), 16) + ".tmp";
}

/** Opens a new file exclusively, group read/write whatever the umask. */
int CreateExclusive(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          SharedFiles::SharedFileMode);
    // open() applies the umask: under 022 the mode 0660 becomes 0640 and the group could not
    // write, so the mode is set again.
    if (fd >= 0 && ::fchmod(fd, SharedFiles::SharedFileMode) != 0) {
        // close() and unlink() may overwrite errno, which callers test to tell a taken name from a
        // real failure.
        const int saved = errno;
        ::close(fd);
        ::unlink(path.constData());
        errno = saved;
        return -1;
    }
    return fd;
}

// Tells "no hard link can be made here", where PlaceNewFile falls back to writing in place, from
// failures that end the placement. EEXIST is not among them, as it only means a taken name.
bool LinkUnsupported(int error)
{
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS ||
           error == EXDEV || error == EMLINK;
}

qint64 Nanoseconds(const struct timespec& t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Names PlaceNewFile found taken, for the tests and benchmarks of the placement.
std::atomic<int> g_nTakenNameTries{0};

} // namespace

namespace SharedFiles {

// The first obstacle found decides the answer, and the probe is created only once the checks that
// write nothing have passed. FolderLocksStayLocal is never returned here: a lock taken by one
// process cannot show whether other machines see it.
EFolderState CheckFolder(const QString& dir)
{
    if (dir.isEmpty())
        return FolderMissing;
    struct stat st = {};
    if (::stat(Native(dir).constData(), &st) != 0)
        return errno == EACCES ? FolderNotReadable : FolderMissing; // EACCES: a folder above
    if (!S_ISDIR(st.st_mode))
        return FolderMissing;
    // Listing and opening its files, with this process's own rights.
    if (::faccessat(AT_FDCWD, Native(dir).constData(), R_OK | X_OK, AT_EACCESS) != 0)
        return FolderNotReadable;
    if (st.st_mode & S_ISVTX)
        return FolderSticky;
    const QByteArray probe = TemporaryName(dir, "plumtak-probe");
    Fd fd(CreateExclusive(probe));
    if (!fd.IsValid())
        return FolderNotWritable;
    // Zero start and length, from the initialiser, cover the whole file. A write lock needs a
    // descriptor open for writing, which CreateExclusive gives.
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    int result = -1;
    do {
        result = ::fcntl(fd.Get(), F_SETLK, &fl);
    } while (result != 0 && errno == EINTR);
    const bool locked = result == 0;
    // Closed before the unlink, because an NFS client keeps a removed file that is still open
    // under a .nfs name.
    fd.Close();
    ::unlink(probe.constData());
    return locked ? FolderUsable : FolderNoLocks;
}

QString FolderMessage(EFolderState state, const QString& dir)
{
    // Without a default case the compiler can warn when a new state has no message.
    switch (state) {
    case FolderUsable:
        return QString();
    case FolderMissing:
        return dir.isEmpty()
                   ? QCoreApplication::translate("SharedFiles", "No shared folder is configured.")
                   : QCoreApplication::translate("SharedFiles",
                                                 "The shared folder %1 does not exist.")
                         .arg(dir);
    case FolderNotReadable:
        return QCoreApplication::translate(
                   "SharedFiles", "The shared folder %1 cannot be read by you: its files cannot be "
                                  "listed or opened. Ask for its group to be yours.")
            .arg(dir);
    case FolderNotWritable:
        return QCoreApplication::translate(
                   "SharedFiles", "The shared folder %1 cannot be written: files cannot be "
                                  "created there.")
            .arg(dir);
    case FolderSticky:
        return QCoreApplication::translate(
                   "SharedFiles", "The shared folder %1 has the sticky bit set, so users cannot "
                                  "update each other's files there. Remove it (chmod -t).")
            .arg(dir);
    case FolderNoLocks:
        return QCoreApplication::translate(
                   "SharedFiles", "The file system of the shared folder %1 refuses file locks, "
                                  "so notes could be lost there. Mount it with lock support.")
            .arg(dir);
    case FolderLocksStayLocal:
        return QCoreApplication::translate(
                   "SharedFiles", "The file system of the shared folder %1 keeps its file locks "
                                  "on this machine, so notes sent from several machines at once "
                                  "could be lost there.")
            .arg(dir);
    }
    return QString();
}

bool ReadRegularFile(const QString& path, qint64 maxSize, QByteArray* out)
{
    // Cleared first, so that each failure below leaves it empty.
    out->clear();
    const QByteArray native = Native(path);
    if (native.isEmpty())
        return false;
    // Non-blocking, so that a FIFO at the path cannot hang the reader; fstat refuses it.
    const Fd fd(::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsValid())
        return false;
    std::optional<QByteArray> data = CFileDescriptor::ReadRegular(fd.Get(), maxSize);
    if (!data)
        return false;
    *out = std::move(*data);
    return true;
}

bool EnsureFile(const QString& path)
{
    const QByteArray native = Native(path);
    if (native.isEmpty())
        return false;
    // Creating first and looking afterwards leaves no gap for a race: when two processes try at
    // once, the loser gets EEXIST and accepts the winner's file.
    const int fd = CreateExclusive(native);
    if (fd >= 0)
        return ::close(fd) == 0;
    if (errno != EEXIST)
        return false;
    struct stat st = {};
    return ::lstat(native.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool WriteEntry(const QString& path, const QString& section, const QString& key,
                const QString& value)
{
    // EnsureFile goes first, so a missing file already has the shared mode when the entry is
    // written.
    return !path.isEmpty() && EnsureFile(path) &&
           ProfileFile::WriteString(path, section, key, value);
}

bool PlaceNewFile(const QString& dir, const QByteArray& data,
                  const std::function<QString(int attempt)>& nameFor, int maxAttempts, int* taken,
                  bool syncFolder)
{
    const QByteArray temp = TemporaryName(dir, "NOTE");
    Fd fd(CreateExclusive(temp));
    if (!fd.IsValid())
        return false;
    // Synced before it gets its final name, so that a crash cannot leave that name on incomplete
    // data.
    const bool written = CFileDescriptor::WriteAll(fd.Get(), data) && ::fsync(fd.Get()) == 0;
    // Close() stands first so that it runs after a failed write too. Its result counts because
    // network file systems may report write errors only on closing.
    if (!fd.Close() || !written) {
        ::unlink(temp.constData());
        return false;
    }
    bool placed = false;
    bool linksWork = true;
    int attempt = 0;
    // The counter outlives the loop: the fallback below goes on from the same attempt, and taken
    // reports it. With names 0 and 1 taken and 2 free, taken becomes 2 and the process-wide count
    // grows by 2.
    for (; attempt < maxAttempts; ++attempt) {
        const QByteArray name = Native(nameFor(attempt));
        // Unlike rename(), link() fails when the name exists, so two writers cannot both win it or
        // replace a file.
        if (::link(temp.constData(), name.constData()) == 0) {
            placed = true;
            break;
        }
        if (errno == EEXIST) {
            g_nTakenNameTries.fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        if (!LinkUnsupported(errno)) {
            ::unlink(temp.constData());
            return false;
        }
        linksWork = false; // this number is still free: take it without a link
        break;
    }
    ::unlink(temp.constData());
    if (!linksWork) {
        // No hard links (some SMB mounts): take the name exclusively and write in place.
        // Readers act on the [Notes] entry, which is written only after this is complete.
        for (; attempt < maxAttempts; ++attempt) {
            const QByteArray name = Native(nameFor(attempt));
            Fd out(CreateExclusive(name));
            if (!out.IsValid()) {
                if (errno == EEXIST) {
                    g_nTakenNameTries.fetch_add(1, std::memory_order_relaxed);
                    continue;
                }
                return false;
            }
            const bool ok = CFileDescriptor::WriteAll(out.Get(), data) && ::fsync(out.Get()) == 0;
            // The final name is already visible here, so a partly written file has to be removed.
            if (!out.Close() || !ok) {
                ::unlink(name.constData());
                return false;
            }
            placed = true;
            break;
        }
    }
    if (!placed)
        return false;
    // The new name survives a crash once the folder is synced.
    if (syncFolder)
        SyncFolder(dir);
    *taken = attempt;
    return true;
}

int TakenNameTries()
{
    return g_nTakenNameTries.load(std::memory_order_relaxed);
}

bool SyncFolder(const QString& dir)
{
    const Fd folder(::open(Native(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.IsValid())
        return false;
    // EINVAL: a file system that has nothing to sync for folders.
    return ::fsync(folder.Get()) == 0 || errno == EINVAL;
}

int RemoveStaleTemporaries(const QString& dir, qint64 maxAge)
{
    const QByteArray native = Native(dir);
    DIR* d = native.isEmpty() ? nullptr : ::opendir(native.constData());
    if (!d)
        return 0;
    const qint64 now = qint64(::time(nullptr));
    int removed = 0;
    while (const struct dirent* entry = ::readdir(d)) {
        const QByteArray name(entry->d_name);
        // The names PlaceNewFile, CheckFolder and the profile-file writer give them.
        const bool ours = name.startsWith('.') && name.endsWith(".tmp") &&
                          (name.startsWith(".NOTE.") || name.startsWith(".plumtak-probe.") ||
                           name.contains(".INI."));
        if (!ours)
            continue;
        struct stat st = {};
        // Links are not followed and so fail the regular file test. The age must exceed maxAge:
        // with 3600, a file aged 3600 stays and one aged 3601 goes. A time in the future gives a
        // negative age and stays too.
        if (::fstatat(::dirfd(d), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || now - qint64(st.st_mtim.tv_sec) <= maxAge)
            continue;
        if (::unlinkat(::dirfd(d), name.constData(), 0) == 0)
            ++removed;
    }
    ::closedir(d);
    return removed;
}

bool RemoveFile(const QString& path)
{
    const QByteArray native = Native(path);
    if (native.isEmpty())
        return false;
    // A link is removed itself, not its target. ENOENT counts as success, so two processes may
    // remove the same file.
    return ::unlink(native.constData()) == 0 || errno == ENOENT;
}

bool ModificationTime(const QString& path, qint64* seconds)
{
    struct stat st = {};
    const QByteArray native = Native(path);
    if (native.isEmpty() || ::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    *seconds = qint64(st.st_mtim.tv_sec);
    return true;
}

SFileStamp Stamp(const QString& path)
{
    SFileStamp s;
    struct stat st = {};
    const QByteArray native = Native(path);
    // Any failure gives the default stamp, so two stamps of a missing file are equal, while an
    // empty file differs by exists and by size 0 against -1.
    if (native.isEmpty() || ::lstat(native.constData(), &st) != 0)
        return s;
    s.exists = true;
    s.dev = quint64(st.st_dev);
    // A file replaced by rename gets another inode, which shows even when size and modification
    // time match.
    s.ino = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.mtimeNs = Nanoseconds(st.st_mtim);
    // Programs can set the modification time back, but doing so updates the status-change time.
    s.ctimeNs = Nanoseconds(st.st_ctim);
    return s;
}

} // namespace SharedFiles
