#include "SharedFolder.h"

#include "common/ShortName.h"
#include "platform/ProfileFile.h"

#include <QCoreApplication>

namespace {

constexpr char kRiskVariable[] = "PLUMTAK_ACCEPT_SHARE_RISK";

} // namespace

CSharedFolder::CSharedFolder(const QString& dir) : m_strDir(dir)
{
    // "dir/" and "dir" are one folder; the root stays "/".
    while (m_strDir.size() > 1 && m_strDir.endsWith(QLatin1Char('/')))
        m_strDir.chop(1);
}

QString CSharedFolder::UsersIni() const
{
    return IsConfigured() ? m_strDir + QStringLiteral("/USERS.INI") : QString();
}

QString CSharedFolder::ExchangeFile(const QString& shortName) const
{
    // The name is checked before it becomes part of a path. Upper-casing makes "ann" and "ANN"
    // share ANN.INI.
    if (!IsConfigured() || !IsValidShortName(shortName))
        return QString();
    return m_strDir + QLatin1Char('/') + shortName.toUpper() + QStringLiteral(".INI");
}

QString CSharedFolder::NoteFile(int16_t n) const
{
    return IsConfigured() ? m_strDir + QStringLiteral("/NOTE") + QString::number(n) : QString();
}

SharedFiles::EFolderState CSharedFolder::Check() const
{
    const SharedFiles::EFolderState state = SharedFiles::CheckFolder(m_strDir);
    if (state == SharedFiles::FolderUsable && !RiskAccepted() && !LocalLockFileSystem().isEmpty())
        return SharedFiles::FolderLocksStayLocal;
    return state;
}

QString CSharedFolder::CheckMessage() const
{
    const SharedFiles::EFolderState state = Check();
    if (state != SharedFiles::FolderLocksStayLocal)
        return SharedFiles::FolderMessage(state, m_strDir);
    return QCoreApplication::translate(
               "CSharedFolder",
               "The shared folder %1 is on a %2 file system, whose file locks do not "
               "reach the other machines that use the folder: notes sent from two "
               "machines at the same moment could be lost or cut off there. Use a "
               "shared folder on NFS with locking, SMB/CIFS with byte-range locks, "
               "or a local folder (see the README). To use this folder anyway, set "
               "the environment variable %3=1.")
        .arg(m_strDir, LocalLockFileSystem(), QString::fromLatin1(kRiskVariable));
}

QString CSharedFolder::LocalLockFileSystem() const
{
    return IsConfigured() ? LocalLockFileSystem(MountTable::MountOf(m_strDir)) : QString();
}

QString CSharedFolder::LocalLockFileSystem(const MountTable::SMount& mount)
{
    if (!mount.bFound)
        return QString();
    const QString type = mount.strType.toLower();
    const auto mountedWith = [&](const QString& option) {
        return QCoreApplication::translate("CSharedFolder", "%1 (mounted with %2)")
            .arg(mount.strType, option);
    };
    // A FUSE file system without its own lock support gets the kernel's locks, which only
    // the processes of one mount see (sshfs among them). A local disk through FUSE
    // (fuseblk) has one mount per machine, so its locks serve everyone who reaches it.
    if (type == QLatin1String("fuse") || type.startsWith(QLatin1String("fuse.")))
        return mount.strType;
    // An NFS client mounted without the lock service, or told to lock locally, grants
    // every fcntl lock on its own.
    if (type == QLatin1String("nfs") || type == QLatin1String("nfs4")) {
        if (mount.HasOption(QStringLiteral("nolock")))
            return mountedWith(QStringLiteral("nolock"));
        const QString local = mount.OptionValue(QStringLiteral("local_lock"));
        if (local == QLatin1String("posix") || local == QLatin1String("all"))
            return mountedWith(QStringLiteral("local_lock=") + local);
    }
    // SMB without byte-range locks: the client keeps them to itself.
    if ((type == QLatin1String("cifs") || type == QLatin1String("smb3")) &&
        mount.HasOption(QStringLiteral("nobrl")))
        return mountedWith(QStringLiteral("nobrl"));
    // AFS clients keep byte-range locks local; VirtualBox's shared folders pass none on.
    if (type == QLatin1String("afs") || type == QLatin1String("openafs") ||
        type == QLatin1String("vboxsf"))
        return mount.strType;
    return QString();
}

bool CSharedFolder::RiskAccepted()
{
    return qEnvironmentVariable(kRiskVariable) == QLatin1String("1");
}

bool CSharedFolder::WriteEntry(const QString& path, const QString& section, const QString& key,
                               const QString& value)
{
    return SharedFiles::WriteEntry(path, section, key, value);
}
