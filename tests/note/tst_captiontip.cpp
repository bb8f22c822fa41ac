#include "note/WndNote.h"
#include "tests/support/NoteInput.h"
#include "tests/support/NoteTestKit.h"

#include <QToolTip>
#include <QtTest>

// The whole title, however much of it the caption strip shows, as the tool tip of the
// title area when the pointer rests there.
class TestCaptionTip : public QObject
{
    Q_OBJECT
private slots:
    void wholeTitle_data();
    void wholeTitle();
};

namespace {

using namespace NoteInput;

const QString kLong = QStringLiteral("Call the garage about the car");

} // namespace

void TestCaptionTip::wholeTitle_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QPoint>("client");
    QTest::addColumn<QString>("tip"); // empty: none
    QTest::newRow("long title, normal note") << 0 << kLong << QPoint(140, 8) << kLong;
    QTest::newRow("long title, far right of the strip") << 0 << kLong << QPoint(170, 15) << kLong;
    QTest::newRow("long title, reduced note") << 1 << kLong << QPoint(40, 8) << kLong;
    QTest::newRow("short title") << 0 << "Milk" << QPoint(140, 8) << "Milk";
    QTest::newRow("over a button: no title") << 0 << kLong << QPoint(30, 8) << "";
    QTest::newRow("reduced, over its button") << 1 << kLong << QPoint(8, 8) << "";
    QTest::newRow("over the text: no title") << 0 << kLong << QPoint(140, 60) << "";
    QTest::newRow("blank title: no tip") << 0 << " " << QPoint(140, 8) << "";
}

void TestCaptionTip::wholeTitle()
{
    QFETCH(int, state);
    QFETCH(QString, title);
    QFETCH(QPoint, client);
    QFETCH(QString, tip);

    CNoteTestKit kit;
    // A note too narrow for its title: the strip shows only its start.
    kit.StoreRecord(
        10, CNoteTestKit::NoteRecord(QRect(100, 100, 190, 150), QPoint(100, 100), state, title));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    QVERIFY(QTest::qWaitForWindowExposed(note));
    QCOMPARE(note->Record().m_bReduced != 0, state == 1);
    QToolTip::hideText();

    // The pointer comes to rest on the point; the window system asks for the tool tip there.
    const QPoint global = Screen(note, client);
    QWidget* under = QApplication::widgetAt(global);
    QVERIFY(under);
    QTest::mouseMove(note->windowHandle(), note->mapFromGlobal(global));
    QHelpEvent help(QEvent::ToolTip, under->mapFromGlobal(global), global);
    QApplication::sendEvent(under, &help);
    if (tip.isEmpty()) {
        QVERIFY(!QToolTip::isVisible() || QToolTip::text().isEmpty());
        return;
    }
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), tip);
    QToolTip::hideText();
}

QTEST_MAIN(TestCaptionTip)
#include "tst_captiontip.moc"
