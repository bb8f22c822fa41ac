/*
 * Checks how long the caret blinks: first how the timeout is read from GTK settings files, then
 * how a focused edit stops blinking and starts again. The reading tests compare the milliseconds
 * that DesktopSettings returns for files written into temporary folders. The last test drives the
 * shared CCaretBlink instance with a short timeout and watches the edit's timers, the style hint
 * and the drawn pixels. It must restore the default timeout, because the instance lives on into
 * the next data row.
 */
#include "editor/CaretBlink.h"

#include "editor/RtfEdit.h"
#include "platform/DesktopSettings.h"
#include "tests/support/EditWorld.h"
#include "tests/support/TestEnv.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QStyleHints>
#include <QTextCursor>
#include <QtTest>

#include <climits>

class TestCaretBlink : public QObject
{
    Q_OBJECT
private slots:
    void timeoutOfGtkSettings_data();
    void timeoutOfGtkSettings();
    void desktopTimeoutComesFromTheUsersSettings();
    void caretStopsBlinkingAndStartsAgain_data();
    void caretStopsBlinkingAndStartsAgain();
};

namespace {

// Creates missing folders first and returns false on a failed open or a short write. The file is
// closed on return, so a reader then finds all of the data.
bool WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

/** Timers of the edit's text control that run at the caret's blink interval. */
int BlinkTimers(const QTextEdit& edit, int flashTime)
{
    // The text control is a private Qt class, so it is found by its class name. One flash covers
    // the caret on and off, so its timer runs at half that time: 500 ms for a flash time of 1000.
    int count = 0;
    for (QObject* child : edit.children())
        if (qstrcmp(child->metaObject()->className(), "QWidgetTextControl") == 0)
            for (const auto& timer : QAbstractEventDispatcher::instance()->registeredTimers(child))
                count += timer.interval == flashTime / 2;
    return count;
}

/** Whether the caret is drawn: a pixel of the caret's rectangle differs from the base. */
bool CaretDrawn(QTextEdit& edit)
{
    // Valid only while no text touches the caret, since any pixel that is not the base colour
    // counts; the test calls it while the edit is still empty.
    const QImage image = edit.viewport()->grab().toImage();
    // Clipped to the image, because pixel() must not be asked for a point outside it.
    const QRect caret = edit.cursorRect().intersected(image.rect());
    const QRgb base = edit.palette().color(QPalette::Base).rgb();
    for (int y = caret.top(); y <= caret.bottom(); ++y)
        for (int x = caret.left(); x <= caret.right(); ++x)
            if (image.pixel(x, y) != base)
                return true;
    return false;
}

} // namespace

void TestCaretBlink::timeoutOfGtkSettings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("timeoutMs");
    QTest::newRow("seconds") << QByteArray("[Settings]\ngtk-cursor-blink-timeout=4\n") << 4000;
    QTest::newRow("spaces and other keys")
        << QByteArray("[Settings]\ngtk-theme-name=Adwaita\n  gtk-cursor-blink-timeout = 25 \n")
        << 25000;
    // The key counts only below [Settings]; the same line in another group is as good as none.
    QTest::newRow("in another group")
        << QByteArray("[Other]\ngtk-cursor-blink-timeout=4\n[Settings]\n") << 0;
    QTest::newRow("zero") << QByteArray("[Settings]\ngtk-cursor-blink-timeout=0\n") << 0;
    QTest::newRow("negative") << QByteArray("[Settings]\ngtk-cursor-blink-timeout=-3\n") << 0;
    QTest::newRow("not a number") << QByteArray("[Settings]\ngtk-cursor-blink-timeout=ten\n") << 0;
    // In milliseconds this value does not fit an int: multiplied by 1000 in 32 bits it would wrap
    // to -1000. The result has to stop at INT_MAX instead.
    QTest::newRow("never stops") << QByteArray("[Settings]\ngtk-cursor-blink-timeout=2147483647\n")
                                 << INT_MAX;
    QTest::newRow("no key") << QByteArray("[Settings]\ngtk-cursor-blink=true\n") << 0;
}

void TestCaretBlink::timeoutOfGtkSettings()
{
    QFETCH(QByteArray, file);
    QFETCH(int, timeoutMs);
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    QVERIFY(WriteFile(path, file));
    QCOMPARE(DesktopSettings::BlinkTimeoutOfFile(path), timeoutMs);
    // A missing file gives 0, the same answer as a file without a usable value, so callers can go
    // on to the next source.
    QCOMPARE(DesktopSettings::BlinkTimeoutOfFile(dir.filePath("missing.ini")), 0);
}

void TestCaretBlink::desktopTimeoutComesFromTheUsersSettings()
{
    CTestEnv env;
    // The machine running the test may set a timeout of its own, so the expected value is worked
    // out from the system files, the first one that is not 0 winning.
    int system = 0;
    for (const char* path : {"/etc/xdg/gtk-3.0/settings.ini", "/etc/gtk-3.0/settings.ini"})
        if (!system)
            system = DesktopSettings::BlinkTimeoutOfFile(QString::fromLatin1(path));
    QCOMPARE(DesktopSettings::CaretBlinkTimeoutMs(),
             system ? system : DesktopSettings::DefaultBlinkTimeoutMs);
    QVERIFY(WriteFile(env.ConfigHome() + "/gtk-3.0/settings.ini",
                      "[Settings]\ngtk-cursor-blink-timeout=3\n"));
    // The user's file is found although the value was already asked for above, and it wins over
    // the system's.
    QCOMPARE(DesktopSettings::CaretBlinkTimeoutMs(), 3000);
}

void TestCaretBlink::caretStopsBlinkingAndStartsAgain_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("a key") << true;
    QTest::newRow("a click") << false;
}

void TestCaretBlink::caretStopsBlinkingAndStartsAgain()
{
    QFETCH(bool, byKey);
    SEditWorld w;
    QWidget& owner = w.owner;
    auto* edit = new CRtfEdit(&owner, QRect(4, 23, 300, 180), 1, w.registry);
    owner.activateWindow();
    // The caret blinks only in an edit that has the focus in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());

    CCaretBlink& blink = CCaretBlink::Instance();
    // Kept from the start, because the style hint drops to 0 once blinking stops, while
    // BlinkTimers() still needs the desktop's value.
    const int flashTime = blink.FlashTime();
    if (flashTime < 2)
        QSKIP("the platform does not blink the caret");
    // Long enough to see the caret blink first, short enough for a test.
    blink.SetTimeout(300);
    QVERIFY(blink.IsBlinking());
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), flashTime);
    QCOMPARE(BlinkTimers(*edit, flashTime), 1);

    // Stopped: no timer left, the caret lit.
    QTRY_VERIFY(!blink.IsBlinking());
    QCOMPARE(BlinkTimers(*edit, flashTime), 0);
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), 0);
    QCOMPARE(blink.FlashTime(), flashTime);
    QVERIFY(CaretDrawn(*edit));

    // The next key or click sets it blinking at the desktop's time, and the key still
    // reaches the text.
    if (byKey) {
        // Sent to the window instead of the edit, so that the key takes the way of real input
        // through the application.
        QTest::keyClick(owner.windowHandle(), Qt::Key_A);
        QCOMPARE(edit->toPlainText(), QString("a"));
    } else {
        // The edit starts at (4, 23), so this point lies inside it, at (36, 17) of its own area.
        QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {}, QPoint(40, 40));
    }
    QVERIFY(blink.IsBlinking());
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), flashTime);
    QCOMPARE(BlinkTimers(*edit, flashTime), 1);

    // For the same time again from that key or click.
    QTRY_VERIFY(!blink.IsBlinking());
    QCOMPARE(BlinkTimers(*edit, flashTime), 0);
    // Setting a timeout also starts a stopped caret again, as the timer counted next shows.
    blink.SetTimeout(DesktopSettings::DefaultBlinkTimeoutMs);
    QCOMPARE(BlinkTimers(*edit, flashTime), 1);
}

QTEST_MAIN(TestCaretBlink)
#include "tst_caretblink.moc"
