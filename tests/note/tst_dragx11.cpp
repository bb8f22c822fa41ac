#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QTest>

// The program on a real X display, its notes dragged with the real pointer.
class TestDragX11 : public QObject
{
    Q_OBJECT
private slots:
    void snapUnderAnotherNote();
    void columnMovesAsOne();
    void noteStaysOnTheDesktop();
};

namespace {

// The screen point of a point of a reduced note's strip (inside its 1-pixel border).
QPoint OnStrip(const QRect& note, int x, int y)
{
    return note.topLeft() + QPoint(1 + x, 1 + y);
}

} // namespace

void TestDragX11::snapUnderAnotherNote()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    program.StoreReduced(10, QPoint(200, 200), "Shopping");
    program.StoreReduced(11, QPoint(600, 500), "Call the bank");
    QVERIFY(program.Start(2));
    const QString target = display.NoteAt(QPoint(200, 200));
    const QString dragged = display.NoteAt(QPoint(600, 500));
    QVERIFY(!target.isEmpty() && !dragged.isEmpty());
    const QRect t = display.Geometry(target);
    const QRect d = display.Geometry(dragged);

    // The pointer ends just below the target's lower part, a little to the right of its
    // left edge: the note snaps under it, left edges equal.
    const QPoint from = OnStrip(d, 40, 5);
    const QPoint to(t.left() + 37, t.bottom() + 1 - 4);
    display.Drag(from, {QPoint(450, 400), to});
    const QPoint under(t.left(), t.bottom() + 1);
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(dragged).topLeft(), under, 10000);

    QVERIFY(program.Stop());
    QCOMPARE(program.StoredReducedCorner(11), under);
    QCOMPARE(program.StoredReducedCorner(10), QPoint(200, 200));
    QCOMPARE(program.Record(11).value(7), QString("1")); // still reduced
}

void TestDragX11::columnMovesAsOne()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    program.StoreReduced(10, QPoint(100, 100), "Leader");
    program.StoreReduced(11, QPoint(500, 300), "The second and the widest");
    program.StoreReduced(12, QPoint(700, 550), "Third");
    QVERIFY(program.Start(3));
    const QString leader = display.NoteAt(QPoint(100, 100));
    const QString second = display.NoteAt(QPoint(500, 300));
    const QString third = display.NoteAt(QPoint(700, 550));
    QVERIFY(!leader.isEmpty() && !second.isEmpty() && !third.isEmpty());

    // The user builds the column by snapping each note under the one before.
    const QRect l = display.Geometry(leader);
    display.Drag(OnStrip(display.Geometry(second), 40, 5), {QPoint(l.left() + 30, l.bottom() - 2)});
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(second).topLeft(), QPoint(100, l.bottom() + 1),
                              10000);
    const QRect s = display.Geometry(second);
    display.Drag(OnStrip(display.Geometry(third), 40, 5), {QPoint(s.left() + 30, s.bottom() + 10)});
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(third).topLeft(), QPoint(100, s.bottom() + 1),
                              10000);
    const int h1 = l.height();
    const int h2 = s.height();

    // Ctrl and a drag by the leader: only an outline moves while the button is down.
    const QPoint from = OnStrip(l, 30, 5);
    const QPoint shift(400, 250);
    display.Tool({"keydown", "ctrl", "mousemove", QString::number(from.x()),
                  QString::number(from.y()), "mousedown", "1", "mousemove", "300", "250",
                  "mousemove", QString::number(from.x() + shift.x()),
                  QString::number(from.y() + shift.y())});
    QTRY_VERIFY_WITH_TIMEOUT(
        !display.Tool({"search", "--onlyvisible", "--name", "^Outline$"}).trimmed().isEmpty(),
        10000);
    QCOMPARE(display.Geometry(leader).topLeft(), QPoint(100, 100));
    QCOMPARE(display.Geometry(third).topLeft(), QPoint(100, 100 + h1 + h2));
    display.Tool({"mouseup", "1", "keyup", "ctrl"});

    // The leader lands there and the column is stacked under it in its old order.
    const QPoint landed = QPoint(100, 100) + shift;
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(leader).topLeft(), landed, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(second).topLeft(), landed + QPoint(0, h1), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(third).topLeft(), landed + QPoint(0, h1 + h2),
                              10000);
    QVERIFY(display.Tool({"search", "--onlyvisible", "--name", "^Outline$"}).trimmed().isEmpty());

    QVERIFY(program.Stop());
    QCOMPARE(program.StoredReducedCorner(10), landed);
    QCOMPARE(program.StoredReducedCorner(11), landed + QPoint(0, h1));
    QCOMPARE(program.StoredReducedCorner(12), landed + QPoint(0, h1 + h2));
}

void TestDragX11::noteStaysOnTheDesktop()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    program.StoreNormal(10, QRect(300, 200, 230, 150), "Roaming");
    QVERIFY(program.Start(1));
    const QString note = display.NoteAt(QPoint(300, 200));
    QVERIFY(!note.isEmpty());

    // Dragged by its title into the bottom-right corner of the screen: it stops at the
    // edges instead of following the pointer off the screen.
    const QPoint title = QPoint(300, 200) + QPoint(4 + 150, 4 + 5);
    display.Drag(title, {QPoint(800, 600), QPoint(1023, 767)});
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(note), QRect(1024 - 230, 768 - 150, 230, 150),
                              10000);

    // And into the top-left corner.
    display.Drag(QPoint(1024 - 230, 768 - 150) + QPoint(4 + 150, 4 + 5),
                 {QPoint(50, 40), QPoint(0, 0)});
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(note), QRect(0, 0, 230, 150), 10000);

    QVERIFY(program.Stop());
    QCOMPARE(program.Record(10).mid(0, 4), (QStringList{"0", "0", "230", "150"}));
}

X_SCENARIO_GUILESS_MAIN(TestDragX11)
#include "tst_dragx11.moc"
