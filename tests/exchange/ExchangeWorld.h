#pragma once

// A shared folder and the users around it, for the exchange tests: users in this process
// (settings over a registry of their own) and users for real program processes (their own
// XDG folders with a registry that says who they are).

#include "editor/RtfCodec.h"
#include "exchange/SharedFolder.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "settings/HeadlessSettings.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextDocument>

#include <memory>

#include <sys/stat.h>

/** Settings without dialogs, as the exchange code reads them. */
using CTestSettings = CHeadlessSettings;

/** One user of the world: a registry and the settings over it. */
struct SWorldUser
{
    QString strHome;
    std::unique_ptr<CRegistry> pRegistry;
    std::unique_ptr<CTestSettings> pSettings;

    CTestSettings& Settings() { return *pSettings; }
    /** Environment for a program process of this user. */
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", strHome + "/config");
        env.insert("XDG_DATA_HOME", strHome + "/data");
        env.insert("XDG_RUNTIME_DIR", strHome + "/runtime");
        env.insert("HOME", strHome);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }
};

class CExchangeWorld
{
public:
    CExchangeWorld() { QDir().mkpath(Shared()); }

    bool IsValid() const { return m_dir.isValid(); }
    QString Root() const { return m_dir.path(); }
    QString Shared() const { return m_dir.path() + "/shared"; }
    QString File(const QString& name) const { return Shared() + "/" + name; }

    /**
     * A user with the registry a configured program has: name, real name, the shared
     * folder, communication on, and an entry in USERS.INI when publish is set.
     */
    SWorldUser& AddUser(const QString& name, const QString& realName, bool publish = true)
    {
        auto user = std::make_unique<SWorldUser>();
        user->strHome = m_dir.path() + "/home-" + name;
        for (const char* sub : {"/config/Plumtak1", "/data", "/runtime", "/notes"})
            QDir().mkpath(user->strHome + sub);
        QFile::setPermissions(user->strHome + "/runtime",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        user->pRegistry = std::make_unique<CRegistry>();
        user->pRegistry->Open(user->strHome + "/config/Plumtak1/registry.db");
        user->pSettings = std::make_unique<CTestSettings>(*user->pRegistry);
        CTestSettings& s = *user->pSettings;
        s.OpenKeys();
        CRegistry& r = *user->pRegistry;
        r.SetString(RegKeys::Root, "YourName", name);
        r.SetString(RegKeys::Root, "YourRealName", realName);
        r.SetString(RegKeys::Root, "SharedDir", Shared());
        r.SetString(RegKeys::Root, "CommMode", "1");
        r.SetString(RegKeys::Root, "NotePath", user->strHome + "/notes");
        r.SetDword(RegKeys::Root, "NotifyWhenDisplayed", 0);
        s.m_strYourName = name;
        s.m_strYourRealName = realName;
        s.m_strSharedDir = Shared();
        s.m_nCommMode = 1;
        s.m_strNotePath = user->strHome + "/notes";
        s.m_strUserIni = Shared() + "/" + name + ".INI";
        s.m_strUsersIni = Shared() + "/USERS.INI";
        if (publish)
            CSharedFolder::WriteEntry(Shared() + "/USERS.INI", "Users", name, realName);
        m_users.push_back(std::move(user));
        return *m_users.back();
    }

private:
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<SWorldUser>> m_users;
};

/** Writes content as the whole file at path. */
inline bool Put(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

/** The whole file at path; "<none>" when it cannot be read. */
inline QByteArray Content(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

/** The permission bits of the file at path; -1 when it is missing. */
inline int Mode(const QString& path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

/** The plain text of an RTF text. */
inline QString PlainText(const QByteArray& rtf)
{
    QTextDocument doc;
    return RtfCodec::Read(rtf, &doc) ? doc.toPlainText() : QStringLiteral("<unreadable>");
}

/** An RTF text holding plain. */
inline QByteArray RtfOf(const QString& plain)
{
    QTextDocument doc;
    doc.setPlainText(plain);
    return RtfCodec::Write(doc);
}
