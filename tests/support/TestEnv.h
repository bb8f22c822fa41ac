#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

/**
 * A private world for one test: fresh XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR,
 * HOME (XDG_CACHE_HOME unset, so the cache folder is under it), a note folder and a shared
 * folder, all inside one temporary folder that goes away with the object. The previous
 * environment comes back at destruction.
 */
class CTestEnv
{
public:
    CTestEnv();
    ~CTestEnv();
    CTestEnv(const CTestEnv&) = delete;
    CTestEnv& operator=(const CTestEnv&) = delete;

    bool IsValid() const { return m_dir.isValid(); }
    QString Root() const { return m_dir.path(); }
    QString ConfigHome() const { return m_dir.path() + "/config"; }
    QString DataHome() const { return m_dir.path() + "/data"; }
    QString RuntimeDir() const { return m_dir.path() + "/runtime"; }
    QString Home() const { return m_dir.path() + "/home"; }
    QString NoteDir() const { return m_dir.path() + "/notes"; }
    QString SharedDir() const { return m_dir.path() + "/shared"; }
    /** Path of the registry database under ConfigHome. */
    QString RegistryPath() const { return ConfigHome() + "/Plumtak1/registry.db"; }
    /**
     * Stores the names of user ANNE ("Anne Martin") in the registry, so that a start of the
     * program needs no first-run dialog; false when the registry cannot be written.
     */
    bool SeedUser() const;
    /**
     * The environment of a program started in this world: this process's, with the world's
     * folders and the Qt platform (offscreen unless told).
     */
    QProcessEnvironment ProgramEnvironment(const QString& platform = "offscreen") const;

private:
    QTemporaryDir m_dir;
    QByteArray m_saved[5];
};
