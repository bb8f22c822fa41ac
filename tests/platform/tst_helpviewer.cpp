/*
 * Drives the help window through Platform::ShowHelp and Platform::HelpWindow, and checks where it
 * opens, which keys close it, that one window serves later requests and that it stays usable over
 * a modal dialog. The desktop is simulated: main writes a description of two screens and selects
 * the offscreen platform before it builds the QApplication, so the geometry is the same on
 * whatever machine runs it. The tests share the single help window, and cleanup destroys it after
 * every test row so that the next one starts without it.
 */
#include "platform/HelpViewer.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

// The help window on a desktop of two monitors side by side: the primary at (0, 0)
// 1024 x 768, the other at (1024, 0) 1280 x 800.
class TestHelpViewer : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void opensBesideItsCaller_data();
    void opensBesideItsCaller();
    void closesFromTheKeyboard_data();
    void closesFromTheKeyboard();
    void aSecondRequestReusesTheWindow();
    void askedFromAModalDialog();
};

namespace {

// These two rectangles must agree with the screens written to the JSON text in main; the placement
// rows measure against them.
const QRect kPrimary(0, 0, 1024, 768);
const QRect kRight(1024, 0, 1280, 800);

// Searches by title and visibility instead of asking Platform::HelpWindow, so a second window
// opened by mistake is counted too.
QList<QWidget*> HelpWindows()
{
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == "Plumtak Help" && w->isVisible())
            windows << w;
    return windows;
}

QString Topic(const QWidget* window)
{
    // The help window must itself be a QTextBrowser, as the cast result is used directly. The
    // topic is the part of the address after the '#': ShowHelp(20) is expected to lead to "ctx20".
    return qobject_cast<const QTextBrowser*>(window)->source().fragment();
}

} // namespace

void TestHelpViewer::cleanup()
{
    // Deleting null does nothing, so this also holds after a test that has already closed the
    // window.
    delete Platform::HelpWindow();
    QTRY_VERIFY(HelpWindows().isEmpty());
}

void TestHelpViewer::opensBesideItsCaller_data()
{
    QTest::addColumn<QRect>("caller");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QString>("side");
    QTest::newRow("room on the right") << QRect(40, 60, 230, 150) << kPrimary << "right";
    // The caller ends at 780 + 230 = 1010 and leaves 14 pixels on its right, while 780 are free on
    // its left.
    QTest::newRow("at the right edge: on the left")
        << QRect(780, 60, 230, 150) << kPrimary << "left";
    QTest::newRow("at the top left corner") << QRect(0, 0, 230, 150) << kPrimary << "right";
    QTest::newRow("on the other monitor") << QRect(1100, 40, 230, 150) << kRight << "right";
    // The right monitor ends at 1024 + 1280 = 2304 and the caller at 2290, so again 14 pixels
    // remain. The left side has 2060 - 1024 = 1036, all on the same monitor.
    QTest::newRow("at the other monitor's right edge")
        << QRect(2060, 400, 230, 150) << kRight << "left";
    // Free around the caller: 300 on the left, 324 on the right, 250 above and 318 below.
    QTest::newRow("no room on any side: over it, on its monitor")
        << QRect(300, 250, 400, 200) << kPrimary << "over";
    // The caller leaves 1024 - 475 = 549 pixels on its right; the window has to fit in them with
    // its frame.
    QTest::newRow("a wide caller at the top left: narrower, on its right")
        << QRect(0, 0, 475, 305) << kPrimary << "right";
}

void TestHelpViewer::opensBesideItsCaller()
{
    QFETCH(QRect, caller);
    QFETCH(QRect, screen);
    QFETCH(QString, side);

    QWidget note(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    note.setGeometry(caller);
    note.show();
    QVERIFY(QTest::qWaitForWindowExposed(&note));
    Platform::ShowHelp(20, &note);
    QWidget* help = Platform::HelpWindow();
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));

    const QRect frame = help->frameGeometry();
    // Without a frame the containment check below would say nothing about title bar and borders,
    // so the test insists that there is one.
    QVERIFY2(frame.size() != help->size(), "the platform gives the window a frame");
    QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("frame at %1,%2 %3x%4")
                                                    .arg(frame.x())
                                                    .arg(frame.y())
                                                    .arg(frame.width())
                                                    .arg(frame.height())));
    // Overlap is right in the "over" row and wrong in the others. QRect::right() is the last
    // column inside, so for a caller at 40 with width 230 it is 269, and a window on the right
    // starts at 270 or later.
    QCOMPARE(frame.intersects(note.frameGeometry()), side == "over");
    if (side == "right")
        QVERIFY(frame.left() > caller.right());
    else if (side == "left")
        QVERIFY(frame.right() < caller.left());
    QCOMPARE(Topic(help), QString("ctx20"));
}

void TestHelpViewer::closesFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier) << true;
    // The two rows that must leave the window open: W counts with Ctrl held, and Page Down is a
    // key for reading.
    QTest::newRow("W alone") << int(Qt::Key_W) << int(Qt::NoModifier) << false;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << int(Qt::NoModifier) << false;
}

void TestHelpViewer::closesFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);

    Platform::ShowHelp(10);
    // QPointer turns null when the widget is destroyed, so the test can tell a deleted window from
    // a hidden one.
    QPointer<QWidget> help = Platform::HelpWindow();
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowActive(help));
    QTest::keyClick(help->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (closes) {
        // The deletion may come in a later pass of the event loop, hence the retry.
        QTRY_VERIFY(help.isNull());
        QVERIFY(HelpWindows().isEmpty());
    } else {
        QVERIFY(help);
        QVERIFY(help->isVisible());
    }
}

void TestHelpViewer::aSecondRequestReusesTheWindow()
{
    QWidget first(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    first.setGeometry(40, 60, 230, 150);
    first.show();
    Platform::ShowHelp(10, &first);
    QWidget* help = Platform::HelpWindow();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    // The user moves it; a request from elsewhere leaves it there.
    help->move(300, 200);
    // The move may reach the widget late; the position has to be settled before the second request
    // is compared with it.
    QTRY_COMPARE(help->pos(), QPoint(300, 200));

    QWidget second(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    second.setGeometry(700, 500, 230, 150);
    second.show();
    Platform::ShowHelp(30, &second);
    QCOMPARE(Platform::HelpWindow(), help);
    QCOMPARE(HelpWindows().size(), 1);
    QCOMPARE(Topic(help), QString("ctx30"));
    QCOMPARE(help->pos(), QPoint(300, 200));

    // Closed, it comes back as a new window at the next request.
    help->close();
    QTRY_VERIFY(!Platform::HelpWindow());
    Platform::ShowHelp(40, &first);
    QVERIFY(Platform::HelpWindow());
    QCOMPARE(HelpWindows().size(), 1);
    QCOMPARE(Topic(Platform::HelpWindow()), QString("ctx40"));
}

void TestHelpViewer::askedFromAModalDialog()
{
    QDialog dialog;
    dialog.setGeometry(1100, 40, 300, 200);
    bool usable = false;
    QRect frame;
    // The timer fires inside the event loop of dialog.exec(), so it must be set before that
    // blocking call. The lambda only records results: a QVERIFY in it would return from the lambda
    // alone and leave the dialog open.
    QTimer::singleShot(0, &dialog, [&] {
        Platform::ShowHelp(50); // as a dialog's Help button asks
        QWidget* help = Platform::HelpWindow();
        if (help && QTest::qWaitForWindowExposed(help)) {
            // The frame is copied now because the window is gone by the time it is checked.
            frame = help->frameGeometry();
            // Not blocked by the dialog: it takes the keyboard and closes by Escape.
            usable = help->parentWidget() == &dialog && QTest::qWaitForWindowActive(help);
            QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
        }
        // Runs even when the help window did not appear, otherwise exec() would not return.
        dialog.reject();
    });
    dialog.exec();
    QVERIFY(usable);
    QVERIFY2(kRight.contains(frame), "on the dialog's monitor, frame included");
    QVERIFY(!frame.intersects(dialog.frameGeometry()));
    QTRY_VERIFY(!Platform::HelpWindow());
}

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    const QString config = dir.path() + "/screens.json";
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(R"({"screens": [
        {"name": "primary", "x": 0, "y": 0, "width": 1024, "height": 768},
        {"name": "right", "x": 1024, "y": 0, "width": 1280, "height": 800}]})");
    file.close();
    // The platform plugin is chosen in the QApplication constructor, so the variable has to be
    // set, and the file closed with its content written, before that.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QApplication app(argc, argv);
    TestHelpViewer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_helpviewer.moc"
