// The user directory: USERS.INI in the shared folder and the user cache in the registry.

#include "exchange/UserDirectory.h"
#include "ExchangeWorld.h"

#include <QTest>

#include <utime.h>

namespace {

// Replaces the file whole, byte for byte as given. The file object closes it on return, so the
// text is on disk before a test sets its time or syncs.
void WriteUsers(const QString& path, const QByteArray& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

/** Sets the file's modification time, so that a change is seen within one second too. */
void Touch(const QString& path, qint64 seconds)
{
    struct utimbuf times = {seconds, seconds};
    // utime() counts whole seconds, the unit in which the marker is compared as well.
    QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);
}

QString Marker(CRegistry& registry)
{
    QString text;
    return registry.QueryString(RegKeys::Root, "UsersIniModifiedTime", 1024, &text) ? text
                                                                                    : "<none>";
}

} // namespace

class tst_UserDirectory : public QObject
{
    Q_OBJECT

private slots:
    void sync_data();
    void sync();
    void unchangedFileIsNotReadAgain();
    void missingFileRemovesMarker();
    void everyNameListed();
    void lookupAndCacheEdits();
    void markDeleted();
};

// "clear" is the second argument of SyncUsers; "cached" is the list expected afterwards, in order:
// an entry kept from before stands ahead of one taken from the file.
void tst_UserDirectory::sync_data()
{
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QStringList>("cached");

    // USERS.INI: ANNE, BOB deleted, the own CARL; the cache held BOB and a local DAVE.
    QTest::newRow("without clear keeps local entries") << false << QStringList{"DAVE", "ANNE"};
    // DAVE is not in the file, so clearing drops him; BOB goes in both rows because the file marks
    // him deleted.
    QTest::newRow("with clear only the file's entries") << true << QStringList{"ANNE"};
}

// Of the file's five entries one may be cached: BOB is marked deleted, CARL is the user himself,
// "../ETC" holds path characters and TOOLONGNAME has 11 characters.
void tst_UserDirectory::sync()
{
    QFETCH(bool, clear);
    QFETCH(QStringList, cached);

    CExchangeWorld world;
    SWorldUser& carl = world.AddUser("CARL", "Carl Weiss", false);
    WriteUsers(world.File("USERS.INI"), "[Users]\nANNE=Anne Martin, Paris\nBOB=deleted\n"
                                        "CARL=Carl Weiss\n../ETC=hostile\nTOOLONGNAME=x\n");
    CUserDirectory users(carl.Settings());
    QVERIFY(users.CacheUser("BOB", "Bob Stone"));
    QVERIFY(users.CacheUser("DAVE", "Dave Local"));

    QVERIFY(users.SyncUsers(true, clear));
    QCOMPARE(users.ListUsers(), cached);
    // A real name with a comma is cached whole; the own entry never is.
    QCOMPARE(users.LookupUser("ANNE"), QString("Anne Martin, Paris"));
    QCOMPARE(users.LookupUser("BOB"), QString());
    QCOMPARE(users.LookupUser("CARL"), QString());
    QCOMPARE(users.LookupUser("../ETC"), QString());
    QCOMPARE(carl.pRegistry->KeyClass(RegKeys::Users), QString("Cached Data"));
}

// The result tells whether the file was taken in: false for an unchanged time without force, true
// once it is forced or the time differs.
void tst_UserDirectory::unchangedFileIsNotReadAgain()
{
    CExchangeWorld world;
    SWorldUser& carl = world.AddUser("CARL", "Carl Weiss", false);
    const QString path = world.File("USERS.INI");
    WriteUsers(path, "[Users]\nANNE=Anne Martin\n");
    Touch(path, 1700000000);
    CUserDirectory users(carl.Settings());

    QVERIFY(users.SyncUsers(false, false));
    QCOMPARE(Marker(*carl.pRegistry), QString("1700000000"));
    // Changed without a new time: not seen until forced.
    WriteUsers(path, "[Users]\nANNE=Anne Martin\nBOB=Bob Stone\n");
    // The same second as before hides the rewrite from a sync without force.
    Touch(path, 1700000000);
    QVERIFY(!users.SyncUsers(false, false));
    QCOMPARE(users.ListUsers(), QStringList{"ANNE"});
    QVERIFY(users.SyncUsers(true, false));
    QCOMPARE(users.ListUsers(), (QStringList{"ANNE", "BOB"}));
    // A new time is seen without force.
    WriteUsers(path, "[Users]\nANNE=deleted\nBOB=Bob Stone\n");
    // BOB is still cached from the forced sync, and ANNE is now marked deleted, so BOB alone is
    // left.
    Touch(path, 1700000100);
    QVERIFY(users.SyncUsers(false, false));
    QCOMPARE(users.ListUsers(), QStringList{"BOB"});
    QCOMPARE(Marker(*carl.pRegistry), QString("1700000100"));
}

// With no USERS.INI an unforced sync still succeeds: the stale marker goes, and the local entries
// stay.
void tst_UserDirectory::missingFileRemovesMarker()
{
    CExchangeWorld world;
    SWorldUser& carl = world.AddUser("CARL", "Carl Weiss", false);
    CUserDirectory users(carl.Settings());
    QVERIFY(users.CacheUser("DAVE", "Dave"));
    carl.pRegistry->SetString(RegKeys::Root, "UsersIniModifiedTime", "1700000000");

    QVERIFY(users.SyncUsers(false, false));
    QCOMPARE(Marker(*carl.pRegistry), QString("<none>"));
    QCOMPARE(users.ListUsers(), QStringList{"DAVE"});
    // A link planted as USERS.INI is not read through.
    WriteUsers(world.Root() + "/elsewhere.ini", "[Users]\nEVE=Eve\n");
    QVERIFY(QFile::link(world.Root() + "/elsewhere.ini", world.File("USERS.INI")));
    // Forced and with clear, the sync drops DAVE; EVE would be listed if the link were followed,
    // so the empty list shows both.
    QVERIFY(users.SyncUsers(true, true));
    QCOMPARE(users.ListUsers(), QStringList());
    QCOMPARE(Marker(*carl.pRegistry), QString("<none>"));
}

void tst_UserDirectory::everyNameListed()
{
    // 200 names of 8 characters need far more than 500 bytes: none is dropped.
    CExchangeWorld world;
    SWorldUser& carl = world.AddUser("CARL", "Carl Weiss", false);
    QByteArray text = "[Users]\n";
    QStringList expected;
    for (int i = 0; i < 200; ++i) {
        // Padded to four digits: USER0000 to USER0199, in file order, 1600 characters of names
        // alone.
        const QString name = QString("USER%1").arg(i, 4, 10, QChar('0'));
        expected.append(name);
        text += name.toUtf8() + "=Real name " + QByteArray::number(i) + "\n";
    }
    WriteUsers(world.File("USERS.INI"), text);
    CUserDirectory users(carl.Settings());
    QVERIFY(users.SyncUsers(true, true));
    QCOMPARE(users.ListUsers(), expected);
    QCOMPARE(users.LookupUser("USER0199"), QString("Real name 199"));
}

void tst_UserDirectory::lookupAndCacheEdits()
{
    CExchangeWorld world;
    SWorldUser& carl = world.AddUser("CARL", "Carl Weiss", false);
    CUserDirectory users(carl.Settings());
    QVERIFY(users.CacheUser("ANNE", "Anne"));
    QVERIFY(!users.CacheUser("A/B", "slash"));
    // A name of 10 characters (only by editing the registry) is never offered.
    carl.pRegistry->SetString(RegKeys::Users, "ABCDEFGHIJ", "Ten");
    QCOMPARE(users.ListUsers(), QStringList{"ANNE"});
    // Caching a known name again replaces its real name.
    QVERIFY(users.CacheUser("ANNE", "Anne Martin"));
    QCOMPARE(users.LookupUser("ANNE"), QString("Anne Martin"));
    QVERIFY(users.UncacheUser("ANNE"));
    // Removing a name that is no longer cached counts as success too.
    QVERIFY(users.UncacheUser("ANNE"));
    QCOMPARE(users.LookupUser("ANNE"), QString());
    // None of it reached the shared folder.
    QVERIFY(!QFile::exists(world.File("USERS.INI")));
}

void tst_UserDirectory::markDeleted()
{
    CExchangeWorld world;
    SWorldUser& carl = world.AddUser("CARL", "Carl Weiss", false);
    CUserDirectory users(carl.Settings());
    // Under this mask a plainly created file would end as 0600, so the 0660 checked below has to
    // be set in spite of it. The mask belongs to the whole process and is put back before a check
    // can leave the function.
    const mode_t old = ::umask(077);
    const bool marked = users.MarkUserDeleted("OLDCARL");
    ::umask(old);
    QVERIFY(marked);
    QVERIFY(!users.MarkUserDeleted("../X"));
    QCOMPARE(ProfileFile::ReadString(world.File("USERS.INI"), "Users", "OLDCARL", "", 256),
             QString("deleted"));
    QCOMPARE(Mode(world.File("USERS.INI")), 0660);
}

QTEST_MAIN(tst_UserDirectory)
#include "tst_userdirectory.moc"
