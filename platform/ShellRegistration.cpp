#include "ShellRegistration.h"

#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef PLUMTAK_DATADIR_FROM_BINDIR
#define PLUMTAK_DATADIR_FROM_BINDIR "../share"
#endif

namespace {

// The same files an installed copy brings, read from the program's resources.
const char kDesktopResource[] = ":/res/desktop/plumtak.desktop";
const char kMimeResource[] = ":/res/desktop/plumtak-qz1.xml";
const char kIconResource[] = ":/res/plumtak.svg";

const char kDesktopFile[] = "/applications/plumtak.desktop";
const char kMimeFile[] = "/mime/packages/plumtak-qz1.xml";
const char kIconFile[] = "/icons/hicolor/scalable/apps/plumtak.svg";

// The line that tells an entry the program wrote from one a package installed.
const char kWrittenAtStart[] = "X-Plumtak-Written-At-Start=true";

// The desktop of every user may read these files, but only this user may change them: an
// entry others could rewrite would run their command as this user. The umask may take
// more away, never less.
constexpr mode_t kReadableFile = 0644;
constexpr mode_t kReadableFolder = 0755;
constexpr QFileDevice::Permissions kReadableFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
    QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// Takes from a file or folder of the user's own (never through a link) the permissions
// that limit forbids, as when an earlier start under a loose umask made it writable by
// others. True when it is within the limit afterwards.
bool LimitMode(const QString& path, mode_t limit)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st = {};
    bool ok = ::fstat(fd, &st) == 0;
    const mode_t mode = st.st_mode & 07777;
    if (ok && (mode & ~limit) != 0)
        ok = st.st_uid == ::geteuid() && ::fchmod(fd, mode & limit) == 0;
    ::close(fd);
    return ok;
}

// Makes the folder sub of data (sub starting with "/") and the folders between, new ones
// with kReadableFolder before the umask; data and the folders on the way that others may
// write to are limited to it. True when the folder exists afterwards.
bool MakeReadableFolder(const QString& data, const QString& sub)
{
    if (!QDir().mkpath(data))
        return false;
    QString path = data;
    bool ok = LimitMode(data, kReadableFolder);
    for (const QString& part : sub.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(path);
        if (::mkdir(native.constData(), kReadableFolder) != 0 && errno != EEXIST)
            return false;
        ok = LimitMode(path, kReadableFolder) && ok;
    }
    return ok && QFileInfo(path).isDir();
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool IsWrittenAtStart(const QByteArray& entry)
{
    return entry.split('\n').contains(QByteArray(kWrittenAtStart));
}

// The desktop reads the type from the database this builds; only a changed type needs it.
void UpdateMimeDatabase(const QString& dataDir)
{
    const QString update = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (update.isEmpty())
        return;
    QProcess process;
    // The database files it writes are read by every user's desktop, and by them only.
    process.setChildProcessModifier([] { ::umask(::umask(0) | (0777 & ~kReadableFile)); });
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(update, {dataDir + QStringLiteral("/mime")});
    if (process.waitForStarted(2000) && !process.waitForFinished(10000))
        process.kill();
}

// The folders the desktop reads its entries and types from, besides $XDG_DATA_HOME.
QStringList SystemDataDirs()
{
    QStringList dirs;
    const QString value = QFile::decodeName(qgetenv("XDG_DATA_DIRS"));
    for (const QString& dir : value.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir))
            dirs << dir;
    if (dirs.isEmpty())
        dirs << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
    return dirs;
}

// Removes the per-user files a copy run from elsewhere wrote, once an installed copy
// provides them; anything the user or a package put there stays.
void RemoveOwnCopies(const QString& data)
{
    const QString desktop = data + QLatin1String(kDesktopFile);
    if (IsWrittenAtStart(ReadAll(desktop)))
        QFile::remove(desktop);
    const QString mime = data + QLatin1String(kMimeFile);
    if (QFileInfo::exists(mime) && ReadAll(mime) == ReadAll(QLatin1String(kMimeResource)) &&
        QFile::remove(mime))
        UpdateMimeDatabase(data);
    const QString icon = data + QLatin1String(kIconFile);
    if (QFileInfo::exists(icon) && ReadAll(icon) == ReadAll(QLatin1String(kIconResource)))
        QFile::remove(icon);
}

// Writes data to path atomically; unchanged files are left alone. changed tells whether
// the file was (re)written.
bool WriteFile(const QString& path, const QByteArray& data, bool* changed = nullptr)
{
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.size() == data.size() &&
        existing.readAll() == data) {
        if (changed)
            *changed = false;
        return LimitMode(path, kReadableFile);
    }
    existing.close();
    // The new file takes the old one's permissions, or the umask's: never more than
    // kReadableFile.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(file.permissions() & kReadableFilePermissions) ||
        file.write(data) != data.size() || !file.commit())
        return false;
    if (changed)
        *changed = true;
    return true;
}

// An argument of an Exec line: quoted, with the characters the desktop entry format
// reserves escaped, then escaped again as a string value.
QString QuoteExecArgument(const QString& arg)
{
    QString quoted;
    for (const QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    return quoted;
}

} // namespace

namespace ShellRegistration {

QString DesktopEntry(const QString& programPath)
{
    QString exec = programPath;
    exec.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    QStringList lines = QString::fromUtf8(ReadAll(QLatin1String(kDesktopResource)))
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& line : lines)
        if (line.startsWith(QLatin1String("Exec=")))
            line = QStringLiteral("Exec=%1 %f").arg(QuoteExecArgument(exec));
    lines << QLatin1String(kWrittenAtStart);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString InstalledDataDir(const QString& programPath)
{
    const QString share = QFileInfo(QFileInfo(programPath).absolutePath() +
                                    QStringLiteral("/" PLUMTAK_DATADIR_FROM_BINDIR))
                              .canonicalFilePath();
    if (share.isEmpty() || !QFileInfo::exists(share + QLatin1String(kMimeFile)))
        return {};
    const QString desktop = share + QLatin1String(kDesktopFile);
    // An entry some copy wrote at its start is not an installation.
    if (!QFileInfo::exists(desktop) || IsWrittenAtStart(ReadAll(desktop)))
        return {};
    for (const QString& dir : QStringList{Paths::DataHome()} + SystemDataDirs())
        if (QFileInfo(dir).canonicalFilePath() == share)
            return share;
    return {};
}

QStringList Register(const QString& programPath)
{
    QStringList failures;
    const QString data = Paths::DataHome();
    const QString installedDir = InstalledDataDir(programPath);
    const bool installed = !installedDir.isEmpty();

    // The document type.
    if (installed) {
        // The installed copy's type serves.
    } else if (!MakeReadableFolder(data, QStringLiteral("/mime/packages"))) {
        failures << QCoreApplication::translate("ShellRegistration", "Failed to register (2) !");
    } else {
        bool changed = false;
        if (!WriteFile(data + QLatin1String(kMimeFile), ReadAll(QLatin1String(kMimeResource)),
                       &changed))
            failures << QCoreApplication::translate("ShellRegistration",
                                                    "Failed to register (3) !");
        else if (changed)
            UpdateMimeDatabase(data); // at the first start and after an upgrade
    }

    // The entry of the desktop's "New document" menu: an empty note file to copy. The
    // desktops read it from the user's Templates folder only, installed copy or not.
    const QString templates = Paths::TemplatesDir();
    if (!templates.isEmpty()) {
        if (!QFileInfo(templates).isWritable())
            failures << QCoreApplication::translate("ShellRegistration",
                                                    "Failed to register (4) !");
        else if (!WriteFile(templates + QStringLiteral("/Plumtak note.QZ1"), QByteArray()))
            failures << QCoreApplication::translate("ShellRegistration",
                                                    "Failed to register (5) !");
    }

    if (installed) {
        // Installed for this user alone, the installed files are the per-user ones.
        if (QFileInfo(data).canonicalFilePath() != installedDir)
            RemoveOwnCopies(data);
        return failures;
    }

    // The open command.
    if (!MakeReadableFolder(data, QStringLiteral("/applications")))
        failures << QCoreApplication::translate("ShellRegistration", "Failed to register (6) !");
    else if (!WriteFile(data + QLatin1String(kDesktopFile), DesktopEntry(programPath).toUtf8()))
        failures << QCoreApplication::translate("ShellRegistration", "Failed to register (7) !");

    // The icon the entry names; not a step of its own, so a failure is not reported.
    if (MakeReadableFolder(data, QStringLiteral("/icons/hicolor/scalable/apps")))
        WriteFile(data + QLatin1String(kIconFile), ReadAll(QLatin1String(kIconResource)));

    return failures;
}

} // namespace ShellRegistration
