// The program's start on a shared folder whose locks stay on this machine (an sshfs mount):
// it says so, naming the file system and the supported ones, and does not scan the folder;
// with the risk accepted it starts as on any folder.

#include "app/MainWindow.h"
#include "ExchangeWorld.h"
#include "SshShare.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TestEnv.h"

#include <QTest>

class tst_RefusedShareStart : public QObject
{
    Q_OBJECT

private slots:
    void startOnTheShare_data();
    void startOnTheShare();
};

void tst_RefusedShareStart::startOnTheShare_data()
{
    QTest::addColumn<bool>("acceptRisk");
    QTest::newRow("refused") << false;
    QTest::newRow("risk accepted") << true;
}

void tst_RefusedShareStart::startOnTheShare()
{
    QFETCH(bool, acceptRisk);
    CExchangeWorld world;
    CSshShare share(world.Root());
    const QString mount = world.Root() + "/machine1";
    REQUIRE_SSHFS_MOUNTS(world, share, {mount});
    const CAcceptedRisk risk(acceptRisk); // the programs started inherit it

    CTestEnv env;
    {
        CRegistry reg;
        QVERIFY(reg.Open(env.RegistryPath()));
        QVERIFY(reg.CreateKey(RegKeys::Root, "Application Global Data"));
        QVERIFY(reg.SetString(RegKeys::Root, "YourName", "ANNE"));
        QVERIFY(reg.SetString(RegKeys::Root, "YourRealName", "Anne Martin"));
        QVERIFY(reg.SetString(RegKeys::Root, "SharedDir", mount));
        QVERIFY(reg.SetString(RegKeys::Root, "CommMode", "1"));
        QVERIFY(reg.SetString(RegKeys::Root, "RefreshRate", "1"));
    }
    CScriptedAnswerer answers;
    CMainWindow wnd(env.RegistryPath());
    QVERIFY(wnd.IsConstructed());
    wnd.StartTimer(CMainWindow::TIMER__START_UP, 10);
    QTRY_VERIFY(!wnd.IsTimerActive(CMainWindow::TIMER__START_UP));
    QVERIFY(wnd.IsTimerActive(CMainWindow::TIMER__LOOK_FOR_ALARM));
    QCOMPARE(wnd.IsTimerActive(CMainWindow::TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR),
             acceptRisk);
    const QStringList boxes = answers.BoxTexts();
    if (acceptRisk) {
        QCOMPARE(boxes, QStringList());
    } else {
        QCOMPARE(boxes.size(), 1);
        for (const char* part : {"fuse.sshfs", "NFS with locking", "SMB/CIFS with byte-range locks",
                                 "local folder", "PLUMTAK_ACCEPT_SHARE_RISK=1"})
            QVERIFY2(boxes[0].contains(QLatin1String(part)), qPrintable(boxes[0]));
        QVERIFY(boxes[0].contains(mount));
    }
}

QTEST_MAIN(tst_RefusedShareStart)
#include "tst_refusedsharestart.moc"
