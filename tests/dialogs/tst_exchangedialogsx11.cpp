#include "platform/PasswordHash.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "settings/Settings.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QTemporaryDir>
#include <QTest>

// The send dialog and the dialogs it opens, driven with the real keyboard: a user added to
// the list, the own configuration changed, and the send dialog closed without sending.
class TestExchangeDialogsX11 : public QObject
{
    Q_OBJECT
private slots:
    void sendDialogWithItsDialogs();
    void yourConfigurationNameAndCode();
};

void TestExchangeDialogsX11::sendDialogWithItsDialogs()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    // The keyboard goes back to the send dialog when the dialog it opened closes: that is
    // the window manager's part.
    REQUIRE_WINDOW_MANAGER(display,
                           "no window manager to give the keyboard back to the send dialog");
    QTemporaryDir shared;
    QVERIFY(shared.isValid());
    CX11Program anne(display, PLUMTAK_BINARY);
    anne.SetString("SharedDir", shared.path());
    anne.SetString("CommMode", "1");
    const QRect place(40, 300, 230, 150);
    anne.StoreNormal(10, place, "To send");
    QVERIFY(anne.Start(1));
    QVERIFY(display.WaitForNoWindow("^Plumtak$", 15000));
    const QString note = anne.NoteAt(place.topLeft());
    QVERIFY(!note.isEmpty());

    display.Click(anne.SlotPoint(note, 2));
    QVERIFY(!display.WaitForWindow("^Send this note to ...$").isEmpty());

    // "&Add...": a user typed in lower case, with his real name.
    display.Keys({"alt+a"});
    QVERIFY(!display.WaitForWindow("^User parameters$").isEmpty());
    display.Type("zed");
    display.Keys({"Tab"});
    display.Type("Zed Zorn");
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow("^User parameters$"));

    // "&Your config...": no code is set, so it opens at once; the real name changes.
    display.Keys({"alt+y"});
    QVERIFY(!display.WaitForWindow("^Your configuration$").isEmpty());
    display.Keys({"Tab"});
    display.Type("Anne M.");
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow("^Your configuration$"));
    QTRY_COMPARE_WITH_TIMEOUT(
        ProfileFile::ReadString(shared.path() + "/USERS.INI", "Users", "ANNE", "", 256),
        QString("Anne M."), 10000);

    // "&Close" sends nothing; the note stays.
    display.Keys({"alt+c"});
    QVERIFY(display.WaitForNoWindow("^Send this note to ...$"));
    QCOMPARE(anne.NoteAt(place.topLeft()), note);
    QVERIFY(anne.Stop());

    CRegistry reg;
    QVERIFY(reg.Open(anne.Env().RegistryPath()));
    QString cached;
    QVERIFY(reg.QueryString(RegKeys::Users, "ZED", 1024, &cached));
    QCOMPARE(cached, QString("Zed Zorn"));
    QString realName;
    QVERIFY(reg.QueryString(RegKeys::Root, "YourRealName", 1024, &realName));
    QCOMPARE(realName, QString("Anne M."));
    QVERIFY(!anne.Record(10).isEmpty());
    QVERIFY(QDir(shared.path()).entryList({"NOTE*"}, QDir::Files).isEmpty());
}

// "Your configuration" from the send dialog: a short name with "/" is refused and the
// fault selected, so typing replaces it; a new code typed over the mask keeps its stars.
void TestExchangeDialogsX11::yourConfigurationNameAndCode()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    REQUIRE_WINDOW_MANAGER(
        display, "no window manager to give the keyboard back to the configuration dialog");
    QTemporaryDir shared;
    QVERIFY(shared.isValid());
    CX11Program anne(display, PLUMTAK_BINARY);
    anne.SetString("SharedDir", shared.path());
    anne.SetString("CommMode", "1");
    anne.SetString("YourCode", PasswordHash::Hash("Old1"));
    const QRect place(40, 300, 230, 150);
    anne.StoreNormal(10, place, "To send");
    QVERIFY(anne.Start(1));
    QVERIFY(display.WaitForNoWindow("^Plumtak$", 15000));
    const QString users = shared.path() + "/USERS.INI";
    QTRY_VERIFY_WITH_TIMEOUT(!ProfileFile::ReadString(users, "Users", "ANNE", "", 256).isEmpty(),
                             10000);
    const QString note = anne.NoteAt(place.topLeft());
    QVERIFY(!note.isEmpty());
    display.Click(anne.SlotPoint(note, 2));
    QVERIFY(!display.WaitForWindow("^Send this note to ...$").isEmpty());

    // The code set asks for itself first.
    display.Keys({"alt+y"});
    QVERIFY(!display.WaitForWindow("^Enter your confidential code...$").isEmpty());
    display.Type("Old1");
    display.Keys({"Return"});
    QVERIFY(!display.WaitForWindow("^Your configuration$").isEmpty());
    display.Keys({"ctrl+a"});
    display.Type("a/b");
    display.Keys({"Return"});
    QVERIFY2(!display.WaitForWindow("^Plumtak$").isEmpty(), "no message about the \"/\"");
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow("^Plumtak$"));
    QVERIFY(!display.Windows("^Your configuration$").isEmpty());
    // The "/" is selected in the name field: a key replaces it.
    display.Type("x");
    display.Keys({"alt+e"});
    display.Type("*x*y");
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow("^Your configuration$"));
    QTRY_COMPARE_WITH_TIMEOUT(ProfileFile::ReadString(users, "Users", "AXB", "", 256),
                              QString("Anne Martin"), 10000);
    QCOMPARE(ProfileFile::ReadString(users, "Users", "ANNE", "", 256), QString("deleted"));
    display.Keys({"alt+c"});
    QVERIFY(display.WaitForNoWindow("^Send this note to ...$"));
    QVERIFY(anne.Stop());

    CRegistry reg;
    QVERIFY(reg.Open(anne.Env().RegistryPath()));
    QString name;
    QVERIFY(reg.QueryString(RegKeys::Root, "YourName", 1024, &name));
    QCOMPARE(name, QString("AXB"));
    QString code;
    QVERIFY(reg.QueryString(RegKeys::Root, "YourCode", 1024, &code));
    QVERIFY(PasswordHash::Verify(code, "*x*y"));
    QVERIFY(!PasswordHash::Verify(code, "x*y"));
}

X_SCENARIO_GUILESS_MAIN(TestExchangeDialogsX11)
#include "tst_exchangedialogsx11.moc"
