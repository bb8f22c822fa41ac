// The shared folder's names and the file operations it is used with.

#include "exchange/SharedFolder.h"
#include "ExchangeWorld.h"

#include <QTest>

#include <sys/stat.h>

// Checks the names a folder object derives for exchange and note files, its verdict on usable and
// unusable folders, the refusal to read or write through a symbolic link, and the numbering of new
// note files. Where a slot has a _data partner, QtTest runs it once per row and QFETCH picks up
// the columns. The path rows are plain string work, while the other tests each build a
// CExchangeWorld and act on real files below its root.
class tst_SharedFolder : public QObject
{
    Q_OBJECT

private slots:
    void paths_data();
    void paths();
    void check_data();
    void check();
    void linksAreNeitherReadNorWritten_data();
    void linksAreNeitherReadNorWritten();
    void placeNewFileTakesTheNextFreeName();
};

void tst_SharedFolder::paths_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("exchange");

    // Only the user name is upper-cased: "bob" gives BOB.INI, while the capital S of the folder
    // stays, since folder names are case-sensitive here.
    QTest::newRow("name upper-cased, folder as configured") << "/mnt/Share"
                                                            << "bob"
                                                            << "/mnt/Share/BOB.INI";
    QTest::newRow("trailing slash") << "/mnt/share/"
                                    << "BOB"
                                    << "/mnt/share/BOB.INI";
    // An empty expected path means the name is refused, so no path outside the folder can be
    // formed from it.
    QTest::newRow("parent folder") << "/mnt/share"
                                   << ".."
                                   << "";
    QTest::newRow("slash") << "/mnt/share"
                           << "../../etc/x"
                           << "";
    QTest::newRow("backslash") << "/mnt/share"
                               << "A\\B"
                               << "";
    QTest::newRow("comma") << "/mnt/share"
                           << "A,B"
                           << "";
    QTest::newRow("control character") << "/mnt/share"
                                       << "A\tB"
                                       << "";
    // Plain letters throughout, so length alone is the ground for refusal.
    QTest::newRow("nine characters") << "/mnt/share"
                                     << "ABCDEFGHI"
                                     << "";
    // Without a folder the result is empty, not "/BOB.INI" at the file system root.
    QTest::newRow("no folder") << ""
                               << "BOB"
                               << "";
}

void tst_SharedFolder::paths()
{
    QFETCH(QString, dir);
    QFETCH(QString, name);
    QFETCH(QString, exchange);
    const CSharedFolder folder(dir);
    QCOMPARE(folder.ExchangeFile(name), exchange);
    // The expected folder without its trailing slash. The match on "Share" is case-sensitive, so a
    // row with any other folder needs this expression extended.
    const QString base =
        dir.isEmpty() ? QString() : (dir.contains("Share") ? "/mnt/Share" : "/mnt/share");
    // Neither of these two names depends on the user name, so they must come out right even in
    // rows where that name is refused.
    QCOMPARE(folder.UsersIni(), base.isEmpty() ? QString() : base + "/USERS.INI");
    QCOMPARE(folder.NoteFile(-5), base.isEmpty() ? QString() : base + "/NOTE-5");
}

void tst_SharedFolder::check_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("message");

    QTest::newRow("usable") << "usable" << int(SharedFiles::FolderUsable) << "";
    QTest::newRow("missing") << "missing" << int(SharedFiles::FolderMissing) << "does not exist";
    QTest::newRow("none configured")
        << "empty" << int(SharedFiles::FolderMissing) << "No shared folder";
    QTest::newRow("a file, not a folder")
        << "file" << int(SharedFiles::FolderMissing) << "does not exist";
    // /proc exists, but no file can be created in it even by root, so the row holds whoever runs
    // the test.
    QTest::newRow("not writable") << "proc" << int(SharedFiles::FolderNotWritable)
                                  << "cannot be written";
    QTest::newRow("sticky bit") << "sticky" << int(SharedFiles::FolderSticky) << "chmod -t";
}

void tst_SharedFolder::check()
{
    QFETCH(QString, kind);
    QFETCH(int, state);
    QFETCH(QString, message);

    CExchangeWorld world;
    QString dir = world.Shared();
    if (kind == "missing")
        dir += "/gone";
    if (kind == "empty")
        dir.clear();
    // The plain file lies outside the shared folder, so the check for leftovers below still
    // expects an empty listing.
    if (kind == "file") {
        dir = world.Root() + "/plain";
        QVERIFY(Put(dir, "x"));
    }
    if (kind == "proc")
        dir = "/proc";
    // Mode 01777 lets everyone write, which leaves the sticky bit as the only obstacle. With it
    // set, users cannot rename or delete each other's files.
    if (kind == "sticky")
        QCOMPARE(::chmod(QFile::encodeName(dir).constData(), 01777), 0);
    const CSharedFolder folder(dir);
    QCOMPARE(int(folder.Check()), state);
    // An expected empty message needs its own branch: every string contains the empty one, so
    // contains() would pass on any text.
    QVERIFY2(message.isEmpty() ? folder.CheckMessage().isEmpty()
                               : folder.CheckMessage().contains(message),
             qPrintable(folder.CheckMessage()));
    // The probe leaves nothing behind.
    QCOMPARE(QDir(world.Shared()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void tst_SharedFolder::linksAreNeitherReadNorWritten_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("profile read") << "read";
    QTest::newRow("profile write") << "write";
    QTest::newRow("profile delete") << "delete";
    QTest::newRow("shared entry write") << "entry";
    QTest::newRow("regular file read") << "file";
}

void tst_SharedFolder::linksAreNeitherReadNorWritten()
{
    QFETCH(QString, operation);
    // A user of the folder plants ANNE.INI as a link to one of ANNE's private files.
    CExchangeWorld world;
    const QString secret = world.Root() + "/private.ini";
    const QByteArray content = "[Notes]\n10=private record\n";
    QVERIFY(Put(secret, content));
    const QString planted = world.File("ANNE.INI");
    QVERIFY(QFile::link(secret, planted));

    if (operation == "read")
        QCOMPARE(ProfileFile::ReadString(planted, "Notes", "10", "<none>", 256), QString("<none>"));
    if (operation == "write")
        QVERIFY(!ProfileFile::WriteString(planted, "Notes", "11", "x"));
    if (operation == "delete")
        QVERIFY(!ProfileFile::DeleteKey(planted, "Notes", "10"));
    if (operation == "entry")
        QVERIFY(!CSharedFolder::WriteEntry(planted, "Notifications", "7,BOB (Bob),a", "x"));
    if (operation == "file") {
        // Starts non-empty so that the check below proves a refused read clears the buffer.
        QByteArray out = "stale";
        QVERIFY(!SharedFiles::ReadRegularFile(planted, 1000, &out));
        QVERIFY(out.isEmpty());
    }
    // Both checks are needed: writing through the link would change the private file, while
    // replacing the link by a new file would leave that content intact but remove the link.
    QCOMPARE(Content(secret), content);
    QVERIFY(QFileInfo(planted).isSymLink());
}

void tst_SharedFolder::placeNewFileTakesTheNextFreeName()
{
    CExchangeWorld world;
    const CSharedFolder folder(world.Shared());
    QVERIFY(Put(folder.NoteFile(10), "first"));
    // The link's target does not exist, so an existence test that follows links would call NOTE11
    // free. The name must still count as taken.
    QVERIFY(QFile::link(world.Root() + "/nowhere", folder.NoteFile(11)));
    int taken = -1;
    // Under this mask a file created with 0660 would end up as 0600, so the mode check below shows
    // that the group's access does not depend on the umask. The mask is process-wide and is put
    // back before the first QVERIFY, which returns on failure.
    const mode_t old = ::umask(077);
    // The callback turns the attempt number into a name: 0 gives NOTE10 and 1 gives NOTE11, both
    // taken, and 2 gives NOTE12. At most 10 attempts are allowed.
    const bool placed = SharedFiles::PlaceNewFile(
        folder.Dir(), "second", [&](int a) { return folder.NoteFile(int16_t(10 + a)); }, 10,
        &taken);
    ::umask(old);
    QVERIFY(placed);
    // The attempt number is returned, not the note number 12.
    QCOMPARE(taken, 2);
    QCOMPARE(Content(folder.NoteFile(10)), QByteArray("first"));
    QCOMPARE(Content(folder.NoteFile(12)), QByteArray("second"));
    QCOMPARE(Mode(folder.NoteFile(12)), 0660);
    // All names taken: nothing placed, nothing left over.
    QVERIFY(!SharedFiles::PlaceNewFile(
        folder.Dir(), "third", [&](int a) { return folder.NoteFile(int16_t(10 + a)); }, 3, &taken));
    // QDir::System is needed to list the dangling link NOTE11, and QDir::Hidden would reveal a
    // leftover file with a leading dot.
    QCOMPARE(QDir(world.Shared()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{"NOTE10", "NOTE11", "NOTE12"}));
}

QTEST_MAIN(tst_SharedFolder)
#include "tst_sharedfolder.moc"
