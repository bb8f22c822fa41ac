#pragma once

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

    /** What the folder lacks for the exchange (SharedFiles::CheckFolder). */
    SharedFiles::EFolderState Check() const;
    /** The user's message for the folder's state; empty when usable. */
    QString CheckMessage() const;

    /**
     * Writes key = value into section of the profile file at path, creating the file group
     * read/write when it is missing. Refuses a path that is a link or not a regular file.
     */
    static bool WriteEntry(const QString& path, const QString& section, const QString& key,
                           const QString& value);

private:
    QString m_strDir;
};
