/*
 * Checks a dialog that allows one open instance at a time and shows an author, a path and a moment
 * in three labels. The tests set public members, call show() or exec(), then read the labels, the
 * result and the static s_bOpen. A CScriptedAnswerer records message boxes and help requests so
 * that they can be asserted afterwards. The flag and the regional settings outlive a dialog, so
 * init() and cleanup() run around each test and each data row to keep one from affecting the next.
 */
#include "common/StringTable.h"
#include "dialogs/DlgInfos.h"
#include "platform/Regional.h"
#include "tests/support/DialogInput.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/SingleDialogChecks.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <QTimer>

namespace {

using RegionalKeys = QMap<QString, QString>;

// Day comes first and the hour is on the 24-hour clock: Moment(5, 3, 1996, 14, 7, 9) is 5 March,
// shown as 05/03/1996 by default and as 3/5/96 under M/d/yy.
CDateTime Moment(int day, int month, int year, int hour, int minute, int second)
{
    CDateTime dt;
    dt.SetDateTime(day, month, year, hour, minute, second);
    return dt;
}

} // namespace

class TestDlgInfos : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controls();
    void showsTheNote_data();
    void showsTheNote();
    void ends_data();
    void ends();
    void secondDialogRefusedWhileOneIsOpen();
    void refusedExecReturnsAtOnce();
    void destroyedWhileOpenFreesTheFlag();
};

// A failed check returns from a test early; a flag still at 1 would then make the next test's
// dialog refuse to open, so each test starts from 0.
void TestDlgInfos::init()
{
    CDlgInfos::s_bOpen = 0;
}

void TestDlgInfos::cleanup()
{
    // showsTheNote() installs a pointer to a local object, which is gone by now. Clearing it here
    // also covers a run that a failed check cut short.
    Platform::SetRegional(nullptr);
    QCOMPARE(CDlgInfos::s_bOpen, 0);
}

void TestDlgInfos::controls()
{
    CScriptedAnswerer answerer;
    CDlgInfos d;
    QCOMPARE(d.objectName(), QString("107"));
    QCOMPARE(d.windowTitle(), QString("Infos"));
    // Placeholders until the note's facts are put in.
    for (const char* id : {"1016", "1017", "1018"})
        QCOMPARE(Label(d, id)->text(), QString("???"));
    QCOMPARE(Label(d, "1045")->text(), QString("Plumtak - 16/32 bits"));
    for (const char* id : {"1047", "1046", "1048"})
        QVERIFY(!Label(d, id)->text().isEmpty());
    QCOMPARE(Button(d, "1")->text(), QString("&Close"));
    QVERIFY(Button(d, "1")->isDefault());
    QCOMPARE(Button(d, "2")->text(), QString("Annu&ler"));
    QCOMPARE(Button(d, "1057")->text(), QString("Plumtak &Help"));

    d.show();
    // The button exists and has its text, yet stays hidden. This can only be tested after show(),
    // since isVisible() is false for every child of a hidden dialog.
    QVERIFY(!Button(d, "2")->isVisible());
    QCOMPARE(CDlgInfos::s_bOpen, 1);
    QTest::mouseClick(Button(d, "1057"), Qt::LeftButton);
    QCOMPARE(answerer.m_helpContexts, QList<int>{1});
    QVERIFY(d.isVisible());
    d.reject();
}

void TestDlgInfos::showsTheNote_data()
{
    QTest::addColumn<RegionalKeys>("regional");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("path");
    QTest::addColumn<CDateTime>("moment");
    QTest::addColumn<QString>("shown");

    const RegionalKeys defaults;
    // iTime 0 selects the 12-hour clock, iTLZero 1 a leading zero for the hour, and s2359 the
    // afternoon suffix, so 14:07:09 becomes 02:07:09PM.
    const RegionalKeys us{{"sShortDate", "M/d/yy"},
                          {"iTime", "0"},
                          {"iTLZero", "1"},
                          {"s1159", "AM"},
                          {"s2359", "PM"}};
    QTest::newRow("default regional settings")
        << defaults << "ANNE"
        << "/home/anne/.local/share/Plumtak1/NOTE12" << Moment(5, 3, 1996, 14, 7, 9)
        << "05/03/1996 14:07:09";
    QTest::newRow("regional settings of the user")
        << us << "BOB"
        << "/notes/NOTE7" << Moment(5, 3, 1996, 14, 7, 9) << "3/5/96 02:07:09PM";
    // LANG=C.UTF-8 writes "d MMM yyyy": no separator to keep, so the default form.
    QTest::newRow("the C locale") << CLocaleRegional("C").Keys() << "ANNE"
                                  << "/notes/NOTE8" << Moment(22, 12, 2026, 7, 33, 20)
                                  << "22/12/2026 07:33:20";
    QTest::newRow("invalid moment shows an empty time") << defaults << "ANNE"
                                                        << "/notes/NOTE10" << CDateTime() << "";
    // This row also pins the default form at midnight: day and month are padded to two digits but
    // the hour is not, giving 0:00:00.
    QTest::newRow("empty author replaces the placeholder")
        << defaults << ""
        << "/notes/NOTE11" << Moment(1, 1, 2000, 0, 0, 0) << "01/01/2000 0:00:00";
    // An author from another user's exchange file is shown as typed, never as markup.
    QTest::newRow("markup in the author shown as text")
        << defaults << "<b>EVE</b>"
        << "/notes/<i>NOTE13</i>" << CDateTime() << "";
}

void TestDlgInfos::showsTheNote()
{
    QFETCH(RegionalKeys, regional);
    QFETCH(QString, author);
    QFETCH(QString, path);
    QFETCH(CDateTime, moment);
    QFETCH(QString, shown);

    CMapRegional settings(regional);
    Platform::SetRegional(&settings);
    CScriptedAnswerer answerer;
    CDlgInfos d;
    // The members must be set before show(), which is when their values replace the placeholders
    // in the labels.
    d.m_strAuthor = author;
    d.m_strTextPath = path;
    d.m_dtMoment = moment;
    d.show();

    QCOMPARE(Label(d, "1016")->text(), author);
    QCOMPARE(Label(d, "1017")->text(), path);
    QCOMPARE(Label(d, "1018")->text(), shown);
    for (const char* id : {"1016", "1017", "1018"})
        QCOMPARE(Label(d, id)->textFormat(), Qt::PlainText);
    QVERIFY(answerer.m_boxes.isEmpty());
    d.accept();
}

void TestDlgInfos::ends_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("Close button") << "close" << int(QDialog::Accepted);
    QTest::newRow("Enter") << "enter" << int(QDialog::Accepted);
    QTest::newRow("Escape") << "escape" << int(QDialog::Rejected);
}

void TestDlgInfos::ends()
{
    QFETCH(QString, how);
    QFETCH(int, result);

    CScriptedAnswerer answerer;
    CDlgInfos d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // The spy is attached after show() and before the input, so the count of 1 proves that a
    // single key or click ends the dialog exactly once.
    QSignalSpy finished(&d, &QDialog::finished);
    // The keys go to the dialog, not to a button: QDialog turns Return into a click on the default
    // button and Escape into reject().
    if (how == "close")
        QTest::mouseClick(Button(d, "1"), Qt::LeftButton);
    else if (how == "enter")
        QTest::keyClick(&d, Qt::Key_Return);
    else
        QTest::keyClick(&d, Qt::Key_Escape);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(d.result(), result);
    QVERIFY(!d.isVisible());
    QCOMPARE(CDlgInfos::s_bOpen, 0);
}

void TestDlgInfos::secondDialogRefusedWhileOneIsOpen()
{
    CScriptedAnswerer answerer;
    CDlgInfos first;
    first.m_strAuthor = "ANNE";
    first.show();

    {
        CDlgInfos second;
        second.m_strAuthor = "BOB";
        QSignalSpy rejected(&second, &QDialog::rejected);
        second.show();
        QCOMPARE(answerer.BoxTexts(), QStringList{LoadString(IDS_ONE_DIALOG)});
        QVERIFY(answerer.m_boxes[0].nFlags & MB_SYSTEMMODAL);
        QCOMPARE(second.m_bRefused, 1);
        QVERIFY(!second.isVisible());
        QCOMPARE(rejected.count(), 1);
        // The refused dialog never took the note's facts.
        QCOMPARE(Label(second, "1016")->text(), QString("???"));
        // Accepting a refused dialog must not lower the flag, which belongs to the first one. The
        // check after the block makes the same demand of its destructor.
        second.accept();
        QCOMPARE(CDlgInfos::s_bOpen, 1);
    }
    QCOMPARE(CDlgInfos::s_bOpen, 1);
    QVERIFY(first.isVisible());
    QCOMPARE(Label(first, "1016")->text(), QString("ANNE"));
    QTest::mouseClick(Button(first, "1"), Qt::LeftButton);
    QCOMPARE(CDlgInfos::s_bOpen, 0);

    CDlgInfos third;
    third.show();
    QVERIFY(third.isVisible());
    // Still the one box from the second dialog: the third opened without a refusal because closing
    // the first had lowered the flag.
    QCOMPARE(answerer.m_boxes.size(), 1);
    third.reject();
}

void TestDlgInfos::refusedExecReturnsAtOnce()
{
    CScriptedAnswerer answerer;
    CDlgInfos first;
    first.show();

    CDlgInfos second;
    bool rescued = false;
    // If exec() did not return for a refused dialog, the test would hang. After five seconds this
    // ends the event loop instead, and the check on rescued fails.
    QTimer::singleShot(5000, &second, [&] {
        rescued = true;
        QCoreApplication::exit(1);
    });
    QCOMPARE(second.exec(), int(QDialog::Rejected));
    QVERIFY(!rescued);
    QCOMPARE(second.m_bRefused, 1);
    QCOMPARE(CDlgInfos::s_bOpen, 1);
    // The first dialog has to close here, or the modal one below would be refused as well.
    first.reject();

    // And a dialog run modally ends from its own loop.
    CDlgInfos modal;
    // A zero timer fires only once an event loop runs, so the click arrives inside exec(), when
    // the dialog is already open.
    QTimer::singleShot(0, &modal, [&] { QTest::mouseClick(Button(modal, "1"), Qt::LeftButton); });
    QCOMPARE(modal.exec(), int(QDialog::Accepted));
    QCOMPARE(CDlgInfos::s_bOpen, 0);
}

void TestDlgInfos::destroyedWhileOpenFreesTheFlag()
{
    // The template gets a factory rather than a finished dialog; ownership of what it makes passes
    // out through the unique_ptr, so no instance is held here.
    CheckDestroyedWhileOpenFreesTheFlag<CDlgInfos>([&] { return std::make_unique<CDlgInfos>(); });
}

QTEST_MAIN(TestDlgInfos)
#include "tst_dlginfos.moc"
