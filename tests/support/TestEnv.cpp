/*
 * Moves the process into a temporary folder tree by pointing its environment variables there, and
 * puts the old values back at the end. The variables belong to the whole process, so code that
 * reads them sees the new folders only while the object lives.
 */
#include "TestEnv.h"

#include "platform/Registry.h"
#include "settings/Settings.h"

#include <QDir>

namespace {
// The index of a name here is also the index of its saved value in m_saved.
const char* const kVars[5] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "HOME",
                              "XDG_CACHE_HOME"};
}

CTestEnv::CTestEnv()
{
    for (int i = 0; i < 5; ++i)
        m_saved[i] = qgetenv(kVars[i]);
    const QString dirs[] = {ConfigHome(), DataHome(), RuntimeDir(), Home(), NoteDir(), SharedDir()};
    for (const QString& d : dirs)
        QDir().mkpath(d);
    // The XDG rules ask for a runtime folder that only its owner can enter.
    QFile::setPermissions(RuntimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", ConfigHome().toUtf8());
    qputenv("XDG_DATA_HOME", DataHome().toUtf8());
    qputenv("XDG_RUNTIME_DIR", RuntimeDir().toUtf8());
    qputenv("HOME", Home().toUtf8());
    // The cache folder the program falls back to for its channel follows HOME.
    qunsetenv("XDG_CACHE_HOME");
}

CTestEnv::~CTestEnv()
{
    for (int i = 0; i < 5; ++i) {
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing, so both states come back as they were.
        if (m_saved[i].isNull())
            qunsetenv(kVars[i]);
        else
            qputenv(kVars[i], m_saved[i]);
    }
}

bool CTestEnv::SeedUser() const
{
    CRegistry reg;
    return reg.Open(RegistryPath()) && reg.CreateKey(RegKeys::Root, "Application Global Data") &&
           reg.SetString(RegKeys::Root, "YourName", "ANNE") &&
           reg.SetString(RegKeys::Root, "YourRealName", "Anne Martin");
}

QProcessEnvironment CTestEnv::ProgramEnvironment(const QString& platform) const
{
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    pe.insert("XDG_CONFIG_HOME", ConfigHome());
    pe.insert("XDG_DATA_HOME", DataHome());
    pe.insert("XDG_RUNTIME_DIR", RuntimeDir());
    pe.insert("HOME", Home());
    pe.insert("QT_QPA_PLATFORM", platform);
    return pe;
}
