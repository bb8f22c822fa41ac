#pragma once

#include "platform/Registry.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestSettings.h"

#include <QDir>

/**
 * A private registry with its keys, the settings on it, and a shared folder for user
 * ANNE (Anne Martin) that communicates through it.
 */
struct SSettingsWorld
{
    SSettingsWorld()
    {
        m_bOpen = m_registry.Open(m_env.RegistryPath()) && m_settings.OpenKeys() &&
                  QDir().mkpath(m_env.SharedDir());
        m_settings.m_strYourName = QStringLiteral("ANNE");
        m_settings.m_strYourRealName = QStringLiteral("Anne Martin");
        m_settings.m_strSharedDir = m_env.SharedDir();
        m_settings.m_strUsersIni = m_env.SharedDir() + QStringLiteral("/USERS.INI");
        m_settings.m_strUserIni = m_env.SharedDir() + QStringLiteral("/ANNE.INI");
        m_settings.m_nCommMode = 1;
    }
    /** The stored number, or -1 when the value was never written. */
    int Dword(const char* name) const
    {
        uint32_t value = 0;
        if (!m_registry.QueryDword(RegKeys::Root, QString::fromLatin1(name), &value))
            return -1;
        return int(int32_t(value));
    }
    /** The stored text; "(none)" when the value was never written. */
    QString Text(const char* name) const
    {
        QString value;
        if (!m_registry.QueryString(RegKeys::Root, QString::fromLatin1(name), 1024, &value))
            return QStringLiteral("(none)");
        return value;
    }
    /** The user cache as "NAME=Real name" entries, in its order. */
    QStringList Cache() const
    {
        QStringList entries;
        for (const QString& name : m_registry.ValueNames(RegKeys::Users)) {
            QString value;
            m_registry.QueryString(RegKeys::Users, name, 1024, &value);
            entries << name + QLatin1Char('=') + value;
        }
        return entries;
    }
    CTestEnv m_env;
    CRegistry m_registry;
    CTestSettings m_settings{m_registry};
    bool m_bOpen = false;
};
