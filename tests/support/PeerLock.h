#pragma once

#include <QProcess>
#include <QString>

/**
 * Another program of the group holding a record lock on a whole file (created when
 * missing) for as long as this object lives or until Release: a real process, as a peer
 * sharing the folder would be. Locked() is false when the helper could not take it.
 *
 * Header only: the helper's folder is known to the test programs, not to the support
 * library.
 */
class CPeerLock
{
public:
    explicit CPeerLock(const QString& path)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(PLUMTAK_TEST_BIN_DIR "/child_profilewriter"),
                        {path, "0", "0", "hold"});
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
        }
        m_bLocked = m_process.canReadLine() && m_process.readLine() == "locked\n";
    }
    ~CPeerLock() { Release(); }
    CPeerLock(const CPeerLock&) = delete;
    CPeerLock& operator=(const CPeerLock&) = delete;

    bool Locked() const { return m_bLocked; }

    /** Lets the lock go and waits for the helper's end. */
    void Release()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write("go\n");
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    bool m_bLocked = false;
};
