/*
 * Drives the personal code dialog with simulated keys and clicks, checking which entries open it,
 * what a wrong entry leaves on screen and how only one such dialog may be open. A test builds an
 * SWorld, which holds a private registry and settings with or without a code, and a
 * CScriptedAnswerer that records message boxes. It then shows the dialog and compares its result,
 * m_bAccepted and the text left in the field. The static s_bOpen outlives the dialogs and so links
 * the tests: init() clears it and cleanup() demands that it is 0 again.
 */
#include "common/StringTable.h"
#include "dialogs/GetConfidentialCode.h"
#include "platform/Registry.h"
#include "settings/Settings.h"
#include "tests/support/DialogInput.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/SingleDialogChecks.h"
#include "tests/support/TestEnv.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <QTimer>

namespace {

/** Settings on a private registry, without windows. */
class CTestSettings : public CSettings
{
public:
    using CSettings::CSettings;

protected:
    // Leaves the data untouched and answers at once, so that no window waits for input during an
    // unattended run.
    bool RunFirstRunDialog(SFirstRunData&) override { return false; }
    // Messages sent through the settings end here with OK, so they do not count among the boxes a
    // test reads from its CScriptedAnswerer.
    int ShowMessage(const QString&, unsigned) override { return IDOK; }
};

/** A private registry and the settings on it, with or without a personal code. */
struct SWorld
{
    // An empty code skips SetPersonalCode(), which gives a user without a code. The chain stops at
    // the first step that fails and reports nothing itself, so a test must check m_bOpen before it
    // uses the settings.
    explicit SWorld(const QString& code = QString())
    {
        m_bOpen = m_registry.Open(m_env.RegistryPath()) && m_settings.OpenKeys() &&
                  (code.isEmpty() || m_settings.SetPersonalCode(code));
    }
    // The order of these members matters: m_settings is built on m_registry, and destruction runs
    // backwards, so the settings go before the registry and the registry before the environment
    // whose path it opened.
    CTestEnv m_env;
    CRegistry m_registry;
    CTestSettings m_settings{m_registry};
    bool m_bOpen = false;
};

QLineEdit* Code(CGetConfidentialCode& d)
{
    // Callers dereference the result at once, so the entry field has to keep this object name.
    return d.findChild<QLineEdit*>(QStringLiteral("1008"));
}

} // namespace

class TestGetConfidentialCode : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controls();
    void codeRules_data();
    void codeRules();
    void codeNeverKeptInTheField();
    void secondDialogRefusedWhileOneIsOpen();
    void refusedExecReturnsAtOnce();
    void execAcceptsFromTheEventLoop();
    void destroyedWhileOpenFreesTheFlag();
};

void TestGetConfidentialCode::init()
{
    // A flag left at 1 would make the next test's first dialog count as a second one and be
    // refused.
    CGetConfidentialCode::s_bOpen = 0;
}

void TestGetConfidentialCode::cleanup()
{
    // Runs after the test function has returned and its local dialogs are destroyed, so it also
    // covers what their destructors do to the flag.
    QCOMPARE(CGetConfidentialCode::s_bOpen, 0);
}

void TestGetConfidentialCode::controls()
{
    SWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CGetConfidentialCode d(world.m_settings);
    d.show();
    QCOMPARE(d.objectName(), QString("112"));
    QCOMPARE(d.windowTitle(), QString("Enter your confidential code..."));
    QCOMPARE(Code(d)->maxLength(), 8);
    QCOMPARE(Code(d)->echoMode(), QLineEdit::Password);
    // focusWidget() of a window names the child that has the focus or will get it on activation,
    // so this check does not need the window to be active.
    QCOMPARE(d.focusWidget(), Code(d));
    QCOMPARE(Button(d, "1")->text(), QString("OK"));
    QVERIFY(Button(d, "1")->isDefault());
    QCOMPARE(Button(d, "2")->text(), QString("Cancel"));
    QStringList texts;
    for (const QLabel* label : d.findChildren<QLabel*>())
        texts << label->text();
    // The texts are looked up in a list because the order in which findChildren() returns the
    // labels is of no interest here.
    QVERIFY(texts.contains("(if you have no code, just click on OK)"));
    QVERIFY(texts.contains("Your code :"));
    QCOMPARE(CGetConfidentialCode::s_bOpen, 1);
    d.reject();
}

void TestGetConfidentialCode::codeRules_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("end"); // "ok", "enter", "cancel", "escape"
    QTest::addColumn<int>("result");  // -1: the dialog stays open, telling the code wrong
    // The value of m_bAccepted expected after the first try, not after the second one that
    // codeRules() makes for a refused code.
    QTest::addColumn<int>("accepted");

    const int ok = QDialog::Accepted;
    const int cancel = QDialog::Rejected;
    // QDialog::Rejected is 0 and QDialog::Accepted is 1, so -1 cannot be taken for a result of the
    // dialog.
    const int told = -1;
    QTest::newRow("user without a code: empty entry opens") << ""
                                                            << ""
                                                            << "ok" << ok << 1;
    QTest::newRow("user without a code: something typed is told wrong") << ""
                                                                        << "x"
                                                                        << "ok" << told << 0;
    QTest::newRow("right code") << "Secret1"
                                << "Secret1"
                                << "ok" << ok << 1;
    QTest::newRow("right code with Enter") << "Secret1"
                                           << "Secret1"
                                           << "enter" << ok << 1;
    // Differs from the stored code only in the case of the S, so a comparison that ignores case
    // would fail this row.
    QTest::newRow("code with capitals typed in lower case") << "Secret1"
                                                            << "secret1"
                                                            << "ok" << told << 0;
    QTest::newRow("wrong code is told and the dialog stays") << "abc"
                                                             << "abd"
                                                             << "ok" << told << 0;
    QTest::newRow("wrong code with Enter is told too") << "abc"
                                                       << "abd"
                                                       << "enter" << told << 0;
    QTest::newRow("user with a code: empty entry is told wrong") << "abc"
                                                                 << ""
                                                                 << "ok" << told << 0;
    // Catches a comparison that stops at the end of the typed text: the seven characters agree and
    // only the eighth is missing.
    QTest::newRow("code prefix is not the code") << "abcdefgh"
                                                 << "abcdefg"
                                                 << "ok" << told << 0;
    // The field holds 8 characters, so the i is dropped and the remaining abcdefgh equals the
    // stored code.
    QTest::newRow("a ninth character cannot be typed") << "abcdefgh"
                                                       << "abcdefghi"
                                                       << "ok" << ok << 1;
    // Trimming the ends would not matter here; dropping inner spaces would turn the stored code
    // into ab and accept the entry.
    QTest::newRow("spaces count") << "a b"
                                  << "ab"
                                  << "ok" << told << 0;
    // The right text in the field accepts nothing by itself: m_bAccepted stays 0 unless OK or
    // Enter submits it.
    QTest::newRow("right code then Cancel") << "abc"
                                            << "abc"
                                            << "cancel" << cancel << 0;
    QTest::newRow("right code then Escape") << "abc"
                                            << "abc"
                                            << "escape" << cancel << 0;
    QTest::newRow("no code, Cancel") << ""
                                     << ""
                                     << "cancel" << cancel << 0;
}

// Runs one row: stores the code, types the entry, ends the dialog in the given way and checks the
// outcome. After a refusal it goes on in the same dialog with the right code, so these rows also
// cover recovery from a mistake.
void TestGetConfidentialCode::codeRules()
{
    QFETCH(QString, code);
    QFETCH(QString, typed);
    QFETCH(QString, end);
    QFETCH(int, result);
    QFETCH(int, accepted);

    SWorld world(code);
    QVERIFY(world.m_bOpen);
    // Makes sure that the rows with an empty code really run as a user without one.
    QCOMPARE(world.m_settings.HasPersonalCode(), !code.isEmpty());
    CScriptedAnswerer answerer;
    CGetConfidentialCode d(world.m_settings);
    d.show();
    QLabel* wrong = Label(d, "wrong");
    QVERIFY(wrong);
    QVERIFY(!wrong->isVisible());
    QTest::keyClicks(Code(d), typed);
    // QDialog emits finished for both acceptance and rejection, so one spy serves all four ways to
    // end the dialog.
    QSignalSpy finished(&d, &QDialog::finished);
    if (end == "ok")
        QTest::mouseClick(Button(d, "1"), Qt::LeftButton);
    else if (end == "enter")
        QTest::keyClick(Code(d), Qt::Key_Return);
    else if (end == "cancel")
        QTest::mouseClick(Button(d, "2"), Qt::LeftButton);
    else
        QTest::keyClick(Code(d), Qt::Key_Escape);

    QCOMPARE(d.m_bAccepted, accepted);
    // Told in the dialog itself, without a message box on top of it.
    QVERIFY(answerer.m_boxes.isEmpty());
    if (result == -1) {
        // A refused code: still open and holding the flag, saying why, the entry
        // selected so that typing again replaces it.
        QCOMPARE(finished.count(), 0);
        QVERIFY(d.isVisible());
        QVERIFY(wrong->isVisible());
        QVERIFY(!wrong->text().isEmpty());
        QCOMPARE(d.focusWidget(), Code(d));
        // Cut to 8 characters like the field itself. For an empty entry both sides are empty.
        QCOMPARE(Code(d)->selectedText(), typed.left(8));
        QCOMPARE(CGetConfidentialCode::s_bOpen, 1);
        // The next try is typed over the selection; the right code then opens.
        if (code.isEmpty())
            QTest::keyClick(Code(d), Qt::Key_Delete);
        else
            QTest::keyClicks(Code(d), code);
        // Holds only if the selection was replaced: with abd refused and abc typed next, a lost
        // selection would leave abdabc. For an empty code there is nothing to type, so Delete has
        // to remove the selected text.
        QCOMPARE(Code(d)->text(), code);
        QTest::mouseClick(Button(d, "1"), Qt::LeftButton);
        // Still one signal in all, so the refused try before it emitted none.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.m_bAccepted, 1);
        QVERIFY(!wrong->isVisible());
    } else {
        QCOMPARE(finished.count(), 1);
        QCOMPARE(d.result(), result);
        QVERIFY(!wrong->isVisible());
    }
    QVERIFY(!d.isVisible());
    // Holds after acceptance and after cancelling alike, since the dialog object lives on after it
    // closes.
    QVERIFY(Code(d)->text().isEmpty());
    QCOMPARE(CGetConfidentialCode::s_bOpen, 0);
}

// Shows one dialog object three times, because what an earlier round left behind can only be seen
// when the same object is used again.
void TestGetConfidentialCode::codeNeverKeptInTheField()
{
    SWorld world("Secret1");
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CGetConfidentialCode d(world.m_settings);
    d.show();
    QTest::keyClicks(Code(d), "Secret1");
    QTest::mouseClick(Button(d, "1"), Qt::LeftButton);
    QCOMPARE(d.m_bAccepted, 1);
    QVERIFY(Code(d)->text().isEmpty());

    // The same dialog asked again starts empty and forgets the earlier acceptance.
    d.show();
    QVERIFY(Code(d)->text().isEmpty());
    // Checked before anything is typed: a 1 kept from the first round would look like an
    // acceptance of this one.
    QCOMPARE(d.m_bAccepted, 0);
    QTest::keyClicks(Code(d), "Secret2");
    QTest::mouseClick(Button(d, "1"), Qt::LeftButton);
    QCOMPARE(d.m_bAccepted, 0);
    // Given up after a wrong code: the wrong entry is not kept, nor the line about it.
    QTest::mouseClick(Button(d, "2"), Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QVERIFY(Code(d)->text().isEmpty());
    d.show();
    QVERIFY(Code(d)->text().isEmpty());
    // The dialog is visible again here, so this tells about the label itself; while the dialog is
    // hidden, isVisible() is false for its children anyway.
    QVERIFY(!Label(d, "wrong")->isVisible());
    d.reject();
}

void TestGetConfidentialCode::secondDialogRefusedWhileOneIsOpen()
{
    SWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CGetConfidentialCode first(world.m_settings);
    first.show();

    {
        CGetConfidentialCode second(world.m_settings);
        // Connected before show(), because the refusal happens inside that call and its signal
        // would otherwise be missed.
        QSignalSpy rejected(&second, &QDialog::rejected);
        second.show();
        QCOMPARE(answerer.BoxTexts(), QStringList{LoadString(IDS_ONE_DIALOG)});
        QVERIFY(answerer.m_boxes[0].nFlags & MB_SYSTEMMODAL);
        QCOMPARE(second.m_bRefused, 1);
        QCOMPARE(second.m_bAccepted, 0);
        QVERIFY(!second.isVisible());
        QCOMPARE(rejected.count(), 1);
        QCOMPARE(second.result(), int(QDialog::Rejected));
        // Ending the refused one, then destroying it, leaves the open one's flag alone.
        second.reject();
        QCOMPARE(CGetConfidentialCode::s_bOpen, 1);
    }
    // The second dialog has been destroyed at the end of the block while the first is still open,
    // so its destructor must not clear a flag it never took.
    QCOMPARE(CGetConfidentialCode::s_bOpen, 1);
    QVERIFY(first.isVisible());

    // This user has no code, so OK on the empty field accepts and frees the flag for the third
    // dialog.
    QTest::mouseClick(Button(first, "1"), Qt::LeftButton);
    QCOMPARE(first.result(), int(QDialog::Accepted));
    QCOMPARE(first.m_bAccepted, 1);
    QCOMPARE(CGetConfidentialCode::s_bOpen, 0);

    CGetConfidentialCode third(world.m_settings);
    third.show();
    QVERIFY(third.isVisible());
    QCOMPARE(third.m_bRefused, 0);
    // Still the one box from the second dialog; the third opened without a message.
    QCOMPARE(answerer.m_boxes.size(), 1);
    third.reject();
}

void TestGetConfidentialCode::refusedExecReturnsAtOnce()
{
    SWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CGetConfidentialCode first(world.m_settings);
    first.show();

    CGetConfidentialCode second(world.m_settings);
    // Only reached if exec() waited in an event loop that nothing would end.
    bool rescued = false;
    // Turns a hang into a failed check after five seconds. With second as its context the timer is
    // dropped when that dialog is destroyed.
    QTimer::singleShot(5000, &second, [&] {
        rescued = true;
        QCoreApplication::exit(1);
    });
    QCOMPARE(second.exec(), int(QDialog::Rejected));
    // exec() could return Rejected after the rescue as well, so this flag is what shows that it
    // did not wait.
    QVERIFY(!rescued);
    QCOMPARE(second.m_bRefused, 1);
    QCOMPARE(second.m_bAccepted, 0);
    QCOMPARE(answerer.BoxTexts(), QStringList{LoadString(IDS_ONE_DIALOG)});
    QCOMPARE(CGetConfidentialCode::s_bOpen, 1);
    first.reject();
}

void TestGetConfidentialCode::execAcceptsFromTheEventLoop()
{
    SWorld world("Pa55");
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CGetConfidentialCode d(world.m_settings);
    bool openWhileRunning = false;
    // exec() blocks until the dialog closes, so the input is queued beforehand and runs once the
    // event loop does.
    QTimer::singleShot(0, &d, [&] {
        // Kept in a variable and checked after exec(): a failing QVERIFY in here would only leave
        // the lambda, and the dialog would stay open with exec() waiting.
        openWhileRunning = CGetConfidentialCode::s_bOpen == 1;
        QTest::keyClicks(Code(d), "Pa55");
        QTest::keyClick(Code(d), Qt::Key_Return);
    });
    QCOMPARE(d.exec(), int(QDialog::Accepted));
    QVERIFY(openWhileRunning);
    QCOMPARE(d.m_bAccepted, 1);
    QCOMPARE(CGetConfidentialCode::s_bOpen, 0);
}

void TestGetConfidentialCode::destroyedWhileOpenFreesTheFlag()
{
    SWorld world;
    QVERIFY(world.m_bOpen);
    // Passes a factory instead of a dialog, so that the helper creates the object itself; world
    // outlives the call, which makes the capture by reference valid.
    CheckDestroyedWhileOpenFreesTheFlag<CGetConfidentialCode>(
        [&] { return std::make_unique<CGetConfidentialCode>(world.m_settings); });
}

QTEST_MAIN(TestGetConfidentialCode)
#include "tst_getconfidentialcode.moc"
