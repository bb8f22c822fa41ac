/*
 * Checks the login autostart entry from the quoting of one path up to the configuration dialog.
 * The lower tests call Autostart directly and compare its result code, the file on disk and the
 * failure text; the later ones also go through the settings, either at program start or by clicks
 * in a CDlgConfig. Tests that touch the real entry path first build a CTestEnv or an
 * SSettingsWorld, which holds one, so that the entry lies under a test configuration folder. Two
 * things are compared throughout: the stored StartAtLogin choice and the entry itself, which can
 * differ on purpose.
 */
#include "app/NoteNotices.h"
#include "dialogs/DlgConfig.h"
#include "platform/Autostart.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "settings/Settings.h"
#include "tests/support/DialogInput.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/SettingsWorld.h"
#include "tests/support/TestEnv.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// The login autostart entry: its text, its writing, mending and removal, and the option of
// the configuration dialog that decides it.
class TestAutostart : public QObject
{
    Q_OBJECT
private slots:
    void init();
    // Qt Test runs a slot whose name ends in _data first, to fill the table for the slot of the
    // same name, which then runs once per row. The names must therefore stay paired.
    void quoteExec_data();
    void quoteExec();
    void entryIsAValidDesktopEntry_data();
    void entryIsAValidDesktopEntry();
    void writtenMendedAndRemoved();
    void privateAndNeverThroughALink();
    void choiceOnUntilTurnedOff();
    void atStart_data();
    void atStart();
    void dialogOption_data();
    void dialogOption();
    void dialogTellsAFailedWrite();
    void dialogStoresNotificationChoice();
};

namespace {

// Gives "(missing)" for a file that cannot be opened, so that a comparison can tell it from an
// empty file.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Gives what follows "Exec=" (five characters) on the first such line, still quoted and escaped as
// it stands in the file.
QString ExecLine(const QString& path)
{
    for (const QByteArray& line : ReadAll(path).split('\n'))
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    return QStringLiteral("(none)");
}

} // namespace

// Qt Test calls this before every test function and every data row. The flag is static and
// outlives a dialog, so a value left by one run would otherwise reach the next.
void TestAutostart::init()
{
    CDlgConfig::s_bOpen = 0;
}

void TestAutostart::quoteExec_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain path as it is") << "/usr/bin/plumtak"
                                         << "/usr/bin/plumtak";
    QTest::newRow("space: quoted") << "/opt/my notes/plumtak"
                                   << "\"/opt/my notes/plumtak\"";
    // Two layers of escaping add up here: quoting turns $ into \$, and the string value then
    // doubles that backslash, so the file holds \\$. The C++ literal doubles them once more.
    QTest::newRow("quote, dollar, backtick escaped inside the quotes")
        << "/a\"b$c`d/plumtak"
        << "\"/a\\\\\"b\\\\$c\\\\`d/plumtak\"";
    // A backslash is escaped for the quoting and again for the string value.
    QTest::newRow("backslash twice escaped") << "/a\\b/plumtak"
                                             << "\"/a\\\\\\\\b/plumtak\"";
    // A percent sign alone asks for no quotes: %u becomes %%u, which a launcher reads back as the
    // plain characters %u.
    QTest::newRow("percent doubled, not a field code") << "/build%u/plumtak"
                                                       << "/build%%u/plumtak";
    // The raw line break must not reach the file, where it would end the Exec line. It becomes a
    // backslash and an n, with the path in quotes.
    QTest::newRow("newline as the string escape") << "/a\nb/plumtak"
                                                  << "\"/a\\nb/plumtak\"";
    QTest::newRow("other reserved characters quoted") << "/x;y&z(1)/plumtak"
                                                      << "\"/x;y&z(1)/plumtak\"";
}

void TestAutostart::quoteExec()
{
    QFETCH(QString, program);
    QFETCH(QString, exec);
    QCOMPARE(Autostart::QuoteExec(program), exec);
}

void TestAutostart::entryIsAValidDesktopEntry_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("installed") << "/usr/bin/plumtak";
    QTest::newRow("build folder with odd characters") << "/home/a b/it's $HOME/100%/plumtak";
}

// Lets the desktop's own validator judge the text, independent of the expectations written out in
// quoteExec. The test is skipped where that tool is not installed.
void TestAutostart::entryIsAValidDesktopEntry()
{
    QFETCH(QString, program);
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty())
        QSKIP("desktop-file-validate (desktop-file-utils) is needed to check the entry");
    QTemporaryDir dir;
    const QString path = dir.filePath("plumtak.desktop");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Autostart::EntryText(program));
    // Closing flushes the text to disk before the other process reads it.
    file.close();
    QProcess check;
    check.start(validator, {path});
    QVERIFY(check.waitForFinished(20000));
    // The output has to be empty as well, so a remark that leaves the exit code at 0 still fails
    // the test.
    QVERIFY2(check.exitCode() == 0 && check.readAllStandardOutput().trimmed().isEmpty(),
             qPrintable(QString::fromUtf8(check.readAllStandardOutput())));
}

void TestAutostart::writtenMendedAndRemoved()
{
    CTestEnv env;
    QString failure;
    const QString entry = env.ConfigHome() + "/autostart/plumtak.desktop";
    QCOMPARE(Autostart::EntryPath(), entry);

    QCOMPARE(Autostart::Apply(true, "/opt/plumtak/plumtak", &failure), Autostart::Written);
    QCOMPARE(ExecLine(entry), QString("/opt/plumtak/plumtak"));
    // The same path again must give Unchanged, which shows that Apply compares before it writes.
    QCOMPARE(Autostart::Apply(true, "/opt/plumtak/plumtak", &failure), Autostart::Unchanged);

    // The program moved: the entry follows it.
    QCOMPARE(Autostart::Apply(true, "/home/anne/build/plumtak", &failure), Autostart::Written);
    QCOMPARE(ExecLine(entry), QString("/home/anne/build/plumtak"));
    // An entry changed by hand is made whole again.
    QFile hand(entry);
    QVERIFY(hand.open(QIODevice::Append));
    hand.write("Hidden=true\n");
    hand.close();
    // Apply with true overrides the appended Hidden line. ApplyAtStart instead takes such a line
    // as the user's choice, as the rows of atStart show.
    QCOMPARE(Autostart::Apply(true, "/home/anne/build/plumtak", &failure), Autostart::Written);
    // The whole text is compared because the Exec line was right all along; only this shows that
    // the added line is gone.
    QCOMPARE(ReadAll(entry), Autostart::EntryText("/home/anne/build/plumtak"));

    QCOMPARE(Autostart::Apply(false, "/home/anne/build/plumtak", &failure), Autostart::Removed);
    QVERIFY(!QFileInfo::exists(entry));
    // Removing an entry that is not there counts as Unchanged, not as a failure.
    QCOMPARE(Autostart::Apply(false, "/home/anne/build/plumtak", &failure), Autostart::Unchanged);
}

void TestAutostart::privateAndNeverThroughALink()
{
    CTestEnv env;
    QString failure;
    QCOMPARE(Autostart::Apply(true, "/usr/bin/plumtak", &failure), Autostart::Written);
    const QFileInfo written(Autostart::EntryPath());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Mode 0600. Qt reports the rights of the owner and those of the current user as separate
    // flags, and both are set here because the test owns the file.
    QCOMPARE(written.permissions(),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    QCOMPARE(QFileInfo(written.path()).permissions() & others, QFile::Permissions());
    // The regular file has to go first, since QFile::link does not replace an existing name.
    QVERIFY(QFile::remove(Autostart::EntryPath()));

    // A link in its place: left alone, the target untouched, the user told why.
    const QString target = env.Root() + "/elsewhere.desktop";
    QFile other(target);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("mine");
    other.close();
    QVERIFY(QFile::link(target, Autostart::EntryPath()));
    QCOMPARE(Autostart::Apply(true, "/usr/bin/plumtak", &failure), Autostart::Failed);
    QVERIFY(failure.contains("not a regular file"));
    // Removal refuses the link too, so turning the option off does not delete something the
    // program did not write.
    QCOMPARE(Autostart::Apply(false, "/usr/bin/plumtak", &failure), Autostart::Failed);
    QCOMPARE(ReadAll(target), QByteArray("mine"));
    QVERIFY(QFileInfo(Autostart::EntryPath()).isSymLink());
}

void TestAutostart::choiceOnUntilTurnedOff()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    // Nothing is stored yet, so this checks that a missing value counts as chosen.
    QVERIFY(Autostart::IsChosen(world.m_registry, RegKeys::Root));
    QVERIFY(Autostart::StoreChoice(world.m_registry, RegKeys::Root, false));
    QVERIFY(!Autostart::IsChosen(world.m_registry, RegKeys::Root));
    QCOMPARE(world.Dword("StartAtLogin"), 0);
    QVERIFY(Autostart::StoreChoice(world.m_registry, RegKeys::Root, true));
    QCOMPARE(world.Dword("StartAtLogin"), 1);
}

void TestAutostart::atStart_data()
{
    QTest::addColumn<int>("stored");       // -1: nothing stored yet
    QTest::addColumn<QByteArray>("entry"); // empty: none
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("storedAfter");
    QTest::addColumn<bool>("ours"); // the entry afterwards is the one written here
    const QByteArray stale = "[Desktop Entry]\nType=Application\nExec=/old/plumtak\n";
    // The choice stays at -1 afterwards: acting on the default writes the entry but does not store
    // the default as a choice.
    QTest::newRow("nothing chosen yet: written")
        << -1 << QByteArray() << int(Autostart::Written) << -1 << true;
    QTest::newRow("stale: mended") << 1 << stale << int(Autostart::Written) << 1 << true;
    QTest::newRow("turned off by the desktop (Hidden): left, choice off")
        << 1 << stale + "Hidden=true\n"
        << int(Autostart::TurnedOff) << 0 << false;
    // Nothing was stored before, yet 0 is stored afterwards: the mark in the entry outweighs the
    // default and is kept as the choice from then on.
    QTest::newRow("turned off by GNOME's startup settings: left, choice off")
        << -1 << stale + "X-GNOME-Autostart-enabled=false\n"
        << int(Autostart::TurnedOff) << 0 << false;
    // With the choice off, an existing entry is neither mended nor removed at start, so the old
    // text must come back byte for byte.
    QTest::newRow("chosen off: nothing done")
        << 0 << stale << int(Autostart::Unchanged) << 0 << false;
}

void TestAutostart::atStart()
{
    QFETCH(int, stored);
    QFETCH(QByteArray, entry);
    QFETCH(int, change);
    QFETCH(int, storedAfter);
    QFETCH(bool, ours);
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    if (stored >= 0)
        QVERIFY(Autostart::StoreChoice(world.m_registry, RegKeys::Root, stored != 0));
    // The folder has to be made first, as opening a QFile does not create it. The file closes at
    // the end of this block, so its text is on disk before ApplyAtStart reads it.
    if (!entry.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(Autostart::EntryPath()).path()));
        QFile file(Autostart::EntryPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(entry);
    }
    QString failure;
    QCOMPARE(
        int(Autostart::ApplyAtStart(world.m_registry, RegKeys::Root, "/usr/bin/plumtak", &failure)),
        change);
    QCOMPARE(world.Dword("StartAtLogin"), storedAfter);
    QCOMPARE(ReadAll(Autostart::EntryPath()),
             ours ? Autostart::EntryText("/usr/bin/plumtak") : entry);
}

void TestAutostart::dialogOption_data()
{
    QTest::addColumn<int>("stored"); // -1: nothing stored yet
    QTest::addColumn<bool>("entryBefore");
    QTest::addColumn<bool>("click");
    QTest::addColumn<int>("storedAfter");
    QTest::addColumn<bool>("entryAfter");
    QTest::newRow("on by default: OK writes the entry") << -1 << false << false << 1 << true;
    QTest::newRow("turned off: the entry goes") << 1 << true << true << 0 << false;
    QTest::newRow("turned on: the entry comes") << 0 << false << true << 1 << true;
    // Differs from the second row only in that the choice does not change: going from 1 to 0
    // removes the entry, while staying at 0 leaves it alone.
    QTest::newRow("left off: an entry made by hand stays") << 0 << true << false << 0 << true;
}

void TestAutostart::dialogOption()
{
    QFETCH(int, stored);
    QFETCH(bool, entryBefore);
    QFETCH(bool, click);
    QFETCH(int, storedAfter);
    QFETCH(bool, entryAfter);
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    if (stored >= 0)
        QVERIFY(Autostart::StoreChoice(world.m_registry, RegKeys::Root, stored != 0));
    QString failure;
    if (entryBefore)
        QCOMPARE(Autostart::Apply(true, "/somewhere/plumtak", &failure), Autostart::Written);
    CScriptedAnswerer answerer;
    CDlgConfig d(world.m_settings);
    d.show();
    QCheckBox* box = Check(d, "StartAtLogin");
    QVERIFY(box);
    QCOMPARE(box->text(), QString("Start Plumtak when I &log in"));
    // A stored value of -1 also passes as true here, which is the default of an option nobody has
    // set.
    QCOMPARE(box->isChecked(), stored != 0);
    if (click)
        UserClick(box);
    UserClick(Button(d, "1"));
    QVERIFY(!d.isVisible());
    QCOMPARE(world.Dword("StartAtLogin"), storedAfter);
    QCOMPARE(QFileInfo::exists(Autostart::EntryPath()), entryAfter);
    // Checked only when the option ends up on. In the "left off" row the entry still names
    // /somewhere/plumtak, so the comparison would fail there.
    if (entryAfter && storedAfter)
        QCOMPARE(ExecLine(Autostart::EntryPath()), Autostart::QuoteExec(Paths::ProgramFile()));
    // No message box may have come up, since the writing and removing succeed in these rows.
    QVERIFY(answerer.m_boxes.isEmpty());
}

void TestAutostart::dialogTellsAFailedWrite()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    // The autostart folder cannot be made: a file stands in its way.
    QVERIFY(QDir().mkpath(world.m_env.ConfigHome()));
    // A plain file with the folder's name blocks its creation whatever rights the test runs with,
    // which read-only permissions would not do for root.
    QFile blocker(world.m_env.ConfigHome() + "/autostart");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Stored as off so that the click below turns the option on and OK has to write the entry.
    QVERIFY(Autostart::StoreChoice(world.m_registry, RegKeys::Root, false));
    CScriptedAnswerer answerer;
    CDlgConfig d(world.m_settings);
    d.show();
    UserClick(Check(d, "StartAtLogin"));
    UserClick(Button(d, "1"));
    QCOMPARE(answerer.m_boxes.size(), 1);
    QVERIFY2(
        answerer.m_boxes.first().strText.contains("cannot set itself to start when you log in"),
        qPrintable(answerer.m_boxes.first().strText));
    // The failure is told once and does not keep the dialog open.
    QVERIFY(!d.isVisible());
}

void TestAutostart::dialogStoresNotificationChoice()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    {
        // The inner block destroys this dialog before the second is built, so the unticked box
        // seen there must come from the stored value and not from a dialog still alive.
        CDlgConfig d(world.m_settings);
        d.show();
        QCheckBox* box = Check(d, "DesktopNotifications");
        QVERIFY(box);
        QVERIFY(box->isChecked());
        UserClick(box);
        UserClick(Button(d, "1"));
    }
    QCOMPARE(world.Dword(CNoteNotices::kValueName), 0);
    CDlgConfig again(world.m_settings);
    again.show();
    QVERIFY(!Check(again, "DesktopNotifications")->isChecked());
    again.reject();
}

// QTEST_MAIN also creates the application object that the dialogs need. The moc file is included
// below because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestAutostart)
#include "tst_autostart.moc"
