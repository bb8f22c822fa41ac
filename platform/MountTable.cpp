/*
 * Finds the mount that holds a path by resolving the path, taking its device number from stat and
 * matching both against the kernel's mount table. MountOf makes the system calls and hands the
 * text to FindMount, which works on its arguments alone. If the table yields no entry, statfs
 * supplies the type and nothing else, so source, mount point and options stay empty.
 */
#include "MountTable.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace {

constexpr quint32 kFuseMagic = 0x65735546;
constexpr quint32 kNfsMagic = 0x6969;
constexpr quint32 kCifsMagic = 0xFF534D42;
constexpr quint32 kSmb2Magic = 0xFE534D42;
// The table of a process is a few kilobytes; containers with thousands of mounts stay
// far below this.
constexpr qint64 kMaxTable = 16 * 1024 * 1024;

/** Undoes the kernel's octal escapes (\040 for a blank, \011, \012, \134). */
QString Unescape(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // The third digit sits at i + 3, so that index must exist. A backslash without three octal
        // digits after it, or with a value too large for a byte such as \777 (511), is copied
        // unchanged.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = false;
            const int value = digits.toInt(&ok, 8);
            if (ok && digits.size() == 3 && value < 256) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    // Decoded only after all bytes are restored, because one character of a name may span several
    // escaped or plain bytes.
    return QFile::decodeName(out);
}

bool IsUnder(const QString& path, const QString& mountPoint)
{
    // The root already ends in its slash, so the general test below would look for a second one
    // and reject "/home".
    if (mountPoint == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // The slash test keeps "/mnt/a" from claiming "/mnt/ab". The index is in range because a path
    // that starts with the mount point and differs from it is longer.
    return path == mountPoint ||
           (path.startsWith(mountPoint) && path.at(mountPoint.size()) == QLatin1Char('/'));
}

/** The family statfs reports, for a process that cannot read its mount table. */
QString TypeOfMagic(quint32 magic)
{
    switch (magic) {
    case kFuseMagic:
        return QStringLiteral("fuse");
    case kNfsMagic:
        return QStringLiteral("nfs");
    case kCifsMagic:
        return QStringLiteral("cifs");
    case kSmb2Magic:
        return QStringLiteral("smb3");
    default:
        return QString();
    }
}

} // namespace

namespace MountTable {

bool SMount::HasOption(const QString& option) const
{
    for (const QString& o : aOptions) {
        // Asking for "ro" must not match "rootmode=40000", hence the check of the character after
        // the name.
        if (o == option || (o.startsWith(option) && o.at(option.size()) == QLatin1Char('=')))
            return true;
    }
    return false;
}

QString SMount::OptionValue(const QString& option) const
{
    const QString prefix = option + QLatin1Char('=');
    for (const QString& o : aOptions) {
        if (o.startsWith(prefix))
            return o.mid(prefix.size());
    }
    return QString();
}

SMount FindMount(const QByteArray& mountinfo, const QString& dev, const QString& resolvedPath)
{
    SMount best;
    bool bestOnDevice = false;
    for (const QByteArray& line : mountinfo.split('\n')) {
        // id parent major:minor root mount-point options [optional fields...] - type source
        // super-options
        const QList<QByteArray> fields = line.split(' ');
        // The number of optional fields varies, so type and source are located from the "-". In
        // "36 35 98:0 / /mnt rw master:1 - ext4 /dev/sda1 rw" it is field 7, the type field 8 and
        // the source field 9.
        const qsizetype separator = fields.indexOf(QByteArray("-"));
        if (fields.size() < 6 || separator < 6 || separator + 2 >= fields.size())
            continue;
        const QString mountPoint = Unescape(fields[4]);
        if (!IsUnder(resolvedPath, mountPoint))
            continue;
        const bool onDevice = QString::fromLatin1(fields[2]) == dev;
        // The device outranks the length: once "/mnt" matched on the wanted device, a longer
        // "/mnt/a" on another one is passed over.
        if (bestOnDevice && !onDevice)
            continue;
        // Lengths are compared only between entries of equal rank. An equal length replaces the
        // earlier entry, so of several mounts stacked on one point the last line wins.
        if (best.bFound && onDevice == bestOnDevice &&
            mountPoint.size() < best.strMountPoint.size())
            continue;
        SMount m;
        m.bFound = true;
        m.strMountPoint = mountPoint;
        m.strType = Unescape(fields[separator + 1]);
        m.strSource = Unescape(fields[separator + 2]);
        m.aOptions = Unescape(fields[5]).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (separator + 3 < fields.size())
            m.aOptions +=
                Unescape(fields[separator + 3]).split(QLatin1Char(','), Qt::SkipEmptyParts);
        best = m;
        bestOnDevice = onDevice;
    }
    return best;
}

SMount MountOf(const QString& path)
{
    // Links are followed first because FindMount compares plain text, and a link may lead to
    // another mount.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    const QByteArray native = QFile::encodeName(resolved.isEmpty() ? path : resolved);
    struct stat st = {};
    if (native.isEmpty() || ::stat(native.constData(), &st) != 0)
        return SMount();
    const QString dev = QStringLiteral("%1:%2").arg(major(st.st_dev)).arg(minor(st.st_dev));

    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (table.open(QIODevice::ReadOnly)) {
        // The file reports a size of 0: read to its end.
        const QByteArray text = table.read(kMaxTable);
        const SMount found = FindMount(text, dev, QFile::decodeName(native));
        if (found.bFound)
            return found;
    }
    struct statfs fs = {};
    if (::statfs(native.constData(), &fs) != 0)
        return SMount();
    SMount m;
    // The field is signed on some platforms; the cast lets a value with the top bit set, such as
    // 0xFF534D42, still match.
    m.strType = TypeOfMagic(static_cast<quint32>(fs.f_type));
    m.bFound = !m.strType.isEmpty();
    return m;
}

} // namespace MountTable
