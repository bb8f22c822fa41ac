/*
 * Checks the small "Create Note" window from outside: where it lands for a saved position, how it
 * looks, whether it stays on top, what makes it ask for a note, and when it gives way to a note
 * lying over it. CDlgMin shows itself from its constructor, so no test calls show() on it; the
 * tests that depend on input or stacking first wait until it is exposed. A function ending in
 * _data fills a table, and Qt Test runs the function it is named after once per row, building a
 * fresh window where one is needed.
 */
#include "dialogs/DlgMin.h"

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestDlgMin : public QObject
{
    Q_OBJECT
private slots:
    void positionRule_data();
    void positionRule();
    void placement_data();
    void placement();
    void appearance_data();
    void appearance();
    void stacking_data();
    void stacking();
    void asksForANote_data();
    void asksForANote();
    void userCannotCloseIt();
    void stepsUnderACoveringNote_data();
    void stepsUnderACoveringNote();
};

namespace {

QRect Desktop()
{
    // virtualGeometry() spans all monitors, whereas availableGeometry(), used in placement(), is
    // the primary screen less its panels.
    return QGuiApplication::primaryScreen()->virtualGeometry();
}

} // namespace

// The rows sit in pairs on both sides of a limit, so shifting the rule by one pixel fails a test.
// On the 640 x 480 desktop, left may run from -26 to 666 and top from -26 to 506: 26 pixels past
// an edge still count, 27 do not.
void TestDlgMin::positionRule_data()
{
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QPoint>("saved");
    QTest::addColumn<bool>("usable");
    const QRect vga(0, 0, 640, 480);
    QTest::newRow("(30, 400) on 640 x 480") << vga << QPoint(30, 400) << true;
    QTest::newRow("left 700 beyond the right edge") << vga << QPoint(700, 400) << false;
    QTest::newRow("left 666 just inside") << vga << QPoint(666, 400) << true;
    QTest::newRow("left 667 on the limit") << vga << QPoint(667, 400) << false;
    QTest::newRow("left -26 just inside") << vga << QPoint(-26, 400) << true;
    QTest::newRow("left -27 on the limit") << vga << QPoint(-27, 400) << false;
    QTest::newRow("top 506 just inside") << vga << QPoint(30, 506) << true;
    QTest::newRow("top 507 on the limit") << vga << QPoint(30, 507) << false;
    QTest::newRow("top -26 just inside") << vga << QPoint(30, -26) << true;
    QTest::newRow("top -27 on the limit") << vga << QPoint(30, -27) << false;
    // The ordinary limit already refuses this pair, as -100 lies below -27.
    QTest::newRow("nothing saved") << vga << QPoint(-100, -100) << false;
    QTest::newRow("good left, bad top") << vga << QPoint(30, 900) << false;
    // This desktop runs from -640 to 640 and the left limit moves with it: -600 is inside, while
    // -700 lies below -640 - 27 = -667. A rule measuring from 0 would refuse both.
    QTest::newRow("monitor left of the primary")
        << QRect(-640, 0, 1280, 480) << QPoint(-600, 400) << true;
    QTest::newRow("beyond a desktop that starts left of 0")
        << QRect(-640, 0, 1280, 480) << QPoint(-700, 400) << false;
}

void TestDlgMin::positionRule()
{
    QFETCH(QRect, desktop);
    QFETCH(QPoint, saved);
    QFETCH(bool, usable);
    // The desktop is an argument, so monitor layouts the test machine lacks can be tried without a
    // window. The limits in the table hold for a last argument of 32.
    QCOMPARE(CDlgMin::IsIconPosUsable(saved.x(), saved.y(), desktop, 32), usable);
}

void TestDlgMin::placement_data()
{
    // Positions relative to the test desktop's size; "default" is the window manager's
    // place, which we make the bottom right corner of the primary screen. The window's
    // frame (the platform gives decorated windows one here too) counts as part of it.
    const QRect desk = Desktop();
    QTest::addColumn<QPoint>("saved");
    QTest::addColumn<QString>("rule");
    QTest::newRow("saved position used") << QPoint(30, 400) << "saved";
    QTest::newRow("nothing saved") << QPoint(-100, -100) << "default";
    QTest::newRow("left -100 means nothing saved, whatever the top")
        << QPoint(-100, 50) << "default";
    // 40 pixels past the edge is more than the 26 that positionRule() allows, so these two
    // positions are dropped for the default place. The rows after them stay within the limit and
    // are corrected instead.
    QTest::newRow("left beyond the screen ignored") << QPoint(desk.right() + 40, 100) << "default";
    QTest::newRow("top beyond the screen ignored") << QPoint(30, desk.bottom() + 40) << "default";
    QTest::newRow("usable but over the right edge: pulled in, frame and all")
        << QPoint(desk.right() - 10, 100) << "right edge";
    QTest::newRow("usable but over the bottom edge: pulled in, frame and all")
        << QPoint(30, desk.bottom() - 10) << "bottom edge";
    // QRect::bottom() is the last row inside, hence the + 1. A window kHeight tall placed there
    // ends exactly on that row, so only the height added by the frame pushes it over.
    QTest::newRow("frame alone over the bottom edge: pulled in")
        << QPoint(30, desk.bottom() + 1 - CDlgMin::kHeight) << "bottom edge";
    QTest::newRow("usable but over the top edge: pulled in") << QPoint(30, -20) << "top edge";
}

void TestDlgMin::placement()
{
    QFETCH(QPoint, saved);
    QFETCH(QString, rule);

    CDlgMin d(1, saved.x(), saved.y(), nullptr, QString());
    QVERIFY(d.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = d.frameGeometry();
    // Without a real frame, the rows about the frame would also pass for code that ignores it.
    QVERIFY2(frame.size() != d.size(), "the platform gives the window a frame");
    QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4 inside")
                                                  .arg(frame.x())
                                                  .arg(frame.y())
                                                  .arg(frame.width())
                                                  .arg(frame.height())));
    // What the window keeps as its place, and the program saves, is its frame's corner.
    QCOMPARE(d.pos(), frame.topLeft());
    if (rule == "saved") {
        QCOMPARE(d.pos(), saved);
    } else if (rule == "right edge") {
        // Only the coordinate that stuck out changes; the other keeps its saved value. right() and
        // bottom() are inclusive for both rectangles, so they compare directly.
        QCOMPARE(frame.right(), area.right());
        QCOMPARE(frame.top(), saved.y());
    } else if (rule == "bottom edge") {
        QCOMPARE(frame.bottom(), area.bottom());
        QCOMPARE(frame.left(), saved.x());
    } else if (rule == "top edge") {
        // A top of -20 passes the usable rule, being above -27, and is then moved to the first row
        // of the area, while left stays 30.
        QCOMPARE(d.pos(), QPoint(30, area.top()));
    } else {
        QVERIFY(frame.center().x() > area.center().x());
        QVERIFY(frame.center().y() > area.center().y());
        // The corner, a small margin left between it and the frame.
        QVERIFY(area.right() - frame.right() < 16);
        QVERIFY(area.bottom() - frame.bottom() < 16);
    }
}

void TestDlgMin::appearance_data()
{
    QTest::addColumn<bool>("ownIcon");
    QTest::newRow("its icon") << true;
    QTest::newRow("icon missing: the program icon") << false;
}

void TestDlgMin::appearance()
{
    QFETCH(bool, ownIcon);

    QTemporaryDir dir;
    // The path is passed in both rows, but the file is written only in the first. In the second it
    // leads nowhere and the window has to find another picture.
    QString iconPath = dir.filePath("6543-32.png");
    const QColor red(220, 20, 20);
    if (ownIcon) {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(red);
        QVERIFY(image.save(iconPath));
    }

    CDlgMin d(0, -100, -100, nullptr, iconPath);
    QCOMPARE(d.windowTitle(), QString("Create Note"));
    QCOMPARE(d.windowType(), Qt::Tool);
    QCOMPARE(d.size(), QSize(96, 72));
    QVERIFY(!d.windowIcon().isNull());
    const QList<QLabel*> labels = d.findChildren<QLabel*>();
    QStringList texts;
    QImage picture;
    // Text and picture may sit in different labels, so all of them are searched.
    for (QLabel* label : labels) {
        texts << label->text();
        if (!label->pixmap().isNull())
            picture = label->pixmap().toImage();
    }
    QVERIFY(texts.contains("Create Note"));
    QVERIFY(!picture.isNull());
    // One comparison serves both rows: the centre pixel has to be the test's red with its own
    // icon, and must not be with the fallback. rgb() reports an opaque colour, so transparency
    // plays no part.
    QCOMPARE(picture.pixelColor(picture.width() / 2, picture.height() / 2).rgb() == red.rgb(),
             ownIcon);
}

void TestDlgMin::stacking_data()
{
    QTest::addColumn<int>("onTop");
    QTest::newRow("AddIconOnTop on") << 1;
    QTest::newRow("AddIconOnTop off") << 0;
    QTest::newRow("any non-zero value is on") << 7;
}

void TestDlgMin::stacking()
{
    QFETCH(int, onTop);

    CDlgMin d(onTop, 30, 400, nullptr, QString());
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop != 0);

    // Changed at once from the configuration: same place, still shown, still a tool window.
    d.SetOnTop(onTop ? 0 : 1);
    QCOMPARE(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop == 0);
    QVERIFY(d.isVisible());
    QCOMPARE(d.windowType(), Qt::Tool);
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.pos(), QPoint(30, 400));
}

void TestDlgMin::asksForANote_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("requests");
    QTest::newRow("double click") << "dclick left" << 1;
    QTest::newRow("double click on its text") << "dclick text" << 1;
    QTest::newRow("right double click") << "dclick right" << 0;
    QTest::newRow("single click") << "click" << 0;
    QTest::newRow("Enter") << "key enter" << 1;
    QTest::newRow("Return") << "key return" << 1;
    QTest::newRow("Space") << "key space" << 1;
    QTest::newRow("another key") << "key a" << 0;
    QTest::newRow("Return held down asks once") << "key held" << 1;
}

void TestDlgMin::asksForANote()
{
    QFETCH(QString, action);
    QFETCH(int, requests);

    CDlgMin d(0, 30, 400, nullptr, QString());
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // A spy counts only signals emitted after its creation, so it has to exist before the input is
    // sent.
    QSignalSpy spy(&d, &CDlgMin::CreateNoteRequested);
    // Mouse events go to the native window, so Qt itself picks the child under the point. That way
    // a double click on the text passes through the label, as a user's would.
    QWindow* window = d.windowHandle();
    const QPoint middle = d.rect().center();
    QPoint textAt = middle;
    for (QLabel* label : d.findChildren<QLabel*>())
        if (label->text() == "Create Note")
            textAt = label->geometry().center();

    if (action == "dclick left")
        QTest::mouseDClick(window, Qt::LeftButton, {}, middle);
    else if (action == "dclick text")
        QTest::mouseDClick(window, Qt::LeftButton, {}, textAt);
    else if (action == "dclick right")
        QTest::mouseDClick(window, Qt::RightButton, {}, middle);
    else if (action == "click")
        QTest::mouseClick(window, Qt::LeftButton, {}, middle);
    else if (action == "key enter")
        QTest::keyClick(&d, Qt::Key_Enter);
    else if (action == "key return")
        QTest::keyClick(&d, Qt::Key_Return);
    else if (action == "key space")
        QTest::keyClick(&d, Qt::Key_Space);
    else if (action == "key a")
        QTest::keyClick(&d, Qt::Key_A);
    else if (action == "key held") {
        QTest::keyPress(&d, Qt::Key_Return);
        // The last constructor argument marks these presses as automatic repeats. One real press
        // and three repeats must give one request, not four.
        for (int i = 0; i < 3; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
            QCoreApplication::sendEvent(&d, &repeat);
        }
        QTest::keyRelease(&d, Qt::Key_Return);
    }
    QCOMPARE(spy.count(), requests);
    QVERIFY(d.isVisible());
}

void TestDlgMin::userCannotCloseIt()
{
    CDlgMin d(1, 30, 400, nullptr, QString());
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // close() returns false when the close event is ignored, so the window itself turns the
    // request down; a missing button alone would not stop this call.
    QVERIFY(!d.close());
    QVERIFY(d.isVisible());
    QVERIFY(!d.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

// The first and last rows differ only in the title of the covering window, so it is the title that
// decides whether the window gives way.
void TestDlgMin::stepsUnderACoveringNote_data()
{
    QTest::addColumn<int>("onTop");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("givesWay");
    QTest::newRow("on top, a note over it") << 1 << "ANote" << true;
    QTest::newRow("on top, a note waiting at the end over it") << 1 << "ANoteToKill" << true;
    QTest::newRow("not on top, a note over it") << 0 << "ANote" << true;
    QTest::newRow("on top, another window over it") << 1 << "Plumtak" << false;
}

void TestDlgMin::stepsUnderACoveringNote()
{
    QFETCH(int, onTop);
    QFETCH(QString, title);
    QFETCH(bool, givesWay);

    CDlgMin d(onTop, -100, -100, nullptr, QString());
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QWidget note(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    note.setWindowTitle(title);
    note.resize(230, 19);
    note.move(0, 0);
    note.show();
    QVERIFY(QTest::qWaitForWindowExposed(&note));
    // A saved left of -100 put the window in the bottom right corner and the note starts at (0,
    // 0), so nothing overlaps yet.
    QVERIFY(!d.GivesWay());

    // A reduced note dragged into the corner, its title strip over the window's frame.
    const QRect own = d.frameGeometry();
    // The note is 230 x 19, so it covers rows 10 to 28 below the top of the frame. There is no
    // wait between the move and the check: the answer has to be current at once.
    note.move(own.right() - 100, own.top() + 10);
    QCOMPARE(d.GivesWay(), givesWay);
    // The native window and the widget hold their flags separately. While giving way, only the
    // native window loses the hint; windowFlags() keeps the setting, so it is still known when the
    // note leaves.
    QCOMPARE(d.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), onTop != 0 && !givesWay);
    // The setting the user chose is kept, and the window stays where it is.
    QCOMPARE(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop != 0);
    QCOMPARE(d.frameGeometry(), own);
    QVERIFY(d.isVisible());

    // Dragged on, the note leaves it: back on top as set.
    note.move(0, 0);
    QVERIFY(!d.GivesWay());
    QCOMPARE(d.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), onTop != 0);

    // Hidden while over it, a note covers nothing.
    note.move(own.topLeft());
    QCOMPARE(d.GivesWay(), givesWay);
    note.hide();
    QVERIFY(!d.GivesWay());
}

QTEST_MAIN(TestDlgMin)
#include "tst_dlgmin.moc"
