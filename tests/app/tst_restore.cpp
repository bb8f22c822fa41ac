#include "app/MainWindow.h"
#include "editor/NoteTextFile.h"
#include "editor/RtfEdit.h"
#include "note/WndNote.h"
#include "platform/Registry.h"
#include "tests/support/FileStamps.h"
#include "tests/support/NoteInput.h"
#include "tests/support/NoteTestKit.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QIcon>
#include <QMap>
#include <QTest>
#include <QTextDocument>
#include <QWindow>

// What a start costs in writes: restored notes that are as stored write nothing, changed
// ones are written at once, and the restore's writes share one transaction.
class TestRestore : public QObject
{
    Q_OBJECT
private slots:
    void unchangedRestoreWritesNothing();
    void changesAreSavedAtOnce_data();
    void changesAreSavedAtOnce();
    void restoreWritesChangedRecordsTogether();
    void defaultFontChangedElsewhereIsUsed();
    void restoredTextStarts_data();
    void restoredTextStarts();
    void startUpTickIsPrecise();
    void noteWindowsCarryNoIconImage();
};

namespace {

using namespace NoteInput;

// Records as this program writes them, with a creation moment that a rewrite would
// replace by the time of loading.
const QString kNormal = "10,10,240,160,10,10,0,0,1,255, ,Normal,you !,1234567,0,-1";
const QString kReduced = "300,10,530,160,300,40,0,1,0,0, ,Reduced,you !,1234567,0,-1";
const QString kNoFile = "10,300,240,450,10,300,0,0,1,65280, ,No file,you !,1234567,0,-1";

bool WriteText(const QString& path, const QString& text)
{
    QTextDocument doc;
    doc.setPlainText(text);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           NoteTextFile::Save(file, doc, QString(), NoteTextFile::NoteStorage);
}

// Activates every note in turn, as clicking through them does: each loses the activation
// to the next one and saves itself.
bool ActivateEach(CMainWindow& main)
{
    // The restore's own activation of its last note comes first.
    CWndNote* last = main.m_aNotes.value(main.m_aNotes.size() - 1);
    if (!last || !QTest::qWaitFor([last] { return QApplication::activeWindow() == last; }))
        return false;
    for (CWndNote* note : QList<CWndNote*>(main.m_aNotes)) {
        note->activateWindow();
        if (!QTest::qWaitFor([note] { return QApplication::activeWindow() == note; }))
            return false;
    }
    return true;
}

} // namespace

void TestRestore::unchangedRestoreWritesNothing()
{
    CNoteTestKit kit;
    kit.StoreRecord(10, kNormal);
    kit.StoreRecord(11, kReduced);
    kit.StoreRecord(12, kNoFile);
    QVERIFY(WriteText(kit.m_env.NoteDir() + "/NOTE10", "Buy milk"));
    QVERIFY(WriteText(kit.m_env.NoteDir() + "/NOTE11", "Call Anne"));
    QVERIFY(kit.Start());
    const QMap<QString, QString> files = FileStamps(kit.m_env.NoteDir());
    QCOMPARE(files.size(), 2);
    const int64_t commits = kit.m_pMain->Registry().CommitCount();
    const int64_t changes = kit.m_pMain->Registry().Stamp().nChanges;

    kit.StartUpTick();
    QCOMPARE(kit.m_pMain->m_aNotes.size(), 3);
    QCOMPARE(NoteById(*kit.m_pMain, 10)->m_pTextChild->toPlainText(), QString("Buy milk"));
    QVERIFY(ActivateEach(*kit.m_pMain));
    QCOMPARE(kit.m_pMain->Registry().CommitCount(), commits);
    QCOMPARE(kit.m_pMain->Registry().Stamp().nChanges, changes);
    QCOMPARE(FileStamps(kit.m_env.NoteDir()), files);

    // The close saves every note once more: still nothing to write for them.
    kit.m_pMain->OnClose();
    QCOMPARE(kit.StoredRecord(10), kNormal);
    QCOMPARE(kit.StoredRecord(11), kReduced);
    QCOMPARE(kit.StoredRecord(12), kNoFile);
    QCOMPARE(FileStamps(kit.m_env.NoteDir()), files);
}

void TestRestore::changesAreSavedAtOnce_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("move");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("record");
    QTest::newRow("moved") << 10 << true << QString() << "40,320,270,470,";
    QTest::newRow("typed") << 10 << false << "more " << kNormal;
    QTest::newRow("typed into a note without file") << 12 << false << "first " << kNoFile;
}

void TestRestore::changesAreSavedAtOnce()
{
    QFETCH(int, id);
    QFETCH(bool, move);
    QFETCH(QString, typed);
    QFETCH(QString, record);
    CNoteTestKit kit;
    kit.StoreRecord(10, kNormal);
    kit.StoreRecord(11, kReduced);
    kit.StoreRecord(12, kNoFile);
    QVERIFY(WriteText(kit.m_env.NoteDir() + "/NOTE10", "Buy milk"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, id);
    QVERIFY(note && note->m_pTextChild);
    QTRY_COMPARE(QApplication::activeWindow(), kit.m_pMain->m_aNotes.last());
    note->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), note);
    const QMap<QString, QString> files = FileStamps(kit.m_env.NoteDir());
    const int64_t commits = kit.m_pMain->Registry().CommitCount();

    if (move)
        note->move(40, 320);
    if (!typed.isEmpty())
        QTest::keyClicks(note->m_pTextChild, typed);
    CWndNote* other = NoteById(*kit.m_pMain, 11);
    other->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), other);

    const QString path = kit.m_env.NoteDir() + "/NOTE" + QString::number(id);
    QVERIFY(kit.StoredRecord(id).startsWith(record));
    QCOMPARE(kit.m_pMain->Registry().CommitCount(), commits + (move ? 1 : 0));
    const QMap<QString, QString> now = FileStamps(kit.m_env.NoteDir());
    if (typed.isEmpty()) {
        QCOMPARE(now, files);
        return;
    }
    QVERIFY(now.value("NOTE" + QString::number(id)) != files.value("NOTE" + QString::number(id)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QTextDocument doc;
    QVERIFY(NoteTextFile::Load(file, "ANNE", NoteTextFile::NoteStorage, &doc));
    QVERIFY(doc.toPlainText().startsWith(typed));
}

void TestRestore::restoreWritesChangedRecordsTogether()
{
    CNoteTestKit kit;
    // Records of only their places, as an older program left them: each is written back
    // whole, and both in one transaction.
    kit.StoreRecord(10, "100,100,330,250,100,100");
    kit.StoreRecord(11, kReduced);
    kit.StoreRecord(12, "400,100,630,250,400,100");
    QVERIFY(kit.Start());
    const int64_t commits = kit.m_pMain->Registry().CommitCount();
    kit.StartUpTick();
    QCOMPARE(kit.m_pMain->m_aNotes.size(), 3);
    QCOMPARE(kit.m_pMain->Registry().CommitCount(), commits + 1);
    QCOMPARE(kit.StoredRecord(10).split(',').size(), 16);
    QCOMPARE(kit.StoredRecord(12).split(',').size(), 16);
    QVERIFY(kit.StoredRecord(12).startsWith("400,100,630,250,400,100,"));
    QCOMPARE(kit.StoredRecord(11), kReduced);
}

void TestRestore::defaultFontChangedElsewhereIsUsed()
{
    CNoteTestKit kit;
    kit.StoreRecord(10, kNormal);
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* first = NoteById(*kit.m_pMain, 10);
    QVERIFY(first && first->m_pTextChild);
    QCOMPARE(first->m_pTextChild->currentFont().pointSizeF(), 16.0);

    // Another writer of the store changes the default font: the next note takes it.
    {
        CRegistry other;
        QVERIFY(other.Open(kit.m_env.RegistryPath()));
        QVERIFY(other.SetDword(RegKeys::Font, "Height", 200));
    }
    kit.AnswerNextTitlePrompt("Second");
    kit.m_pMain->CreateNewNote();
    CWndNote* second = kit.m_pMain->m_aNotes.value(1);
    QVERIFY(second && second->m_pTextChild);
    QCOMPARE(second->m_pTextChild->currentFont().pointSizeF(), 10.0);
}

void TestRestore::restoredTextStarts_data()
{
    QTest::addColumn<QByteArray>("file"); // "" for none
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("defaultsPending");
    // A stored text keeps its own look; a note without one, or whose file cannot be
    // read, is the empty default note, and only one whose file was never opened still
    // waits for a new note's paragraph defaults.
    QTest::newRow("text of its own") << QByteArray("own") << "Buy milk" << 9.0 << false;
    QTest::newRow("no text file") << QByteArray() << "" << 16.0 << true;
    QTest::newRow("damaged file") << QByteArray("\x01\x02garbage") << "" << 16.0 << false;
}

void TestRestore::restoredTextStarts()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(double, points);
    QFETCH(bool, defaultsPending);
    CNoteTestKit kit;
    kit.StoreRecord(10, kNormal);
    const QString path = kit.m_env.NoteDir() + "/NOTE10";
    if (file == "own") {
        QTextDocument doc;
        QTextCursor(&doc).insertText(QStringLiteral("Buy milk"), [] {
            QTextCharFormat f;
            f.setFontPointSize(9);
            return f;
        }());
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(NoteTextFile::Save(out, doc, QString(), NoteTextFile::NoteStorage));
    } else if (!file.isEmpty()) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(file), file.size());
    }
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note && note->m_pTextChild);
    QVERIFY(note->m_pTextChild->isVisible());
    QCOMPARE(note->m_pTextChild->toPlainText(), text);
    QCOMPARE(note->m_pTextChild->currentFont().pointSizeF(), points);
    QCOMPARE(note->m_pTextChild->IsParagraphDefaultsPending(), defaultsPending);
    QVERIFY(!note->m_pTextChild->document()->isModified());
    QVERIFY(!note->m_pTextChild->document()->isUndoAvailable());
}

void TestRestore::startUpTickIsPrecise()
{
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    kit.m_pMain->StartTimer(CMainWindow::TIMER__START_UP, 3500);
    const QList<QAbstractEventDispatcher::TimerInfo> timers =
        QAbstractEventDispatcher::instance()->registeredTimers(kit.m_pMain.get());
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers[0].interval, 3500);
    QCOMPARE(timers[0].timerType, Qt::PreciseTimer);
}

void TestRestore::noteWindowsCarryNoIconImage()
{
    // A window without an icon of its own would carry the program's, every size of it.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/plumtak.svg")));
    QVERIFY(!QApplication::windowIcon().pixmap(64).isNull());
    CNoteTestKit kit;
    kit.StoreRecord(10, kNormal);
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note && note->windowHandle());
    const QIcon icon = note->windowHandle()->icon();
    for (int size : {16, 32, 64, 128})
        QVERIFY(icon.pixmap(size).isNull());
    // The program's own icon is offered again once the notes are made.
    QVERIFY(!QApplication::windowIcon().pixmap(64).isNull());
    QApplication::setWindowIcon(QIcon());
}

QTEST_MAIN(TestRestore)
#include "tst_restore.moc"
