/*
 * Tests a one-field dialog that takes a short text through Qt widgets: what OK stores, how commas
 * are refused, how cancelling leaves the caller's text alone, and where the window is put. The
 * tests drive the real buttons and line edit with simulated clicks and keys, then read the
 * dialog's public members and signals. Message boxes and help requests are read back from a
 * CScriptedAnswerer created before the dialog. The static flag CDlgResume::s_bOpen is shared by
 * all tests: it is 1 while a dialog is open and makes a second one refuse to open, so it must be
 * back at 0 between tests.
 */
#include "common/StringTable.h"
#include "dialogs/DlgResume.h"
#include "tests/support/DialogInput.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/SingleDialogChecks.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <QTimer>

// Qt Test runs the private slots as separate tests. A slot ending in _data fills the table for the
// slot of the same name, which then runs once per row and fetches the columns by name and type.
class TestDlgResume : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controls();
    void okResults_data();
    void okResults();
    void commaRefused_data();
    void commaRefused();
    void secondDialogRefusedWhileOneIsOpen();
    void refusedExecReturnsAtOnce();
    void execAcceptsFromTheEventLoop();
    void cancel_data();
    void cancel();
    void destroyedWhileOpenFreesTheFlag();
    void placementRule_data();
    void placementRule();
    void placedAgainstItsNote_data();
    void placedAgainstItsNote();
    void placedAgainstParentWindow();
};

namespace {

// Finds the field by its object name, which is the control's number as text. The result is null if
// no line edit has that name, and callers use it unchecked.
QLineEdit* Edit(CDlgResume& d)
{
    return d.findChild<QLineEdit*>(QStringLiteral("1015"));
}

// The virtual geometry spans all the screens joined to the primary one, so its left or top can be
// negative. Edge tests must use left() and top() rather than assume 0.
QRect Desktop()
{
    return QGuiApplication::primaryScreen()->virtualGeometry();
}

} // namespace

// Clears the flag by force, so that a test that left it set cannot make the dialogs of the next
// test refuse to open.
void TestDlgResume::init()
{
    CDlgResume::s_bOpen = 0;
}

void TestDlgResume::cleanup()
{
    // Every dialog of a test has ended or gone: none may keep the flag.
    QCOMPARE(CDlgResume::s_bOpen, 0);
}

void TestDlgResume::controls()
{
    CScriptedAnswerer answerer;
    CDlgResume d;
    d.show();
    QCOMPARE(d.windowTitle(), QString("Note resume..."));
    QCOMPARE(Edit(d)->maxLength(), 29);
    QVERIFY(Button(d, "1")->isDefault());
    QCOMPARE(Button(d, "1")->text(), QString("&OK"));
    QCOMPARE(Button(d, "2")->text(), QString("&Cancel creation"));
    QCOMPARE(Button(d, "1057")->text(), QString("&?"));
    QCOMPARE(CDlgResume::s_bOpen, 1);
    QCOMPARE(d.focusWidget(), Edit(d));

    // The help button must report its context number and leave the dialog open, hence the
    // visibility check before the test ends it itself.
    QTest::mouseClick(Button(d, "1057"), Qt::LeftButton);
    QCOMPARE(answerer.m_helpContexts, QList<int>{27});
    QVERIFY(d.isVisible());
    d.reject();
}

void TestDlgResume::okResults_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("resume");
    // Three times ten letters cut by one gives exactly the 29 characters the field holds.
    const QString t29 = QString("abcdefghij").repeated(3).left(29);
    QTest::newRow("empty field gives a space") << ""
                                               << ""
                                               << " ";
    // One backspace is enough to empty the field, because the whole of the current text is
    // selected when the dialog shows.
    QTest::newRow("emptied field gives a space") << "Shopping"
                                                 << "\b"
                                                 << " ";
    QTest::newRow("current resume shown and kept") << "Shopping"
                                                   << ""
                                                   << "Shopping";
    QTest::newRow("typed over the current one") << "Shopping"
                                                << "Call Bob"
                                                << "Call Bob";
    QTest::newRow("29 characters can be typed") << "" << t29 << t29;
    QTest::newRow("a 30th character cannot be typed") << "" << t29 + "X" << t29;
    // The length limit also applies to text set by the program, so plain OK with nothing typed
    // stores the cut text and drops XYZ.
    QTest::newRow("a longer current resume is cut to 29") << t29 + "XYZ"
                                                          << "" << t29;
    // Two spaces come back as two: the text is not trimmed, and the single space stands in only
    // for an empty field.
    QTest::newRow("spaces are kept") << ""
                                     << "  "
                                     << "  ";
}

void TestDlgResume::okResults()
{
    QFETCH(QString, current);
    QFETCH(QString, typed);
    QFETCH(QString, resume);

    CScriptedAnswerer answerer;
    CDlgResume d;
    // The text must be set before show(), which is when the field takes it over.
    d.m_strResume = current;
    d.show();
    QCOMPARE(Edit(d)->text(), current.left(29));
    // The current text is selected, so typing replaces it.
    if (!typed.isEmpty())
        QTest::keyClicks(Edit(d), typed);
    QSignalSpy accepted(&d, &QDialog::accepted);
    QTest::mouseClick(Button(d, "1"), Qt::LeftButton);

    QCOMPARE(accepted.count(), 1);
    QVERIFY(!d.isVisible());
    QVERIFY(answerer.m_boxes.isEmpty());
    QCOMPARE(d.m_strResume, resume);
    QCOMPARE(CDlgResume::s_bOpen, 0);
}

void TestDlgResume::commaRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("comma");
    QTest::newRow("a,b") << "a,b" << 1;
    QTest::newRow("leading comma") << ",lead" << 0;
    QTest::newRow("first of several commas") << "x,y,z" << 1;
    // 28 letters put the comma at index 28, the last place that fits within the limit of 29.
    QTest::newRow("comma as 29th character") << QString(28, 'q') + "," << 28;
}

void TestDlgResume::commaRefused()
{
    QFETCH(QString, typed);
    QFETCH(int, comma);

    CScriptedAnswerer answerer;
    CDlgResume d;
    d.m_strResume = "Before";
    d.show();
    QTest::keyClicks(Edit(d), typed);
    // Takes the focus away from the field, so the later focus check proves that the refusal moved
    // it back.
    Button(d, "1")->setFocus();
    QSignalSpy finished(&d, &QDialog::finished);
    QTest::mouseClick(Button(d, "1"), Qt::LeftButton);

    // A refusal shows one box, ends nothing and keeps the flag at 1. Only the first comma is
    // selected: for "x,y,z" the selection starts at 1, and m_strResume still holds the old text.
    QCOMPARE(answerer.BoxTexts(), QStringList{LoadString(IDS_NO_COMMAS)});
    QCOMPARE(answerer.m_boxes[0].nFlags, unsigned(MB_OK));
    QCOMPARE(finished.count(), 0);
    QVERIFY(d.isVisible());
    QCOMPARE(CDlgResume::s_bOpen, 1);
    QCOMPARE(d.focusWidget(), Edit(d));
    QCOMPARE(Edit(d)->selectionStart(), comma);
    QCOMPARE(Edit(d)->selectedText(), QString(","));
    QCOMPARE(d.m_strResume, QString("Before"));

    // Typing replaces the selected comma, and only it.
    QTest::keyClick(Edit(d), Qt::Key_Delete);
    QCOMPARE(Edit(d)->text(), QString(typed).remove(comma, 1));

    // Once no comma is left the same dialog accepts.
    Edit(d)->selectAll();
    QTest::keyClicks(Edit(d), "fixed");
    QTest::mouseClick(Button(d, "1"), Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.m_strResume, QString("fixed"));
}

void TestDlgResume::secondDialogRefusedWhileOneIsOpen()
{
    CScriptedAnswerer answerer;
    CDlgResume first;
    first.show();
    // Leaves the first dialog open after a refused comma, so the second one is tried against a
    // dialog that has already shown a box and has its comma selected.
    QTest::keyClicks(Edit(first), "a,b");
    QTest::mouseClick(Button(first, "1"), Qt::LeftButton);
    QVERIFY(first.isVisible());

    {
        CDlgResume second;
        second.m_strResume = "Other";
        // The spy must exist before show(), because the refusal happens inside that call and the
        // signal would otherwise be missed.
        QSignalSpy rejected(&second, &QDialog::rejected);
        second.show();
        QCOMPARE(answerer.BoxTexts(),
                 (QStringList{LoadString(IDS_NO_COMMAS), LoadString(IDS_ONE_DIALOG)}));
        // Tests one bit rather than the whole value, as the box may carry other flags too.
        QVERIFY(answerer.m_boxes[1].nFlags & MB_SYSTEMMODAL);
        QCOMPARE(second.m_bRefused, 1);
        QVERIFY(!second.isVisible());
        QCOMPARE(rejected.count(), 1);
        QCOMPARE(second.result(), int(QDialog::Rejected));
        QCOMPARE(second.m_strResume, QString("Other"));
        // Ending the refused one, twice over, leaves the open one's flag alone.
        second.reject();
        QCOMPARE(CDlgResume::s_bOpen, 1);
    }
    QCOMPARE(CDlgResume::s_bOpen, 1);
    QVERIFY(first.isVisible());

    // The comma is still selected from the refusal, so Delete turns "a,b" into "ab" and OK then
    // succeeds.
    QTest::keyClick(Edit(first), Qt::Key_Delete);
    QTest::mouseClick(Button(first, "1"), Qt::LeftButton);
    QCOMPARE(first.result(), int(QDialog::Accepted));
    QCOMPARE(CDlgResume::s_bOpen, 0);

    // With the first one closed, the next note gets its dialog.
    CDlgResume third;
    third.show();
    QVERIFY(third.isVisible());
    QCOMPARE(third.m_bRefused, 0);
    QCOMPARE(answerer.m_boxes.size(), 2);
    third.reject();
}

void TestDlgResume::refusedExecReturnsAtOnce()
{
    CScriptedAnswerer answerer;
    CDlgResume first;
    first.show();

    CDlgResume second;
    // Only reached if exec() waited in an event loop that nothing would end: a hidden,
    // already finished dialog cannot end it either, so leave every loop.
    bool rescued = false;
    // With &second as context the timer dies with that dialog. In a passing run exec() returns
    // before the 5000 ms are over and the lambda never runs.
    QTimer::singleShot(5000, &second, [&] {
        rescued = true;
        QCoreApplication::exit(1);
    });
    QCOMPARE(second.exec(), int(QDialog::Rejected));
    QVERIFY(!rescued);
    QCOMPARE(second.m_bRefused, 1);
    QCOMPARE(answerer.BoxTexts(), QStringList{LoadString(IDS_ONE_DIALOG)});
    QCOMPARE(CDlgResume::s_bOpen, 1);
    first.reject();
}

void TestDlgResume::execAcceptsFromTheEventLoop()
{
    CScriptedAnswerer answerer;
    CDlgResume d;
    d.m_bAllowCancel = 1;
    bool openWhileRunning = false;
    bool cancelEnabled = false;
    // Queued before exec() because that call blocks: the zero timer fires once its event loop
    // runs, when the dialog is already shown. The results go into locals and are checked after
    // exec() returns.
    QTimer::singleShot(0, &d, [&] {
        openWhileRunning = CDlgResume::s_bOpen == 1;
        cancelEnabled = Button(d, "2")->isEnabled();
        QTest::keyClicks(Edit(d), "Groceries");
        QTest::mouseClick(Button(d, "1"), Qt::LeftButton);
    });
    QCOMPARE(d.exec(), int(QDialog::Accepted));
    QVERIFY(openWhileRunning);
    QVERIFY(cancelEnabled);
    QCOMPARE(d.m_strResume, QString("Groceries"));
    QCOMPARE(CDlgResume::s_bOpen, 0);

    // A second run of the same object starts afresh.
    d.m_bAllowCancel = 0;
    QTimer::singleShot(0, &d, [&] {
        cancelEnabled = Button(d, "2")->isEnabled();
        d.reject();
    });
    QCOMPARE(d.exec(), int(QDialog::Rejected));
    QVERIFY(!cancelEnabled);
    QVERIFY(answerer.m_boxes.isEmpty());
}

void TestDlgResume::cancel_data()
{
    QTest::addColumn<int>("allowCancel");
    QTest::addColumn<bool>("byButton");
    QTest::newRow("while creating: Cancel creation") << 1 << true;
    QTest::newRow("while creating: Escape") << 1 << false;
    // There is no button row for 0, since the button is disabled then; Escape must still end the
    // dialog.
    QTest::newRow("changing the title: Escape") << 0 << false;
}

void TestDlgResume::cancel()
{
    QFETCH(int, allowCancel);
    QFETCH(bool, byButton);

    CScriptedAnswerer answerer;
    CDlgResume d;
    d.m_strResume = "Kept";
    d.m_bAllowCancel = allowCancel;
    // The button starts disabled whatever m_bAllowCancel says; the member takes effect only on
    // show().
    QVERIFY(!Button(d, "2")->isEnabled());
    d.show();
    QCOMPARE(Button(d, "2")->isEnabled(), allowCancel == 1);
    QTest::keyClicks(Edit(d), "Thrown away");
    QSignalSpy rejected(&d, &QDialog::rejected);
    if (byButton)
        QTest::mouseClick(Button(d, "2"), Qt::LeftButton);
    else
        QTest::keyClick(Edit(d), Qt::Key_Escape);

    QCOMPARE(rejected.count(), 1);
    QVERIFY(!d.isVisible());
    // The typed text stays in the field: only OK copies it to m_strResume, so the caller's value
    // survives a cancel.
    QCOMPARE(d.m_strResume, QString("Kept"));
    QCOMPARE(CDlgResume::s_bOpen, 0);
    QVERIFY(answerer.m_boxes.isEmpty());
}

void TestDlgResume::destroyedWhileOpenFreesTheFlag()
{
    // The check gets a factory rather than a dialog, so it owns what it creates through the
    // unique_ptr and decides when it is destroyed.
    CheckDestroyedWhileOpenFreesTheFlag<CDlgResume>([&] { return std::make_unique<CDlgResume>(); });
}

void TestDlgResume::placementRule_data()
{
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QPoint>("place");
    const QRect vga(0, 0, 640, 480);
    const QSize dlg(300, 40);
    // Across: 200 + (230 - 300) / 2 = 165. Down: 200 - 40 - 5 = 155.
    QTest::newRow("centred 5 pixels above the note")
        << QRect(200, 200, 230, 150) << dlg << vga << QPoint(165, 155);
    QTest::newRow("note at the top: 5 pixels below it")
        << QRect(200, 10, 230, 150) << dlg << vga << QPoint(165, 165);
    QTest::newRow("just room above") << QRect(200, 45, 230, 150) << dlg << vga << QPoint(165, 0);
    // 44 - 45 gives -1, above the desktop, so the dialog goes below: 44 + 150 + 5 = 199. With the
    // note at 45 the result is 0, which still fits.
    QTest::newRow("one pixel short above")
        << QRect(200, 44, 230, 150) << dlg << vga << QPoint(165, 199);
    QTest::newRow("note at the right edge: pushed left")
        << QRect(500, 200, 230, 150) << dlg << vga << QPoint(340, 155);
    QTest::newRow("note at the left edge: pushed right")
        << QRect(-50, 200, 230, 150) << dlg << vga << QPoint(0, 155);
    // (231 - 300) / 2 is -34 in integer division, giving 166; rounding down would give 165.
    QTest::newRow("odd difference truncates toward zero")
        << QRect(200, 200, 231, 150) << dlg << vga << QPoint(166, 155);
    QTest::newRow("note wider than the dialog")
        << QRect(100, 300, 401, 100) << dlg << vga << QPoint(150, 255);
    // Centring gives -100, the left limit would raise it to 0, and the right limit brings it back
    // to 200 - 300 = -100. The right limit therefore has to be applied last.
    QTest::newRow("desktop narrower than the dialog: right edge wins")
        << QRect(0, 200, 100, 100) << dlg << QRect(0, 0, 200, 480) << QPoint(-100, 155);
    // A negative position is valid here because the desktop starts at -1280; limiting to 0 instead
    // of the desktop's left would move the dialog to the wrong monitor.
    QTest::newRow("monitor left of the primary")
        << QRect(-1000, 200, 230, 150) << dlg << QRect(-1280, 0, 1920, 1024) << QPoint(-1035, 155);
}

void TestDlgResume::placementRule()
{
    QFETCH(QRect, owner);
    QFETCH(QSize, size);
    QFETCH(QRect, desktop);
    QFETCH(QPoint, place);
    QCOMPARE(CDlgResume::PlaceNearOwner(owner, size, desktop), place);
}

void TestDlgResume::placedAgainstItsNote_data()
{
    // Where the note stands, as a function of the desktop and the dialog's width.
    QTest::addColumn<QString>("where");
    QTest::newRow("middle of the screen") << "middle";
    QTest::newRow("top of the screen") << "top";
    QTest::newRow("right edge") << "right";
    QTest::newRow("left edge") << "left";
}

void TestDlgResume::placedAgainstItsNote()
{
    QFETCH(QString, where);

    CScriptedAnswerer answerer;
    CDlgResume d;
    const QRect desktop = Desktop();
    const int width = d.frameGeometry().width();
    // Guards the test's own assumption: on a narrower desktop the centred case could be pushed by
    // an edge and fail for no fault of the dialog.
    QVERIFY(desktop.width() > width + 100);
    const QSize note(230, 150);
    QPoint noteAt(desktop.center().x() - note.width() / 2, desktop.center().y());
    if (where == "top")
        noteAt.setY(desktop.top() + 2);
    else if (where == "right")
        noteAt.setX(desktop.right() - 100);
    else if (where == "left")
        noteAt.setX(desktop.left() - 100);
    d.m_rcOwner = QRect(noteAt, note);
    d.show();
    // The frame is measured only once the window is really on screen, as the window system may add
    // its borders or move it until then.
    QVERIFY(QTest::qWaitForWindowExposed(&d));

    const QRect frame = d.frameGeometry();
    const QRect owner = d.m_rcOwner;
    // QRect::bottom() is the last row inside the rectangle, so + 1 gives the first row outside it
    // and + 5 the gap.
    if (where == "top")
        QCOMPARE(frame.top(), owner.bottom() + 1 + 5);
    else
        QCOMPARE(frame.bottom() + 1 + 5, owner.top());
    if (where == "right")
        QCOMPARE(frame.right(), desktop.right());
    else if (where == "left")
        QCOMPARE(frame.left(), desktop.left());
    else
        QVERIFY(qAbs(frame.center().x() - owner.center().x()) <= 1);
    d.reject();
}

void TestDlgResume::placedAgainstParentWindow()
{
    CScriptedAnswerer answerer;
    QWidget note;
    note.setGeometry(200, 300, 230, 150);
    note.show();
    QVERIFY(QTest::qWaitForWindowExposed(&note));
    // m_rcOwner is left unset here, so the position has to come from the parent's frame.
    CDlgResume d(&note);
    d.show();
    const QRect frame = d.frameGeometry();
    QCOMPARE(frame.bottom() + 1 + 5, note.frameGeometry().top());
    // The second condition allows for a dialog so wide that centring it on this note would pass
    // the desktop's left edge.
    QVERIFY(qAbs(frame.center().x() - note.frameGeometry().center().x()) <= 1 ||
            frame.left() == Desktop().left());
    d.reject();
}

// Supplies main() and the application object the widgets need. The moc file has to be included
// below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestDlgResume)
#include "tst_dlgresume.moc"
