/*
 * Turns the configured folder and a user name or note number into file paths, and passes folder
 * checks and entry writes on to the platform helpers. An empty path means that no file may be
 * touched, and callers test for it.
 */
#include "SharedFolder.h"

#include "common/ShortName.h"
#include "platform/ProfileFile.h"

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
    return SharedFiles::CheckFolder(m_strDir);
}

QString CSharedFolder::CheckMessage() const
{
    return SharedFiles::FolderMessage(Check(), m_strDir);
}

bool CSharedFolder::WriteEntry(const QString& path, const QString& section, const QString& key,
                               const QString& value)
{
    // The order matters: the file must exist before the entry is written.
    return !path.isEmpty() && SharedFiles::EnsureFile(path) &&
           ProfileFile::WriteString(path, section, key, value);
}
