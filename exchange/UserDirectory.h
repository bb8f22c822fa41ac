#pragma once

#include <QString>
#include <QStringList>

class CSettings;

/**
 * The user directory: USERS.INI of the shared folder ([Users] short name = real name,
 * "deleted" for a user who is gone) and its private copy, the user cache, in the registry
 * key "Software\Plumtak1\LocalUsers". The user's own entry is never cached.
 *
 * Keys of USERS.INI that are not valid short names are ignored. All operations work on
 * the settings' current "SharedDir" and "YourName"; none shows a message.
 */
class CUserDirectory
{
public:
    explicit CUserDirectory(CSettings& settings);

    /**
     * Brings the cache in line with USERS.INI. Without force, nothing happens when the
     * file's modification time equals the stored "UsersIniModifiedTime". With clear, the
     * cache is emptied first, so it becomes exactly the file's live entries; without it,
     * entries known only to the cache stay. Afterwards the marker holds the file's time,
     * or is removed when the file cannot be examined. True when the cache was brought in
     * line (false when it stopped because nothing changed).
     */
    bool SyncUsers(bool force, bool clear);

    /** Every cached short name that can be a recipient, in the cache's order. */
    QStringList ListUsers() const;

    /** The cached real name of shortName; empty when it is not cached. */
    QString LookupUser(const QString& shortName) const;

    /** Adds or replaces a cache entry (the user parameters dialog); USERS.INI untouched. */
    bool CacheUser(const QString& shortName, const QString& realName);
    /** Removes a cache entry; true also when it was not there. USERS.INI untouched. */
    bool UncacheUser(const QString& shortName);

    /**
     * Marks shortName "deleted" in USERS.INI (for the old name when the user changes his
     * own). False for an invalid name or a failed write.
     */
    bool MarkUserDeleted(const QString& shortName);

private:
    CSettings& m_settings;
};
