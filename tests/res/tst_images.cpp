/*
 * Checks the pictures compiled into the program's resources: their size and colours, the shading
 * of the button frames, and that images for different states can be told apart. Qt Test calls each
 * _data function first to build the rows, then runs the test of the same name once per row. The
 * Buttons table feeds most of the rows, ButtonPath turns its names into resource paths, and Load
 * and Colours turn files into pixels that can be compared. The tests only read the images and
 * share no changing state, so they don't depend on their order.
 */
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QTest>

// The program's pictures as the resource system gives them (res/images.qrc).
class TestImages : public QObject
{
    Q_OBJECT
private slots:
    void picture_data();
    void picture();
    void buttonFrame_data();
    void buttonFrame();
    void buttonTwin_data();
    void buttonTwin();
    void imagesThatMustDiffer_data();
    void imagesThatMustDiffer();
    void cursorHotSpotIsOnTheArrow();
};

namespace {

// Selects the rules picture() applies: Palette16 pictures must be opaque and keep to VgaColours,
// WithAlpha pictures need an alpha channel and some fully transparent pixels.
enum Kind
{
    Palette16,
    WithAlpha
};

// The name is the file name without scale suffix or extension; pressed says which way the frame
// must be shaded.
struct Button
{
    const char* name;
    bool pressed;
};

// Rest images are raised; pressed images, and those of a switched-on alarm or
// stroke, are sunken. Both faces of the reduce/enlarge button are raised.
const Button Buttons[] = {
    {"ENLARGE_ON", false},  {"REDUCED_ON", false}, {"CADENAS", false},  {"ALARM_OFF", false},
    {"ALARM_ON", true},     {"ALARM_ON2", true},   {"SEND_OFF", false}, {"SEND_ON", true},
    {"STROKED_OFF", false}, {"STROKED_ON", true},  {"INFO_OFF", false}, {"INFO_ON", true},
    {"CLOSE_OFF", false},   {"CLOSE_ON", true},
};

// qRgb sets alpha to 255, so a translucent pixel is not found here even when its red, green and
// blue match.
const QSet<QRgb>& VgaColours()
{
    static const QSet<QRgb> colours = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    return colours;
}

QString ButtonPath(const char* name, int scale)
{
    return QStringLiteral(":/res/bitmaps/%1%2.png")
        .arg(QLatin1String(name), scale == 2 ? QStringLiteral("@2x") : QString());
}

// A file that can't be read gives a null image, which stays null through the conversion, so
// callers can test the result.
QImage Load(const QString& path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// Alpha is part of each value, so one colour at two opacities counts as two entries.
QSet<QRgb> Colours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

} // namespace

void TestImages::picture_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("kind");
    for (const Button& b : Buttons) {
        QTest::newRow(b.name) << ButtonPath(b.name, 1) << QSize(20, 19) << int(Palette16);
        QTest::newRow(qPrintable(QStringLiteral("%1@2x").arg(QLatin1String(b.name))))
            << ButtonPath(b.name, 2) << QSize(40, 38) << int(Palette16);
    }
    QTest::newRow("INIT") << QStringLiteral(":/res/bitmaps/INIT.png") << QSize(258, 125)
                          << int(Palette16);
    const struct
    {
        int id;
        QList<int> sizes;
    } icons[] = {{1, {16, 22, 24, 32, 48, 64, 128, 256}},
                 {127, {16, 22, 24, 32, 48}},
                 {6543, {16, 22, 24, 32, 48}}};
    // Gives 8 + 5 + 5 = 18 rows, each expecting a square picture as wide as the size in its file
    // name.
    for (const auto& icon : icons)
        for (int size : icon.sizes)
            QTest::newRow(qPrintable(QStringLiteral("icon %1 at %2").arg(icon.id).arg(size)))
                << QStringLiteral(":/res/icons/%1-%2.png").arg(icon.id).arg(size)
                << QSize(size, size) << int(WithAlpha);
    QTest::newRow("help cursor") << QStringLiteral(":/res/cursors/129.png") << QSize(32, 32)
                                 << int(WithAlpha);
}

void TestImages::picture()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(int, kind);
    // The image as loaded is kept beside the converted copy because the alpha channel check needs
    // the file's own format; the ARGB32 copy has an alpha channel in any case.
    const QImage raw(path);
    QVERIFY2(!raw.isNull(), qPrintable(path + " does not load"));
    QCOMPARE(raw.size(), size);
    const QImage image = raw.convertToFormat(QImage::Format_ARGB32);
    int transparent = 0;
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            // Each comparison adds 1 when true. Pixels with alpha 1 to 254 enter neither count.
            transparent += alpha == 0;
            opaque += alpha == 255;
        }
    const QSet<QRgb> colours = Colours(image);
    QVERIFY2(colours.size() > 1, "the picture is blank");
    if (kind == Palette16) {
        // A 20 x 19 button needs all 380 pixels opaque, so a single translucent one fails here.
        QCOMPARE(opaque, size.width() * size.height());
        for (QRgb c : colours)
            QVERIFY2(VgaColours().contains(c),
                     qPrintable(QStringLiteral("colour %1 is not one of the 16")
                                    .arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0'))));
    } else {
        // The opaque share below is four tenths for icons and one tenth for the cursor: a 16 x 16
        // icon needs 103 opaque pixels of 256, the 32 x 32 cursor 103 of 1024.
        QVERIFY(raw.hasAlphaChannel());
        QVERIFY2(transparent > 0, "no transparent pixel around the subject");
        // The subject fills a good part of its square, so it stays readable small.
        QVERIFY2(opaque * 10 >= size.width() * size.height() * (path.contains("cursors") ? 1 : 4),
                 qPrintable(QStringLiteral("only %1 opaque pixels").arg(opaque)));
    }
}

// Each of the 14 buttons gives two rows, one per scale, with the same expected shading.
void TestImages::buttonFrame_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("pressed");
    for (const Button& b : Buttons)
        for (int scale : {1, 2})
            QTest::newRow(
                qPrintable(QStringLiteral("%1 at %2x").arg(QLatin1String(b.name)).arg(scale)))
                << ButtonPath(b.name, scale) << b.pressed;
}

void TestImages::buttonFrame()
{
    QFETCH(QString, path);
    QFETCH(bool, pressed);
    const QImage image = Load(path);
    QVERIFY(!image.isNull());
    const int w = image.width();
    const int h = image.height();
    const QRgb lit = qRgb(255, 255, 255);
    const QRgb dark = qRgb(0, 0, 0);
    // A raised face is lit from the top left; a pressed one is sunk in, lit from below.
    const QRgb topLeft = pressed ? dark : lit;
    const QRgb bottomRight = pressed ? lit : dark;
    // One pixel is sampled at the middle of each side, away from the corners where light and dark
    // edges meet. At 20 x 19 these are (10, 0), (0, 9), (10, 18) and (19, 9).
    QCOMPARE(image.pixel(w / 2, 0), topLeft);
    QCOMPARE(image.pixel(0, h / 2), topLeft);
    QCOMPARE(image.pixel(w / 2, h - 1), bottomRight);
    QCOMPARE(image.pixel(w - 1, h / 2), bottomRight);
}

void TestImages::buttonTwin_data()
{
    QTest::addColumn<QString>("name");
    for (const Button& b : Buttons)
        QTest::newRow(b.name) << QString::fromLatin1(b.name);
}

void TestImages::buttonTwin()
{
    QFETCH(QString, name);
    // The buffer from qPrintable lasts until the end of the statement, which is enough as
    // ButtonPath copies the name into its result.
    const QString base = ButtonPath(qPrintable(name), 1);
    const QString twin = ButtonPath(qPrintable(name), 2);
    QIcon icon;
    icon.addFile(base);
    icon.addFile(twin);
    // The second argument is the device pixel ratio: at 2.0 the icon needs 40 x 38 real pixels,
    // and as QIcon doesn't enlarge pictures, that size comes only from the twin.
    QCOMPARE(icon.pixmap(QSize(20, 19), 1.0).size(), QSize(20, 19));
    QCOMPARE(icon.pixmap(QSize(20, 19), 2.0).size(), QSize(40, 38));
    // Both draw the same subject: the same colours appear in each.
    QCOMPARE(Colours(Load(twin)), Colours(Load(base)));
}

void TestImages::imagesThatMustDiffer_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("the two blink phases of the alarm button")
        << ButtonPath("ALARM_ON", 1) << ButtonPath("ALARM_ON2", 1);
    QTest::newRow("the two blink phases at 2x")
        << ButtonPath("ALARM_ON", 2) << ButtonPath("ALARM_ON2", 2);
    QTest::newRow("reduce and enlarge faces")
        << ButtonPath("ENLARGE_ON", 1) << ButtonPath("REDUCED_ON", 1);
    QTest::newRow("alarm set and not set")
        << ButtonPath("ALARM_ON", 1) << ButtonPath("ALARM_OFF", 1);
}

void TestImages::imagesThatMustDiffer()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    const QImage a = Load(first);
    const QImage b = Load(second);
    // Without this check two unreadable pictures would pass: both would be 0 x 0, and 0 differing
    // pixels would meet a limit of 0.
    QVERIFY(!a.isNull() && !b.isNull());
    QCOMPARE(a.size(), b.size());
    int differing = 0;
    // Inside the frame only: the emblems themselves must tell the states apart.
    const int edge = a.width() / 10;
    for (int y = edge; y < a.height() - edge; ++y)
        for (int x = edge; x < a.width() - edge; ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    // At 20 x 19 the edge is 2, so columns 2 to 17 and rows 2 to 16 are compared and 380 / 40 = 9
    // pixels must differ. At 40 x 38 the edge is 4 and the limit 38.
    QVERIFY2(differing >= a.width() * a.height() / 40,
             qPrintable(QStringLiteral("only %1 pixels differ").arg(differing)));
}

void TestImages::cursorHotSpotIsOnTheArrow()
{
    // The cursor is made with its hot spot at (0, 0): the tip of the arrow must be there.
    const QImage cursor = Load(QStringLiteral(":/res/cursors/129.png"));
    QVERIFY(!cursor.isNull());
    // The tip must be solid, with a clear pixel to its right and a solid one below, so an arrow
    // shifted within its square or a filled corner fails.
    QCOMPARE(qAlpha(cursor.pixel(0, 0)), 255);
    QCOMPARE(qAlpha(cursor.pixel(1, 0)), 0);
    QCOMPARE(qAlpha(cursor.pixel(0, 1)), 255);
}

// Creates the application object before the tests run; the pixmaps made through QIcon need one.
QTEST_MAIN(TestImages)
#include "tst_images.moc"
