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
#include "SshShare.h"

#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

/** One sender's lane: its sends one after the other, "title<TAB>exit code" per line. */
std::unique_ptr<QProcess> StartLane(const SWorldUser& user, bool acceptRisk, const QString& tag,
                                    int count, const QString& logFile)
{
    const QString lane =
        QStringLiteral("i=0; while [ $i -lt \"$2\" ]; do "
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
    p->start("/bin/sh",
             {"-c", lane, "lane", QStringLiteral(PLUMTAK_BINARY), QString::number(count), tag});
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
    void sendFromANoteIsRefused();
};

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
    REQUIRE_SSHFS_MOUNTS(world, share, {first, second});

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
    int orphans = 0;
    for (const QByteArray& line : Content(world.Root() + "/arrived").split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() != 4)
            continue;
        const QString author = QString::fromUtf8(f[1]);
        QString title = QString::fromUtf8(f[2]);
        // A note file whose entry was lost comes without its title: its text names it.
        const QStringList text = QString::fromUtf8(f[3]).split(' ');
        if (author == "-" && text.size() == 4 && text[0] == "text" && text[2] == "note") {
            ++orphans;
            title = text[1] + " N" + text[3];
        } else if (author.isEmpty() || title.trimmed().isEmpty()) {
            ++blank;
            continue;
        }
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
    qInfo("%d mount(s), %s: sent %d, reported %d, arrived %d (of the reported %d, lost %d; "
          "%d without their entry), duplicated %d, blank %d; left: %d entries, %d note files",
          mounts, acceptRisk ? "risk accepted" : "refused", sent, int(reported.size()),
          int(arrivals.size()), reportedArrived, reportedLost, orphans, duplicated, blank,
          entriesLeft, filesLeft);

    QMap<QString, int> messages;
    for (const QString& log : logs) {
        const QString err = QString::fromLocal8Bit(Content(log + ".err"));
        for (const QString& line : err.split('\n', Qt::SkipEmptyParts))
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
    // Every send was either reported done, after its entry was read back whole, or
    // reported failed with a message.
    for (const QString& log : logs) {
        const QString err = QString::fromLocal8Bit(Content(log + ".err"));
        const int failed = int(Content(log).count("\t1\n"));
        QVERIFY2(failed == 0 || !err.isEmpty(), qPrintable(log));
    }
    QVERIFY(!reported.isEmpty());
    if (mounts == 1) {
        // The processes of one mount share its locks: every send reported done arrives,
        // whole, once. (A rewrite of the exchange file through sshfs fails now and then, so
        // a send can fail, with its message.)
        QCOMPARE(reportedArrived, int(reported.size()));
        QCOMPARE(duplicated, 0);
        QCOMPARE(blank, 0);
        QCOMPARE(entriesLeft + filesLeft, 0);
    }
    // Across two mounts nothing excludes the writers of CARL.INI from each other: an entry
    // can be dropped, but its note file stays and comes in without it, so every send
    // reported done arrives. No cut entry becomes a note.
    QCOMPARE(reportedLost, 0);
    QCOMPARE(blank, 0);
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
    QTest::newRow("entry lost, then cut off")
        << true << QList<int>{Lost, CutOff} << true << 3 << true;
    QTest::newRow("note without text lost once") << false << QList<int>{Lost} << true << 2 << true;
    // The sender's mount still shows the note file's status from its own write after the
    // recipient, elsewhere, removed it: that is no reason to write the entry again.
    QTest::newRow("taken in on the other machine")
        << true << QList<int>{TakenIn} << true << 1 << false;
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
    REQUIRE_SSHFS_MOUNTS(world, share, {mount});
    const CAcceptedRisk risk;

    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    world.AddUser("CARL", "Carl Weiss");
    bob.Settings().m_strSharedDir = mount;
    SendThroughInterference(bob, world.Shared(), withText, rounds, done, writes, entryLeft);
}

void tst_TwoMountShare::sendFromANoteIsRefused()
{
    // The send of a note (the send dialog's path) checks the folder as --send does.
    CExchangeWorld world;
    CSshShare share(world.Root());
    const QString mount = world.Root() + "/machine2";
    REQUIRE_SSHFS_MOUNTS(world, share, {mount});
    const CAcceptedRisk risk(false);

    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    world.AddUser("CARL", "Carl Weiss");
    bob.Settings().m_strSharedDir = mount;
    QCOMPARE(int(CSharedFolder(mount).Check()), int(SharedFiles::FolderLocksStayLocal));
    CNoteRecord note(bob.Settings(), QRect(0, 0, 1024, 768), -1, OriginOwn);
    const QList<SSendReport> reports = SendNote(note, RtfOf("refused"), {"CARL"}, {});
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports[0].status, SendFolderUnusable);
    const QString message = SendErrorText(reports[0], mount);
    QVERIFY2(message.contains("fuse.sshfs") && message.contains(mount) &&
                 message.contains("NFS with locking"),
             qPrintable(message));
    QVERIFY(!QFile::exists(world.File("CARL.INI")));
    QCOMPARE(QDir(world.Shared()).entryList({"NOTE*"}, QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(tst_TwoMountShare)
#include "tst_twomountshare.moc"
