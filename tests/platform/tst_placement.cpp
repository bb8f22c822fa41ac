/*
 * Checks the arithmetic that places a framed window, on plain rectangles without any real screen.
 * FitInside moves a wanted position until the frame lies in an area, PlaceBeside picks a side of
 * the caller, and NarrowToGoBeside gives up width where that makes a side usable. The last two
 * belong together: the narrowed size is what goes into PlaceBeside afterwards. The sizes passed in
 * are those of the frame.
 */
#include "platform/Screens.h"

#include <QTest>

// The rules that place a framed window: inside an area with its frame, and beside the
// window that asked for it.
class TestPlacement : public QObject
{
    Q_OBJECT
private slots:
    void fitInside_data();
    void fitInside();
    void beside_data();
    void beside();
    void narrowedToGoBeside_data();
    void narrowedToGoBeside();
};

namespace {

const QRect kScreen(0, 0, 1280, 800);
const QRect kPanelled(0, 24, 1280, 752); // a top panel of 24 and a bottom one of 24
const QRect kRightScreen(1280, 0, 800, 600);

} // namespace

void TestPlacement::fitInside_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("placed");
    const QSize help(642, 541);
    QTest::newRow("inside already") << kScreen << QPoint(100, 100) << help << QPoint(100, 100);
    QTest::newRow("frame corner above the screen")
        << kScreen << QPoint(-1, -20) << help << QPoint(0, 0);
    QTest::newRow("under the top panel") << kPanelled << QPoint(10, 0) << help << QPoint(10, 24);
    // The usable area ends at 24 + 752 = 776, so the top goes up from 700 to 683. The width fits,
    // 1172 + 98 = 1270, and x stays.
    QTest::newRow("frame over the bottom panel")
        << kPanelled << QPoint(1172, 700) << QSize(98, 93) << QPoint(1172, 776 - 93);
    // Wanted at 1184 the frame would end at 1282, two pixels too far, and is moved to 1182.
    QTest::newRow("over the right edge by its frame only")
        << kScreen << QPoint(1280 - 96, 100) << QSize(98, 93) << QPoint(1280 - 98, 100);
    // 1182 + 98 = 1280 and 707 + 93 = 800: touching both edges still counts as inside.
    QTest::newRow("exactly in the corner")
        << kScreen << QPoint(1280 - 98, 800 - 93) << QSize(98, 93) << QPoint(1182, 707);
    // Nothing can make it fit, so the top left corner, where the title bar starts, wins over the
    // far edges.
    QTest::newRow("larger than the area: its corner kept in it")
        << QRect(0, 0, 600, 400) << QPoint(50, 50) << help << QPoint(0, 0);
    QTest::newRow("a monitor right of the primary")
        << kRightScreen << QPoint(2000, 590) << help << QPoint(2080 - 642, 600 - 541);
}

void TestPlacement::fitInside()
{
    QFETCH(QRect, area);
    QFETCH(QPoint, wanted);
    QFETCH(QSize, frame);
    QFETCH(QPoint, placed);
    const QPoint got = Screens::FitInside(area, wanted, frame);
    QCOMPARE(got, placed);
    // Containment can only be asked for when the frame is no larger than the area.
    if (frame.width() <= area.width() && frame.height() <= area.height())
        QVERIFY(area.contains(QRect(got, frame)));
}

void TestPlacement::beside_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("caller");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("placed");
    const QSize help(642, 541);
    // 100 + 400 and a gap of 8 give 508; the frame then ends at 1150, within 1280.
    QTest::newRow("room on the right")
        << kScreen << QRect(100, 100, 400, 300) << help << QPoint(508, 100);
    QTest::newRow("room on the right, slid up to fit")
        << kScreen << QRect(100, 400, 400, 300) << help << QPoint(508, 800 - 541);
    // On the right it would end at 1108 + 642 = 1750. On the left it starts at 50, still inside.
    QTest::newRow("no room on the right: on the left")
        << kScreen << QRect(700, 100, 400, 300) << help << QPoint(700 - 8 - 642, 100);
    // Right ends at 1350 of 1000 and left starts at -350, so it goes below: 50 + 300 + 8 = 358,
    // aligned with the caller's left edge.
    QTest::newRow("no room on either side: below")
        << QRect(0, 0, 1000, 1200) << QRect(300, 50, 400, 300) << help << QPoint(300, 358);
    QTest::newRow("no room on the sides nor below: above")
        << QRect(0, 0, 1000, 1200) << QRect(300, 800, 400, 300) << help
        << QPoint(300, 800 - 8 - 541);
    // Caller and area share the centre (399, 299), as QRect::center() rounds down. A frame centred
    // there starts at 399 - 321 = 78 and 299 - 270 = 29.
    QTest::newRow("no room anywhere: over it, inside the area")
        << QRect(0, 0, 800, 600) << QRect(100, 100, 600, 400) << help << QPoint(78, 29);
    QTest::newRow("on the caller's monitor, right of the primary")
        << kRightScreen << QRect(1300, 50, 100, 80) << help << QPoint(1408, 50);
    QTest::newRow("a small caller near the right edge: on its left")
        << kScreen << QRect(1100, 300, 150, 100) << help << QPoint(1100 - 8 - 642, 800 - 541);
}

void TestPlacement::beside()
{
    QFETCH(QRect, area);
    QFETCH(QRect, caller);
    QFETCH(QSize, frame);
    QFETCH(QPoint, placed);
    const QPoint got = Screens::PlaceBeside(area, caller, frame);
    QCOMPARE(got, placed);
    QVERIFY(area.contains(QRect(got, frame)));
}

void TestPlacement::narrowedToGoBeside_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("caller");
    QTest::addColumn<QSize>("narrowed");
    const QSize help(642, 545);
    const QRect vga(0, 0, 1024, 768);
    QTest::newRow("room as it is: unchanged") << kScreen << QRect(40, 60, 230, 150) << help;
    // The room on the right is 1024 - 475 - 8 = 541. Only the width changes.
    QTest::newRow("a dialog at the top left: narrowed to the room on its right")
        << vga << QRect(0, 0, 475, 305) << QSize(1024 - 475 - 8, 545);
    QTest::newRow("a dialog at the bottom right: narrowed to the room on its left")
        << vga << QRect(549, 448, 475, 305) << QSize(549 - 8, 545);
    // The sides offer 277 - 8 = 269 and 1024 - 752 - 8 = 264, both below the 400 passed by the
    // test as the least width.
    QTest::newRow("too little room on either side: unchanged")
        << vga << QRect(277, 195, 475, 305) << help;
    // Less width would not help a frame of 545 in a height of 500.
    QTest::newRow("taller than the area: unchanged")
        << QRect(0, 0, 1024, 500) << QRect(0, 0, 475, 305) << help;
}

void TestPlacement::narrowedToGoBeside()
{
    QFETCH(QRect, area);
    QFETCH(QRect, caller);
    QFETCH(QSize, narrowed);
    // Must equal the size in the data function, whose "unchanged" rows expect it back.
    const QSize help(642, 545);
    const QSize got = Screens::NarrowToGoBeside(area, caller, help, 400);
    QCOMPARE(got, narrowed);
    // A narrowed size is worth having only if PlaceBeside then finds a place clear of the caller,
    // so the two are checked together.
    if (got != help) {
        const QRect placed(Screens::PlaceBeside(area, caller, got), got);
        QVERIFY(area.contains(placed));
        QVERIFY(!placed.intersects(caller));
    }
}

QTEST_GUILESS_MAIN(TestPlacement)
#include "tst_placement.moc"
