#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"
#include "tests/support/XScenario.h"

#include <QProcess>
#include <QTest>

// Finding one note among 200 on a real desktop: the find window opened with Ctrl+F in a
// note and by a second start with --find, filtered by typing, and the chosen note brought
// to the front with the keyboard, enlarged only when asked.
class TestFindX11 : public QObject
{
    Q_OBJECT
private slots:
    void findAmongManyNotes();
    void findStartsTheProgram();
};

namespace {

constexpr int kNotes = 200;
// Where a note opens when it is enlarged: no reduced note has its corner there.
const QPoint kNormal(600, 405);

// Reduced notes in columns of 34, one below the other.
QPoint Corner(int i)
{
    return QPoint(10 + 170 * (i / 34), 10 + 22 * (i % 34));
}

QString ActiveWindow(const CXDisplay& display)
{
    return QString::fromLatin1(display.Tool({"getactivewindow"}).trimmed());
}

} // namespace

void TestFindX11::findAmongManyNotes()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    // Bringing a note to the front and giving it the keyboard is the window manager's.
    if (!display.StartWindowManager())
        SKIP_WITHOUT_X("no window manager to bring the chosen note to the front");
    CX11Program anne(display, PLUMTAK_BINARY);
    for (int i = 0; i < kNotes; ++i) {
        const int id = 10 + i;
        // Reduced at its corner; enlarged, each would open at kNormal.
        anne.Store(id, QStringLiteral("%1,%2,%3,%4,%5,%6,0,1,1,8454143, ,Note %7,you !,-1,0,-1")
                           .arg(kNormal.x())
                           .arg(kNormal.y())
                           .arg(kNormal.x() + 230)
                           .arg(kNormal.y() + 150)
                           .arg(Corner(i).x())
                           .arg(Corner(i).y())
                           .arg(i));
        QVERIFY(anne.StoreText(id, QStringLiteral("first line of %1\nkeyword%1 here").arg(i)));
    }
    QVERIFY(anne.Start(kNotes));
    QVERIFY(display.WaitForNoWindow("^Plumtak$", 30000));

    // Ctrl+F in a note opens the window with the keyboard in its field.
    const QString first = anne.NoteAt(Corner(0));
    QVERIFY(!first.isEmpty());
    display.Click(anne.ClientPoint(first, QPoint(40, 8), true));
    QVERIFY(display.WaitForFocus(first));
    display.Keys({"ctrl+f"});
    const QString find = display.WaitForWindow("^Find a note$");
    QVERIFY2(!find.isEmpty(), qPrintable(display.VisibleTitles().join(", ")));
    QVERIFY(display.WaitForFocus(find));

    // Typed into the field, the list narrows to the one note whose text holds the word.
    display.Type("keyword137");
    display.Keys({"Return"});
    const QString chosen = anne.NoteAt(Corner(137));
    QVERIFY(!chosen.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(display), chosen, 10000);
    // Above every other note and the find window; only the "Create Note" window, which
    // stays on top, may lie above it.
    const QStringList stack = display.Stacking();
    QVERIFY(stack.contains(chosen));
    for (const QString& above : stack.mid(stack.indexOf(chosen) + 1))
        QCOMPARE(display.Title(above), QString("Create Note"));
    // Brought forward as it was: still reduced.
    QVERIFY(display.Geometry(chosen).height() < 40);

    // A second start hands --find with its text to the running copy; Ctrl+Enter enlarges.
    QProcess second;
    second.setProcessEnvironment(anne.Environment());
    second.start(PLUMTAK_BINARY, {"--find", "keyword42"});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(display.WaitForFocus(find));
    display.Keys({"ctrl+Return"});
    QTRY_VERIFY_WITH_TIMEOUT(!anne.NoteAt(kNormal).isEmpty(), 10000);
    const QString note42 = anne.NoteAt(kNormal);
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(display), note42, 10000);
    QVERIFY(display.Geometry(note42).height() > 100);
    QVERIFY(anne.NoteAt(Corner(42)).isEmpty());

    // The note left reduced stays so; the one enlarged is stored so.
    QVERIFY(anne.Stop());
    QCOMPARE(anne.Record(10 + 137).value(7), QString("1"));
    QCOMPARE(anne.Record(10 + 42).value(7), QString("0"));
}

// With no copy running, --find starts the program and opens the window over its notes.
void TestFindX11::findStartsTheProgram()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    if (!display.StartWindowManager())
        SKIP_WITHOUT_X("no window manager to bring the chosen note to the front");
    CX11Program anne(display, PLUMTAK_BINARY);
    for (int i = 0; i < 3; ++i) {
        anne.StoreNormal(10 + i, CX11Program::GridPlace(i), QStringLiteral("Note %1").arg(i));
        QVERIFY(anne.StoreText(10 + i, QStringLiteral("keyword%1").arg(i)));
    }
    QProcess program;
    program.setProcessEnvironment(anne.Environment());
    program.start(PLUMTAK_BINARY, {"--find", "keyword1"});
    QVERIFY(program.waitForStarted());
    const QString find = display.WaitForWindow("^Find a note$", 20000);
    QVERIFY2(!find.isEmpty(), qPrintable(display.VisibleTitles().join(", ")));
    QTRY_COMPARE_WITH_TIMEOUT(display.Notes().size(), 3, 20000);
    QVERIFY(display.WaitForNoWindow("^Plumtak$", 15000));
    QVERIFY(display.WaitForFocus(find));
    display.Keys({"Return"});
    const QString note = anne.NoteAt(CX11Program::GridPlace(1).topLeft());
    QVERIFY(!note.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(display), note, 10000);
    program.terminate();
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);
}

X_SCENARIO_MAIN(TestFindX11)
#include "tst_findx11.moc"
