#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

// The program at home on a desktop under a window manager (openbox on a 1024 x 768
// screen): its help window, its "Create Note" window, its file dialogs and its notes'
// titles, checked on what the screen shows and on the files it writes.
class TestDesktopX11 : public QObject
{
    Q_OBJECT
private slots:
    void helpWindowBesideItsCaller_data();
    void helpWindowBesideItsCaller();
    void createNoteWindowInsideTheScreen_data();
    void createNoteWindowInsideTheScreen();
    void reducedNoteNotHiddenInTheCorner();
    void savedRtfTakesSuffixFolderAndUmask();
    void longTitleInTheToolTip();
};

namespace {

const char* const kDialog = "^Plumtak$";
const char* const kInfos = "^Infos$";
const char* const kHelp = "^Plumtak Help$";
const char* const kCreateNote = "^Create Note$";
const QRect kScreen(0, 0, 1024, 768);

const char* const kNoManager = "openbox and xprop are needed to see the windows with their frames";

QString Describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Waits until the window manager has framed the window and the frame, title bar and all,
// lies on the screen; frame is where it was last seen.
bool WaitFramedOnScreen(const CXDisplay& display, const QString& window, QRect* frame)
{
    return QTest::qWaitFor(
        [&] {
            *frame = display.FrameGeometry(window);
            return frame->height() > display.Geometry(window).height() && kScreen.contains(*frame);
        },
        10000);
}

// Restores the test's umask, whatever the scenario checked.
struct SUmask
{
    mode_t old;
    explicit SUmask(mode_t mask) : old(::umask(mask)) {}
    ~SUmask() { ::umask(old); }
};

} // namespace

void TestDesktopX11::helpWindowBesideItsCaller_data()
{
    // The information dialog opens over its note; the help window goes beside the dialog
    // where the screen leaves room for it (narrowed if need be), else over it.
    QTest::addColumn<QRect>("note");
    QTest::addColumn<bool>("beside");
    QTest::newRow("a note in the top left corner") << QRect(0, 0, 230, 150) << true;
    QTest::newRow("a note in the bottom right corner") << QRect(794, 618, 230, 150) << true;
    QTest::newRow("a note in the middle") << QRect(400, 300, 230, 150) << false;
}

void TestDesktopX11::helpWindowBesideItsCaller()
{
    QFETCH(QRect, note);
    QFETCH(bool, beside);

    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    REQUIRE_WINDOW_MANAGER(display, kNoManager);
    CX11Program program(display, PLUMTAK_BINARY);
    program.StoreNormal(10, note, QStringLiteral("Helped"));
    QVERIFY(program.Start(1));
    const QString window = program.NoteAt(note.topLeft());
    QVERIFY(!window.isEmpty());

    // The information button, then the dialog's "Plumtak &Help".
    display.Click(program.SlotPoint(window, 4));
    const QString infos = display.WaitForWindow(kInfos);
    QVERIFY(!infos.isEmpty());
    display.Tool({"windowactivate", "--sync", infos});
    display.Keys({"alt+h"});
    const QString help = display.WaitForWindow(kHelp);
    QVERIFY2(!help.isEmpty(), qPrintable(display.VisibleTitles().join('|')));

    // Wholly on the screen with its frame, so its title bar can be grabbed; beside the
    // dialog that asked for it, not over it.
    QRect frame;
    QVERIFY2(WaitFramedOnScreen(display, help, &frame), qPrintable(Describe(frame)));
    const QRect dialog = display.FrameGeometry(infos);
    if (beside)
        QVERIFY2(!frame.intersects(dialog),
                 qPrintable(Describe(frame) + " over " + Describe(dialog)));

    // A second press shows its topic in the same window.
    display.Tool({"windowactivate", "--sync", infos});
    display.Keys({"alt+h"});
    QTRY_VERIFY_WITH_TIMEOUT(display.Tool({"getactivewindow"}).trimmed() == help.toUtf8(), 10000);
    QCOMPARE(display.Windows(kHelp).size(), 1);

    // Escape closes it, and only it.
    display.Keys({"Escape"});
    QVERIFY(display.WaitForNoWindow(kHelp));
    QCOMPARE(display.Windows(kInfos), QStringList{infos});
    // Ctrl+W too, once it is open again.
    display.Tool({"windowactivate", "--sync", infos});
    display.Keys({"alt+h"});
    QVERIFY(!display.WaitForWindow(kHelp).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(display.Tool({"getactivewindow"}).trimmed() ==
                                 display.Windows(kHelp).value(0).toUtf8(),
                             10000);
    display.Keys({"ctrl+w"});
    QVERIFY(display.WaitForNoWindow(kHelp));

    display.Tool({"windowactivate", "--sync", infos});
    display.Keys({"Escape"});
    QVERIFY(display.WaitForNoWindow(kInfos));
    QVERIFY(program.Stop());
}

void TestDesktopX11::createNoteWindowInsideTheScreen_data()
{
    QTest::addColumn<QPoint>("saved");  // (-100, -100): nothing saved
    QTest::addColumn<QString>("edges"); // which screen edges its frame must touch
    QTest::newRow("nothing saved: the bottom right corner") << QPoint(-100, -100) << "";
    QTest::newRow("saved over the bottom right corner") << QPoint(1000, 740) << "right bottom";
    QTest::newRow("saved with its frame just over the bottom") << QPoint(300, 768 - 80) << "bottom";
    QTest::newRow("saved inside") << QPoint(300, 200) << "";
}

void TestDesktopX11::createNoteWindowInsideTheScreen()
{
    QFETCH(QPoint, saved);
    QFETCH(QString, edges);

    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    REQUIRE_WINDOW_MANAGER(display, kNoManager);
    CX11Program program(display, PLUMTAK_BINARY);
    program.SetDword("SaveIconPos", 1);
    program.SetDword("IconPos_Left", uint32_t(saved.x()));
    program.SetDword("IconPos_Top", uint32_t(saved.y()));
    QVERIFY(program.Start(0));
    const QString icon = display.WaitForWindow(kCreateNote, 20000);
    QVERIFY2(!icon.isEmpty(), qPrintable(display.VisibleTitles().join('|')));

    // Framed by the window manager, title bar and all inside the screen.
    QRect frame;
    QVERIFY2(WaitFramedOnScreen(display, icon, &frame), qPrintable(Describe(frame)));
    if (saved.x() == -100) {
        QVERIFY2(frame.right() > 1000 && frame.bottom() > 740, qPrintable(Describe(frame)));
    } else {
        QCOMPARE(frame.right() == kScreen.right(), edges.contains("right"));
        QCOMPARE(frame.bottom() == kScreen.bottom(), edges.contains("bottom"));
        if (!edges.contains("right"))
            QCOMPARE(frame.left(), saved.x());
        if (!edges.contains("bottom"))
            QCOMPARE(frame.top(), saved.y());
    }

    // Its place is saved at the stop as where its frame is.
    QVERIFY(program.Stop());
    QCOMPARE(QPoint(int(program.Dword("IconPos_Left")), int(program.Dword("IconPos_Top"))),
             frame.topLeft());
}

void TestDesktopX11::reducedNoteNotHiddenInTheCorner()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    REQUIRE_WINDOW_MANAGER(display, kNoManager);
    CX11Program program(display, PLUMTAK_BINARY);
    program.SetDword("AddIconOnTop", 1);
    program.StoreReduced(10, QPoint(300, 300), QStringLiteral("Cornered"));
    QVERIFY(program.Start(1));
    const QString icon = display.WaitForWindow(kCreateNote, 20000);
    QVERIFY(!icon.isEmpty());
    const QString note = program.NoteAt(QPoint(300, 300));
    QVERIFY(!note.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(display.Property(icon, "_NET_WM_STATE").contains("_ABOVE"), 10000);

    // Dragged by its title into the bottom right corner, over the "Create Note" window.
    const QRect r = display.Geometry(note);
    const QPoint grip = r.topLeft() + QPoint(1 + 40, 1 + 5);
    display.Drag(grip, {QPoint(700, 600), QPoint(1023, 767)});
    QRect landed;
    QTRY_VERIFY_WITH_TIMEOUT(
        (landed = display.Geometry(note)).bottomRight() == kScreen.bottomRight(), 10000);
    QVERIFY(landed.intersects(display.FrameGeometry(icon)));

    // The note is seen above it: the window steps out of the top layer and under the note.
    QTRY_VERIFY_WITH_TIMEOUT(!display.Property(icon, "_NET_WM_STATE").contains("_ABOVE"), 10000);
    auto above = [&] {
        const QStringList order = display.Stacking();
        return order.indexOf(note) > order.indexOf(icon) && order.indexOf(icon) >= 0;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(above(), qPrintable(display.Stacking().join(' ')), 10000);

    // Dragged away again, it is back on top.
    display.Drag(landed.topLeft() + QPoint(1 + 40, 1 + 5), {QPoint(600, 500), QPoint(400, 300)});
    QTRY_VERIFY_WITH_TIMEOUT(!display.Geometry(note).intersects(display.FrameGeometry(icon)),
                             10000);
    QTRY_VERIFY_WITH_TIMEOUT(display.Property(icon, "_NET_WM_STATE").contains("_ABOVE"), 10000);
    QVERIFY(program.Stop());
    // The user's setting is the same after it all.
    QCOMPARE(program.Dword("AddIconOnTop"), 1u);
}

void TestDesktopX11::savedRtfTakesSuffixFolderAndUmask()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    REQUIRE_WINDOW_MANAGER(display, kNoManager);
    CX11Program program(display, PLUMTAK_BINARY);
    const QRect place(40, 60, 230, 150);
    program.StoreNormal(10, place, QStringLiteral("Shared"));
    QVERIFY(program.StoreText(10, QStringLiteral("words for the others")));
    const QString documents = program.Env().Home() + "/Documents";
    QVERIFY(QDir().mkpath(documents));
    SUmask mask(022);
    QVERIFY(program.Start(1));
    QVERIFY(display.WaitForNoWindow(kDialog));
    const QString note = program.NoteAt(place.topLeft());
    QVERIFY(!note.isEmpty());

    // The formatting menu from the right button; A is "S&ave text in rtf...".
    auto menu = [&](const QString& key) {
        auto visible = [&display] {
            return display.Tool({"search", "--onlyvisible", "--name", ""}).count('\n');
        };
        const qsizetype windows = visible();
        display.Click(program.ClientPoint(note, QPoint(110, 80)), 3);
        QTRY_VERIFY_WITH_TIMEOUT(visible() > windows, 5000);
        display.Keys({key});
    };
    menu("a");
    QString dialog = display.WaitForWindow(kDialog);
    QVERIFY2(!dialog.isEmpty(), qPrintable(display.VisibleTitles().join('|')));
    // A bare name: it goes into Documents, the first folder offered, with ".rtf".
    display.Type("letter");
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow(kDialog));
    const QString saved = documents + "/letter.rtf";
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saved), 10000);
    QVERIFY(!QFile::exists(documents + "/letter"));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(saved).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0644));

    // The text changed, then loaded back from the same folder, offered again.
    display.Click(program.ClientPoint(note, QPoint(110, 80)));
    display.Keys({"ctrl+a"});
    display.Type("gone");
    menu("l");
    dialog = display.WaitForWindow(kDialog);
    QVERIFY(!dialog.isEmpty());
    display.Type("letter.rtf");
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow(kDialog));

    QVERIFY(program.Stop());
    QCOMPARE(program.Text(10), QString("words for the others"));
    // The note's own file stays private.
    QCOMPARE(::stat(QFile::encodeName(program.Env().NoteDir() + "/NOTE10").constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
}

void TestDesktopX11::longTitleInTheToolTip()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    REQUIRE_WINDOW_MANAGER(display, kNoManager);
    CX11Program program(display, PLUMTAK_BINARY);
    // Too narrow for its title: the strip shows only the start of it.
    const QRect place(200, 200, 190, 150);
    program.StoreNormal(10, place, QStringLiteral("Call the garage about the car"));
    QVERIFY(program.Start(1));
    const QString note = program.NoteAt(place.topLeft());
    QVERIFY(!note.isEmpty());

    auto visible = [&display] {
        return display.Tool({"search", "--onlyvisible", "--name", ""}).count('\n');
    };
    auto rest = [&](const QPoint& at) {
        display.Tool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        display.Tool({"mousemove", QString::number(at.x() + 1), QString::number(at.y())});
    };
    // Resting on the title area: a tip comes.
    const qsizetype windows = visible();
    rest(program.ClientPoint(note, QPoint(150, 8)));
    QTRY_VERIFY_WITH_TIMEOUT(visible() > windows, 10000);
    // On to a button of the strip: the title's tip goes.
    rest(program.SlotPoint(note, 2));
    QTRY_COMPARE_WITH_TIMEOUT(visible(), windows, 10000);
    QVERIFY(program.Stop());
}

X_SCENARIO_GUILESS_MAIN(TestDesktopX11)
#include "tst_desktopx11.moc"
