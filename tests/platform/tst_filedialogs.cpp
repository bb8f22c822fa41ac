/*
 * Runs the open, save and folder dialogs with a scripted answerer in the user's place: it is told
 * the next answer before the call that opens the dialog, and it records the folder each dialog
 * opened in. The tests check that folder, the name a save returns, and the mode of the files
 * CRtfEdit::SaveText writes. Every test function makes its CTestEnv first and reads the home
 * folder after it, so the paths lie in the test's own home. The umask and the current folder
 * belong to the whole process, so tests that change them put them back.
 */
#include "platform/FileDialogs.h"

#include "common/StringTable.h"
#include "editor/RtfEdit.h"
#include "platform/Registry.h"
#include "settings/Settings.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

// Where the file and folder dialogs open, what a saved name becomes, and the mode of the
// rich text files the user saves.
class TestFileDialogs : public QObject
{
    Q_OBJECT
private slots:
    void startFolder_data();
    void startFolder();
    void savedNameTakesSuffix_data();
    void savedNameTakesSuffix();
    void savedRtfTakesUmask_data();
    void savedRtfTakesUmask();
};

namespace {

// Label and patterns parted by bars, closed by two. The pattern also decides the suffix of a bare
// name: "*.rtf" makes "letter" into "letter.rtf".
const QString kRtf = QStringLiteral("Rich text files (*.rtf)|*.rtf||");

// Restores the process's umask when the test ends, whatever it checked.
struct SUmask
{
    mode_t old;
    // umask() returns the mask it replaces, so one call both sets the new one and keeps the old.
    explicit SUmask(mode_t mask) : old(::umask(mask)) {}
    ~SUmask() { ::umask(old); }
};

mode_t Mode(const QString& path)
{
    struct stat st;
    // lstat looks at the entry itself, not at what a link points to. A failure gives mode_t(-1),
    // which no value masked with 07777 can equal, so a missing file fails the comparison. The mask
    // keeps the set-id and sticky bits, so a stray one shows too.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777)
                                                                  : mode_t(-1);
}

} // namespace

void TestFileDialogs::startFolder_data()
{
    // Folders inside the test's home: "docs" is made the Documents folder unless the row
    // leaves it out; the dialogs are asked in the order of "steps", each
    // kind:asked-for:answered, and each must open where "opens" says.
    QTest::addColumn<bool>("documents");
    // An empty second field asks for no folder, an empty third cancels the dialog. So "folder:b:"
    // is a folder dialog asked to open in b and then cancelled.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("opens");
    QTest::newRow("first time: Documents") << true << QStringList{"open::"} << QStringList{"docs"};
    // An empty entry in "opens" is the home folder itself. The save is cancelled and leaves
    // nothing to remember, so the folder dialog starts there as well.
    QTest::newRow("first time without Documents: home")
        << false << QStringList{"save::", "folder::"} << QStringList{"", ""};
    QTest::newRow("then the folder of the file chosen")
        << true << QStringList{"open::a/x.rtf", "save::", "open::"}
        << QStringList{"docs", "a", "a"};
    QTest::newRow("a save remembers its folder for the load")
        << true << QStringList{"save::b/letter", "open::"} << QStringList{"docs", "b"};
    QTest::newRow("a folder chosen is the next start")
        << true << QStringList{"folder::a", "open::"} << QStringList{"docs", "a"};
    // The folder asked for holds for that one dialog: b is cancelled, and the save goes back to a,
    // remembered from the file chosen first.
    QTest::newRow("a cancelled dialog changes nothing")
        << true << QStringList{"open::a/x.rtf", "folder:b:", "save::"}
        << QStringList{"docs", "b", "a"};
    QTest::newRow("an existing folder asked for is used")
        << true << QStringList{"open::a/x.rtf", "folder:b:"} << QStringList{"docs", "b"};
    QTest::newRow("a missing folder asked for is passed over")
        << true << QStringList{"open::a/x.rtf", "folder:gone:"} << QStringList{"docs", "a"};
    // startFolder() removes c after the first step, so the second dialog falls back to Documents.
    QTest::newRow("a folder that has gone since is passed over")
        << true << QStringList{"open::c/x.rtf", "open::"} << QStringList{"docs", "docs"};
}

void TestFileDialogs::startFolder()
{
    QFETCH(bool, documents);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, opens);

    CTestEnv env;
    CScriptedAnswerer answerer;
    const QString home = QDir::homePath();
    QVERIFY(QDir(home).mkpath("a") && QDir(home).mkpath("b") && QDir(home).mkpath("c"));
    if (documents) {
        QVERIFY(QDir(home).mkpath("docs"));
        // The configuration folder has to exist before the file can be written, as opening a QFile
        // creates no folders.
        QVERIFY(QDir(env.ConfigHome()).mkpath("."));
        QFile dirs(env.ConfigHome() + "/user-dirs.dirs");
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        // The standard file for the user's folders, from which Documents is looked up. It is
        // closed, and so written out, at the end of this block, before the first dialog asks.
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/docs\"\n");
    }
    // The program is started from a folder of its own, never the dialogs' start.
    const QString started = QDir::currentPath();
    // A dialog that fell back on the current folder would open in the temporary folder, which no
    // row expects.
    QVERIFY(QDir::setCurrent(QDir::tempPath()));

    for (int i = 0; i < steps.size(); ++i) {
        const QStringList parts = steps[i].split(':');
        const QString asked = parts[1].isEmpty() ? QString() : home + "/" + parts[1];
        // The answer is set before the dialog is opened, since the call below returns only with
        // it. A null string stands for cancelling.
        answerer.AnswerNextFileDialog(parts[2].isEmpty() ? QString() : home + "/" + parts[2]);
        if (parts[0] == "open")
            Platform::GetOpenFileName(nullptr, kRtf, asked);
        else if (parts[0] == "save")
            Platform::GetSaveFileName(nullptr, kRtf, asked);
        else
            Platform::BrowseForFolder(nullptr, asked);
        // Shows that this step opened exactly one dialog, and makes the index i below valid.
        QCOMPARE(answerer.m_fileDialogs.size(), i + 1);
        // For an empty entry the path ends in a slash; cleaning removes it, so that it equals the
        // home folder.
        const QString expected = QDir::cleanPath(home + "/" + opens[i]);
        QCOMPARE(QDir::cleanPath(answerer.m_fileDialogs[i].strDirectory), expected);
        // Matches the text of a single row, so the two must be changed together.
        if (steps[i] == "open::c/x.rtf")
            QVERIFY(QDir(home + "/c").removeRecursively());
    }
    QVERIFY(QDir::setCurrent(started));
}

void TestFileDialogs::savedNameTakesSuffix_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("defaultSuffix");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no suffix: .rtf") << kRtf << ""
                                     << "letter"
                                     << "letter.rtf";
    QTest::newRow("its own .rtf kept") << kRtf << ""
                                       << "letter.rtf"
                                       << "letter.rtf";
    QTest::newRow("another suffix kept") << kRtf << ""
                                         << "letter.txt"
                                         << "letter.txt";
    // The dot in "v1.2" belongs to the folder; only the last part of the path is searched for a
    // suffix.
    QTest::newRow("dots in the folder name only") << kRtf << ""
                                                  << "v1.2/letter"
                                                  << "v1.2/letter.rtf";
    QTest::newRow("the filter's first pattern") << "Text (*.txt;*.rtf)|*.txt;*.rtf||"
                                                << ""
                                                << "notes"
                                                << "notes.txt";
    // The filter alone would give ".rtf"; the fourth argument goes before it.
    QTest::newRow("a default asked for wins") << kRtf << "doc"
                                              << "letter"
                                              << "letter.doc";
    // "*.*" names no suffix that could be added.
    QTest::newRow("any file: nothing added") << "All files (*.*)|*.*||"
                                             << ""
                                             << "letter"
                                             << "letter";
}

void TestFileDialogs::savedNameTakesSuffix()
{
    QFETCH(QString, filter);
    QFETCH(QString, defaultSuffix);
    QFETCH(QString, typed);
    QFETCH(QString, saved);

    CTestEnv env;
    CScriptedAnswerer answerer;
    const QString home = QDir::homePath();
    QVERIFY(QDir(home).mkpath("v1.2"));
    answerer.AnswerNextFileDialog(home + "/" + typed);
    // The answer set above serves this call only. The next one has none and counts as cancelled,
    // and its empty result must not turn into a bare suffix.
    QCOMPARE(Platform::GetSaveFileName(nullptr, filter, {}, defaultSuffix), home + "/" + saved);
    // Cancelled, it stays cancelled.
    QVERIFY(Platform::GetSaveFileName(nullptr, filter, {}, defaultSuffix).isEmpty());
}

void TestFileDialogs::savedRtfTakesUmask_data()
{
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("document");
    // The document's mode is 0666 less the bits of the umask: 022 leaves 0644, and 027 leaves
    // 0640.
    QTest::newRow("umask 022") << 022 << 0644;
    QTest::newRow("umask 002") << 002 << 0664;
    QTest::newRow("umask 077") << 077 << 0600;
    QTest::newRow("umask 027") << 027 << 0640;
}

void TestFileDialogs::savedRtfTakesUmask()
{
    QFETCH(int, umask);
    QFETCH(int, document);

    CTestEnv env;
    CScriptedAnswerer answerer;
    CRegistry registry;
    QVERIFY(registry.Open(env.RegistryPath()));
    registry.CreateKey(RegKeys::Root, QString());
    registry.CreateKey(RegKeys::Font, QString());
    QWidget owner;
    owner.resize(320, 220);
    owner.show();
    // Declared after the registry and the owner, so it is destroyed before both and the owner does
    // not try to delete it as a child.
    CRtfEdit edit(&owner, QRect(4, 23, 300, 180), 321, registry);
    edit.setPlainText("for the others");

    // Set only now, so that the new mask applies to the saves and not to the files of the setup.
    SUmask mask(static_cast<mode_t>(umask));
    // "S&ave text in rtf...", a name typed without its suffix.
    const QString typed = QDir::homePath() + "/letter";
    answerer.AnswerNextFileDialog(typed);
    // With an empty file name SaveText asks for one through the dialog; the note's save below
    // passes a path and needs no answer.
    QVERIFY(edit.SaveText(QString(), QString(), CRtfEdit::Plain));
    QVERIFY(!QFile::exists(typed));
    QCOMPARE(Mode(typed + ".rtf"), mode_t(document));
    QFile file(typed + ".rtf");
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is rich text although it is saved with CRtfEdit::Plain.
    QVERIFY(file.readAll().startsWith("{\\rtf1"));

    // Saved again over a file the user has given other rights, those rights stay.
    QVERIFY(QFile::setPermissions(typed + ".rtf",
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    answerer.AnswerNextFileDialog(typed + ".rtf");
    QVERIFY(edit.SaveText(QString(), QString(), CRtfEdit::Plain));
    // 0400 + 0200 + 0004. None of the rows' umasks gives a new file this mode, so it can only be
    // there because the save kept it.
    QCOMPARE(Mode(typed + ".rtf"), mode_t(0604));

    // The note's own file stays private whatever the umask.
    const QString note = QDir::homePath() + "/NOTE321";
    QVERIFY(edit.SaveText(note, QString(), CRtfEdit::NoteStorage));
    // Under umask 022 a file made with the usual rights would be 0644, so 0600 here does not come
    // from the mask.
    QCOMPARE(Mode(note), mode_t(0600));
}

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
