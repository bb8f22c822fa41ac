/*
 * Drives a form that takes a short name, a real name and a shared directory, and checks what it
 * accepts, refuses or asks about. Input goes in through key and mouse events, and the outcome is
 * read from the public members, the focus and the selected text. A CScriptedAnswerer stands in for
 * message boxes and the folder browser; its answers must be queued before the click that needs
 * them. The refusal and warning cases are rows of refusals_data(), whose shorthand refusals()
 * expands before typing.
 */
#include "common/StringTable.h"
#include "dialogs/DlgInit.h"
#include "platform/WinVersion.h"
#include "tests/support/DialogInput.h"
#include "tests/support/ScriptedAnswerer.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestDlgInit : public QObject
{
    Q_OBJECT
private slots:
    void fieldsAndLimits();
    void prefilledFieldsDisabled();
    void refusals_data();
    void refusals();
    void nameWrittenInCapitals();
    void browseAndHelp();
    void centred();
};

namespace {

} // namespace

void TestDlgInit::fieldsAndLimits()
{
    CDlgInit d;
    d.show();
    QCOMPARE(d.windowTitle(), QString("Plumtak initialization..."));
    // The line edit itself stops input at these lengths; nameWrittenInCapitals() depends on the
    // limit of 8.
    QCOMPARE(Edit(d, "1007")->maxLength(), 8);
    QCOMPARE(Edit(d, "1008")->maxLength(), 50);
    QCOMPARE(Edit(d, "1010")->maxLength(), 255);
    for (const char* id : {"1007", "1008", "1010"}) {
        QVERIFY(Edit(d, id)->isEnabled());
        QVERIFY(Edit(d, id)->text().isEmpty());
    }
    QVERIFY(Button(d, "1011")->isEnabled()); // a folder browser exists here
    QVERIFY(Button(d, "1")->isDefault());
    QVERIFY(Button(d, "2"));
    QVERIFY(Button(d, "1057"));
}

void TestDlgInit::prefilledFieldsDisabled()
{
    CDlgInit d;
    // Values present before show() fill their fields and lock them, which leaves the short name as
    // the only one to type.
    d.m_strRealName = "Carl Weiss";
    d.m_strSharedDir = "/srv/notes";
    d.show();
    QVERIFY(Edit(d, "1007")->isEnabled());
    QVERIFY(!Edit(d, "1008")->isEnabled());
    QVERIFY(!Edit(d, "1010")->isEnabled());
    QCOMPARE(Edit(d, "1008")->text(), QString("Carl Weiss"));
    QCOMPARE(Edit(d, "1010")->text(), QString("/srv/notes"));

    CScriptedAnswerer answerer;
    QTest::keyClicks(Edit(d, "1007"), "carl");
    QTest::mouseClick(Button(d, "1"), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // No question about the folder is expected for a prefilled directory, although this test does
    // not create /srv/notes.
    QVERIFY(answerer.m_boxes.isEmpty());
    QCOMPARE(d.m_strName, QString("CARL"));
    QCOMPARE(d.m_strRealName, QString("Carl Weiss"));
    QCOMPARE(d.m_nNetConfigured, int16_t(1));
}

void TestDlgInit::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("realName");
    QTest::addColumn<QString>("dir");
    // An entry is either the full text of a box or a mark beginning with @, whose ending gives the
    // answer to queue.
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("accepted");
    // Holds a field id, or an id, a colon and the text that must be selected there. Accepted rows
    // leave it empty.
    QTest::addColumn<QString>("focus");
    // Compared for accepted rows only; the 0 in refused rows is never looked at.
    QTest::addColumn<int>("net");
    const QString enter = LoadString(IDS_ENTER_PARAMETER);
    const QString noDir = LoadString(IDS_NO_SHARED_DIR);
    // Only the first empty field is reported: with nothing typed there is one box and the focus
    // goes to 1007, though 1008 is empty too.
    QTest::newRow("nothing typed") << ""
                                   << ""
                                   << "" << QStringList{enter} << false << "1007" << 0;
    QTest::newRow("only a name") << "ANNE"
                                 << ""
                                 << "" << QStringList{enter} << false << "1008" << 0;
    // An empty directory is no refusal: one box appears, the dialog still closes as accepted, and
    // the net value is 0 instead of 1.
    QTest::newRow("empty directory accepted after a warning")
        << "ANNE"
        << "Anne Martin"
        << "" << QStringList{noDir} << true << "" << 0;
    QTest::newRow("all three") << "ANNE"
                               << "Anne Martin"
                               << "@shared" << QStringList{} << true << "" << 1;
    // A short name names the user's exchange file; the message says what is wrong.
    const QString slash = QStringLiteral(
        "This version doesn't accept \"/\" in that field: your name is the name of your file "
        "in the shared directory, and \"/\" would put that file into a folder.");
    const QString dots = QStringLiteral(
        "This version doesn't accept the names \".\" and \"..\" in that field: your name is "
        "the name of your file in the shared directory, and these name folders.");
    const QString backslash = QStringLiteral(
        "This version doesn't accept \"\\\" or control characters in that field: your name "
        "is the name of your file in the shared directory.");
    // "../X" contains both dots and a slash but expects the slash message alone. The dots message
    // is for a name that is exactly "." or "..", which is why "A.B" passes further down.
    const struct
    {
        const char* name;
        QString message;
        QString selected;
    } badNames[] = {{"../X", slash, "../X"},
                    {"A/B", slash, "A/B"},
                    {"..", dots, ".."},
                    {".", dots, "."},
                    {"A\\B", backslash, "A\\B"}};
    for (const auto& bad : badNames)
        QTest::addRow("short name %s refused", bad.name)
            << bad.name << "Anne Martin"
            << "@shared" << QStringList{bad.message} << false << "1007:" + bad.selected << 0;
    QTest::newRow("a dot inside a name is fine") << "A.B"
                                                 << "Anne Martin"
                                                 << "@shared" << QStringList{} << true << "" << 1;
    QTest::newRow("commas are accepted here") << "A,B"
                                              << "Martin, Anne"
                                              << "@shared/a,b" << QStringList{} << true << "" << 1;
    // A folder that cannot be used is told about; the user may keep it or choose again.
    QTest::newRow("missing folder kept")
        << "ANNE"
        << "Anne Martin"
        << "@shared/later" << QStringList{"@nofolder:yes"} << true << "" << 1;
    // Answering No keeps the dialog open with the whole path selected, whereas Yes in the row
    // above accepts the same missing folder and still gives 1.
    QTest::newRow("missing folder chosen again")
        << "ANNE"
        << "Anne Martin"
        << "@shared/later" << QStringList{"@nofolder:no"} << false << "1010:@shared/later" << 0;
    // /proc exists, but Linux lets nobody create files in it, not even root, so the row holds
    // whichever user runs the tests.
    QTest::newRow("folder that cannot be written")
        << "ANNE"
        << "Anne Martin"
        << "/proc" << QStringList{"@unwritable:no"} << false << "1010:/proc" << 0;
}

void TestDlgInit::refusals()
{
    QFETCH(QString, name);
    QFETCH(QString, realName);
    QFETCH(QString, dir);
    QFETCH(QStringList, messages);
    QFETCH(bool, accepted);
    QFETCH(QString, focus);
    QFETCH(int, net);

    // "@shared" stands for a folder this user can use (made, but for ".../later");
    // "@nofolder:yes" for the question about an unusable folder answered Yes.
    QTemporaryDir shared;
    QVERIFY(shared.isValid());
    // The temporary path differs on each run, so the mark is replaced in both dir and focus to
    // keep the expected selection equal to the text typed.
    dir.replace("@shared", shared.path());
    // A path ending in "/later" must stay missing for the @nofolder rows, and a path outside the
    // temporary folder, such as /proc, is left alone.
    if (dir.startsWith(shared.path()) && !dir.endsWith("/later"))
        QVERIFY(QDir().mkpath(dir));
    focus.replace("@shared", shared.path());
    CScriptedAnswerer answerer;
    // Boxes open while the click is being handled, so the answers are queued beforehand, in the
    // order the boxes are expected. Rows with plain text queue none.
    for (const QString& m : messages) {
        if (m.startsWith('@'))
            answerer.AnswerNextBox(m.endsWith(":yes") ? IDYES : IDNO);
    }
    CDlgInit d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    QTest::keyClicks(Edit(d, "1007"), name);
    QTest::keyClicks(Edit(d, "1008"), realName);
    QTest::keyClicks(Edit(d, "1010"), dir);
    QSignalSpy acceptedSpy(&d, &QDialog::accepted);
    QTest::mouseClick(Button(d, "1"), Qt::LeftButton);

    // The count comes first because a failed QCOMPARE returns, which keeps the indexing in the
    // loop below within range.
    QCOMPARE(answerer.m_boxes.size(), messages.size());
    for (int i = 0; i < messages.size(); ++i) {
        const SMessageBoxCall& box = answerer.m_boxes[i];
        QVERIFY(box.nFlags & MB_SYSTEMMODAL);
        if (messages[i].startsWith("@nofolder") || messages[i].startsWith("@unwritable")) {
            QVERIFY2(box.strText.contains(dir) &&
                         box.strText.contains(messages[i].startsWith("@nofolder")
                                                  ? "does not exist"
                                                  : "cannot be written") &&
                         box.strText.contains("Keep this shared directory all the same ?"),
                     qPrintable(box.strText));
            // The low four bits of the flags hold the set of buttons; the mask drops
            // MB_SYSTEMMODAL, checked above.
            QCOMPARE(box.nFlags & 0xF, unsigned(MB_YESNO));
        } else {
            QCOMPARE(box.strText, messages[i]);
        }
    }
    QCOMPARE(acceptedSpy.count(), accepted ? 1 : 0);
    if (!accepted) {
        QVERIFY(d.isVisible());
        // "1007:../X" splits into the field 1007 and the text "../X". Section 1 onwards keeps
        // everything after the first colon, so a path containing a colon would stay whole.
        const QString field = focus.section(':', 0, 0);
        // Focus may only settle once the window system has activated the window, so this check
        // retries while events are processed.
        QTRY_COMPARE(QApplication::focusWidget(), Edit(d, field.toLatin1().constData()));
        // The name refused or the folder to choose again is selected, so that typing
        // replaces it.
        if (focus.contains(':'))
            QCOMPARE(Edit(d, field.toLatin1().constData())->selectedText(), focus.section(':', 1));
    } else {
        // Comparing with the typed name works because the accepted rows use capitals; the field
        // would change small letters.
        QCOMPARE(d.m_strName, name);
        QCOMPARE(d.m_strRealName, realName);
        QCOMPARE(d.m_strSharedDir, dir);
        QCOMPARE(int(d.m_nNetConfigured), net);
    }
}

void TestDlgInit::nameWrittenInCapitals()
{
    CDlgInit d;
    d.show();
    QTest::keyClicks(Edit(d, "1007"), "annemarie12");
    // Eleven characters are typed and the limit of 8 keeps "annemari", so both the cut and the
    // capitals show in the field before any button is pressed.
    QCOMPARE(Edit(d, "1007")->text(), QString("ANNEMARI"));
}

void TestDlgInit::browseAndHelp()
{
    CScriptedAnswerer answerer;
    // One answer is queued for two clicks on the browse button; the second click finds none left
    // and counts as cancelled.
    answerer.AnswerNextFileDialog("/mnt/team");
    CDlgInit d;
    d.show();
    QTest::mouseClick(Button(d, "1011"), Qt::LeftButton);
    QCOMPARE(answerer.m_fileDialogs.size(), 1);
    QCOMPARE(answerer.m_fileDialogs[0].nKind, SFileDialogCall::Folder);
    QCOMPARE(Edit(d, "1010")->text(), QString("/mnt/team"));

    // A cancelled browse leaves the field as it was.
    QTest::mouseClick(Button(d, "1011"), Qt::LeftButton);
    QCOMPARE(Edit(d, "1010")->text(), QString("/mnt/team"));

    QTest::mouseClick(Button(d, "1057"), Qt::LeftButton);
    QCOMPARE(answerer.m_helpContexts, QList<int>{53});
}

void TestDlgInit::centred()
{
    CDlgInit d;
    d.show();
    // The window manager adds the frame when the window is mapped, so the frame geometry is read
    // only after exposure.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = d.frameGeometry();
    // The centre is measured against the full screen, not the area left free by panels. One pixel
    // of tolerance absorbs the rounding when sizes are halved to whole pixels.
    QVERIFY(qAbs(frame.center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(frame.center().y() - screen.center().y()) <= 1);
}

QTEST_MAIN(TestDlgInit)
#include "tst_dlginit.moc"
