/*
 * Checks, pixel by pixel at the borders, how a press on a note maps to a button slot, the title,
 * the text or nothing. Each table row gives a client point and whether the note is reduced, and
 * the test passes them to LeftButton or RightButton. The strip is 20 pixels high, and its slots 0
 * to 5 are 20 pixels wide each, so x 45 falls in slot 45 / 20 = 2.
 */
#include "note/CaptionHitTest.h"

#include <QtTest>

// Which part of a note's caption strip a press lands on.
class TestCaption : public QObject
{
    Q_OBJECT
private slots:
    void leftButton_data();
    void leftButton();
    void rightButton_data();
    void rightButton();
};

namespace {
// The hit column is an int because it holds either one of these results or a bare slot number.
constexpr int kTitle = CCaptionHitTest::HIT_TITLE;
constexpr int kNone = CCaptionHitTest::HIT_NONE;
constexpr int kText = CCaptionHitTest::HIT_TEXT;
} // namespace

void TestCaption::leftButton_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("reduced");
    QTest::addColumn<int>("hit");

    QTest::newRow("top-left corner is the reduce button") << 0 << 0 << false << 0;
    QTest::newRow("x 19 is still slot 0") << 19 << 10 << false << 0;
    QTest::newRow("x 20 is slot 1") << 20 << 10 << false << 1;
    QTest::newRow("x 45 is the send button") << 45 << 3 << false << 2;
    QTest::newRow("x 60 is the stroke button") << 60 << 3 << false << 3;
    QTest::newRow("x 99 is the information button") << 99 << 3 << false << 4;
    QTest::newRow("x 119 y 19 is the close button") << 119 << 19 << false << 5;
    QTest::newRow("x 120 is the title area") << 120 << 0 << false << kTitle;
    // The title area has no right limit, as the function is not told the note's width.
    QTest::newRow("far right is the title area") << 2000 << 10 << false << kTitle;
    // For the left button nothing below the strip counts; the right button reports the text area
    // there.
    QTest::newRow("y 20 is outside the strip") << 119 << 20 << false << kNone;
    QTest::newRow("y 20 under the title is outside too") << 130 << 20 << false << kNone;
    QTest::newRow("reduced: slot 0 is a button") << 19 << 19 << true << 0;
    // A reduced note keeps slot 0 only, so its title begins at x 20 instead of 120.
    QTest::newRow("reduced: x 20 is the title area") << 20 << 0 << true << kTitle;
    QTest::newRow("reduced: the close slot is the title area") << 110 << 5 << true << kTitle;
    QTest::newRow("reduced: y 20 is outside") << 30 << 20 << true << kNone;
}

void TestCaption::leftButton()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, reduced);
    QFETCH(int, hit);
    QCOMPARE(CCaptionHitTest::LeftButton(x, y, reduced), hit);
}

// Only slots 2, 4 and 5 answer a right press; on the others it must give HIT_NONE rather than the
// slot number.
void TestCaption::rightButton_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("reduced");
    QTest::addColumn<int>("hit");

    QTest::newRow("reduce button does nothing") << 5 << 5 << false << kNone;
    QTest::newRow("alarm button does nothing") << 30 << 5 << false << kNone;
    QTest::newRow("send button") << 40 << 5 << false << 2;
    QTest::newRow("stroke button does nothing") << 79 << 5 << false << kNone;
    QTest::newRow("information button") << 80 << 5 << false << 4;
    QTest::newRow("close button, last row") << 119 << 19 << false << 5;
    // The title begins one pixel later than for the left button, which already reports it at x
    // 120.
    QTest::newRow("x 120 does nothing") << 120 << 5 << false << kNone;
    QTest::newRow("x 121 is the title area") << 121 << 5 << false << kTitle;
    QTest::newRow("y 20 is the text area") << 40 << 20 << false << kText;
    QTest::newRow("y 20 under the title is the text area") << 300 << 20 << false << kText;
    // Even the one button a reduced note keeps ignores a right press.
    QTest::newRow("reduced: x 19 is nothing") << 19 << 5 << true << kNone;
    QTest::newRow("reduced: x 0 is nothing") << 0 << 0 << true << kNone;
    QTest::newRow("reduced: x 20 is the title area") << 20 << 5 << true << kTitle;
    QTest::newRow("reduced: where the send button would be is the title")
        << 45 << 5 << true << kTitle;
    QTest::newRow("reduced: y 20 is the text area") << 30 << 20 << true << kText;
}

void TestCaption::rightButton()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, reduced);
    QFETCH(int, hit);
    QCOMPARE(CCaptionHitTest::RightButton(x, y, reduced), hit);
}

QTEST_GUILESS_MAIN(TestCaption)
#include "tst_caption.moc"
