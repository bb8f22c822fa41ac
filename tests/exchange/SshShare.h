#pragma once

// A folder served over SFTP by a private sshd on 127.0.0.1 and mounted with sshfs, as
// another machine's share would be mounted here.

#include "ExchangeWorld.h"

#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

inline const QString kSshd = QStringLiteral("/usr/sbin/sshd");

inline bool RunQuietly(const QString& program, const QStringList& args, QString* output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool ok =
        p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
    }
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return ok;
}

/**
 * A folder served over SFTP by an sshd of its own on a free loopback port, with a host
 * key and an authorized key made for it, and the sshfs mounts of it. Everything it started
 * is ended and unmounted when it goes, however the test ends.
 */
class CSshShare
{
public:
    explicit CSshShare(const QString& root) : m_strRoot(root) {}
    ~CSshShare()
    {
        for (auto it = m_aMounts.crbegin(); it != m_aMounts.crend(); ++it) {
            if (!RunQuietly(m_strFusermount, {"-u", *it}))
                RunQuietly(m_strFusermount, {"-u", "-z", *it});
        }
        if (m_sshd.state() != QProcess::NotRunning) {
            m_sshd.terminate();
            if (!m_sshd.waitForFinished(5000)) {
                m_sshd.kill();
                m_sshd.waitForFinished();
            }
        }
    }

    /** Why the scenario cannot run on this machine; empty when it can. */
    QString Missing()
    {
        if (!QFile::exists(kSshd))
            return "no sshd (Debian package openssh-server)";
        for (const char* tool : {"ssh-keygen", "sshfs"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                return QString("no %1 (Debian packages openssh-client, sshfs)").arg(tool);
        }
        m_strFusermount = QStandardPaths::findExecutable("fusermount3");
        if (m_strFusermount.isEmpty())
            m_strFusermount = QStandardPaths::findExecutable("fusermount");
        if (m_strFusermount.isEmpty())
            return "no fusermount (Debian package fuse3)";
        const int fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return "FUSE cannot be used here: /dev/fuse does not open";
        ::close(fd);
        return QString();
    }

    /** Starts sshd serving as the current user; the reason when it cannot. */
    QString Start()
    {
        const QString key = m_strRoot + "/ssh";
        QDir().mkpath(key);
        QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const char* name : {"host_key", "user_key"}) {
            QString out;
            if (!RunQuietly("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", key + "/" + name},
                            &out))
                return "ssh-keygen failed: " + out;
        }
        QFile::remove(key + "/authorized_keys");
        if (!QFile::copy(key + "/user_key.pub", key + "/authorized_keys"))
            return "the authorized key cannot be written";
        // sshd's privilege separation folder, which a machine without a running sshd lacks.
        if (::geteuid() == 0)
            QDir().mkpath("/run/sshd");
        const struct passwd* pw = ::getpwuid(::geteuid());
        m_strUser = pw ? QString::fromLocal8Bit(pw->pw_name) : QString("root");

        for (int attempt = 0; attempt < 3; ++attempt) {
            QTcpServer probe;
            if (!probe.listen(QHostAddress::LocalHost, 0))
                return "no free loopback port";
            m_nPort = probe.serverPort();
            probe.close();
            const QString config = key + "/sshd_config";
            Put(config, QString("Port %1\n"
                                "ListenAddress 127.0.0.1\n"
                                "HostKey %2/host_key\n"
                                "AuthorizedKeysFile %2/authorized_keys\n"
                                "PidFile %2/sshd.pid\n"
                                "PermitRootLogin prohibit-password\n"
                                "PasswordAuthentication no\n"
                                "KbdInteractiveAuthentication no\n"
                                "UsePAM no\n"
                                "StrictModes no\n"
                                "Subsystem sftp internal-sftp\n")
                            .arg(m_nPort)
                            .arg(key)
                            .toUtf8());
            m_sshd.setProcessChannelMode(QProcess::MergedChannels);
            m_sshd.start(kSshd, {"-D", "-e", "-f", config});
            if (!m_sshd.waitForStarted())
                return "sshd does not start";
            // Listening once a connection is accepted; a port taken meanwhile ends sshd.
            for (;;) {
                QTcpSocket socket;
                socket.connectToHost(QHostAddress::LocalHost, m_nPort);
                if (socket.waitForConnected(200))
                    return QString();
                if (m_sshd.waitForFinished(100))
                    break;
            }
            m_strLog += QString::fromLocal8Bit(m_sshd.readAll());
        }
        return "sshd does not listen: " + m_strLog;
    }

    /** Mounts the folder served at mountPoint; the reason when it cannot. */
    QString Mount(const QString& served, const QString& mountPoint)
    {
        QDir().mkpath(mountPoint);
        QString out;
        const QString key = m_strRoot + "/ssh/user_key";
        if (!RunQuietly("sshfs",
                        {"-p", QString::number(m_nPort), "-o",
                         "IdentityFile=" + key +
                             ",StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,"
                             "BatchMode=yes,ConnectTimeout=10",
                         m_strUser + "@127.0.0.1:" + served, mountPoint},
                        &out))
            return "sshfs cannot mount here: " + out + QString::fromLocal8Bit(m_sshd.readAll());
        m_aMounts.append(mountPoint);
        return QString();
    }

private:
    QString m_strRoot;
    QString m_strFusermount;
    QString m_strUser;
    QString m_strLog;
    quint16 m_nPort = 0;
    QProcess m_sshd;
    QStringList m_aMounts;
};

/** Serves world's shared folder and mounts it at each of points; the reason when it cannot. */
inline QString ServeAndMount(CExchangeWorld& world, CSshShare& share, const QSet<QString>& points)
{
    QString reason = share.Missing();
    if (reason.isEmpty())
        reason = share.Start();
    for (const QString& point : points) {
        if (reason.isEmpty())
            reason = share.Mount(world.Shared(), point);
    }
    return reason;
}

/** PLUMTAK_ACCEPT_SHARE_RISK=1 for this process and the programs it starts, while it lives. */
class CAcceptedRisk
{
public:
    explicit CAcceptedRisk(bool accept = true)
    {
        if (accept)
            qputenv("PLUMTAK_ACCEPT_SHARE_RISK", "1");
        else
            qunsetenv("PLUMTAK_ACCEPT_SHARE_RISK");
    }
    ~CAcceptedRisk() { qunsetenv("PLUMTAK_ACCEPT_SHARE_RISK"); }
    CAcceptedRisk(const CAcceptedRisk&) = delete;
    CAcceptedRisk& operator=(const CAcceptedRisk&) = delete;
};

/** Serves world's shared folder and mounts it at the points, or skips the test saying why. */
#define REQUIRE_SSHFS_MOUNTS(world, share, ...)                                                    \
    do {                                                                                           \
        const QString notMounted_ = ServeAndMount(world, share, __VA_ARGS__);                      \
        if (!notMounted_.isEmpty())                                                                \
            QSKIP(qPrintable(notMounted_));                                                        \
    } while (false)
