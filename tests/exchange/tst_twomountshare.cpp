// One shared folder as two machines see it: served by a private sshd on 127.0.0.1 and
// mounted twice with sshfs. `plumtak --send` processes on both mounts send to CARL at the
// same moment while CARL's reader takes the notes in through the first mount.
//
// sshfs grants fcntl locks to the processes of one mount only, so with two mounts the
// exchange file's writers do not exclude each other. The program refuses such a folder;
// with the risk accepted it sends anyway, reading each entry back. The counts of every
// row (sent / reported / arrived / duplicated / blank / left) are printed.
//
// PLUMTAK_STRESS=1 sends 4 + 4 processes of 25 notes each; by default 4 + 4 of 6.

#include "EntryInterference.h"
#include "ExchangeWorld.h"
#include "note/NoteRecord.h"

#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace {

const QString kSshd = QStringLiteral("/usr/sbin/sshd");

bool RunQuietly(const QString& program, const QStringList& args, QString* output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit &&
                    p.exitCode() == 0;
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
            if (!RunQuietly("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", key + "/" + name}, &out))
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
        if (!RunQuietly("sshfs", {"-p", QString::number(m_nPort), "-o",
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

/** One sender's lane: its sends one after the other, "title<TAB>exit code" per line. */
std::unique_ptr<QProcess> StartLane(const SWorldUser& user, bool acceptRisk, const QString& tag,
                                    int count, const QString& logFile)
{
    const QString lane = QStringLiteral(
        "i=0; while [ $i -lt \"$2\" ]; do "
        "\"$1\" --send CARL --title \"$3 N$i\" --text \"text of $3 note $i\"; "
        "printf '%s N%s\\t%s\\n' \"$3\" $i $?; "
        "i=$((i + 1)); done");
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = user.Environment();
    if (acceptRisk)
        env.insert("PLUMTAK_ACCEPT_SHARE_RISK", "1");
    else
        env.remove("PLUMTAK_ACCEPT_SHARE_RISK");
    p->setProcessEnvironment(env);
    p->setStandardOutputFile(logFile);
    p->setStandardErrorFile(logFile + ".err");
    p->start("/bin/sh", {"-c", lane, "lane", QStringLiteral(PLUMTAK_BINARY), QString::number(count), tag});
    return p;
}

} // namespace

Q_DECLARE_METATYPE(QList<int>)

class tst_TwoMountShare : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { SetEntryWrittenHookForTests({}); }
    void sendersOnTwoMounts_data();
    void sendersOnTwoMounts();
    void readBackThroughTheMount_data();
    void readBackThroughTheMount();
};

/** Serves world's shared folder and mounts it at each of points; the reason when it cannot. */
QString ServeAndMount(CExchangeWorld& world, CSshShare& share, const QSet<QString>& points)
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

void tst_TwoMountShare::sendersOnTwoMounts_data()
{
    QTest::addColumn<int>("mounts");
    QTest::addColumn<bool>("acceptRisk");

    QTest::newRow("one mount, refused") << 1 << false;
    QTest::newRow("two mounts, refused") << 2 << false;
    QTest::newRow("one mount, risk accepted") << 1 << true;
    QTest::newRow("two mounts, risk accepted") << 2 << true;
}

void tst_TwoMountShare::sendersOnTwoMounts()
{
    QFETCH(int, mounts);
    QFETCH(bool, acceptRisk);
    const bool full = qEnvironmentVariableIntValue("PLUMTAK_STRESS") != 0;
    const int lanesPerSender = 4;
    const int perLane = full ? 25 : 6;

    CExchangeWorld world;
    CSshShare share(world.Root());
    // The first machine, and the second one (the same mount when there is only one).
    const QString first = world.Root() + "/machine1";
    const QString second = mounts == 2 ? world.Root() + "/machine2" : first;
    const QString reason = ServeAndMount(world, share, {first, second});
    if (!reason.isEmpty())
        QSKIP(qPrintable(reason));

    // ANNE and CARL on the first machine, BOB on the second.
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    SWorldUser& carl = world.AddUser("CARL", "Carl Weiss");
    QVERIFY(anne.pRegistry->SetString(RegKeys::Root, "SharedDir", first));
    QVERIFY(bob.pRegistry->SetString(RegKeys::Root, "SharedDir", second));
    QVERIFY(carl.pRegistry->SetString(RegKeys::Root, "SharedDir", first));

    const QString stopFile = world.Root() + "/stop";
    QProcess reader;
    reader.setProcessEnvironment(carl.Environment());
    reader.setStandardOutputFile(world.Root() + "/arrived");
    reader.start(QStringLiteral(PLUMTAK_TEST_BIN_DIR "/child_exchangereader"),
                 {first, "CARL", carl.strHome + "/config/Plumtak1/registry.db", stopFile});
    QVERIFY(reader.waitForStarted());

    std::vector<std::unique_ptr<QProcess>> lanes;
    QStringList logs;
    for (int k = 0; k < 2 * lanesPerSender; ++k) {
        const bool isBob = k >= lanesPerSender;
        const QString tag = QString("%1%2").arg(isBob ? "B" : "A").arg(k % lanesPerSender);
        logs.append(world.Root() + "/lane-" + tag);
        lanes.push_back(StartLane(isBob ? bob : anne, acceptRisk, tag, perLane, logs.last()));
        QVERIFY(lanes.back()->waitForStarted());
    }
    for (auto& lane : lanes) {
        QVERIFY(lane->waitForFinished(full ? 600000 : 240000));
        QCOMPARE(lane->exitStatus(), QProcess::NormalExit);
    }
    Put(stopFile, "stop");
    QVERIFY(reader.waitForFinished(60000));
    QCOMPARE(reader.exitCode(), 0);

    // What the senders reported, and what CARL's reader took in.
    int sent = 0;
    QSet<QString> reported;
    QString refusal;
    for (const QString& log : logs) {
        for (const QByteArray& line : Content(log).split('\n')) {
            const QList<QByteArray> f = line.split('\t');
            if (f.size() != 2)
                continue;
            ++sent;
            if (f[1] == "0")
                reported.insert(QString::fromUtf8(f[0]));
        }
        const QString err = QString::fromLocal8Bit(Content(log + ".err"));
        if (refusal.isEmpty() && !err.isEmpty())
            refusal = err;
    }
    QMap<QString, int> arrivals;
    int blank = 0;
    for (const QByteArray& line : Content(world.Root() + "/arrived").split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() != 4)
            continue;
        const QString author = QString::fromUtf8(f[1]);
        const QString title = QString::fromUtf8(f[2]);
        if (author.isEmpty() || title.trimmed().isEmpty())
            ++blank;
        else
            ++arrivals[title];
    }
    int duplicated = 0;
    int reportedArrived = 0;
    int reportedLost = 0;
    for (auto it = arrivals.cbegin(); it != arrivals.cend(); ++it)
        duplicated += it.value() - 1;
    for (const QString& title : reported)
        arrivals.contains(title) ? ++reportedArrived : ++reportedLost;
    const int entriesLeft = ProfileFile::KeyList(world.File("CARL.INI"), "Notes").size();
    const int filesLeft = QDir(world.Shared()).entryList({"NOTE*"}, QDir::Files).size();
    qInfo("%d mount(s), %s: sent %d, reported %d, arrived %d (of the reported %d, lost %d), "
          "duplicated %d, blank %d; left: %d entries, %d note files",
          mounts, acceptRisk ? "risk accepted" : "refused", sent, int(reported.size()),
          int(arrivals.size()), reportedArrived, reportedLost, duplicated, blank, entriesLeft,
          filesLeft);

    QMap<QString, int> messages;
    for (const QString& log : logs) {
        for (const QString& line : QString::fromLocal8Bit(Content(log + ".err")).split('\n', Qt::SkipEmptyParts))
            ++messages[line.section(" in ", 0, 0)];
    }
    for (auto it = messages.cbegin(); it != messages.cend(); ++it)
        qInfo("%d x %s", it.value(), qPrintable(it.key()));
    QCOMPARE(sent, 2 * lanesPerSender * perLane);
    if (!acceptRisk) {
        // Refused before anything is sent, with the file system and the supported ones named.
        QCOMPARE(int(reported.size()), 0);
        QVERIFY2(refusal.contains("fuse.sshfs") && refusal.contains("NFS with locking") &&
                     refusal.contains("PLUMTAK_ACCEPT_SHARE_RISK"),
                 qPrintable(refusal));
        QCOMPARE(arrivals.size() + blank, 0);
        QCOMPARE(entriesLeft + filesLeft, 0);
        return;
    }
    if (mounts == 1) {
        // The processes of one mount share its locks: every send goes through and arrives.
        // (A note taken in twice is counted above: the recipient does not yet tell a second
        // entry of one note file from a new note.)
        QCOMPARE(int(reported.size()), sent);
        QCOMPARE(reportedArrived, sent);
        QCOMPARE(blank, 0);
        QCOMPARE(entriesLeft + filesLeft, 0);
        return;
    }
    // Across two mounts nothing excludes the writers of CARL.INI from each other. What holds:
    // every send was either reported done, after its entry was read back whole, or reported
    // failed with a message.
    for (const QString& log : logs) {
        const QString err = QString::fromLocal8Bit(Content(log + ".err"));
        const int failed = int(Content(log).count("\t1\n"));
        QVERIFY2(failed == 0 || !err.isEmpty(), qPrintable(log));
    }
    QVERIFY(!reported.isEmpty());
}

void tst_TwoMountShare::readBackThroughTheMount_data()
{
    QTest::addColumn<bool>("withText");
    QTest::addColumn<QList<int>>("rounds"); // what the other machine does after each write
    QTest::addColumn<bool>("done");
    QTest::addColumn<int>("writes");
    QTest::addColumn<bool>("entryLeft");

    QTest::newRow("nothing interferes") << true << QList<int>{} << true << 1 << true;
    QTest::newRow("entry lost once") << true << QList<int>{Lost} << true << 2 << true;
    QTest::newRow("entry lost, then cut off") << true << QList<int>{Lost, CutOff} << true << 3 << true;
    QTest::newRow("note without text lost once") << false << QList<int>{Lost} << true << 2 << true;
    // The sender's mount still shows the note file's status from its own write after the
    // recipient, elsewhere, removed it: that is no reason to write the entry again.
    QTest::newRow("taken in on the other machine") << true << QList<int>{TakenIn} << true << 1 << false;
    QTest::newRow("lost at every write")
        << true << QList<int>{Lost, Lost, Lost, Lost, Lost, Lost, Lost} << false << 6 << false;
}

void tst_TwoMountShare::readBackThroughTheMount()
{
    QFETCH(bool, withText);
    QFETCH(QList<int>, rounds);
    QFETCH(bool, done);
    QFETCH(int, writes);
    QFETCH(bool, entryLeft);

    // BOB sends through his mount; the other machine works on the served folder itself.
    CExchangeWorld world;
    CSshShare share(world.Root());
    const QString mount = world.Root() + "/machine2";
    const QString reason = ServeAndMount(world, share, {mount});
    if (!reason.isEmpty())
        QSKIP(qPrintable(reason));
    qputenv("PLUMTAK_ACCEPT_SHARE_RISK", "1");
    const auto restore = qScopeGuard([] { qunsetenv("PLUMTAK_ACCEPT_SHARE_RISK"); });

    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    world.AddUser("CARL", "Carl Weiss");
    bob.Settings().m_strSharedDir = mount;
    SendThroughInterference(bob, world.Shared(), withText, rounds, done, writes, entryLeft);
}

QTEST_GUILESS_MAIN(tst_TwoMountShare)
#include "tst_twomountshare.moc"
