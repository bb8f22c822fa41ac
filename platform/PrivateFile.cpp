#include "PrivateFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFile {

namespace {

constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;
// The group and other bits: clearing them turns 0644 into 0600 and 0755 into 0700.
constexpr mode_t kOthersBits = 077;

SResult Result(EStatus status, int error = 0)
{
    SResult r;
    r.eStatus = status;
    r.nError = error;
    return r;
}

SResult FromErrno(int error)
{
    if (error == ENOENT)
        return Result(Missing);
    // O_NOFOLLOW refuses a link with ELOOP.
    if (error == ELOOP)
        return Result(NotRegular);
    return Result(Failed, error);
}

/** Syncs the folder that holds path, so that a rename in it is durable. */
void SyncFolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    // "/x/a" gives "/x", "/a" gives "/" and a bare "a" gives the current folder.
    const QByteArray folder = slash > 0 ? path.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Only the owner may normally change a file's mode, so files of other users are left out even when
// they are shared.
bool IsOwnAndShared(const struct stat& st)
{
    return st.st_uid == ::geteuid() && (st.st_mode & kOthersBits) != 0;
}

} // namespace

QString SResult::Reason() const
{
    switch (eStatus) {
    case Done:
        return QString();
    case Missing:
        return QCoreApplication::translate("PrivateFile", "the file does not exist");
    case NotRegular:
        return QCoreApplication::translate(
            "PrivateFile", "it is not a regular file (a link, a folder or a device)");
    case Failed:
        break;
    }
    return nError ? QString::fromLocal8Bit(std::strerror(nError))
                  : QCoreApplication::translate("PrivateFile", "the text could not be written");
}

EStatus Examine(const QString& path)
{
    struct stat st;
    // lstat looks at the name itself, so a link is reported as NotRegular even when it points to a
    // regular file.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Missing : Failed;
    return S_ISREG(st.st_mode) ? Done : NotRegular;
}

SResult OpenForReading(const QString& path, QFile* file)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    // A device or a FIFO is never opened at all: opening one can block or act on it.
    // A path through something that is not a folder names no file, as for Examine.
    if (::lstat(native.constData(), &st) != 0)
        return errno == ENOTDIR ? Result(Missing) : FromErrno(errno);
    if (!S_ISREG(st.st_mode))
        return Result(NotRegular);

    // O_NOFOLLOW and O_NONBLOCK cover a link or a FIFO that took the name after lstat: the first
    // is refused, the second cannot block the open.
    const int fd =
        ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return FromErrno(errno);
    // The path may have been replaced between the look and the open.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Result(NotRegular);
    }
    // O_NONBLOCK stays: it changes nothing for a regular file.
    if (IsOwnAndShared(st))
        ::fchmod(fd, st.st_mode & 07777 & ~kOthersBits);
    // On success file owns the descriptor and closes it; on failure it is still ours to close.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Result(Failed, EIO);
    }
    return Result(Done);
}

namespace {

// The process's file mode creation mask, read without changing it (umask() would set it
// for every thread for a moment).
mode_t CurrentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:"))
                return static_cast<mode_t>(line.mid(6).trimmed().toUInt(nullptr, 8) & 0777);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

} // namespace

SResult Replace(const QString& path, const std::function<bool(QIODevice&)>& write, bool keepMode)
{
    const QByteArray native = QFile::encodeName(path);
    mode_t mode = keepMode ? (0666 & ~CurrentUmask()) : kFileMode;
    struct stat st;
    if (::lstat(native.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return Result(NotRegular);
        if (keepMode)
            mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return Result(Failed, errno);
    }

    const qsizetype slash = native.lastIndexOf('/');
    QByteArray temp = native.left(slash + 1) + '.' + native.mid(slash + 1) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return Result(Failed, errno);
    auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temp.constData());
        return Result(Failed, error);
    };

    QFile out;
    if (!out.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return abandon(EIO);
    errno = 0;
    const bool written = write(out);
    // A short write leaves the reason in errno; Qt reports only the count.
    const int writeError = errno;
    out.close();
    if (!written)
        return abandon(writeError ? writeError : EIO);
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        return abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return Result(Failed, error);
    }
    // The rename replaces the name itself: a link put there meanwhile is replaced, never
    // followed.
    if (::rename(temp.constData(), native.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return Result(Failed, error);
    }
    SyncFolderOf(native);
    return Result(Done);
}

QString MoveAside(const QString& path, const QString& suffix)
{
    const QByteArray from = QFile::encodeName(path);
    for (int i = 0; i < 1000; ++i) {
        // With the suffix ".bad", "a" is tried as "a.bad", then "a.bad.1", and so on up to
        // "a.bad.999".
        const QString to = path + suffix + (i ? QLatin1Char('.') + QString::number(i) : QString());
        const QByteArray native = QFile::encodeName(to);
        // RENAME_NOREPLACE makes the check for a free name and the rename one step, so an existing
        // file is not overwritten. EEXIST moves on to the next number; another error gives up with
        // an empty string.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, native.constData(),
                        RENAME_NOREPLACE) == 0) {
            SyncFolderOf(native);
            return to;
        }
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}

bool MakeFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    if (clean.isEmpty())
        return false;
    QString sofar;
    const QStringList parts = clean.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            sofar += QLatin1Char('/');
        // "/a/b" splits into "", "a" and "b", so sofar grows from "" to "/a" and then "/a/b".
        // Folders that already exist keep their mode.
        sofar += parts[i];
        if (parts[i].isEmpty())
            continue; // the root
        const QByteArray native = QFile::encodeName(sofar);
        if (::mkdir(native.constData(), kFolderMode) == 0) {
            // The umask may have taken more than group and other bits.
            ::chmod(native.constData(), kFolderMode);
        } else if (errno != EEXIST) {
            return false;
        }
    }
    // EEXIST is also what mkdir reports for a plain file of that name, so the end result is
    // checked.
    return QFileInfo(clean).isDir();
}

bool MakePrivate(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // True only when the path ends up without group and other bits: they are removed from an own
    // file or folder, while one of another user passes only if it has none already.
    bool ok = ::fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
    if (ok && IsOwnAndShared(st))
        ok = ::fchmod(fd, st.st_mode & 07777 & ~kOthersBits) == 0;
    else if (ok)
        ok = (st.st_mode & kOthersBits) == 0;
    ::close(fd);
    return ok;
}

} // namespace PrivateFile
