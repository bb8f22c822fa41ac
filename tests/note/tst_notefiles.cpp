#include "app/MainWindow.h"
#include "common/StringTable.h"
#include "editor/FormatMenu.h"
#include "editor/NoteTextFile.h"
#include "editor/RtfCodec.h"
#include "editor/RtfEdit.h"
#include "note/WndNote.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "tests/support/FileBytes.h"
#include "tests/support/NoteInput.h"
#include "tests/support/NoteTestKit.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>
#include <QTextDocument>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// What the notes do with the files they keep: texts that cannot be read are kept, files
// that are not regular are left alone, loaded texts are saved, failed saves are told,
// and everything is private to the user.
class TestNoteFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void unreadableTextKept_data();
    void unreadableTextKept();
    void specialFileLeftAlone_data();
    void specialFileLeftAlone();
    void loadedTextIsSaved_data();
    void loadedTextIsSaved();
    void failedSaveToldOnce_data();
    void failedSaveToldOnce();
    void tooLargeTextTold();
    void filesArePrivate();
};

namespace {

using namespace NoteInput;

const char kRecord[] = "10,10,240,160,10,10,0,0,1,255, ,Ten,you !,-1,0,-1";

QByteArray NoteFileOf(const QString& text, const QString& destination = QString())
{
    QTextDocument doc;
    doc.setPlainText(text);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    NoteTextFile::Save(buffer, doc, destination, NoteTextFile::NoteStorage);
    return bytes;
}

QString Mode(const QString& path)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    return QString::number(st.st_mode & 07777, 8);
}

/** Writes beyond limit bytes of any file fail, as on a full disk, while it lives. */
class CFullDisk
{
public:
    explicit CFullDisk(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit small = m_saved;
        small.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~CFullDisk() { ::setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    rlimit m_saved{};
};

/**
 * Stores note 10 as an earlier run left it, with content as its text file (none when
 * null); the path of that file.
 */
QString StoreNote(CNoteTestKit& kit, const QByteArray& content)
{
    kit.StoreRecord(10, kRecord);
    QDir().mkpath(kit.m_env.NoteDir());
    const QString path = kit.m_env.NoteDir() + "/NOTE10";
    if (!content.isNull())
        PutFile(path, content);
    return path;
}

/** Runs the start-up of a kit whose stores are in place; the first note. */
CWndNote* StartWithNote(CNoteTestKit& kit, int id = 10)
{
    if (!kit.Start())
        return nullptr;
    kit.StartUpTick();
    return NoteById(*kit.m_pMain, id);
}

int BoxesSaying(const CScriptedAnswerer& answers, const QString& part)
{
    int n = 0;
    for (const QString& text : answers.BoxTexts())
        n += text.contains(part) ? 1 : 0;
    return n;
}

/** Moves the activation from the note to other and back, as a click elsewhere does. */
void Deactivate(CWndNote* note, QWidget* other)
{
    other->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), other);
    QCoreApplication::processEvents();
    Q_UNUSED(note);
}

void Type(CWndNote* note, const QString& text)
{
    note->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), note);
    note->m_pTextChild->setFocus();
    QTextCursor end = note->m_pTextChild->textCursor();
    end.movePosition(QTextCursor::End);
    note->m_pTextChild->setTextCursor(end);
    for (const QChar c : text)
        QTest::keyClick(note->windowHandle(), c.toLatin1());
}

} // namespace

void TestNoteFiles::initTestCase()
{
    // A write past the file size limit fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
}

void TestNoteFiles::unreadableTextKept_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message"); // part of the first message shown

    const QByteArray sound = NoteFileOf(QStringLiteral("a note of some length, to be cut short"));
    QByteArray huge = sound.left(12);
    huge.append(QByteArray(NoteTextFile::MaxTextBytes + 4096, 'x'));
    QByteArray noise(3000, Qt::Uninitialized);
    QRandomGenerator rng(12);
    for (char& c : noise)
        c = char(rng.bounded(256));
    noise[0] = '\x7f'; // never a sound length field by chance

    QTest::newRow("larger than 16 MiB") << huge << "LoadText (1)";
    QTest::newRow("cut to 3 bytes") << sound.left(3) << "VerifyDestin (1)";
    QTest::newRow("cut inside the destination") << sound.left(9) << "VerifyDestin (3)";
    QTest::newRow("random bytes") << noise << "VerifyDestin";
    QTest::newRow("empty file") << QByteArray("") << "VerifyDestin (1)";
    QTest::newRow("destination names someone else")
        << NoteFileOf("for bob", "BOB") << LoadString(IDS_NOT_ALLOWED);
    QTest::newRow("plain RTF without a header") << QByteArray("{\\rtf1 plain}") << "VerifyDestin";
}

void TestNoteFiles::unreadableTextKept()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);

    CNoteTestKit kit;
    const QString path = StoreNote(kit, content);
    QCOMPARE(FileBytes(path), content);

    CWndNote* note = StartWithNote(kit);
    QVERIFY(note && note->m_pTextChild);
    QCOMPARE(note->m_pTextChild->toPlainText(), QString());
    const QStringList boxes = kit.m_answerer.BoxTexts();
    QVERIFY2(!boxes.isEmpty() && boxes.first().contains(message), qPrintable(boxes.join('|')));
    QVERIFY2(boxes.last().contains("kept as " + path + ".damaged"), qPrintable(boxes.last()));
    // The file as it was, beside the note; the note saves afresh under its own name.
    QCOMPARE(FileBytes(path + ".damaged"), content);

    Type(note, "new words");
    kit.m_pMain->OnClose();
    QCOMPARE(FileBytes(path + ".damaged"), content);
    QCOMPARE(NoteTextOf(path), QString("new words"));
    QCOMPARE(BoxesSaying(kit.m_answerer, "could not be saved"), 0);
}

void TestNoteFiles::specialFileLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to a file") << "link";
    QTest::newRow("link to nowhere") << "dangling";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("folder") << "folder";
}

void TestNoteFiles::specialFileLeftAlone()
{
    QFETCH(QString, kind);

    CNoteTestKit kit;
    const QString path = StoreNote(kit, QByteArray());
    const QString target = kit.m_env.Root() + "/passwd-copy";
    const QByteArray precious = NoteFileOf("root:x:0:0:root:/root:/bin/bash");
    QVERIFY(PutFile(target, precious));
    if (kind == "link")
        QVERIFY(QFile::link(target, path));
    else if (kind == "dangling")
        QVERIFY(QFile::link(kit.m_env.Root() + "/nothing-here", path));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkpath(path));

    // The start goes on: a FIFO is never opened.
    CWndNote* note = StartWithNote(kit);
    QVERIFY(note && note->m_pTextChild);
    QCOMPARE(note->m_pTextChild->toPlainText(), QString());
    QCOMPARE(BoxesSaying(kit.m_answerer, "not a regular file"), 1);
    QCOMPARE(BoxesSaying(kit.m_answerer, "left alone"), 1);

    Type(note, "typed over");
    kit.m_pMain->OnClose();
    // Told once at the start; the saves that cannot write there say nothing more.
    QCOMPARE(BoxesSaying(kit.m_answerer, "could not be saved"), 0);
    const QFileInfo after(path);
    if (kind == "link" || kind == "dangling")
        QVERIFY(after.isSymLink());
    else if (kind == "fifo")
        QVERIFY(!after.isFile() && !after.isDir() && Mode(path) == QString("600"));
    else
        QVERIFY(after.isDir() && QDir(path).isEmpty());
    QCOMPARE(FileBytes(target), precious);
    QVERIFY(!QFileInfo::exists(kit.m_env.Root() + "/nothing-here"));
    // No temporary file left behind, nothing moved aside.
    QCOMPARE(QDir(kit.m_env.NoteDir())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"NOTE10"});
}

void TestNoteFiles::loadedTextIsSaved_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("a text") << QByteArray("{\\rtf1\\ansi loaded words\\par}") << "loaded words";
    QTest::newRow("an empty file") << QByteArray("") << "";
}

void TestNoteFiles::loadedTextIsSaved()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);

    CNoteTestKit kit;
    const QString path = StoreNote(kit, NoteFileOf("the old text"));
    const QString chosen = kit.m_env.Root() + "/chosen.rtf";
    QVERIFY(PutFile(chosen, rtf));

    CWndNote* note = StartWithNote(kit);
    QVERIFY(note && note->m_pTextChild);
    QCOMPARE(note->m_pTextChild->toPlainText(), QString("the old text"));
    kit.m_answerer.AnswerNextFileDialog(chosen);
    QVERIFY(note->m_pTextChild->FormatMenu().Exec(*note->m_pTextChild, kit.m_pMain->Registry(),
                                                  CFormatMenu::ID_LOAD_RTF));
    QCOMPARE(note->m_pTextChild->toPlainText(), text);
    kit.m_pMain->OnClose();
    QCOMPARE(NoteTextOf(path), text);
    QCOMPARE(FileBytes(chosen), rtf); // the chosen file is only read
}

void TestNoteFiles::failedSaveToldOnce_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full disk") << "disk"
                               << "File too large";
    QTest::newRow("settings store gone") << "store"
                                         << "settings store";
}

void TestNoteFiles::failedSaveToldOnce()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);

    CNoteTestKit kit;
    const QByteArray old = NoteFileOf("the old text");
    const QString path = StoreNote(kit, old);
    CWndNote* note = StartWithNote(kit);
    QVERIFY(note && note->m_pTextChild);
    QWidget other;
    other.setGeometry(600, 400, 100, 100);
    other.show();
    // It comes up active, taking the activation from the restored note, before any typing.
    QTRY_COMPARE(QApplication::activeWindow(), &other);
    const QString oldRecord = kit.StoredRecord(10);

    auto breakSaves = [&] {
        if (fault == "store")
            kit.m_pMain->Registry().Close();
    };
    auto mendSaves = [&] {
        if (fault == "store")
            QVERIFY(kit.m_pMain->Registry().Open(kit.m_env.RegistryPath()));
    };
    {
        std::unique_ptr<CFullDisk> full(fault == "disk" ? new CFullDisk(1) : nullptr);
        breakSaves();
        for (const char* words : {" one", " two", " three"}) {
            Type(note, words);
            note->Record().m_strResume = QStringLiteral("Moved %1").arg(words);
            Deactivate(note, &other);
        }
        // Told once, with the reason; what was saved before is still there.
        QTRY_COMPARE(BoxesSaying(kit.m_answerer, "could not be saved"), 1);
        QVERIFY2(BoxesSaying(kit.m_answerer, reason) == 1,
                 qPrintable(kit.m_answerer.BoxTexts().join('|')));
        if (fault == "disk")
            QCOMPARE(FileBytes(path), old);
        mendSaves();
        if (fault == "disk")
            QCOMPARE(kit.StoredRecord(10), oldRecord);
    }
    // The next save works and writes everything; a later failure is told again.
    Type(note, " four");
    Deactivate(note, &other);
    QCOMPARE(NoteTextOf(path), QString("the old text one two three four"));
    QVERIFY(kit.StoredRecord(10).contains(",Moved  three,"));
    {
        std::unique_ptr<CFullDisk> full(fault == "disk" ? new CFullDisk(1) : nullptr);
        breakSaves();
        Type(note, " five");
        note->Record().m_strResume = QStringLiteral("Moved again");
        Deactivate(note, &other);
        QTRY_COMPARE(BoxesSaying(kit.m_answerer, "could not be saved"), 2);
        mendSaves();
    }
    kit.m_pMain->OnClose();
    QCOMPARE(NoteTextOf(path), QString("the old text one two three four five"));
}

void TestNoteFiles::tooLargeTextTold()
{
    CNoteTestKit kit;
    const QByteArray old = NoteFileOf("the old text");
    const QString path = StoreNote(kit, old);
    CWndNote* note = StartWithNote(kit);
    QVERIFY(note && note->m_pTextChild);

    // Lines of 1 KiB, more than the limit in all.
    const QString line = QString(1023, QLatin1Char('w')) + QLatin1Char('\n');
    QString text;
    text.reserve(line.size() * (NoteTextFile::MaxTextBytes / 1024 + 64));
    for (qsizetype i = 0; i < NoteTextFile::MaxTextBytes / 1024 + 64; ++i)
        text += line;
    note->m_pTextChild->document()->setPlainText(text);
    QVERIFY(!note->Record().Save());
    QCOMPARE(BoxesSaying(kit.m_answerer, "larger than 16 MiB"), 0); // the box comes queued
    QTRY_COMPARE(BoxesSaying(kit.m_answerer, "larger than 16 MiB"), 1);
    QCOMPARE(FileBytes(path), old); // still something the program reads back
    QVERIFY(!note->Record().Save());
    QCoreApplication::processEvents();
    QCOMPARE(BoxesSaying(kit.m_answerer, "could not be saved"), 1);

    note->m_pTextChild->document()->setPlainText("short again");
    QVERIFY(note->Record().Save());
    QCOMPARE(NoteTextOf(path), QString("short again"));
}

void TestNoteFiles::filesArePrivate()
{
    const mode_t saved = ::umask(0);
    CNoteTestKit kit;
    // An existing text readable by all, in a folder open to all, from an earlier run.
    QVERIFY(QDir().mkpath(kit.m_env.NoteDir()));
    QVERIFY(::chmod(QFile::encodeName(kit.m_env.NoteDir()).constData(), 0755) == 0);
    kit.StoreRecord(11, "300,10,530,160,300,10,0,0,0,0, ,Eleven,you !,-1,0,-1");
    const QString eleven = kit.m_env.NoteDir() + "/NOTE11";
    QVERIFY(PutFile(eleven, NoteFileOf("shared by mistake")));
    QVERIFY(::chmod(QFile::encodeName(eleven).constData(), 0644) == 0);

    QVERIFY(StartWithNote(kit, 11));
    kit.AnswerNextTitlePrompt("Private");
    kit.m_pMain->CreateNewNote();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    kit.m_pMain->OnClose();
    ::umask(saved);

    QCOMPARE(Mode(kit.m_env.NoteDir() + "/NOTE10"), QString("600"));
    QCOMPARE(Mode(eleven), QString("600"));
    QCOMPARE(NoteTextOf(eleven), QString("shared by mistake"));
    QCOMPARE(Mode(kit.m_env.RegistryPath()), QString("600"));

    // The program's own folders are made private, also when they were not.
    const QString own = kit.m_env.DataHome() + "/Plumtak1";
    QVERIFY(QDir().mkpath(own));
    QVERIFY(::chmod(QFile::encodeName(own).constData(), 0755) == 0);
    QCOMPARE(Paths::DefaultNotePath(), own);
    QCOMPARE(Mode(own), QString("700"));
    CRegistry fresh;
    ::umask(0);
    QVERIFY(fresh.Open(kit.m_env.Root() + "/new/config/registry.db"));
    ::umask(saved);
    QCOMPARE(Mode(kit.m_env.Root() + "/new/config"), QString("700"));
    QCOMPARE(Mode(kit.m_env.Root() + "/new"), QString("700"));
    QCOMPARE(Mode(kit.m_env.Root() + "/new/config/registry.db"), QString("600"));
}

QTEST_MAIN(TestNoteFiles)
#include "tst_notefiles.moc"
