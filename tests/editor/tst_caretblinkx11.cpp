#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

// The caret of a note's text on a real X display, the program's desktop telling a blink
// timeout of one second: it blinks after a click, stops lit, and blinks again at a key;
// the keys still reach the text.
class TestCaretBlinkX11 : public QObject
{
    Q_OBJECT
private slots:
    void caretStopsLitAndBlinksAgain();
};

namespace {

/** What the screen shows in area, through a screenshot of the whole screen. */
QImage Shot(const CXDisplay& display, const QTemporaryDir& dir, const QRect& area)
{
    const QString path = dir.filePath(QStringLiteral("shot.png"));
    if (!display.Screenshot(path))
        return {};
    return QImage(path).copy(area).convertToFormat(QImage::Format_RGB32);
}

/** Dark pixels of image: the text and the caret, on a light note. */
int DarkPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) < 96;
    return count;
}

/**
 * Takes screenshots of area until two differ, the caret drawn in one and not in the
 * other; returns the darker one (the caret lit), a null image when the area did not
 * change within timeoutMs.
 */
QImage SeeBlink(const CXDisplay& display, const QTemporaryDir& dir, const QRect& area,
                int timeoutMs)
{
    const QImage first = Shot(display, dir, area);
    QDeadlineTimer deadline(timeoutMs);
    while (!first.isNull() && !deadline.hasExpired()) {
        const QImage next = Shot(display, dir, area);
        if (!next.isNull() && next != first)
            return DarkPixels(next) > DarkPixels(first) ? next : first;
    }
    return {};
}

/**
 * Takes screenshots of area until it has stayed the same for stillMs (at least three
 * shots); returns that image, a null one when it did not settle within timeoutMs.
 */
QImage SeeStill(const CXDisplay& display, const QTemporaryDir& dir, const QRect& area, int stillMs,
                int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QImage still = Shot(display, dir, area);
    QElapsedTimer since;
    since.start();
    int shots = 1;
    while (!still.isNull() && !deadline.hasExpired()) {
        const QImage next = Shot(display, dir, area);
        if (next != still) {
            still = next;
            since.restart();
            shots = 1;
        } else if (++shots >= 3 && since.elapsed() >= stillMs) {
            return still;
        }
    }
    return {};
}

} // namespace

void TestCaretBlinkX11::caretStopsLitAndBlinksAgain()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    const QRect place = CX11Program::GridPlace(0);
    program.StoreNormal(10, place, QStringLiteral("Blinking"));
    program.StoreText(10, QStringLiteral("abc"));
    const QString settings = program.Env().ConfigHome() + QStringLiteral("/gtk-3.0");
    QVERIFY(QDir().mkpath(settings));
    QFile ini(settings + QStringLiteral("/settings.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Settings]\ngtk-cursor-blink-timeout=1\n");
    ini.close();
    QTemporaryDir shots;

    QVERIFY(program.Start(1));
    const QString note = program.NoteAt(place.topLeft());
    QVERIFY(!note.isEmpty());
    // The caret after the text, the text area's top left where it stands.
    display.Click(program.ClientPoint(note, QPoint(150, 60)));
    display.Keys({"ctrl+End"});
    const QRect area(program.ClientPoint(note, QPoint(0, 23)), QSize(120, 40));

    // Blinking after the key, then lit and still once the second has passed.
    const QImage lit = SeeBlink(display, shots, area, 5000);
    QVERIFY2(!lit.isNull(), "the caret did not blink after a click and a key");
    const QImage still = SeeStill(display, shots, area, 2000, 15000);
    QVERIFY2(!still.isNull(), "the caret went on blinking");
    QCOMPARE(still, lit);

    // Keys that bring the caret back where it was set it blinking again.
    display.Keys({"Left", "Right"});
    QCOMPARE(SeeBlink(display, shots, area, 5000), lit);
    QCOMPARE(SeeStill(display, shots, area, 2000, 15000), lit);
    display.Type("d");

    QVERIFY(program.Stop());
    QCOMPARE(program.Text(10), QString("abcd"));
}

X_SCENARIO_MAIN(TestCaretBlinkX11)
#include "tst_caretblinkx11.moc"
