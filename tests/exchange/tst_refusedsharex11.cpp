// A shared folder on an sshfs mount chosen in "Your configuration" from the send dialog,
// with the real keyboard: the program says at once that the folder's locks stay on this
// machine, and again at the next start; with the risk accepted it sends through the mount.

#include "ExchangeWorld.h"
#include "SshShare.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QTest>

class TestRefusedShareX11 : public QObject
{
    Q_OBJECT
private slots:
    void chooseTheMountedFolder_data();
    void chooseTheMountedFolder();
};

void TestRefusedShareX11::chooseTheMountedFolder_data()
{
    QTest::addColumn<bool>("acceptRisk");
    QTest::newRow("refused") << false;
    QTest::newRow("risk accepted") << true;
}

void TestRefusedShareX11::chooseTheMountedFolder()
{
    QFETCH(bool, acceptRisk);
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    // The keyboard goes back to the send dialog when the dialog it opened closes.
    REQUIRE_WINDOW_MANAGER(display,
                           "no window manager to give the keyboard back to the send dialog");
    CExchangeWorld world;
    CSshShare share(world.Root());
    const QString mount = world.Root() + "/machine1";
    REQUIRE_SSHFS_MOUNTS(world, share, {mount});
    const CAcceptedRisk risk(acceptRisk); // the programs started inherit it

    // ANNE starts on a folder of this machine, then names the mounted one, where BOB is.
    QVERIFY(CSharedFolder::WriteEntry(world.File("USERS.INI"), "Users", "BOB", "Bob Stone"));
    QTemporaryDir local;
    QVERIFY(local.isValid());
    CX11Program anne(display, PLUMTAK_BINARY);
    anne.SetString("SharedDir", local.path());
    anne.SetString("CommMode", "1");
    anne.SetDword("KeepLocalCopy", 1);
    const QRect place(40, 300, 230, 150);
    anne.StoreNormal(10, place, "To send");
    QVERIFY(anne.Start(1));
    QVERIFY(display.WaitForNoWindow("^Plumtak$", 15000));
    const QString note = anne.NoteAt(place.topLeft());
    QVERIFY(!note.isEmpty());

    display.Click(anne.SlotPoint(note, 2));
    QVERIFY(!display.WaitForWindow("^Send this note to ...$").isEmpty());
    display.Keys({"alt+y"});
    QVERIFY(!display.WaitForWindow("^Your configuration$").isEmpty());
    display.Keys({"alt+d", "ctrl+a"});
    display.Type(mount);
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow("^Your configuration$"));
    if (!acceptRisk) {
        // Told at once, before anything is sent.
        QVERIFY2(!display.WaitForWindow("^Plumtak$").isEmpty(),
                 qPrintable(display.VisibleTitles().join(", ")));
        display.Keys({"Return"});
        QVERIFY(display.WaitForNoWindow("^Plumtak$"));
        display.Keys({"alt+c"});
    } else {
        // ANNE is now in the user list of the mounted folder; her note goes to BOB through it.
        QTRY_COMPARE_WITH_TIMEOUT(
            ProfileFile::ReadString(world.File("USERS.INI"), "Users", "ANNE", "", 256),
            QString("Anne Martin"), 10000);
        // Opened again, the dialog's list of that folder has the keyboard.
        display.Keys({"alt+c"});
        QVERIFY(display.WaitForNoWindow("^Send this note to ...$"));
        display.Click(anne.SlotPoint(note, 2));
        QVERIFY(!display.WaitForWindow("^Send this note to ...$").isEmpty());
        display.Keys({"ctrl+a", "alt+s"});
    }
    QVERIFY2(display.WaitForNoWindow("^Send this note to ...$"),
             qPrintable(display.VisibleTitles().join(", ")));
    QVERIFY(anne.Stop());
    CRegistry reg;
    QVERIFY(reg.Open(anne.Env().RegistryPath()));
    QString stored;
    QVERIFY(reg.QueryString(RegKeys::Root, "SharedDir", 1024, &stored));
    QCOMPARE(stored, mount);
    if (acceptRisk) {
        QCOMPARE(ProfileFile::KeyList(world.File("BOB.INI"), "Notes").size(), 1);
        return;
    }
    QVERIFY(!QFile::exists(world.File("BOB.INI")));

    // The next start says it again.
    QVERIFY(anne.Start(1));
    QVERIFY2(!display.WaitForWindow("^Plumtak$").isEmpty(),
             qPrintable(display.VisibleTitles().join(", ")));
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow("^Plumtak$"));
    QVERIFY(anne.Stop());
}

X_SCENARIO_GUILESS_MAIN(TestRefusedShareX11)
#include "tst_refusedsharex11.moc"
