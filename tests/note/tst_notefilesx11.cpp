#include "tests/support/FileBytes.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <unistd.h>

// The user's files through the real program on a real X display: start, act with the
// pointer and keyboard, stop, start again, and compare what is on disk. Faults that root
// would not see (modes) run the program as an ordinary user.
class TestNoteFilesX11 : public QObject
{
    Q_OBJECT
private slots:
    void loadedRtfTextIsSaved();
    void failedSaveToldOnce();
};

namespace {

const char* const kMessageBox = "^Plumtak$";
const QRect kFirst(40, 60, 230, 150);
const QRect kSecond(400, 60, 230, 150);

/** Makes program run as an ordinary user when this test runs as root. */
bool AsOrdinaryUser(CX11Program& program)
{
    return ::geteuid() != 0 || program.RunAs(QStringLiteral("nobody"));
}

} // namespace

void TestNoteFilesX11::loadedRtfTextIsSaved()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    program.StoreNormal(10, kFirst, QStringLiteral("Loaded"));
    QVERIFY(program.StoreText(10, QStringLiteral("the old text")));
    const QString chosen = program.Env().Root() + "/chosen.rtf";
    QVERIFY(PutFile(chosen, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}"
                            "\\f0\\fs24 words from a file\\par}"));
    QVERIFY(program.Start(1));
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    const QString note = program.NoteAt(kFirst.topLeft());
    QVERIFY(!note.isEmpty());

    // The right button opens the formatting menu; L is "&Load rtf text...".
    // The menu is a window without a name: it is there once the visible windows grow.
    auto visible = [&display] {
        return display.Tool({"search", "--onlyvisible", "--name", ""}).count('\n');
    };
    const qsizetype windows = visible();
    display.Click(program.ClientPoint(note, QPoint(110, 80)), 3);
    QTRY_VERIFY_WITH_TIMEOUT(visible() > windows, 5000);
    display.Keys({"l"});
    const QString dialog = display.WaitForWindow(kMessageBox);
    QVERIFY2(!dialog.isEmpty(), qPrintable(display.VisibleTitles().join('|')));
    display.Type(chosen);
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow(kMessageBox));

    // Nothing else changed the text: the stop must write the loaded one.
    QVERIFY(program.Stop());
    QCOMPARE(program.Text(10), QString("words from a file"));
    QVERIFY(program.Start(1));
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    QVERIFY(program.Stop());
    QCOMPARE(program.Text(10), QString("words from a file"));
}

void TestNoteFilesX11::failedSaveToldOnce()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    REQUIRE_WINDOW_MANAGER(display, "a window manager is needed for activation by a click");
    CX11Program program(display, PLUMTAK_BINARY);
    program.StoreNormal(10, kFirst, QStringLiteral("Typed"));
    program.StoreNormal(11, kSecond, QStringLiteral("Other"));
    QVERIFY(program.StoreText(10, QStringLiteral("the old text")));
    QVERIFY(program.StoreText(11, QStringLiteral("another")));
    const QString notes = program.Env().NoteDir();
    const QByteArray old = FileBytes(notes + "/NOTE10");
    if (!AsOrdinaryUser(program))
        QSKIP("a read-only folder stops only an ordinary user, and privileges cannot be dropped");
    // The note folder is read-only from the start: nothing can be saved in it.
    QVERIFY(QFile::setPermissions(notes, QFile::ReadOwner | QFile::ExeOwner));

    QVERIFY(program.Start(2));
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    const QString first = program.NoteAt(kFirst.topLeft());
    const QString second = program.NoteAt(kSecond.topLeft());
    QVERIFY(!first.isEmpty() && !second.isEmpty());

    // Typing, then a click on the other note: the save fails and says so once.
    display.Click(program.ClientPoint(first, QPoint(110, 80)));
    display.Keys({"ctrl+End"});
    display.Type(" and more");
    display.Click(program.ClientPoint(second, QPoint(110, 80)));
    const QString box = display.WaitForWindow(kMessageBox);
    QVERIFY2(!box.isEmpty(), qPrintable(display.VisibleTitles().join('|')));
    display.Tool({"windowactivate", "--sync", box});
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow(kMessageBox));

    // Again: no second message.
    display.Click(program.ClientPoint(first, QPoint(110, 80)));
    display.Type(" still");
    display.Click(program.ClientPoint(second, QPoint(110, 80)));
    QVERIFY(display.WaitForWindow(kMessageBox, 2000).isEmpty());
    QCOMPARE(FileBytes(notes + "/NOTE10"), old);

    // The stop cannot save either: the exit code says so, and the old text is all there.
    QVERIFY(program.Signal());
    QCOMPARE(program.ExitCode(), 1);
    QCOMPARE(FileBytes(notes + "/NOTE10"), old);
    QCOMPARE(QDir(notes).entryList(QDir::Files | QDir::Hidden), (QStringList{"NOTE10", "NOTE11"}));

    // Writable again: the next run shows the old text, and a change is saved.
    QVERIFY(QFile::setPermissions(notes, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(program.Start(2));
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    QCOMPARE(program.Text(10), QString("the old text"));
    const QString again = program.NoteAt(kFirst.topLeft());
    display.Click(program.ClientPoint(again, QPoint(110, 80)));
    display.Keys({"ctrl+End"});
    display.Type(" saved");
    QVERIFY(program.Stop());
    QCOMPARE(program.Text(10), QString("the old text saved"));
}

X_SCENARIO_MAIN(TestNoteFilesX11)
#include "tst_notefilesx11.moc"
