// Which mount holds the shared folder, and which file systems keep their locks to one client.

#include "exchange/SharedFolder.h"
#include "ExchangeWorld.h"
#include "platform/MountTable.h"

#include <QTest>

namespace {

// A mount table as a machine with a local disk, a bind mount and a few shares shows it.
const QByteArray kTable =
    "21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro\n"
    "22 21 0:5 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
    "30 21 0:40 / /mnt/share rw,relatime shared:20 - fuse.sshfs anne@host:/srv/notes "
    "rw,user_id=1000,group_id=1000\n"
    "31 21 0:41 / /mnt/share2 rw,relatime - nfs4 srv:/export rw,vers=4.2,local_lock=none\n"
    "32 21 8:1 /home/anne/bound /mnt/bound rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "33 21 0:42 / /mnt/my\\040share rw,relatime master:3 - cifs //srv/notes rw,nobrl,vers=3.1.1\n"
    "34 30 0:43 / /mnt/share/inner rw - tmpfs tmpfs rw\n"
    "broken line\n";

} // namespace

// Checks how a mount table is searched for the mount that holds a path, and which file system
// types and options count as keeping locks to one client. The findMount rows search the fixed
// table above, while each localLocks row builds a one-line table, so its type and options pass
// through the same parser before they are judged. The last test uses the real mount table of the
// process and a real folder, so its course depends on the machine. Throughout, an empty reason
// means that the file system is accepted.
class tst_ShareFileSystem : public QObject
{
    Q_OBJECT

private slots:
    void findMount_data();
    void findMount();
    void localLocks_data();
    void localLocks();
    void localFolderIsAccepted();
};

void tst_ShareFileSystem::findMount_data()
{
    QTest::addColumn<QString>("dev");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<QString>("source");

    // Device 8:1 is on two lines of the table, "/" and "/mnt/bound". Only the first contains this
    // path.
    QTest::newRow("folder on the root disk") << "8:1"
                                             << "/home/anne/notes"
                                             << "ext4"
                                             << "/"
                                             << "/dev/sda1";
    QTest::newRow("folder inside a share") << "0:40"
                                           << "/mnt/share/team"
                                           << "fuse.sshfs"
                                           << "/mnt/share"
                                           << "anne@host:/srv/notes";
    QTest::newRow("the mount point itself") << "0:40"
                                            << "/mnt/share"
                                            << "fuse.sshfs"
                                            << "/mnt/share"
                                            << "anne@host:/srv/notes";
    // "/mnt/share" is also a string prefix of this path, but the next character is "2" and not a
    // slash, so the path lies outside that mount.
    QTest::newRow("a longer name is not inside") << "0:41"
                                                 << "/mnt/share2/x"
                                                 << "nfs4"
                                                 << "/mnt/share2"
                                                 << "srv:/export";
    // Three mount points contain this path: "/", "/mnt/share" and "/mnt/share/inner". The
    // innermost one holds the files.
    QTest::newRow("nested mount wins over its parent") << "0:43"
                                                       << "/mnt/share/inner/x"
                                                       << "tmpfs"
                                                       << "/mnt/share/inner"
                                                       << "tmpfs";
    // The device cannot decide here, as the root disk has the same 8:1, so the longer mount point
    // has to win over "/". The expected value is the mount point, not the bound directory
    // /home/anne/bound that the line also names.
    QTest::newRow("bind mount of the same disk") << "8:1"
                                                 << "/mnt/bound/x"
                                                 << "ext4"
                                                 << "/mnt/bound"
                                                 << "/dev/sda1";
    // The table writes a blank as \040, its octal code, because blanks separate the fields. It
    // must be decoded before the comparison, since the path looked up has a real blank.
    QTest::newRow("escaped blank in the mount point") << "0:42"
                                                      << "/mnt/my share/x"
                                                      << "cifs"
                                                      << "/mnt/my share"
                                                      << "//srv/notes";
    // No line has device 9:9, so the path alone decides. Both "/" and "/mnt/share" contain it and
    // the longer is taken; "/mnt/share/inner" is longer still but does not contain it.
    QTest::newRow("device unknown: the longest prefix") << "9:9"
                                                        << "/mnt/share/team"
                                                        << "fuse.sshfs"
                                                        << "/mnt/share"
                                                        << "anne@host:/srv/notes";
}

void tst_ShareFileSystem::findMount()
{
    QFETCH(QString, dev);
    QFETCH(QString, path);
    QFETCH(QString, type);
    QFETCH(QString, mountPoint);
    QFETCH(QString, source);
    // The table ends in a malformed line, which must not keep any row from finding its mount.
    const MountTable::SMount m = MountTable::FindMount(kTable, dev, path);
    QVERIFY(m.bFound);
    QCOMPARE(m.strType, type);
    QCOMPARE(m.strMountPoint, mountPoint);
    QCOMPARE(m.strSource, source);
}

void tst_ShareFileSystem::localLocks_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("reason"); // empty: locks reach every client

    QTest::newRow("local disk") << "ext4"
                                << "rw,relatime"
                                << "";
    QTest::newRow("tmpfs") << "tmpfs"
                           << "rw"
                           << "";
    // When the type alone decides, the reason is just the type, with no option named.
    QTest::newRow("sshfs") << "fuse.sshfs"
                           << "rw,user_id=0"
                           << "fuse.sshfs";
    QTest::newRow("FUSE without subtype") << "fuse"
                                          << "rw"
                                          << "fuse";
    QTest::newRow("rclone") << "fuse.rclone"
                            << "rw"
                            << "fuse.rclone";
    // "fuseblk" begins with "fuse" too but is accepted, so a bare prefix test would be wrong: what
    // is refused is "fuse" itself and the "fuse." types of the rows above.
    QTest::newRow("local disk through FUSE") << "fuseblk"
                                             << "rw,user_id=0"
                                             << "";
    QTest::newRow("NFS with its lock service") << "nfs"
                                               << "rw,vers=3,local_lock=none"
                                               << "";
    QTest::newRow("NFSv4") << "nfs4"
                           << "rw,vers=4.2,local_lock=none"
                           << "";
    // With nolock the client does not send its lock requests to the server. The type is fine in
    // itself, so the reason names the option that spoils it.
    QTest::newRow("NFS without lockd") << "nfs"
                                       << "rw,vers=3,nolock"
                                       << "nfs (mounted with nolock)";
    // The value "all" keeps both flock and POSIX locks on the client.
    QTest::newRow("NFS locking locally") << "nfs"
                                         << "rw,vers=3,local_lock=all"
                                         << "nfs (mounted with local_lock=all)";
    QTest::newRow("NFSv4 locking posix locally") << "nfs4"
                                                 << "rw,local_lock=posix"
                                                 << "nfs4 (mounted with local_lock=posix)";
    // Only flock locks stay local here. POSIX locks still reach the server, so the mount is
    // accepted, unlike the "posix" and "all" rows.
    QTest::newRow("NFS with local flock only") << "nfs"
                                               << "rw,local_lock=flock"
                                               << "";
    QTest::newRow("SMB with byte-range locks") << "cifs"
                                               << "rw,vers=3.1.1"
                                               << "";
    // nobrl stops the client from sending byte-range lock requests to the server. The option is
    // found between others, and the reason leaves out the rest, such as vers=3.1.1.
    QTest::newRow("SMB without byte-range locks") << "cifs"
                                                  << "rw,nobrl,vers=3.1.1"
                                                  << "cifs (mounted with nobrl)";
    QTest::newRow("smb3 without byte-range locks") << "smb3"
                                                   << "rw,nobrl"
                                                   << "smb3 (mounted with nobrl)";
    QTest::newRow("AFS") << "afs"
                         << "rw"
                         << "afs";
    QTest::newRow("VirtualBox shared folder") << "vboxsf"
                                              << "rw"
                                              << "vboxsf";
}

void tst_ShareFileSystem::localLocks()
{
    QFETCH(QString, type);
    QFETCH(QString, options);
    QFETCH(QString, reason);
    // Through the parser, as the kernel prints it.
    const QByteArray line =
        "40 21 0:50 / /mnt/s rw,relatime - " + type.toUtf8() + " src " + options.toUtf8() + "\n";
    // Device 0:50 and mount point /mnt/s match the line built above. The row's options stand in
    // the last field, after the source, while the earlier "rw,relatime" is the same for every row,
    // so the verdict has to come from the last field.
    const MountTable::SMount m = MountTable::FindMount(line, "0:50", "/mnt/s/notes");
    QVERIFY(m.bFound);
    QCOMPARE(CSharedFolder::LocalLockFileSystem(m), reason);
}

void tst_ShareFileSystem::localFolderIsAccepted()
{
    CExchangeWorld world;
    const CSharedFolder folder(world.Shared());
    // Reads the live table, so the type found differs between machines and is only required to be
    // non-empty.
    const MountTable::SMount m = MountTable::MountOf(world.Shared());
    QVERIFY2(m.bFound, "the mount table of this process cannot be read");
    QVERIFY(!m.strType.isEmpty());
    // A temporary folder on such a share would rightly be refused, and the checks below would fail
    // without any error in the code. QSKIP leaves the test at this point.
    if (!CSharedFolder::LocalLockFileSystem(m).isEmpty())
        QSKIP("the temporary folder of this machine is itself on a share whose locks stay local");
    // The overload without an argument looks up the mount of the folder itself and must agree with
    // the verdict on the mount found above.
    QCOMPARE(folder.LocalLockFileSystem(), QString());
    QCOMPARE(int(folder.Check()), int(SharedFiles::FolderUsable));
    QCOMPARE(folder.CheckMessage(), QString());
}

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(tst_ShareFileSystem)
#include "tst_sharefilesystem.moc"
