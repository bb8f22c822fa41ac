#pragma once

#include "platform/MountTable.h"
#include "platform/SharedFiles.h"

#include <QString>

#include <cstdint>

/**
 * The shared folder through which users exchange notes, and the names of its files:
 * USERS.INI, one NAME.INI per user and one NOTEn per note in transit. The folder is used
 * exactly as configured; only the file names are upper case.
 *
 * A name read from the folder (an author, a notifier, a recipient, a user key) forms a
 * path only when it is a valid short name: the paths returned here are empty otherwise,
 * so nothing is ever written or deleted outside the folder.
 */
class CSharedFolder
{
public:
    explicit CSharedFolder(const QString& dir);

    QString Dir() const { return m_strDir; }
    /** True when a folder is configured at all. */
    bool IsConfigured() const { return !m_strDir.isEmpty(); }

    /** The user directory file, dir + "/USERS.INI"; empty without a folder. */
    QString UsersIni() const;
    /** dir + "/" + NAME + ".INI" with NAME upper-cased; empty for an invalid short name. */
    QString ExchangeFile(const QString& shortName) const;
    /** dir + "/NOTE" + n; empty without a folder. */
    QString NoteFile(int16_t n) const;

    /**
     * What the folder lacks for the exchange (SharedFiles::CheckFolder), and then
     * FolderLocksStayLocal when its file system is known to keep record locks to one
     * client, unless the user accepted that risk.
     */
    SharedFiles::EFolderState Check() const;
    /** The user's message for the folder's state; empty when usable. */
    QString CheckMessage() const;

    /**
     * The file system of the folder, described for the user ("fuse.sshfs", "nfs4 mounted
     * with local_lock=all"), when its locks are known not to reach other clients; empty
     * for every other file system and when the mount cannot be read.
     */
    QString LocalLockFileSystem() const;
    /** The same judgement for one mount of the mount table. */
    static QString LocalLockFileSystem(const MountTable::SMount& mount);
    /**
     * True when the environment variable PLUMTAK_ACCEPT_SHARE_RISK is 1: the user uses a
     * folder whose locks stay local knowing that notes sent at the same moment from
     * different machines can be lost.
     */
    static bool RiskAccepted();

    /**
     * Writes key = value into section of the profile file at path, creating the file group
     * read/write when it is missing. Refuses a path that is a link or not a regular file.
     */
    static bool WriteEntry(const QString& path, const QString& section, const QString& key,
                           const QString& value);

private:
    QString m_strDir;
};
