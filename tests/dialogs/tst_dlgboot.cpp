/*
 * Tests a frameless 258 x 160 splash window that is centred on a screen rectangle, stays hidden
 * until its own timer shows it, and paints a picture at its top left. The slots ending in _data
 * fill tables, and Qt Test runs the slot of the matching name once per row. For painting, a row
 * names its picture as text such as "picture:400x300"; the test writes that file, waits for the
 * window, grabs it and compares one pixel with the expected colour.
 */
#include "dialogs/DlgBoot.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestDlgBoot : public QObject
{
    Q_OBJECT
private slots:
    void geometryRule_data();
    void geometryRule();
    void placedAndBorderless();
    void hiddenUntilTheTimer();
    void painting_data();
    void painting();
};

namespace {

const QColor kPicture(200, 0, 30);
const QColor kOther(0, 90, 220);

/** A picture of the given size, kPicture in its top-left 258 x 125 and kOther elsewhere. */
QString WritePicture(const QTemporaryDir& dir, const QSize& size)
{
    // Format_RGB32 has no alpha and PNG is lossless, so the colours read back from the window can
    // be compared exactly.
    QImage image(size, QImage::Format_RGB32);
    image.fill(kOther);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 258, 125), kPicture);
    painter.end();
    const QString path =
        dir.filePath(QStringLiteral("init-%1x%2.png").arg(size.width()).arg(size.height()));
    // An empty path reports a failed save; painting() checks for it, because an empty path there
    // would select the default picture.
    return image.save(path) ? path : QString();
}

} // namespace

void TestDlgBoot::geometryRule_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("window");
    // Centred: (640 - 258) / 2 = 191 and (480 - 160) / 2 = 160.
    QTest::newRow("640 x 480") << QRect(0, 0, 640, 480) << QRect(191, 160, 258, 160);
    QTest::newRow("800 x 600") << QRect(0, 0, 800, 600) << QRect(271, 220, 258, 160);
    QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768) << QRect(383, 304, 258, 160);
    QTest::newRow("smaller than the window: truncated toward zero")
        << QRect(0, 0, 200, 100) << QRect(-29, -29, 258, 160);
    // The screen's own origin is added: 1920 + (1280 - 258) / 2 = 2431.
    QTest::newRow("primary screen right of another")
        << QRect(1920, 0, 1280, 1024) << QRect(2431, 432, 258, 160);
}

void TestDlgBoot::geometryRule()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, window);
    QCOMPARE(CDlgBoot::BootGeometry(screen), window);
}

void TestDlgBoot::placedAndBorderless()
{
    CDlgBoot d;
    QCOMPARE(d.geometry(), CDlgBoot::BootGeometry(QGuiApplication::primaryScreen()->geometry()));
    QCOMPARE(d.size(), QSize(258, 160));
    QVERIFY(d.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(d.windowType(), Qt::SplashScreen);
    QVERIFY(d.testAttribute(Qt::WA_ShowWithoutActivating));
}

void TestDlgBoot::hiddenUntilTheTimer()
{
    const QRect expected = CDlgBoot::BootGeometry(QGuiApplication::primaryScreen()->geometry());
    CDlgBoot d;
    QVERIFY(!d.isVisible());
    // Nothing already queued shows it: only its timer does.
    QCoreApplication::processEvents();
    // The show delay must therefore outlast one pass of the event loop.
    QVERIFY(!d.isVisible());
    QTRY_VERIFY(d.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.geometry(), expected);
}

void TestDlgBoot::painting_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QPoint>("probe");
    QTest::addColumn<QColor>("colour"); // invalid: the window background

    QTest::newRow("missing picture: nothing drawn")
        << QString("/nonexistent/INIT.png") << QPoint(10, 10) << QColor();
    QTest::newRow("picture drawn at the top left")
        << "picture:258x125" << QPoint(10, 10) << kPicture;
    QTest::newRow("picture's last pixel") << "picture:258x125" << QPoint(257, 124) << kPicture;
    QTest::newRow("band below the picture shows the background")
        << "picture:258x125" << QPoint(10, 140) << QColor();
    // Scaled to fit 258 x 125, the kPicture area would shrink to about 166 x 52 and this probe
    // would hit kOther.
    QTest::newRow("larger picture copied, not scaled")
        << "picture:400x300" << QPoint(250, 120) << kPicture;
    // The file has pixels at this height, so background here proves the copy stops at row 125.
    QTest::newRow("larger picture: band below still background")
        << "picture:400x300" << QPoint(10, 140) << QColor();
    QTest::newRow("smaller picture leaves the rest")
        << "picture:100x50" << QPoint(200, 100) << QColor();
    QTest::newRow("smaller picture drawn") << "picture:100x50" << QPoint(10, 10) << kPicture;

    // The picture compiled into the program, or nothing while it is not there.
    const QString builtIn = QStringLiteral(":/res/bitmaps/INIT.png");
    const QImage image(builtIn);
    QTest::newRow(image.isNull() ? "compiled-in picture (absent)" : "compiled-in picture")
        << QString() << QPoint(10, 10) << (image.isNull() ? QColor() : image.pixelColor(10, 10));
}

void TestDlgBoot::painting()
{
    QFETCH(QString, picture);
    QFETCH(QPoint, probe);
    QFETCH(QColor, colour);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = picture;
    if (picture.startsWith("picture:")) {
        // The prefix is 8 characters long, so "picture:400x300" leaves "400x300", split into 400
        // and 300.
        const QStringList size = picture.mid(8).split('x');
        path = WritePicture(dir, QSize(size[0].toInt(), size[1].toInt()));
        QVERIFY(!path.isEmpty());
    }

    // The empty path of the last row takes the default constructor, which picks the compiled-in
    // picture.
    auto d =
        path.isEmpty() ? std::make_unique<CDlgBoot>() : std::make_unique<CDlgBoot>(nullptr, path);
    QTRY_VERIFY(d->isVisible());
    const QImage shot = d->grab().toImage();
    QCOMPARE(shot.size() / shot.devicePixelRatio(), QSize(258, 160));
    const QColor background = d->palette().color(QPalette::Window);
    const QColor expected = colour.isValid() ? colour : background;
    // Should the palette match a test colour, the pixel check could no longer tell picture from
    // background.
    QVERIFY(kPicture != background && kOther != background);
    // The grab is in device pixels; at ratio 2 the probe (10, 140) is read at (20, 280).
    const qreal ratio = shot.devicePixelRatio();
    QCOMPARE(shot.pixelColor(qRound(probe.x() * ratio), qRound(probe.y() * ratio)).rgb(),
             expected.rgb());
}

QTEST_MAIN(TestDlgBoot)
#include "tst_dlgboot.moc"
