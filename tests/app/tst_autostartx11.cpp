/*
 * Runs the real program on an X display and checks the desktop entry in its autostart folder
 * together with its stored StartAtLogin value. One test lays down a value and an entry for each
 * row, starts and stops the program, then reads both. The other turns the option off and on again
 * through the configuration dialog of a running copy and waits for entry and value to follow. Both
 * look at the entry through the same two helpers.
 */
#include "platform/Autostart.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"
#include "tests/support/XScenario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// The login autostart entry as the real program keeps it: written at the start once the
// user is known, mended when it names a program that moved, never written when the user
// turned it off.
class TestAutostartX11 : public QObject
{
    Q_OBJECT
private slots:
    void entryAtStart_data();
    void entryAtStart();
    void removedAndWrittenFromTheConfiguration();
};

namespace {

QString EntryOf(const CX11Program& program)
{
    return program.Env().ConfigHome() + "/autostart/plumtak.desktop";
}

// Gives what follows "Exec=" in the first such line. The two results in parentheses keep a missing
// file apart from a file without that line when a comparison fails.
QString ExecLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(missing)");
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    return QStringLiteral("(none)");
}

} // namespace

void TestAutostartX11::entryAtStart_data()
{
    // 0 and 1 are stored as they stand. -2 stores nothing either, but marks the entry laid down
    // beforehand as hidden.
    QTest::addColumn<int>("choice");     // -1: never chosen
    QTest::addColumn<QString>("before"); // Exec of an entry already there; empty: none
    QTest::addColumn<bool>("written");   // the entry starts this program afterwards
    QTest::newRow("first start: written") << -1 << "" << true;
    QTest::newRow("a program that moved: mended") << 1 << "/old/place/plumtak" << true;
    QTest::newRow("turned off: none written") << 0 << "" << false;
    QTest::newRow("turned off: one made by hand left alone") << 0 << "/by/hand/plumtak" << false;
    QTest::newRow("turned off in the desktop's startup settings: left, option off")
        << -2 << "/old/place/plumtak" << false;
}

void TestAutostartX11::entryAtStart()
{
    QFETCH(int, choice);
    QFETCH(QString, before);
    QFETCH(bool, written);
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    program.StoreNormal(10, CX11Program::GridPlace(0), "Kept");
    if (choice >= 0)
        program.SetDword("StartAtLogin", uint32_t(choice));
    // QFile does not create folders, so the path is made first. The file is closed at the end of
    // this block, so its text is on disk before the program starts.
    if (!before.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(EntryOf(program)).path()));
        QFile file(EntryOf(program));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=Plumtak\nExec=" + before.toUtf8() +
                   "\n" + (choice == -2 ? "Hidden=true\n" : ""));
    }
    // The checks below run after the program has ended, so it cannot change the entry between
    // them.
    QVERIFY(program.Start(1));
    QVERIFY(program.Stop());
    if (written) {
        QCOMPARE(ExecLine(EntryOf(program)), Autostart::QuoteExec(PLUMTAK_BINARY));
        QCOMPARE(QFileInfo(EntryOf(program)).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
    } else {
        QCOMPARE(ExecLine(EntryOf(program)),
                 before.isEmpty() ? QStringLiteral("(missing)") : before);
    }
    // 7 is the fallback for a value that is not stored. Getting it back after a first start shows
    // that the entry was written without a choice being recorded for the user; a hidden entry must
    // turn the stored value to 0.
    QCOMPARE(program.Dword("StartAtLogin", 7), uint32_t(choice == -1   ? 7
                                                        : choice == -2 ? 0
                                                                       : choice));
}

void TestAutostartX11::removedAndWrittenFromTheConfiguration()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    if (!display.StartWindowManager())
        SKIP_WITHOUT_X("openbox is needed: the dialog takes the keyboard from it");
    CX11Program program(display, PLUMTAK_BINARY);
    program.StoreNormal(10, CX11Program::GridPlace(0), "Kept");
    QVERIFY(program.Start(1));
    // The entry of the first start has to be there before the dialog is used, or its absence in
    // the first round would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(EntryOf(program)), 10000);
    const QString note = display.Notes().value(0);
    // Each round flips the box, so the order is fixed: the option starts on, the first round
    // removes the entry and the second writes it again.
    for (const bool on : {false, true}) {
        // A right press on the information button opens the configuration.
        display.Click(program.SlotPoint(note, 4), 3);
        const QString dialog = display.WaitForWindow("^Plumtak Configuration$");
        QVERIFY(!dialog.isEmpty());
        QVERIFY(display.WaitForFocus(dialog));
        // Mnemonics press their buttons a moment later, in the order given: the box, then OK.
        display.Keys({"alt+l", "alt+o"});
        QVERIFY(display.WaitForNoWindow("^Plumtak Configuration$"));
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo::exists(EntryOf(program)), on, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(program.Dword("StartAtLogin", 7), uint32_t(on ? 1 : 0), 10000);
    }
    QCOMPARE(ExecLine(EntryOf(program)), Autostart::QuoteExec(PLUMTAK_BINARY));
    QVERIFY(program.Stop());
}

X_SCENARIO_GUILESS_MAIN(TestAutostartX11)
#include "tst_autostartx11.moc"
