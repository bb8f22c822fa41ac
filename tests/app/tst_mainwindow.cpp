/*
 * Constructs a main window over a prepared registry and checks what the start, the start-up tick
 * and the close leave behind. The constructor does the start itself, including a modal dialog on a
 * first run, so whatever a test wants it to find or to answer has to be in place before the window
 * is made. The tests then read the window's members and timers, the recorded message boxes and the
 * stored values.
 */
#include "app/MainWindow.h"
#include "common/StringTable.h"
#include "dialogs/DlgInit.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void damagedRegistryStopsTheStart_data();
    void damagedRegistryStopsTheStart();
    void firstRunThroughTheDialog();
    void firstRunCancelled();
    void staysHidden();
    void startUpTick();
    void keyboardMethodReplaced();
    void closeSavesNotifyOn();
};

namespace {

// With a user name stored, the start gets by without the first-run dialog, which would block the
// constructor. A failing QVERIFY here returns only from this helper: the test is marked as failed,
// but its body runs on.
void SeedUser(const QString& registryPath, const QString& sharedDir = QString())
{
    CRegistry reg;
    QVERIFY(reg.Open(registryPath));
    QVERIFY(reg.CreateKey(RegKeys::Root, "Application Global Data"));
    QVERIFY(reg.SetString(RegKeys::Root, "YourName", "ANNE"));
    QVERIFY(reg.SetString(RegKeys::Root, "YourRealName", "Anne Martin"));
    if (!sharedDir.isEmpty())
        QVERIFY(reg.SetString(RegKeys::Root, "SharedDir", sharedDir));
}

// A file that cannot be opened also gives an empty array, which the damaged contents, never empty,
// cannot match.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void TestMainWindow::damagedRegistryStopsTheStart_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("garbage") << QByteArray("this is not a database at all\n").repeated(50);
    // The explicit length keeps the zero byte after the 15 characters, where the array would
    // otherwise end. With the 84 filler bytes the file has 100 bytes, the size of an SQLite header
    // and nothing beyond it.
    QByteArray header("SQLite format 3\0", 16);
    QTest::newRow("truncated database") << header + QByteArray(84, '\x01');
}

void TestMainWindow::damagedRegistryStopsTheStart()
{
    QFETCH(QByteArray, content);
    CTestEnv env;
    CScriptedAnswerer answerer;
    QDir().mkpath(QFileInfo(env.RegistryPath()).path());
    QFile f(env.RegistryPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();

    CMainWindow wnd(env.RegistryPath());
    QVERIFY(!wnd.IsConstructed());
    QCOMPARE(answerer.BoxTexts(), QStringList{"Open registry failed. Plumtak stop !"});
    // A refused start must leave the damaged file byte for byte as it was.
    QCOMPARE(ReadAll(env.RegistryPath()), content);
}

void TestMainWindow::firstRunThroughTheDialog()
{
    CTestEnv env;
    CScriptedAnswerer answerer;
    bool seen = false;
    // The zero timer fires inside the dialog's own event loop, while the constructor below is
    // still running. If no dialog is up, QVERIFY leaves just this lambda and seen stays false.
    QTimer::singleShot(0, this, [&] {
        auto* dlg = qobject_cast<CDlgInit*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        seen = true;
        dlg->findChild<QLineEdit*>("1007")->setText("ANNE");
        dlg->findChild<QLineEdit*>("1008")->setText("Anne Martin");
        dlg->findChild<QLineEdit*>("1010")->setText(env.SharedDir());
        dlg->findChild<QPushButton*>("1")->click();
    });
    CMainWindow wnd(env.RegistryPath());
    QVERIFY(seen);
    QVERIFY(wnd.IsConstructed());
    QCOMPARE(wnd.m_bFirstRun, 1);
    QCOMPARE(wnd.m_strYourName, QString("ANNE"));
    QCOMPARE(wnd.m_nCommMode, int16_t(1));
    QVERIFY(answerer.m_boxes.isEmpty());
    QCOMPARE(ProfileFile::ReadString(env.SharedDir() + "/USERS.INI", "Users", "ANNE", "", 256),
             QString("Anne Martin"));
}

void TestMainWindow::firstRunCancelled()
{
    CTestEnv env;
    CScriptedAnswerer answerer;
    QTimer::singleShot(0, this, [] {
        if (auto* dlg = qobject_cast<CDlgInit*>(QApplication::activeModalWidget()))
            dlg->findChild<QPushButton*>("2")->click();
    });
    CMainWindow wnd(env.RegistryPath());
    // Cancelling does not stop the start: the window is constructed, with an empty name and one
    // box about it.
    QVERIFY(wnd.IsConstructed());
    QCOMPARE(answerer.BoxTexts(), QStringList{LoadString(IDS_PARAMS_MISSING)});
    QVERIFY(answerer.m_boxes[0].nFlags & MB_SYSTEMMODAL);
    QVERIFY(wnd.m_strYourName.isEmpty());
}

void TestMainWindow::staysHidden()
{
    CTestEnv env;
    SeedUser(env.RegistryPath());
    CMainWindow wnd(env.RegistryPath());
    QVERIFY(wnd.IsConstructed());
    QCOMPARE(wnd.windowTitle(), QString("Plumtak 1"));
    wnd.show();
    wnd.setVisible(true);
    wnd.showNormal();
    QVERIFY(!wnd.isVisible());
}

void TestMainWindow::startUpTick()
{
    CTestEnv env;
    SeedUser(env.RegistryPath(), env.SharedDir());
    {
        CRegistry reg;
        QVERIFY(reg.Open(env.RegistryPath()));
        reg.SetString(RegKeys::Root, "CommMode", "1");
        reg.SetString(RegKeys::Root, "RefreshRate", "1");
    }
    CMainWindow wnd(env.RegistryPath());
    QVERIFY(wnd.IsConstructed());
    // The tick ends its own timer, so the timer's disappearance shows that it has run; the three
    // follow-up timers must be active by then.
    wnd.StartTimer(CMainWindow::TIMER__START_UP, 10);
    QTRY_VERIFY(!wnd.IsTimerActive(CMainWindow::TIMER__START_UP));
    QVERIFY(wnd.IsTimerActive(CMainWindow::TIMER__LOOK_FOR_ALARM));
    QVERIFY(wnd.IsTimerActive(CMainWindow::TIMER__DISPLAY_NB_NOTES));
    QVERIFY(wnd.IsTimerActive(CMainWindow::TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR));
    QCOMPARE(wnd.m_bNbNotesTimer, 1);

    wnd.m_bDisplayNbNotes = 0;
    // With the flag at 0, the update stops the running timer and resets m_bNbNotesTimer with it.
    wnd.UpdateNbNotesTimer();
    QVERIFY(!wnd.IsTimerActive(CMainWindow::TIMER__DISPLAY_NB_NOTES));
    QCOMPARE(wnd.m_bNbNotesTimer, 0);
}

void TestMainWindow::keyboardMethodReplaced()
{
    CTestEnv env;
    SeedUser(env.RegistryPath());
    {
        CRegistry reg;
        QVERIFY(reg.Open(env.RegistryPath()));
        reg.SetDword(RegKeys::Root, "AddNoteMethode", 0);
    }
    CMainWindow wnd(env.RegistryPath());
    // The stored 0 is replaced by 1 during construction, in the member and in the registry alike.
    QCOMPARE(wnd.m_nAddNoteMethode, int16_t(1));
    uint32_t stored = 0;
    QVERIFY(wnd.Registry().QueryDword(RegKeys::Root, "AddNoteMethode", &stored));
    QCOMPARE(stored, 1u);
}

void TestMainWindow::closeSavesNotifyOn()
{
    CTestEnv env;
    SeedUser(env.RegistryPath());
    CMainWindow wnd(env.RegistryPath());
    QSignalSpy closed(&wnd, &CMainWindow::Closed);
    wnd.m_bNotifyOn = 1;
    // A minute is far longer than the test takes, so the timer is still pending when the close has
    // to stop it.
    wnd.StartTimer(CMainWindow::TIMER__LOOK_FOR_ALARM, 60000);
    wnd.close();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!wnd.IsTimerActive(CMainWindow::TIMER__LOOK_FOR_ALARM));
    uint32_t stored = 0;
    QVERIFY(wnd.Registry().QueryDword(RegKeys::Root, "NotifyOn", &stored));
    QCOMPARE(stored, 1u);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
