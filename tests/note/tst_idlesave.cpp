#include "app/MainWindow.h"
#include "editor/NoteTextFile.h"
#include "editor/RtfEdit.h"
#include "note/WndNote.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "tests/support/FileBytes.h"
#include "tests/support/NoteInput.h"
#include "tests/support/NoteTestKit.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextDocument>

#include <memory>

#include <sys/stat.h>

// A note whose text changes saves itself once the typing pauses, while it keeps the
// activation: nothing typed is lost to a kill or a lost display for longer than the pause,
// and a long text is not written at every key.
class TestIdleSave : public QObject
{
    Q_OBJECT
private slots:
    void typingSavedAfterPause_data();
    void typingSavedAfterPause();
    void typingThatNeverPausesIsSaved();
    void welcomeNoteSavedAfterPause();
    void unchangedNoteWritesNothing();
    void closingNoteEndsTheWait();
};

namespace {

using namespace NoteInput;

const char kRecord[] = "10,10,240,160,10,10,0,0,1,255, ,Ten,you !,-1,0,-1";

/** The file's identity: each save replaces the file, so a new one means a new save. */
QString Stamp(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    return QStringLiteral("%1:%2").arg(st.st_ino).arg(st.st_mtim.tv_nsec);
}

/** Stores note 10 with text, starts the kit and gives the note the keyboard. */
CWndNote* StartTyping(CNoteTestKit& kit, const QString& text)
{
    kit.StoreRecord(10, kRecord);
    QDir().mkpath(kit.m_env.NoteDir());
    QTextDocument doc;
    doc.setPlainText(text);
    QFile file(kit.m_env.NoteDir() + "/NOTE10");
    if (!file.open(QIODevice::WriteOnly) ||
        !NoteTextFile::Save(file, doc, QString(), NoteTextFile::NoteStorage))
        return nullptr;
    file.close();
    if (!kit.Start())
        return nullptr;
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    if (!note || !note->m_pTextChild)
        return nullptr;
    note->activateWindow();
    if (!QTest::qWaitFor([note] { return QApplication::activeWindow() == note; }))
        return nullptr;
    note->m_pTextChild->setFocus();
    QTextCursor end = note->m_pTextChild->textCursor();
    end.movePosition(QTextCursor::End);
    note->m_pTextChild->setTextCursor(end);
    return note;
}

} // namespace

void TestIdleSave::typingSavedAfterPause_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("a word") << " milk";
    QTest::newRow("a long text, key by key") << QString(" and then some more words").repeated(8);
}

void TestIdleSave::typingSavedAfterPause()
{
    QFETCH(QString, typed);
    CNoteTestKit kit;
    CWndNote* note = StartTyping(kit, "Shopping:");
    QVERIFY(note);
    const QString path = kit.m_env.NoteDir() + "/NOTE10";
    const QString before = Stamp(path);

    for (const QChar c : typed)
        QTest::keyClick(note->windowHandle(), c.toLatin1());
    // Typed without a pause: nothing written yet, one save waiting.
    QCOMPARE(note->m_pTextChild->toPlainText(), "Shopping:" + typed);
    QCOMPARE(Stamp(path), before);
    QVERIFY(note->IsIdleSavePending());

    // The note keeps the activation all along, and its text reaches the file.
    QTRY_COMPARE_WITH_TIMEOUT(NoteTextOf(path), "Shopping:" + typed, 5000);
    QCOMPARE(QApplication::activeWindow(), note);
    QVERIFY(!note->IsIdleSavePending());
    const QString saved = Stamp(path);
    QVERIFY(saved != before);
    QCOMPARE(kit.StoredRecord(10).section(',', 11, 11), QString("Ten"));

    // Once saved, nothing more is written until the text changes again.
    QCoreApplication::processEvents();
    QCOMPARE(Stamp(path), saved);
    QTest::keyClick(note->windowHandle(), '!');
    QTRY_COMPARE_WITH_TIMEOUT(NoteTextOf(path), "Shopping:" + typed + "!", 5000);
}

void TestIdleSave::typingThatNeverPausesIsSaved()
{
    // Each key comes before the pause is over, for longer than a save may wait: the save
    // then comes at once, without the pause.
    CTestClock clock;
    clock.SetTickCount(0xFFFFF000u); // the tick count wraps on the way
    Platform::SetClock(&clock);
    // The system clock comes back however the test ends.
    const std::unique_ptr<CTestClock, void (*)(CTestClock*)> restore(
        &clock, [](CTestClock*) { Platform::SetClock(nullptr); });
    CNoteTestKit kit;
    CWndNote* note = StartTyping(kit, "Minutes");
    QVERIFY(note);
    const QString path = kit.m_env.NoteDir() + "/NOTE10";

    QTest::keyClick(note->windowHandle(), ':');
    QCOMPARE(note->IdleSaveDelay(), int(CWndNote::IDLE_SAVE_PAUSE_MS));
    const int step = CWndNote::IDLE_SAVE_PAUSE_MS - 100;
    int typed = 0;
    for (; (typed + 1) * step <= CWndNote::IDLE_SAVE_LONGEST_MS - CWndNote::IDLE_SAVE_PAUSE_MS;
         ++typed) {
        clock.AdvanceMs(uint32_t(step));
        QTest::keyClick(note->windowHandle(), 'x');
        QCOMPARE(note->IdleSaveDelay(), int(CWndNote::IDLE_SAVE_PAUSE_MS));
    }
    // The last waits shrink to what is left of the longest wait, down to none.
    clock.AdvanceMs(uint32_t(CWndNote::IDLE_SAVE_LONGEST_MS - typed * step - 500));
    QTest::keyClick(note->windowHandle(), 'y');
    QCOMPARE(note->IdleSaveDelay(), 500);
    clock.AdvanceMs(600);
    QTest::keyClick(note->windowHandle(), 'z');
    QCOMPARE(note->IdleSaveDelay(), 0);
    const QString expected = "Minutes:" + QString(typed, 'x') + "yz";
    QTRY_COMPARE(NoteTextOf(path), expected);
    // The next change starts a new wait with the whole pause.
    QTest::keyClick(note->windowHandle(), '.');
    QCOMPARE(note->IdleSaveDelay(), int(CWndNote::IDLE_SAVE_PAUSE_MS));
    kit.m_pMain->OnClose();
}

void TestIdleSave::welcomeNoteSavedAfterPause()
{
    // The notes delivered with the program, at the first run, save their typing the same way.
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    kit.m_pMain->m_bFirstRun = 1;
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 5);
    QVERIFY(note && note->m_pTextChild);
    note->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), note);
    note->m_pTextChild->setFocus();
    QTextCursor start(note->m_pTextChild->document());
    note->m_pTextChild->setTextCursor(start);
    for (const char c : QByteArray("Read me! "))
        QTest::keyClick(note->windowHandle(), c);
    QVERIFY(note->IsIdleSavePending());
    QTRY_VERIFY_WITH_TIMEOUT(NoteTextOf(kit.m_env.NoteDir() + "/NOTE5").startsWith("Read me! "),
                             5000);
    QCOMPARE(QApplication::activeWindow(), note);
}

void TestIdleSave::unchangedNoteWritesNothing()
{
    // Moving the caret and selecting change nothing: no save waits, the file stays.
    CNoteTestKit kit;
    CWndNote* note = StartTyping(kit, "Nothing to change");
    QVERIFY(note);
    const QString path = kit.m_env.NoteDir() + "/NOTE10";
    const QString before = Stamp(path);
    QTest::keyClick(note->windowHandle(), Qt::Key_Home);
    QTest::keyClick(note->windowHandle(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(note->windowHandle(), Qt::Key_Left);
    QVERIFY(!note->IsIdleSavePending());
    QCOMPARE(Stamp(path), before);
}

void TestIdleSave::closingNoteEndsTheWait()
{
    // The close saves at once; the save that waited has nothing left to do and never comes.
    CNoteTestKit kit;
    CWndNote* note = StartTyping(kit, "Closing");
    QVERIFY(note);
    const QString path = kit.m_env.NoteDir() + "/NOTE10";
    QTest::keyClick(note->windowHandle(), '.');
    QVERIFY(note->IsIdleSavePending());
    QPointer<CWndNote> watched(note);
    kit.m_pMain->OnClose();
    QCOMPARE(NoteTextOf(path), QString("Closing."));
    const QString closed = Stamp(path);
    QTRY_VERIFY(!watched);
    QCoreApplication::processEvents();
    QCOMPARE(Stamp(path), closed);
}

QTEST_MAIN(TestIdleSave)
#include "tst_idlesave.moc"
