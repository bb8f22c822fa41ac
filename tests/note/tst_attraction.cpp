/*
 * Checks the arithmetic that lets a dragged reduced note snap onto another, gathers and moves a
 * column of them, places a note's normal rectangle and keeps a drag on the screen. Most tests
 * build a small desk of note records, pass its list to the static functions of CAttraction and
 * compare the resulting rectangles or points. Where a note must be moved, a lambda takes the place
 * of the window and returns the rectangle it would get. The drag limits are tested on bare
 * rectangles, first the clip, then the clip applied to a cursor.
 */
#include "note/Attraction.h"
#include "note/DragLimits.h"

#include "platform/Registry.h"
#include "settings/Settings.h"
#include "tests/support/TestSettings.h"

#include <QtTest>

#include <memory>
#include <vector>

// Lets an SRect be a column of a data table, since addColumn and QFETCH work through Qt's meta
// types.
Q_DECLARE_METATYPE(SRect)

char* toString(const SRect& r)
{
    // QCOMPARE finds this overload by the argument's type and prints both rectangles when they
    // differ. The text is allocated on the heap, and Qt Test deletes it after use.
    return QTest::toString(
        QStringLiteral("SRect(%1, %2, %3, %4)").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom));
}

// The geometry of columns of reduced notes, without any window.
class TestAttraction : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs the two by name: attract_data() fills the table, then attract() runs once per
    // row. A renamed test needs its _data slot renamed with it.
    void attract_data();
    void attract();
    void firstMatchingNoteWins();
    void collectColumn();
    void collectColumnStopsAtAGap();
    void restackColumn();
    void appendToColumn_data();
    void appendToColumn();
    void placeNormalRect_data();
    void placeNormalRect();
    void cursorClip_data();
    void cursorClip();
    void confineKeepsTheReferenceOnTheScreen_data();
    void confineKeepsTheReferenceOnTheScreen();
};

namespace {

// An SRect's right and bottom lie one past its last pixel, so a note against the far edges ends at
// 800 and 600, whereas right() and bottom() of this QRect give 799 and 599.
const QRect kScreen(0, 0, 800, 600);

// Ten pixels per character and 13 high: a title of n characters gives a reduced note
// 10 n + 34 wide and 19 high.
QSize MeasureTenPerChar(const QString& title)
{
    return QSize(10 * int(title.size()), 13);
}

/** Notes on an 800 x 600 screen with the default attraction distances (75, 20). */
struct SDesk
{
    // Declared before settings, which is built from it: members are initialised in the order of
    // their declaration.
    CRegistry registry;
    CTestSettings settings{registry};
    // Owns the records, while notes holds plain pointers to them in order of creation. That order
    // is the search order which some tests rely on.
    std::vector<std::unique_ptr<CNoteRecord>> owned;
    CAttraction::NoteList notes;

    explicit SDesk(const QRect& screen = kScreen) : m_rcScreen(screen)
    {
        // Set here so that the zones written out in the tables hold: 75 pixels to the left and
        // right of a note, 20 above and below.
        settings.m_nXAttrac = 75;
        settings.m_nYAttrac = 20;
        settings.m_bAttractionOn = 1;
    }

    /** A reduced note at (left, top) with a title of the given length. */
    CNoteRecord* Reduced(int left, int top, int titleLength = 3)
    {
        auto note = std::make_unique<CNoteRecord>(settings, m_rcScreen, int16_t(-1), OriginOwn,
                                                  &MeasureTenPerChar);
        // The title and the corner must be in place before ComputeReducedRect(), which derives the
        // right and bottom edges from them. Three characters at (100, 100) measure 30 x 13 and
        // give the rectangle 100, 100, 164, 119.
        note->m_strResume = QString(titleLength, QLatin1Char('x'));
        note->m_bReduced = 1;
        note->m_bMoved = 0;
        note->m_rcReduced.left = left;
        note->m_rcReduced.top = top;
        note->ComputeReducedRect();
        // Taken before the move, which leaves note empty. The pointer stays good when owned grows,
        // because only the unique_ptrs are moved, not the records.
        CNoteRecord* raw = note.get();
        owned.push_back(std::move(note));
        notes.append(raw);
        return raw;
    }

    QRect m_rcScreen;
};

QPoint TopLeft(const SRect& r)
{
    return QPoint(r.left, r.top);
}

} // namespace

// The cursor must lie in the zone, whose left and top edges count as inside and whose right and
// bottom edges do not. Then its height decides: y greater than bottom - 9 snaps below, y less than
// top + 9 snaps above. For a note from y 100 to 119 this leaves 109 and 110, where nothing
// happens.
void TestAttraction::attract_data()
{
    // One reduced note q at (100, 100), 64 x 19: its zone is x 25 to 239, y 80 to 139.
    QTest::addColumn<QPoint>("qAt");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<bool>("snapAbove");
    QTest::addColumn<bool>("attractionOn");
    QTest::addColumn<QString>("qState"); // reduced, normal, column, closed
    QTest::addColumn<bool>("snaps");
    QTest::addColumn<QPoint>("corner");

    const QPoint q(100, 100);
    QTest::newRow("low part of the note snaps below")
        << q << QPoint(150, 115) << true << true << "reduced" << true << QPoint(100, 119);
    QTest::newRow("below the note inside the zone snaps below")
        << q << QPoint(30, 138) << true << true << "reduced" << true << QPoint(100, 119);
    QTest::newRow("bottom - 9 is not yet below")
        << q << QPoint(150, 110) << true << true << "reduced" << false << QPoint();
    // The dragged note is 19 high as well, so its top goes to 100 - 19 = 81 and its foot touches
    // the top of q.
    QTest::newRow("high part of the note snaps above")
        << q << QPoint(150, 105) << true << true << "reduced" << true << QPoint(100, 81);
    QTest::newRow("top + 9 is no longer above")
        << q << QPoint(150, 109) << true << true << "reduced" << false << QPoint();
    QTest::newRow("above refused during a column drag")
        << q << QPoint(150, 105) << false << true << "reduced" << false << QPoint();
    QTest::newRow("below allowed during a column drag")
        << q << QPoint(150, 125) << false << true << "reduced" << true << QPoint(100, 119);
    // A note placed above this one would start at 18 - 19 = -1, off the screen; with q at y 19 it
    // starts at 0.
    QTest::newRow("above refused for a note under y 19")
        << QPoint(100, 18) << QPoint(150, 20) << true << true << "reduced" << false << QPoint();
    QTest::newRow("above a note at y 19 reaches the top")
        << QPoint(100, 19) << QPoint(150, 21) << true << true << "reduced" << true
        << QPoint(100, 0);
    QTest::newRow("zone left edge is inside")
        << q << QPoint(25, 130) << true << true << "reduced" << true << QPoint(100, 119);
    QTest::newRow("zone right edge is outside")
        << q << QPoint(239, 130) << true << true << "reduced" << false << QPoint();
    QTest::newRow("zone bottom edge is outside")
        << q << QPoint(150, 139) << true << true << "reduced" << false << QPoint();
    QTest::newRow("zone top edge is inside")
        << q << QPoint(150, 80) << true << true << "reduced" << true << QPoint(100, 81);
    // The cursor is low enough, 585 > 589 - 9, but a note hung at 589 would end at 608 on a screen
    // 600 high. In the next row it hangs at 579 and ends at 598.
    QTest::newRow("below refused near the screen bottom")
        << QPoint(100, 570) << QPoint(150, 585) << true << true << "reduced" << false << QPoint();
    QTest::newRow("below just above the screen-bottom limit")
        << QPoint(100, 560) << QPoint(150, 580) << true << true << "reduced" << true
        << QPoint(100, 579);
    QTest::newRow("attraction off")
        << q << QPoint(150, 115) << true << false << "reduced" << false << QPoint();
    QTest::newRow("a normal note does not attract")
        << q << QPoint(150, 115) << true << true << "normal" << false << QPoint();
    QTest::newRow("a note of the dragged column does not attract")
        << q << QPoint(150, 115) << true << true << "column" << false << QPoint();
    QTest::newRow("a closed note does not attract")
        << q << QPoint(150, 115) << true << true << "closed" << false << QPoint();
}

// Each state of q breaks a single condition, so a refusal can be put down to it. The dragged note
// waits at (400, 400), far from the cursors of the table.
void TestAttraction::attract()
{
    QFETCH(QPoint, qAt);
    QFETCH(QPoint, cursor);
    QFETCH(bool, snapAbove);
    QFETCH(bool, attractionOn);
    QFETCH(QString, qState);
    QFETCH(bool, snaps);
    QFETCH(QPoint, corner);

    SDesk desk;
    desk.settings.m_bAttractionOn = attractionOn ? 1 : 0;
    CNoteRecord* dragged = desk.Reduced(400, 400);
    CNoteRecord* q = desk.Reduced(qAt.x(), qAt.y());
    // The table's zones and corners are worked out for this width; a change in how a reduced note
    // is measured shows here first.
    QCOMPARE(q->m_rcReduced.Width(), 64);
    CAttraction::NoteList column;
    if (qState == "normal")
        q->m_bReduced = 0;
    else if (qState == "column")
        column.append(q);
    else if (qState == "closed")
        q->m_bClosed = 1;

    QPoint p = cursor;
    QCOMPARE(CAttraction::Attract(dragged, desk.notes, column, &p, snapAbove), snaps);
    // Without a snap the caller's point must come back unchanged.
    QCOMPARE(p, snaps ? corner : cursor);
}

void TestAttraction::firstMatchingNoteWins()
{
    SDesk desk;
    CNoteRecord* dragged = desk.Reduced(400, 400);
    // A note whose zone holds the cursor but that answers neither below nor above does
    // not stop the search; of two that answer, the first in list order wins.
    desk.Reduced(100, 101);     // cursor y 110 is in its middle band
    desk.notes.append(nullptr); // an entry of a note that went
    desk.Reduced(120, 95);      // y 110 > 114 - 9: below it
    desk.Reduced(110, 96);      // also below, but later
    QPoint p(150, 110);
    // The later note would have given (110, 115), so the corner tells which of the two was taken.
    QVERIFY(CAttraction::Attract(dragged, desk.notes, {}, &p, true));
    QCOMPARE(p, QPoint(120, 114));

    // The dragged note itself never attracts.
    QPoint self(410, 415);
    // By position alone it would snap: 415 is greater than its bottom 419 - 9. The same point
    // serves for the null note below, where the list does hold a note that matches.
    QVERIFY(!CAttraction::Attract(dragged, {dragged}, {}, &self, true));
    QVERIFY(!CAttraction::Attract(nullptr, desk.notes, {}, &self, true));
}

void TestAttraction::collectColumn()
{
    SDesk desk;
    // The list order differs from the column order; the column is found top to bottom.
    CNoteRecord* third = desk.Reduced(100, 138, 10); // 134 wide: widens the column
    CNoteRecord* leader = desk.Reduced(100, 100);
    CNoteRecord* other = desk.Reduced(300, 119); // at the right height, wrong left
    CNoteRecord* second = desk.Reduced(100, 119);
    CNoteRecord* fourth = desk.Reduced(100, 157, 1);
    // A note collected by its reduced rectangle even though it shows normal now.
    fourth->m_bReduced = 0;
    Q_UNUSED(other);

    // Each member starts exactly where the one before it ends, with the same left edge: 119, 138,
    // 157. The leader is not in the list, but its rectangle counts in the returned one, whose
    // right edge 234 comes from the widest note.
    CAttraction::NoteList column;
    const SRect rect = CAttraction::CollectColumn(*leader, desk.notes, &column);
    QCOMPARE(column, (CAttraction::NoteList{second, third, fourth}));
    QCOMPARE(rect, (SRect{100, 100, 234, 176}));

    // A note at the foot leads an empty column; the list is emptied first.
    const SRect alone = CAttraction::CollectColumn(*fourth, desk.notes, &column);
    QVERIFY(column.isEmpty());
    QCOMPARE(alone, fourth->m_rcReduced);
}

// Two notes that fail for different reasons: one starts at 120 instead of 119, the other starts at
// 119 but is closed.
void TestAttraction::collectColumnStopsAtAGap()
{
    SDesk desk;
    CNoteRecord* leader = desk.Reduced(100, 100);
    desk.Reduced(100, 120); // one pixel lower than the leader's bottom
    CNoteRecord* closed = desk.Reduced(100, 119);
    closed->m_bClosed = 1;
    CAttraction::NoteList column;
    CAttraction::CollectColumn(*leader, desk.notes, &column);
    QVERIFY(column.isEmpty());
}

void TestAttraction::restackColumn()
{
    SDesk desk;
    CNoteRecord* leader = desk.Reduced(100, 100);
    CNoteRecord* a = desk.Reduced(100, 119, 8);
    CNoteRecord* b = desk.Reduced(100, 138, 2);
    CAttraction::NoteList column;
    CAttraction::CollectColumn(*leader, desk.notes, &column);
    QCOMPARE(column.size(), 2);

    // The leader was dropped elsewhere; the column follows in its old order.
    leader->m_rcReduced = SRect{400, 250, 464, 269};
    QList<QPair<CNoteRecord*, QPoint>> moves;
    // The lambda reads the note's old rectangle only for its size and changes nothing itself. The
    // rectangle it returns must then be found in the record, as checked below.
    CAttraction::RestackColumn(*leader, &column, [&](CNoteRecord* n, const QPoint& at) {
        moves.append({n, at});
        return SRect{at.x(), at.y(), at.x() + n->m_rcReduced.Width(),
                     at.y() + n->m_rcReduced.Height()};
    });
    QVERIFY(column.isEmpty());
    QCOMPARE(moves.size(), 2);
    QCOMPARE(moves[0].first, a);
    // The first note goes to the leader's new bottom, 269, and the next one 19 lower, to 288.
    QCOMPARE(moves[0].second, QPoint(400, 269));
    QCOMPARE(moves[1].first, b);
    QCOMPARE(moves[1].second, QPoint(400, 288));
    QCOMPARE(a->m_rcReduced, (SRect{400, 269, 400 + 114, 288}));
    QCOMPARE(b->m_rcReduced, (SRect{400, 288, 400 + 54, 307}));
    QCOMPARE(a->m_bMoved, 1);
    QCOMPARE(b->m_bMoved, 1);
    // Only the notes that followed are marked as moved; the leader's flag is left as it was.
    QCOMPARE(leader->m_bMoved, 0);
    // Their zones follow them.
    QCOMPARE(b->m_rcAttractZone, (SRect{325, 268, 529, 327}));
}

void TestAttraction::appendToColumn_data()
{
    QTest::addColumn<QPoint>("droppedAt");
    QTest::addColumn<int>("columnTop");
    QTest::addColumn<bool>("appended");
    QTest::addColumn<QPoint>("endsAt");

    // A column of two at (100, columnTop); its foot ends at columnTop + 38.
    QTest::newRow("on the top note's corner goes to the foot")
        << QPoint(100, 100) << 100 << true << QPoint(100, 138);
    QTest::newRow("on the second note's corner goes to the foot")
        << QPoint(100, 119) << 100 << true << QPoint(100, 138);
    QTest::newRow("one pixel off stays") << QPoint(101, 100) << 100 << false << QPoint(101, 100);
    // The foot is at 542 + 38 = 580 and is refused, although a note there would end at 599. One
    // pixel higher, at 579, it is taken, so the limit is a little stricter than the screen's edge.
    QTest::newRow("a foot too near the screen bottom refuses")
        << QPoint(100, 542) << 542 << false << QPoint(100, 542);
    QTest::newRow("a foot just high enough takes it")
        << QPoint(100, 541) << 541 << true << QPoint(100, 579);
}

void TestAttraction::appendToColumn()
{
    QFETCH(QPoint, droppedAt);
    QFETCH(int, columnTop);
    QFETCH(bool, appended);
    QFETCH(QPoint, endsAt);

    SDesk desk;
    desk.Reduced(100, columnTop);
    desk.Reduced(100, columnTop + 19);
    CNoteRecord* dropped = desk.Reduced(droppedAt.x(), droppedAt.y(), 5);
    // The normal rectangle follows the reduced corner only for a note marked as moved, see
    // placeNormalRect().
    dropped->m_bMoved = 1;
    dropped->m_rcNormal = SRect{10, 10, 240, 160};
    int moves = 0;
    const bool moved =
        CAttraction::AppendToColumn(*dropped, desk.notes, [&](CNoteRecord* n, const QPoint& at) {
            ++moves;
            return SRect{at.x(), at.y(), at.x() + n->m_rcReduced.Width(),
                         at.y() + n->m_rcReduced.Height()};
        });
    QCOMPARE(moved, appended);
    QCOMPARE(moves, appended ? 1 : 0);
    QCOMPARE(TopLeft(dropped->m_rcReduced), endsAt);
    if (appended) {
        // The normal rectangle follows the moved note, kept on the screen.
        QCOMPARE(dropped->m_rcNormal.Width(), 230);
        QCOMPARE(dropped->m_rcNormal.left, endsAt.x());
        // The normal note is 150 high, so its top can be 450 at most: a reduced note that ends at
        // 579 gets a normal rectangle from 450 to 600.
        QCOMPARE(dropped->m_rcNormal.top, std::min(endsAt.y(), 600 - 150));
        QCOMPARE(dropped->m_rcAttractZone, CAttraction::AttractZone(dropped->m_rcReduced, 75, 20));
    }
}

void TestAttraction::placeNormalRect_data()
{
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QPoint>("reducedAt");
    QTest::addColumn<SRect>("normal");
    QTest::addColumn<SRect>("expected");

    const SRect normal{10, 20, 240, 170};
    QTest::newRow("moved: follows the reduced corner")
        << true << QPoint(300, 200) << normal << SRect{300, 200, 530, 350};
    QTest::newRow("not moved: stays") << false << QPoint(300, 200) << normal << normal;
    // A note 230 wide at 700 would reach 930, so its left edge goes back to 800 - 230 = 570. The
    // size is kept.
    QTest::newRow("pushed back from the right edge")
        << true << QPoint(700, 200) << normal << SRect{570, 200, 800, 350};
    QTest::newRow("pushed back from the bottom edge")
        << true << QPoint(300, 500) << normal << SRect{300, 450, 530, 600};
    QTest::newRow("exactly at the edges stays")
        << true << QPoint(570, 450) << normal << SRect{570, 450, 800, 600};
}

void TestAttraction::placeNormalRect()
{
    QFETCH(bool, moved);
    QFETCH(QPoint, reducedAt);
    QFETCH(SRect, normal);
    QFETCH(SRect, expected);

    SDesk desk;
    CNoteRecord* note = desk.Reduced(0, 0);
    note->m_rcReduced = SRect{reducedAt.x(), reducedAt.y(), reducedAt.x() + 64, reducedAt.y() + 19};
    // Emptied so that the comparison at the end proves the zone was computed anew, which is
    // expected even when the note has not moved.
    note->m_rcAttractZone = SRect{};
    note->m_rcNormal = normal;
    note->m_bMoved = moved ? 1 : 0;
    CAttraction::PlaceNormalRect(*note);
    QCOMPARE(note->m_rcNormal, expected);
    QCOMPARE(note->m_rcAttractZone, (SRect{reducedAt.x() - 75, reducedAt.y() - 20,
                                           reducedAt.x() + 64 + 75, reducedAt.y() + 39}));
}

void TestAttraction::cursorClip_data()
{
    QTest::addColumn<QPoint>("client");
    QTest::addColumn<int>("frame");
    QTest::addColumn<SRect>("reference");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<SRect>("clip");

    // The clip holds the cursor positions that keep the reference on the screen. The press is at
    // client plus frame, (154, 9) from the window's corner, which is the clip's top left. Its
    // right edge is 725, so the last x allowed is 724: the window then starts at 570 and ends at
    // 800.
    QTest::newRow("normal window")
        << QPoint(150, 5) << 4 << SRect{100, 100, 330, 250} << kScreen
        << SRect{154, 9, 4 + 800 - 330 + 150 + 100 + 1, 4 + 600 - 250 + 5 + 100 + 1};
    // The reference is the whole column, 200 wide and 76 high. At the last x, 631, its left edge
    // is 631 - 31 = 600 and its right edge 800.
    QTest::newRow("reduced column wider than its leader")
        << QPoint(30, 3) << 1 << SRect{100, 100, 300, 176} << kScreen
        << SRect{31, 4, 1 + 800 - 300 + 30 + 100 + 1, 1 + 600 - 176 + 3 + 100 + 1};
    // The screen runs from -1024 to 1024. The clip goes from -993 to 992, and at x 991 the note
    // stands from 960 to 1024.
    QTest::newRow("desktop not at the origin")
        << QPoint(30, 3) << 1 << SRect{-500, 100, -436, 119} << QRect(-1024, 0, 2048, 768)
        << SRect{-1024 + 31, 4, 1 + 1024 + 436 + 30 - 500 + 1, 1 + 768 - 119 + 3 + 100 + 1};
}

void TestAttraction::cursorClip()
{
    QFETCH(QPoint, client);
    QFETCH(int, frame);
    QFETCH(SRect, reference);
    QFETCH(QRect, screen);
    QFETCH(SRect, clip);
    QCOMPARE(CDragLimits::CursorClip(client, QPoint(frame, frame), reference, screen), clip);
}

void TestAttraction::confineKeepsTheReferenceOnTheScreen_data()
{
    QTest::addColumn<SRect>("reference");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QPoint>("topLeft");

    // A 230 x 150 window pressed at client (150, 5) with a 4-pixel frame.
    const SRect window{100, 100, 330, 250};
    QTest::newRow("far left") << window << QPoint(-300, 300) << QPoint(0, 291);
    QTest::newRow("far up") << window << QPoint(300, -40) << QPoint(146, 0);
    QTest::newRow("far right") << window << QPoint(5000, 300) << QPoint(570, 291);
    QTest::newRow("far down") << window << QPoint(300, 5000) << QPoint(146, 450);
    QTest::newRow("inside is left alone") << window << QPoint(400, 300) << QPoint(246, 291);
    // Here the clip is inverted, left 154 and right 55. Confine() must let the left bound win,
    // which puts the window at 0.
    QTest::newRow("wider than the screen keeps the left edge")
        << SRect{0, 100, 900, 250} << QPoint(5000, 300) << QPoint(0, 291);
}

void TestAttraction::confineKeepsTheReferenceOnTheScreen()
{
    QFETCH(SRect, reference);
    QFETCH(QPoint, cursor);
    QFETCH(QPoint, topLeft);
    const QPoint client(150, 5);
    const QPoint grab = client + QPoint(4, 4);
    const SRect clip = CDragLimits::CursorClip(client, QPoint(4, 4), reference, kScreen);
    const QPoint p = CDragLimits::Confine(cursor, clip);
    // The window's corner is the confined cursor less the point where it was grabbed: far right,
    // 724 - 154 = 570.
    QCOMPARE(p - grab, topLeft);
}

// Runs on a QCoreApplication, so no display is needed; MeasureTenPerChar() spares the tests a
// font.
QTEST_GUILESS_MAIN(TestAttraction)
#include "tst_attraction.moc"
