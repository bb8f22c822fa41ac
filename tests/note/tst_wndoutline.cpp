#include "note/WndOutline.h"

#include "platform/Metrics.h"

#include <QImage>
#include <QTest>

// The outline of a column drag: where it is drawn and that it shows on any background.
class TestWndOutline : public QObject
{
    Q_OBJECT
private slots:
    void framesTheRectangle();
    void showsOnDarkAndLight_data();
    void showsOnDarkAndLight();
};

void TestWndOutline::framesTheRectangle()
{
    CWndOutline outline;
    outline.Draw(SRect{100, 80, 300, 200});
    QVERIFY(outline.isVisible());
    // The pen is centred on the rectangle's edge.
    QCOMPARE(outline.geometry(),
             QRect(100 - SM_CXFRAME / 2, 80 - SM_CXFRAME / 2, 200 + SM_CXFRAME, 120 + SM_CXFRAME));
    QCOMPARE(outline.Drawn(), (SRect{100, 80, 300, 200}));
    // Only the frame belongs to the window: what it surrounds stays visible and live.
    QVERIFY(!outline.mask().contains(QPoint(100, 60)));
    QVERIFY(outline.mask().contains(QPoint(1, 60)));
    outline.Erase();
    QVERIFY(!outline.isVisible());
}

void TestWndOutline::showsOnDarkAndLight_data()
{
    QTest::addColumn<QString>("side");
    QTest::newRow("left") << "left";
    QTest::newRow("top") << "top";
    QTest::newRow("right") << "right";
    QTest::newRow("bottom") << "bottom";
}

void TestWndOutline::showsOnDarkAndLight()
{
    QFETCH(QString, side);
    CWndOutline outline;
    outline.Draw(SRect{100, 80, 300, 200});
    const QImage image = outline.grab().toImage();
    // Across the frame, from its outer edge inwards, at the middle of the side.
    QList<int> lightness;
    for (int i = 0; i < SM_CXFRAME; ++i) {
        const QPoint p = side == "left"    ? QPoint(i, image.height() / 2)
                         : side == "top"   ? QPoint(image.width() / 2, i)
                         : side == "right" ? QPoint(image.width() - 1 - i, image.height() / 2)
                                           : QPoint(image.width() / 2, image.height() - 1 - i);
        lightness << image.pixelColor(p).lightness();
    }
    // A black band stands out on a light desktop, a white one on a dark desktop.
    QVERIFY(lightness.contains(0));
    QVERIFY(lightness.contains(255));
}

QTEST_MAIN(TestWndOutline)
#include "tst_wndoutline.moc"
