#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/**
 * Which mounted file system holds a path, as the kernel's mount table of this process
 * (/proc/self/mountinfo) describes it, with statfs as a fallback for the family.
 */
namespace MountTable {

/** One line of the mount table. */
struct SMount
{
    bool bFound = false;
    /** The type as mounted: "ext4", "nfs4", "cifs", "fuse.sshfs", "fuse" ... */
    QString strType;
    /** What is mounted: a device, "host:/export", "//server/share", "user@host:/dir". */
    QString strSource;
    QString strMountPoint;
    /** The per-mount options followed by the file system's own (super block) options. */
    QStringList aOptions;

    /** True when option is among the options, alone or as "option=value". */
    bool HasOption(const QString& option) const;
    /** The value of "option=value"; empty when absent. */
    QString OptionValue(const QString& option) const;
};

/** The mount that holds the folder at path (followed); bFound false when it cannot be read. */
SMount MountOf(const QString& path);

/**
 * The entry of a mountinfo text for the device dev (major:minor, as the kernel prints it)
 * whose mount point is the longest prefix of the resolved path; an entry for another device
 * only when none matches. For tests and for MountOf.
 */
SMount FindMount(const QByteArray& mountinfo, const QString& dev, const QString& resolvedPath);

} // namespace MountTable
