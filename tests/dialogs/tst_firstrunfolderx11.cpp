#include "platform/Registry.h"
#include "settings/Settings.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// The first run of a user outside the shared folder's group, as a second account on a
// real display: the folder typed is checked at once and the user told; he keeps it for
// later or types another, whose choice is then stored.
class TestFirstRunFolderX11 : public QObject
{
    Q_OBJECT
private slots:
    void folderOutsideTheUsersGroups_data();
    void folderOutsideTheUsersGroups();
};

namespace {

const char kInit[] = "^Plumtak initialization...$";
const char kBox[] = "^Plumtak$";

QString Stored(const CX11Program& program, const QString& name)
{
    CRegistry reg;
    QString value;
    if (reg.Open(program.Env().RegistryPath()))
        reg.QueryString(RegKeys::Root, name, 1024, &value);
    return value;
}

} // namespace

void TestFirstRunFolderX11::folderOutsideTheUsersGroups_data()
{
    QTest::addColumn<bool>("keep");
    QTest::newRow("kept for later") << true;
    QTest::newRow("another chosen") << false;
}

void TestFirstRunFolderX11::folderOutsideTheUsersGroups()
{
    QFETCH(bool, keep);
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody || QStandardPaths::findExecutable("setpriv").isEmpty())
        QSKIP("a second account (root, setpriv and the user nobody) is needed");

    // A group folder as a team has it (2770, root's group), and one the user owns.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QCOMPARE(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
    const QString team = root.path() + "/team";
    const QString own = root.path() + "/own";
    QVERIFY(QDir().mkpath(team) && QDir().mkpath(own));
    QCOMPARE(::chmod(QFile::encodeName(team).constData(), 02770), 0);
    QCOMPARE(::chown(QFile::encodeName(own).constData(), nobody->pw_uid, nobody->pw_gid), 0);

    CX11Program program(display, PLUMTAK_BINARY);
    {
        CRegistry reg;
        QVERIFY(reg.Open(program.Env().RegistryPath()));
        reg.DeleteValue(RegKeys::Root, "YourName");
        reg.DeleteValue(RegKeys::Root, "YourRealName");
    }
    if (!program.RunAs("nobody"))
        QSKIP("the program cannot be started as the user nobody");
    QVERIFY(program.Launch());
    const QString init = display.WaitForWindow(kInit, 20000);
    QVERIFY(!init.isEmpty());
    display.Tool({"windowfocus", "--sync", init});
    display.Type("bob");
    display.Keys({"Tab"});
    display.Type("Bob Smith");
    display.Keys({"Tab"});
    display.Type(team);
    display.Keys({"Return"});

    // Told that the folder cannot be reached, and asked whether to keep it.
    const QString box = display.WaitForWindow(kBox);
    QVERIFY2(!box.isEmpty(), "nothing was said about the folder");
    display.Tool({"windowfocus", "--sync", box});
    display.Keys({keep ? "Return" : "alt+n"});
    QVERIFY(display.WaitForNoWindow(kBox));
    if (!keep) {
        // Back in the folder field, its text selected: typing replaces it.
        QVERIFY(!display.Windows(kInit).isEmpty());
        display.Tool({"windowfocus", "--sync", init});
        display.Type(own);
        display.Keys({"Return"});
    }
    QVERIFY(display.WaitForNoWindow(kInit, 20000));
    QVERIFY(display.WaitForNoWindow(kBox, 20000)); // the welcome comes without a question
    QVERIFY(program.Stop());
    QCOMPARE(Stored(program, "YourName"), QString("BOB"));
    QCOMPARE(Stored(program, "SharedDir"), keep ? team : own);
}

X_SCENARIO_GUILESS_MAIN(TestFirstRunFolderX11)
#include "tst_firstrunfolderx11.moc"
