#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"
#include "tests/support/XScenario.h"

#include <QProcess>
#include <QSet>
#include <QTest>

// New notes made one after another on a real display, as a user makes twenty of them:
// each opens where it leaves the title strip of every earlier one in sight.
class TestNewNotesX11 : public QObject
{
    Q_OBJECT
private slots:
    void twentyNewNotesEachVisible();
};

void TestNewNotesX11::twentyNewNotesEachVisible()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    if (!display.StartWindowManager())
        SKIP_WITHOUT_X("openbox is needed: the title prompt takes the keyboard from it");
    CX11Program program(display, PLUMTAK_BINARY);
    // A note of an earlier run, away from the middle: the program is up once it shows.
    program.StoreNormal(30, CX11Program::GridPlace(0), "Earlier");
    QVERIFY(program.Start(1));
    const QString earlier = display.Notes().value(0);
    constexpr int kNotes = 20;
    for (int i = 0; i < kNotes; ++i) {
        // A second start asks the running copy for a note.
        QProcess second;
        second.setProcessEnvironment(program.Environment());
        second.start(PLUMTAK_BINARY, {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        const QString prompt = display.WaitForWindow("^Note resume...$", 10000);
        QVERIFY2(!prompt.isEmpty(), qPrintable(QStringLiteral("no prompt for note %1").arg(i)));
        QVERIFY(display.WaitForFocus(prompt));
        display.Type(QStringLiteral("N%1").arg(i));
        display.Keys({"Return"});
        QVERIFY(display.WaitForNoWindow("^Note resume...$"));
        QTRY_COMPARE_WITH_TIMEOUT(display.Notes().size(), i + 2, 10000);
    }

    // From the bottom of the stack to the top: each note's title strip is on no note above it.
    QStringList notes;
    const QStringList all = display.Notes();
    for (const QString& id : display.Stacking())
        if (all.contains(id) && id != earlier)
            notes << id;
    QCOMPARE(notes.size(), kNotes);
    QSet<QString> corners;
    const QRect screen(0, 0, 1024, 768); // the display's size
    for (int i = 0; i < notes.size(); ++i) {
        const QRect r = display.Geometry(notes[i]);
        QVERIFY2(screen.contains(r),
                 qPrintable(QStringLiteral("note %1 leaves the screen").arg(i)));
        corners.insert(QStringLiteral("%1,%2").arg(r.x()).arg(r.y()));
        const QPoint strip = r.topLeft() + QPoint(8, 8);
        for (int above = i + 1; above < notes.size(); ++above)
            QVERIFY2(!display.Geometry(notes[above]).contains(strip),
                     qPrintable(QStringLiteral("a later note hides note %1").arg(i)));
    }
    QCOMPARE(corners.size(), kNotes);
    QVERIFY(program.Stop());
    // Each kept where it showed.
    QSet<QString> titles;
    for (int id = 10; id < 10 + kNotes; ++id)
        titles.insert(program.Record(id).value(11));
    QCOMPARE(titles.size(), kNotes);
}

X_SCENARIO_GUILESS_MAIN(TestNewNotesX11)
#include "tst_newnotesx11.moc"
