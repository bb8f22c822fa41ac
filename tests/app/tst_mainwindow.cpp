/*
 * Drives the main window through its start, its timers and its close, working on a settings store
 * at the path a test environment gives. A test first prepares that store (seeded with a user,
 * damaged, held by another connection or left missing), then constructs CMainWindow, whose
 * constructor opens it and reports the outcome through IsConstructed(). Where no user is stored,
 * the constructor runs the first-run dialog in a modal loop and does not return until it is
 * answered, so the answer is queued as a timer beforehand. Message boxes are collected by a
 * CScriptedAnswerer created before the window, and their texts are checked along with the stored
 * values.
 */
#include "app/MainWindow.h"
#include "common/StringTable.h"
#include "dialogs/DlgInit.h"
#include "editor/NoteTextFile.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <sqlite3.h>

// Qt Test runs a slot once for each row that its _data twin adds. The class has no fields: each
// test builds its own CTestEnv and window, so nothing is handed from one test to the next through
// it.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void damagedRegistrySetAsideWithItsNotes_data();
    void damagedRegistrySetAsideWithItsNotes();
    void unusableRegistryStopsTheStart_data();
    void unusableRegistryStopsTheStart();
    void damageWhileRunningToldOnce();
    void firstRunThroughTheDialog();
    void firstRunCancelled();
    void staysHidden();
    void startUpTick();
    void keyboardMethodReplaced();
    void closeSavesNotifyOn();
};

namespace {

// Writes the names that let a start pass without the first-run dialog. It has to run before the
// window is constructed. An empty sharedDir leaves the SharedDir value unwritten.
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

/** Answers the first-run dialog that comes next with a user, from its own loop. */
void AnswerFirstRun(const CTestEnv& env)
{
    // The zero timer cannot fire until an event loop runs, and the first one to run is the
    // dialog's own inside the CMainWindow constructor; queued after that constructor, it would
    // come too late. The shared directory is copied into the lambda because the call returns
    // before the lambda runs.
    QTimer::singleShot(0, qApp, [shared = env.SharedDir()] {
        auto* dlg = qobject_cast<CDlgInit*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        // The dialog's widgets are found by object names that are numbers: 1007 takes the short
        // name, 1008 the real name, 1010 the shared directory, and button 1 accepts.
        dlg->findChild<QLineEdit*>("1007")->setText("ANNE");
        dlg->findChild<QLineEdit*>("1008")->setText("Anne Martin");
        dlg->findChild<QLineEdit*>("1010")->setText(shared);
        dlg->findChild<QPushButton*>("1")->click();
    });
}

} // namespace

void TestMainWindow::damagedRegistrySetAsideWithItsNotes_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("garbage") << QByteArray("this is not a database at all\n").repeated(50);
    // The length is given because the zero byte belongs to the header: 15 characters and the zero
    // make 16 bytes. With the 84 filler bytes the file is 100 bytes long, just the size of an
    // SQLite file header, with no page content behind it.
    QByteArray header("SQLite format 3\0", 16);
    QTest::newRow("truncated database") << header + QByteArray(84, '\x01');
}

void TestMainWindow::damagedRegistrySetAsideWithItsNotes()
{
    // A damaged store no longer stops the start: it is kept aside, a new one is made, and
    // every note text file of the note folder comes back as a note.
    QFETCH(QByteArray, content);
    CTestEnv env;
    const QString noteDir = env.DataHome() + "/Plumtak1";
    CScriptedAnswerer answerer;
    QDir().mkpath(QFileInfo(env.RegistryPath()).path());
    QFile f(env.RegistryPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    QVERIFY(QDir().mkpath(noteDir));
    QVERIFY(PutNoteText(noteDir + "/NOTE12", "Shopping list\nmilk, bread"));
    // Exercises the making of a title: the blank lines are passed over and the commas dropped, so
    // ", Call, Bob ," gives "Call Bob". A comma left in would shift the later fields of the
    // comma-separated record.
    QVERIFY(PutNoteText(noteDir + "/NOTE40", "\n   \n, Call, Bob ,\nabout the keys"));
    // An empty text still counts as a note; it makes the third of the "3 notes" in the message.
    QVERIFY(PutNoteText(noteDir + "/NOTE41", ""));
    // Not note text files: a damaged text kept aside, a file of another name, a folder.
    QVERIFY(PutNoteText(noteDir + "/NOTE40.damaged", "old"));
    QVERIFY(PutNoteText(noteDir + "/NOTES", "not a note"));
    QVERIFY(QDir().mkpath(noteDir + "/NOTE77"));
    const QByteArray keptAside = FileBytes(noteDir + "/NOTE40.damaged");

    AnswerFirstRun(env);
    CMainWindow wnd(env.RegistryPath());
    QVERIFY(wnd.IsConstructed());

    const QString aside = env.RegistryPath() + ".damaged";
    QCOMPARE(FileBytes(aside), content);
    QVERIFY2(answerer.BoxTexts().size() == 1, qPrintable(answerer.BoxTexts().join('|')));
    const QString told = answerer.BoxTexts().front();
    QVERIFY2(told.contains("3 notes were recovered") && told.contains(aside) &&
                 told.contains(noteDir),
             qPrintable(told));

    CRegistry& reg = wnd.Registry();
    // NOTE12, NOTE40 and NOTE41 give their numbers; NOTE40.damaged, NOTES and the folder NOTE77
    // add none.
    QCOMPARE(reg.ValueNames(RegKeys::Notes), (QStringList{"12", "40", "41"}));
    // The title is the twelfth field of the record, index 11 counted from zero.
    auto title = [&reg](const char* id) {
        QString record;
        reg.QueryString(RegKeys::Notes, id, 1024, &record);
        return record.section(',', 11, 11);
    };
    QCOMPARE(title("12"), QString("Shopping list"));
    QCOMPARE(title("40"), QString("Call Bob"));
    QCOMPARE(title("41"), QString(" "));
    QString counter;
    QVERIFY(reg.QueryString(RegKeys::Root, "nNewId", 1024, &counter));
    // One above the highest recovered number, 41, so that a new note cannot take the number of a
    // recovered one.
    QCOMPARE(counter, QString("42"));
    // The texts themselves are untouched.
    QCOMPARE(FileBytes(noteDir + "/NOTE40.damaged"), keptAside);
}

void TestMainWindow::unusableRegistryStopsTheStart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told");
    QTest::newRow("a folder") << "folder"
                              << "Open registry failed. Plumtak stop !";
    QTest::newRow("another program's database") << "foreign"
                                                << "Open registry failed. Plumtak stop !";
    // The %1 is filled with the store's path when the message is compared; the other two rows have
    // no placeholder and are compared as they stand.
    QTest::newRow("busy") << "busy"
                          << "The settings store %1 is busy: another program holds it";
}

void TestMainWindow::unusableRegistryStopsTheStart()
{
    QFETCH(QString, kind);
    QFETCH(QString, told);
    CTestEnv env;
    CScriptedAnswerer answerer;
    const QString path = env.RegistryPath();
    QDir().mkpath(QFileInfo(path).path());
    // Declared outside the branches so that, in the busy case, its open batch lasts through the
    // window's whole construction.
    CRegistry holder;
    if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "foreign") {
        // A sound SQLite file holding only a foreign table: it opens as a database, so it must be
        // refused without being treated as damaged.
        sqlite3* db = nullptr;
        QVERIFY(sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK);
        QVERIFY(sqlite3_exec(db, "CREATE TABLE t (x)", nullptr, nullptr, nullptr) == SQLITE_OK);
        sqlite3_close(db);
    } else {
        SeedUser(path);
        // Another connection in the middle of a write.
        QVERIFY(holder.Open(path));
        holder.BeginBatch();
        QVERIFY(holder.SetString(RegKeys::Root, "YourName", "HELD"));
    }
    // The folder case has no file to read, so it leaves this empty and skips the byte comparison
    // below.
    const QByteArray before = QFileInfo(path).isFile() ? FileBytes(path) : QByteArray();

    CMainWindow wnd(path);
    QVERIFY(!wnd.IsConstructed());
    QCOMPARE(answerer.BoxTexts().size(), 1);
    QVERIFY2(answerer.BoxTexts().front().startsWith(told.arg(path)),
             qPrintable(answerer.BoxTexts().front()));
    // Nothing set aside: only damage is.
    QVERIFY(!QFileInfo::exists(path + ".damaged"));
    if (QFileInfo(path).isFile())
        QCOMPARE(FileBytes(path), before);
    // Ended only after the bytes are compared, since completing the held write may itself change
    // the file.
    holder.EndBatch();
}

void TestMainWindow::damageWhileRunningToldOnce()
{
    CTestEnv env;
    CScriptedAnswerer answerer;
    SeedUser(env.RegistryPath());
    {
        // More than a connection keeps in memory, so that later reads come from the file.
        CRegistry reg;
        // 1000 values of 4000 characters make about 4 million characters. The inner scope closes
        // this connection before the window opens its own.
        QVERIFY(reg.Open(env.RegistryPath()));
        QVERIFY(reg.CreateKey(RegKeys::Users, "Cached Data"));
        reg.BeginBatch();
        for (int i = 0; i < 1000; ++i)
            QVERIFY(reg.SetString(RegKeys::Users, QString("USER%1").arg(i), QString(4000, 'u')));
        QVERIFY(reg.EndBatch());
        QVERIFY(reg.Flush(RegKeys::Users));
    }
    CMainWindow wnd(env.RegistryPath());
    QVERIFY(wnd.IsConstructed());
    QVERIFY(answerer.m_boxes.isEmpty());

    QFile file(env.RegistryPath());
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Overwrites every second block of 4096 bytes while the window holds the store open: 16384 to
    // 20479, then 24576 to 28671, and so on. The first 16384 bytes, with the database header, stay
    // intact.
    for (qint64 at = 16384; at < file.size(); at += 8192) {
        file.seek(at);
        file.write(QByteArray(4096, '\xA5'));
    }
    file.close();
    // Reads and writes go on meeting the damage; it is told once, naming the file.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 1000; ++i) {
            QString value;
            // The results of both calls are ignored because failures are expected here; what
            // counts is that they meet the damage.
            wnd.Registry().QueryString(RegKeys::Users, QString("USER%1").arg(i), 8192, &value);
            wnd.Registry().SetString(RegKeys::Users, QString("USER%1").arg(i), "x");
        }
    QVERIFY(wnd.Registry().IsDamaged());
    // The message may arrive through the event loop, hence the wait. Events are then processed
    // once more and the count is checked again, so that a second message still queued would show.
    QTRY_COMPARE(answerer.BoxTexts().size(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(answerer.BoxTexts().size(), 1);
    QVERIFY2(answerer.BoxTexts().front().contains(env.RegistryPath() + " is damaged"),
             qPrintable(answerer.BoxTexts().front()));
}

void TestMainWindow::firstRunThroughTheDialog()
{
    CTestEnv env;
    CScriptedAnswerer answerer;
    bool seen = false;
    // A failed check inside the lambda leaves only the lambda. "seen" then stays false, and the
    // check after the construction fails the test.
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
    // Accepting the dialog also enters the user in the shared directory's USERS.INI, with the
    // short name as key and the real name as value.
    QCOMPARE(ProfileFile::ReadString(env.SharedDir() + "/USERS.INI", "Users", "ANNE", "", 256),
             QString("Anne Martin"));
}

void TestMainWindow::firstRunCancelled()
{
    CTestEnv env;
    CScriptedAnswerer answerer;
    // Button 2 cancels. The start still goes through: the window counts as constructed, one
    // message tells of the missing parameters, and the user name stays empty.
    QTimer::singleShot(0, this, [] {
        if (auto* dlg = qobject_cast<CDlgInit*>(QApplication::activeModalWidget()))
            dlg->findChild<QPushButton*>("2")->click();
    });
    CMainWindow wnd(env.RegistryPath());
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
    // Three separate ways of showing a widget are tried, and none may make this window visible.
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
        // Stored before the window exists, because its constructor opens the store.
        reg.SetString(RegKeys::Root, "CommMode", "1");
        reg.SetString(RegKeys::Root, "RefreshRate", "1");
    }
    CMainWindow wnd(env.RegistryPath());
    QVERIFY(wnd.IsConstructed());
    wnd.StartTimer(CMainWindow::TIMER__START_UP, 10);
    // Runs the event loop until the tick has stopped its own timer. The three timers below are
    // checked without further waiting, so the tick must have started them by then.
    QTRY_VERIFY(!wnd.IsTimerActive(CMainWindow::TIMER__START_UP));
    QVERIFY(wnd.IsTimerActive(CMainWindow::TIMER__LOOK_FOR_ALARM));
    QVERIFY(wnd.IsTimerActive(CMainWindow::TIMER__DISPLAY_NB_NOTES));
    QVERIFY(wnd.IsTimerActive(CMainWindow::TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR));
    QCOMPARE(wnd.m_bNbNotesTimer, 1);

    // Changing the flag does not touch the timer by itself; UpdateNbNotesTimer() applies it, and
    // m_bNbNotesTimer must follow the timer's real state.
    wnd.m_bDisplayNbNotes = 0;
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
        // A stored 0 is replaced during construction by 1, both in the member and in the store, so
        // the old value does not return at the next start.
        reg.SetDword(RegKeys::Root, "AddNoteMethode", 0);
    }
    CMainWindow wnd(env.RegistryPath());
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
    // With a minute's interval the timer does not fire during the test; it is there to show that
    // closing stops it.
    wnd.StartTimer(CMainWindow::TIMER__LOOK_FOR_ALARM, 60000);
    wnd.close();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!wnd.IsTimerActive(CMainWindow::TIMER__LOOK_FOR_ALARM));
    uint32_t stored = 0;
    // The flag was set on the member alone, so finding 1 in the store shows that closing wrote it.
    QVERIFY(wnd.Registry().QueryDword(RegKeys::Root, "NotifyOn", &stored));
    QCOMPARE(stored, 1u);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
