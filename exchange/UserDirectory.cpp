/*
 * Keeps a registry copy of the shared folder's user list, so that listing and looking up names
 * needs no access to the folder. SyncUsers carries entries from USERS.INI into the registry and
 * stores the file's time as a marker for the next call. The other methods touch one side only:
 * lookups and cache edits use the registry, while MarkUserDeleted writes to the file, and the
 * cache follows at a later sync.
 */
#include "UserDirectory.h"

#include "common/ShortName.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "platform/SharedFiles.h"
#include "settings/Settings.h"
#include "SharedFolder.h"

namespace {

const QString kUsersSection = QStringLiteral("Users");
const QString kMarker = QStringLiteral("UsersIniModifiedTime");
// Written by MarkUserDeleted and matched exactly, case included, by SyncUsers.
const QString kDeleted = QStringLiteral("deleted");
// A profile value holds at most 255 characters, a cached real name 1023 bytes.
constexpr int kValueBuffer = 256;
constexpr int kCacheBuffer = 1024;

} // namespace

CUserDirectory::CUserDirectory(CSettings& settings) : m_settings(settings)
{
}

bool CUserDirectory::SyncUsers(bool force, bool clear)
{
    CRegistry& registry = m_settings.Registry();
    const QString usersIni = CSharedFolder(m_settings.m_strSharedDir).UsersIni();

    // Stays true unless a folder is set, the file's time can be read and the marker holds the same
    // decimal text, so a failed check leads to a sync instead of a stale cache.
    bool changed = true;
    qint64 seconds = 0;
    QString stored;
    if (!usersIni.isEmpty() && SharedFiles::ModificationTime(usersIni, &seconds) &&
        registry.QueryString(RegKeys::Root, kMarker, kCacheBuffer, &stored) && !stored.isEmpty() &&
        stored == QString::number(seconds))
        changed = false;
    if (!changed && !force)
        return false;

    // The key is created again at once, so it exists even when no entry follows.
    if (clear) {
        registry.DeleteKey(RegKeys::Users);
        registry.CreateKey(RegKeys::Users, QStringLiteral("Cached Data"));
    }

    // Without a folder the list is empty: the loop does nothing, and the cache keeps its entries
    // unless clear has emptied it.
    const QList<QPair<QString, QString>> entries =
        usersIni.isEmpty() ? QList<QPair<QString, QString>>()
                           : ProfileFile::ReadSection(usersIni, kUsersSection, kValueBuffer);
    for (const auto& [name, realName] : entries) {
        // A key that cannot name an exchange file is nobody anyone can send to.
        if (name == m_settings.m_strYourName || !IsValidShortName(name))
            continue;
        // Without clear, an earlier copy of this user may still be cached and has to be removed
        // here.
        if (realName == kDeleted) {
            registry.DeleteValue(RegKeys::Users, name);
            continue;
        }
        // Every registry write is a durable commit: an unchanged entry is left alone.
        QString cached;
        if (registry.QueryString(RegKeys::Users, name, kCacheBuffer, &cached) && cached == realName)
            continue;
        registry.SetString(RegKeys::Users, name, realName);
    }

    // With the marker gone, the next unforced call cannot stop early and reads the file again.
    if (!usersIni.isEmpty() && SharedFiles::ModificationTime(usersIni, &seconds))
        registry.SetString(RegKeys::Root, kMarker, QString::number(seconds));
    else
        registry.DeleteValue(RegKeys::Root, kMarker);
    return true;
}

QStringList CUserDirectory::ListUsers() const
{
    QStringList names;
    for (const QString& name : m_settings.Registry().ValueNames(RegKeys::Users)) {
        if (IsValidShortName(name))
            names.append(name);
    }
    return names;
}

QString CUserDirectory::LookupUser(const QString& shortName) const
{
    QString realName;
    if (shortName.isEmpty() ||
        !m_settings.Registry().QueryString(RegKeys::Users, shortName, kCacheBuffer, &realName))
        return QString();
    return realName;
}

bool CUserDirectory::CacheUser(const QString& shortName, const QString& realName)
{
    if (!IsValidShortName(shortName))
        return false;
    return m_settings.Registry().SetString(RegKeys::Users, shortName, realName);
}

bool CUserDirectory::UncacheUser(const QString& shortName)
{
    CRegistry& registry = m_settings.Registry();
    QString left;
    registry.DeleteValue(RegKeys::Users, shortName);
    // The result comes from looking the name up again, not from DeleteValue, so a name that was
    // absent counts as removed.
    return !registry.QueryString(RegKeys::Users, shortName, kCacheBuffer, &left);
}

bool CUserDirectory::MarkUserDeleted(const QString& shortName)
{
    if (!IsValidShortName(shortName))
        return false;
    const QString usersIni = CSharedFolder(m_settings.m_strSharedDir).UsersIni();
    return CSharedFolder::WriteEntry(usersIni, kUsersSection, shortName, kDeleted);
}
