/*
 * Calls NewNotePlace with fixed rectangles and lists of taken corners, then lets a main window
 * create notes through CNoteTestKit and reads back their geometry and stored records. The first
 * part pins the arithmetic: keep the centred place if it is free, otherwise go one step down and
 * right until a place is free, wrapping at the edges. The second part shows that the program
 * applies the rule to where its open notes stand at that moment. Those tests start the kit, run
 * the start-up tick and queue a title answer before each creation.
 */
#include "app/MainWindow.h"
#include "note/NewNotePlace.h"
#include "note/WndNote.h"
#include "platform/Metrics.h"
#include "platform/Screens.h"
#include "tests/support/NoteTestKit.h"

#include <QTest>

// Where new notes go: the rule on its own, then the notes a user makes one after another.
class TestNewNotePlace : public QObject
{
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
    void everyTakenPlaceEndsTheSearch();
    void twentyNewNotesEachShowTheirCaption();
    void aNoteMovedAwayFreesTheCentre();
};

namespace {

// A 230 x 150 note centred on an 800 x 600 screen, with a 19-pixel caption.
const QRect kArea(0, 0, 800, 600);
// Half the free space on each axis: (800 - 230) / 2 = 285 and (600 - 150) / 2 = 225.
const QRect kCentred(285, 225, 230, 150);
constexpr int kStep = 19;

} // namespace

void TestNewNotePlace::rule_data()
{
    QTest::addColumn<QRect>("centred");
    QTest::addColumn<QList<QPoint>>("taken");
    QTest::addColumn<QPoint>("expected");

    QTest::newRow("no open note: centred") << kCentred << QList<QPoint>{} << QPoint(285, 225);
    // {304, 244} is the second place on the diagonal, which does not matter while the first is
    // free. {285, 300} shares only the x, and a place counts as taken only when both coordinates
    // are close.
    QTest::newRow("notes elsewhere: centred")
        << kCentred << QList<QPoint>{{0, 0}, {304, 244}, {285, 300}} << QPoint(285, 225);
    QTest::newRow("one at the centre: one caption down and right")
        << kCentred << QList<QPoint>{{285, 225}} << QPoint(304, 244);
    QTest::newRow("a few pixels off the centre still stands there")
        << kCentred << QList<QPoint>{{290, 221}} << QPoint(304, 244);
    QTest::newRow("half a step off no longer does")
        << kCentred << QList<QPoint>{{295, 225}} << QPoint(285, 225);
    QTest::newRow("a diagonal row: past its end, in any order")
        << kCentred << QList<QPoint>{{323, 263}, {285, 225}, {304, 244}} << QPoint(342, 282);
    // The left side can go no further than 800 - 230 = 570. One step gives 560 + 19 = 579, and the
    // excess of 9 becomes the new x, while y moves on to 119 as usual.
    QTest::newRow("right edge: back to the left edge, still a step lower")
        << QRect(560, 100, 230, 150) << QList<QPoint>{{560, 100}} << QPoint(9, 119);
    QTest::newRow("bottom edge: back to the top edge, still a step right")
        << QRect(100, 440, 230, 150) << QList<QPoint>{{100, 440}} << QPoint(119, 9);
    // 570 and 450 are the last places that fit, so 589 - 570 and 469 - 450 both leave 19.
    QTest::newRow("the corner: both wrap")
        << QRect(570, 450, 230, 150) << QList<QPoint>{{570, 450}} << QPoint(19, 19);
    // Wrapping works relative to the area's left edge: 1360 + 19 - 800 = 579, which wraps to 9,
    // and 800 + 9 = 809.
    QTest::newRow("an area off the origin keeps its offset")
        << QRect(1360, 225, 230, 150) << QList<QPoint>{{1360, 225}} << QPoint(809, 244);
}

void TestNewNotePlace::rule()
{
    QFETCH(QRect, centred);
    QFETCH(QList<QPoint>, taken);
    QFETCH(QPoint, expected);
    // The area of the last row: a second screen right of the first.
    const QRect area = centred.x() >= 800 ? QRect(800, 0, 800, 600) : kArea;
    const QRect place = NewNotePlace(centred, taken, kStep, area);
    QCOMPARE(place.topLeft(), expected);
    QCOMPARE(place.size(), centred.size());
    QVERIFY2(area.contains(place), "the note lies inside the screen");
}

void TestNewNotePlace::everyTakenPlaceEndsTheSearch()
{
    // Every place the rule could try is taken: it ends after one try per open note.
    QList<QPoint> taken;
    // Rows 9 pixels apart suffice, because any y is then at most 4 pixels from a taken one, which
    // still counts as standing there. The ranges end at 570 and 450, the last corners that keep
    // the note inside the area.
    for (int x = 0; x <= 570; x += 1)
        for (int y = 0; y <= 450; y += 9)
            taken.append({x, y});
    const QRect place = NewNotePlace(kCentred, taken, kStep, kArea);
    // With nothing free the exact place is left open; the test asks only that the call returns and
    // the note stays on the screen.
    QVERIFY(kArea.contains(place));
}

void TestNewNotePlace::twentyNewNotesEachShowTheirCaption()
{
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    kit.StartUpTick();
    const QRect area = Screens::PointerArea();
    QList<CWndNote*> made;
    for (int i = 0; i < 20; ++i) {
        const int before = kit.m_pMain->m_aNotes.size();
        // Queued before CreateNewNote, which asks for the title before it returns.
        kit.AnswerNextTitlePrompt(QStringLiteral("Note %1").arg(i));
        kit.m_pMain->CreateNewNote();
        QVERIFY(kit.m_bPromptAnswered);
        // Growth by exactly one makes sure that last() below is the note just made.
        QCOMPARE(kit.m_pMain->m_aNotes.size(), before + 1);
        made.append(kit.m_pMain->m_aNotes.last());
    }
    for (int i = 0; i < made.size(); ++i) {
        const QRect shown = made[i]->geometry();
        QVERIFY2(area.contains(shown), qPrintable(QStringLiteral("note %1 off the screen").arg(i)));
        // The left end of its caption is on no later note, which lies above it.
        const QPoint caption = shown.topLeft() + QPoint(SM_CYCAPTION / 2, SM_CYCAPTION / 2);
        for (int later = i + 1; later < made.size(); ++later)
            QVERIFY2(!made[later]->geometry().contains(caption),
                     qPrintable(QStringLiteral("note %1 hides note %2").arg(later).arg(i)));
        // Stored where it shows.
        const QStringList record =
            kit.StoredRecord(made[i]->Record().m_nId).split(QLatin1Char(','));
        QCOMPARE(record.mid(0, 2),
                 (QStringList{QString::number(shown.left()), QString::number(shown.top())}));
    }
    // 115 and 75 are half of the 230 x 150 size a new note opens with.
    QCOMPARE(made.first()->geometry().topLeft(),
             QPoint(area.x() + area.width() / 2 - 115, area.y() + area.height() / 2 - 75));
}

void TestNewNotePlace::aNoteMovedAwayFreesTheCentre()
{
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    kit.StartUpTick();
    kit.AnswerNextTitlePrompt(QStringLiteral("First"));
    kit.m_pMain->CreateNewNote();
    CWndNote* first = kit.m_pMain->m_aNotes.last();
    // Read before the move, since the second note is expected exactly here.
    const QPoint centre = first->pos();
    first->move(centre + QPoint(200, 0));
    kit.AnswerNextTitlePrompt(QStringLiteral("Second"));
    kit.m_pMain->CreateNewNote();
    // Had the place where the first note opened still counted, the second would stand one caption
    // further down and right.
    QCOMPARE(kit.m_pMain->m_aNotes.last()->pos(), centre);
}

QTEST_MAIN(TestNewNotePlace)
#include "tst_newnoteplace.moc"
