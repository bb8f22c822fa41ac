/*
 * Runs ShellRegistration against throwaway home folders and checks the desktop entry, MIME type,
 * icon and note template it leaves there, including their modes and the numbered failure texts.
 * Tests build a CTestEnv, plant whatever an earlier start or a package would have left, call
 * Register with a program path and read the result back; the last one starts the real program
 * instead. The helpers in the unnamed namespace decode Exec values, plant files and look for modes
 * that are too open. Shared state is process-wide: XDG_DATA_DIRS points at an empty folder, and
 * tests that change it set it back after calling Register.
 */
#include "platform/ShellRegistration.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

// Qt Test runs the private slots as tests, with initTestCase first; a slot whose name ends in
// _data supplies the rows for the slot of the same name without that ending, which then runs once
// for each row.
class TestShellRegistration : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void writesAllThree();
    void rewrittenAtEveryStart();
    void execLineQuoting_data();
    void execLineQuoting();
    void failingStepsAreNumbered();
    void noTemplatesFolder();
    void installedCopy_data();
    void installedCopy();
    void installedCopyReplacesEarlierEntries_data();
    void installedCopyReplacesEarlierEntries();
    void othersCannotChangeTheEntries_data();
    void othersCannotChangeTheEntries();
    void programUnderLooseUmask();

private:
    // Stands for the system's data folders, so that a copy installed on this machine
    // does not count.
    QTemporaryDir m_systemData;
};

namespace {

// Undoes the two escapes of an Exec value (string value, then argument quoting) for one
// quoted argument, as a desktop would before starting the program.
QString UnquoteExec(QString value)
{
    // The string-value escape was applied last, so it is undone first. A backslash in the path
    // stands as four in the file: this pass leaves two and the next leaves one. A dollar sign
    // written as \\$ becomes \$ here and $ afterwards.
    QString unescaped;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '\\') {
            unescaped += '\\';
            ++i;
        } else {
            unescaped += value[i];
        }
    }
    // An unquoted value gives a null string, which cannot equal a program path, so the comparison
    // in execLineQuoting fails.
    if (!unescaped.startsWith('"'))
        return {};
    QString arg;
    for (int i = 1; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (c == '\\' && i + 1 < unescaped.size()) {
            // The character after a backslash is taken as it is, so an escaped quote does not end
            // the argument.
            arg += unescaped[++i];
        } else if (c == '%' && i + 1 < unescaped.size() && unescaped[i + 1] == '%') {
            // A path holding %f has to be written with %%f, or a desktop would read it as a field
            // code; the pair becomes one percent sign again here.
            arg += '%';
            ++i;
        } else if (c == '"') {
            // Only the closing quote ends the argument with success; text after it is ignored.
            // Running out of input first gives a null string below.
            return arg;
        } else {
            arg += c;
        }
    }
    return {};
}

bool WriteText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short or failed write counts as failure. An empty text writes 0 of 0 bytes and succeeds,
    // which is how an empty template is planted.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// What a package puts into PREFIX/share: the entry with a plain Exec line, and the type.
bool InstallInto(const QString& share)
{
    // No icon is planted, so one found in the user's folder later came from Register.
    return WriteText(share + "/applications/plumtak.desktop",
                     FileBytes(":/res/desktop/plumtak.desktop")) &&
           WriteText(share + "/mime/packages/plumtak-qz1.xml",
                     FileBytes(":/res/desktop/plumtak-qz1.xml"));
}

// Gives the permission bits with setuid, setgid and sticky, and does not follow a link. A path
// that cannot be read gives 07777, so a missing file looks like the most open one and fails the
// checks instead of slipping through.
mode_t ModeOf(const QString& path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

// The umask of the test for one scope.
class CUmask
{
public:
    // umask() sets the new mask and returns the old one in the same call. The mask belongs to the
    // whole process, so the destructor has to restore it even when a failed check leaves the test
    // early.
    explicit CUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~CUmask() { ::umask(m_old); }
    CUmask(const CUmask&) = delete;
    CUmask& operator=(const CUmask&) = delete;

private:
    mode_t m_old;
};

// Every file and folder the registration wrote under data, and the template: none may be
// written by anyone but the user. Lists the offenders with their modes.
QStringList WritableByOthers(const QString& data, const QString& templ)
{
    // These are named although the walk below finds existing ones too: a folder or template that
    // was never made gets 07777 from ModeOf and is reported. The data folder itself is not in the
    // list, so a caller has to check it separately.
    QStringList paths{data + "/applications",
                      data + "/mime",
                      data + "/mime/packages",
                      data + "/icons",
                      data + "/icons/hicolor",
                      data + "/icons/hicolor/scalable",
                      data + "/icons/hicolor/scalable/apps",
                      templ};
    // With the type database tool, the files it made as well.
    QDirIterator it(data, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    QStringList offenders;
    for (const QString& path : paths) {
        const mode_t mode = ModeOf(path);
        const mode_t limit = QFileInfo(path).isDir() ? 0755 : 0644;
        // Stricter modes pass, looser ones do not: a folder with 0775 leaves 0020 after the mask
        // and is reported, while a file with 0600 leaves 0.
        if (mode == 07777 || (mode & ~limit) != 0)
            offenders << QStringLiteral("%1 %2").arg(path).arg(mode, 4, 8, QLatin1Char('0'));
    }
    return offenders;
}

} // namespace

void TestShellRegistration::initTestCase()
{
    QVERIFY(m_systemData.isValid());
    qputenv("XDG_DATA_DIRS", m_systemData.path().toUtf8());
}

void TestShellRegistration::writesAllThree()
{
    CTestEnv env;
    // Register does not make this folder, and writes the template only where it exists;
    // noTemplatesFolder covers the other case.
    QDir().mkpath(env.Home() + "/Templates");
    QVERIFY(ShellRegistration::Register("/usr/bin/plumtak").isEmpty());
    const QString desktop = env.DataHome() + "/applications/plumtak.desktop";
    const QStringList lines = QString::fromUtf8(FileBytes(desktop)).split('\n');
    QCOMPARE(lines.value(0), QString("[Desktop Entry]"));
    QVERIFY(lines.contains("Type=Application"));
    QVERIFY(lines.contains("MimeType=application/x-plumtak-note;"));
    QVERIFY(lines.contains("Icon=plumtak"));
    const QByteArray mime = FileBytes(env.DataHome() + "/mime/packages/plumtak-qz1.xml");
    QVERIFY(mime.contains("type=\"application/x-plumtak-note\""));
    QVERIFY(mime.contains("pattern=\"*.QZ1\""));
    const QString templ = env.Home() + "/Templates/Plumtak note.QZ1";
    // Existence is checked on its own because the size of a missing file is 0 as well.
    QVERIFY(QFileInfo::exists(templ));
    QCOMPARE(QFileInfo(templ).size(), 0);
    QVERIFY(QFileInfo::exists(env.DataHome() + "/icons/hicolor/scalable/apps/plumtak.svg"));
}

void TestShellRegistration::rewrittenAtEveryStart()
{
    CTestEnv env;
    QVERIFY(ShellRegistration::Register("/opt/old/plumtak").isEmpty());
    const QString desktop = env.DataHome() + "/applications/plumtak.desktop";
    QFile f(desktop);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Desktop Entry]\nExec=/tmp/evil\n");
    // Closing flushes the planted text to disk before Register runs again.
    f.close();
    QVERIFY(ShellRegistration::Register("/opt/new/plumtak").isEmpty());
    const QByteArray text = FileBytes(desktop);
    QVERIFY(text.contains("/opt/new/plumtak"));
    QVERIFY(!text.contains("evil"));
}

void TestShellRegistration::execLineQuoting_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("plain") << "/usr/bin/plumtak";
    QTest::newRow("space") << "/home/anne/My Programs/plumtak";
    QTest::newRow("quote and dollar") << "/opt/a\"b$HOME/plumtak";
    // After the C++ escapes the path is /opt/x\y`z%f/plumtak. Its own %f must not be confused with
    // the file argument at the end of the Exec line.
    QTest::newRow("backslash, backquote, percent") << "/opt/x\\y`z%f/plumtak";
}

void TestShellRegistration::execLineQuoting()
{
    QFETCH(QString, program);
    const QString entry = ShellRegistration::DesktopEntry(program);
    QString exec;
    for (const QString& line : entry.split('\n'))
        if (line.startsWith("Exec="))
            exec = line.mid(5);
    // Also fails when there was no Exec line, and guards the next line, where chopped(3) needs at
    // least three characters. The file argument has to stay outside the quotes to be expanded.
    QVERIFY(exec.endsWith(" %f"));
    QCOMPARE(UnquoteExec(exec.chopped(3)), program);
}

void TestShellRegistration::failingStepsAreNumbered()
{
    CTestEnv env;
    // The data folder is a file: neither the MIME type nor the desktop entry can be made.
    QDir(env.DataHome()).removeRecursively();
    QFile blocker(env.DataHome());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QDir().mkpath(env.Home() + "/Templates");
    const QStringList failures = ShellRegistration::Register("/usr/bin/plumtak");
    // With no folder to write into, the steps report 2 and 6; the blocked files further down give
    // 3 and 7. The order of the list is compared too.
    QCOMPARE(failures, (QStringList{"Failed to register (2) !", "Failed to register (6) !"}));
    // The step that could run still did.
    QVERIFY(QFileInfo::exists(env.Home() + "/Templates/Plumtak note.QZ1"));

    // A file where the entry itself should go fails the write step.
    CTestEnv env2;
    // A folder bearing the file's name lets the parent folder be made but blocks the write. The
    // folder inside keeps it from being empty.
    QDir().mkpath(env2.DataHome() + "/applications/plumtak.desktop/inside");
    QDir().mkpath(env2.DataHome() + "/mime/packages/plumtak-qz1.xml/inside");
    QCOMPARE(ShellRegistration::Register("/usr/bin/plumtak"),
             (QStringList{"Failed to register (3) !", "Failed to register (7) !"}));
}

void TestShellRegistration::noTemplatesFolder()
{
    CTestEnv env;
    // A missing Templates folder is not a failure, and it is not created either.
    QVERIFY(ShellRegistration::Register("/usr/bin/plumtak").isEmpty());
    QVERIFY(!QFileInfo::exists(env.Home() + "/Templates"));
}

void TestShellRegistration::installedCopy_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("installed");
    QTest::newRow("prefix the desktop reads") << "system" << true;
    QTest::newRow("reached through a link to the prefix") << "linked" << true;
    QTest::newRow("prefix the desktop does not read") << "unread" << false;
    QTest::newRow("no desktop entry in the prefix") << "no entry" << false;
    QTest::newRow("no MIME type in the prefix") << "no type" << false;
    // The entry is present here, but its contents are what DesktopEntry generates, not what a
    // package ships, so the prefix does not count as installed.
    QTest::newRow("entry in the prefix written at a start") << "written" << false;
    QTest::newRow("build folder") << "build" << false;
}

// Run from an installed prefix the desktop reads, the program writes no per-user entry
// or type of its own; from anywhere else it writes both, as it always did.
void TestShellRegistration::installedCopy()
{
    QFETCH(QString, layout);
    QFETCH(bool, installed);
    CTestEnv env;
    QDir().mkpath(env.Home() + "/Templates");
    const QString prefix = env.Root() + "/prefix";
    QDir().mkpath(prefix + "/bin");
    QVERIFY(InstallInto(prefix + "/share"));
    // The first folder does not exist, so the search has to pass over it and go on to the prefix.
    QString dataDirs = "/nonexistent:" + prefix + "/share";
    // Nothing is created at this path; the result has to come from the path and the folders around
    // it.
    QString program = prefix + "/bin/plumtak";
    if (layout == "linked") {
        // XDG_DATA_DIRS names only the link while the program path leads to the real folder, so
        // the two match only once links are resolved.
        QVERIFY(QFile::link(prefix + "/share", env.Root() + "/share-link"));
        dataDirs = env.Root() + "/share-link";
    } else if (layout == "unread") {
        dataDirs = m_systemData.path();
    } else if (layout == "no entry") {
        QVERIFY(QFile::remove(prefix + "/share/applications/plumtak.desktop"));
    } else if (layout == "no type") {
        QVERIFY(QFile::remove(prefix + "/share/mime/packages/plumtak-qz1.xml"));
    } else if (layout == "written") {
        QVERIFY(WriteText(prefix + "/share/applications/plumtak.desktop",
                          ShellRegistration::DesktopEntry(program).toUtf8()));
    } else if (layout == "build") {
        // The prefix stays complete and readable in this row; only the program's place differs.
        QDir().mkpath(env.Root() + "/src/build");
        program = env.Root() + "/src/build/plumtak";
    }
    qputenv("XDG_DATA_DIRS", dataDirs.toUtf8());
    const QString installedDir = ShellRegistration::InstalledDataDir(program);
    const QStringList failures = ShellRegistration::Register(program);
    // Set back before the checks, since a failing check returns at once and would leave this
    // prefix in place for later tests.
    qputenv("XDG_DATA_DIRS", m_systemData.path().toUtf8());

    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    QCOMPARE(installedDir, installed ? QDir(prefix + "/share").canonicalPath() : QString());
    const QString desktop = env.DataHome() + "/applications/plumtak.desktop";
    QCOMPARE(QFileInfo::exists(desktop), !installed);
    QCOMPARE(QFileInfo::exists(env.DataHome() + "/mime/packages/plumtak-qz1.xml"), !installed);
    QCOMPARE(QFileInfo::exists(env.DataHome() + "/icons/hicolor/scalable/apps/plumtak.svg"),
             !installed);
    if (!installed)
        QVERIFY(FileBytes(desktop).contains(program.toUtf8()));
    // The desktops read New-document templates from the user's folder only.
    QVERIFY(QFileInfo::exists(env.Home() + "/Templates/Plumtak note.QZ1"));
}

void TestShellRegistration::installedCopyReplacesEarlierEntries_data()
{
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<bool>("removed");
    // A leftover generated by the program goes, while files the user changed stay. In the last row
    // the installed files are themselves the per-user files, so removing them would undo the
    // installation.
    QTest::newRow("written by a copy in its build folder") << "build" << true;
    QTest::newRow("edited by the user") << "edited" << false;
    QTest::newRow("installed for this user alone") << "user prefix" << false;
}

void TestShellRegistration::installedCopyReplacesEarlierEntries()
{
    QFETCH(QString, earlier);
    QFETCH(bool, removed);
    CTestEnv env;
    QString prefix = env.Root() + "/usr";
    if (earlier == "user prefix") {
        // Installed with --prefix ~/.local: the prefix's data folder is the user's.
        prefix = env.Root() + "/local";
        QDir().mkpath(prefix + "/share");
        qputenv("XDG_DATA_HOME", (prefix + "/share").toUtf8());
    }
    const QString data = prefix + "/share";
    const QString home = earlier == "user prefix" ? data : env.DataHome();
    const QString desktop = home + "/applications/plumtak.desktop";
    const QString mime = home + "/mime/packages/plumtak-qz1.xml";
    const QString icon = home + "/icons/hicolor/scalable/apps/plumtak.svg";
    // The earlier start: run from a build folder, it writes the per-user entry, type and icon that
    // the installed copy finds later.
    QVERIFY(ShellRegistration::Register(env.Root() + "/src/build/plumtak").isEmpty());
    // The tool may be absent on this machine; the database checks are then skipped.
    const bool mimeTool = !QStandardPaths::findExecutable("update-mime-database").isEmpty();
    if (mimeTool)
        QVERIFY(FileBytes(home + "/mime/globs2").contains("*.qz1"));
    if (earlier == "edited") {
        QVERIFY(
            WriteText(desktop, FileBytes(":/res/desktop/plumtak.desktop") + "NoDisplay=true\n"));
        QVERIFY(WriteText(mime, "<?xml version=\"1.0\"?><mime-info/>\n"));
    }
    QDir().mkpath(prefix + "/bin");
    // For the user prefix this overwrites the entry and type just written, as both folders are the
    // same. The copies for comparison are therefore taken afterwards.
    QVERIFY(InstallInto(data));
    const QByteArray desktopBefore = FileBytes(desktop);
    const QByteArray mimeBefore = FileBytes(mime);

    // For the user prefix this list does not name the prefix, so InstalledDataDir has to find it
    // through XDG_DATA_HOME.
    qputenv("XDG_DATA_DIRS", (env.Root() + "/usr/share").toUtf8());
    QCOMPARE(ShellRegistration::InstalledDataDir(prefix + "/bin/plumtak"),
             QDir(data).canonicalPath());
    const QStringList failures = ShellRegistration::Register(prefix + "/bin/plumtak");
    qputenv("XDG_DATA_DIRS", m_systemData.path().toUtf8());
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));

    if (removed) {
        QVERIFY(!QFileInfo::exists(desktop));
        QVERIFY(!QFileInfo::exists(mime));
        QVERIFY(!QFileInfo::exists(icon));
        // The user's type database no longer holds the type, so the system's serves.
        if (mimeTool)
            QVERIFY(!FileBytes(home + "/mime/globs2").contains("*.qz1"));
    } else {
        QCOMPARE(FileBytes(desktop), desktopBefore);
        QCOMPARE(FileBytes(mime), mimeBefore);
    }
}

void TestShellRegistration::othersCannotChangeTheEntries_data()
{
    QTest::addColumn<QString>("earlier");
    QTest::newRow("first start") << "";
    // Contents equal to what Register would write: the modes must be corrected even though no text
    // changes. The next row differs in both program path and type, so there the text has to change
    // as well.
    QTest::newRow("entries left open by an earlier start") << "same";
    QTest::newRow("open entries of an older build") << "older";
}

// Under a umask that takes nothing away, the entry, the type and the icon (and the folders
// made for them) are still writable by the user alone; an earlier start that left them
// open to others is put right, whether or not their contents change.
void TestShellRegistration::othersCannotChangeTheEntries()
{
    QFETCH(QString, earlier);
    CTestEnv env;
    // From here on new files get 0666 and new folders 0777 unless the code making them asks for
    // less.
    CUmask loose(0);
    const QString data = env.DataHome();
    // CTestEnv was set up before the umask changed, so its data folder is opened by hand.
    QVERIFY(::chmod(QFile::encodeName(data).constData(), 0777) == 0);
    QDir().mkpath(env.Home() + "/Templates");
    const QString templ = env.Home() + "/Templates/Plumtak note.QZ1";
    if (!earlier.isEmpty()) {
        const QString program = earlier == "same" ? "/usr/bin/plumtak" : "/opt/old/plumtak";
        QVERIFY(WriteText(data + "/applications/plumtak.desktop",
                          ShellRegistration::DesktopEntry(program).toUtf8()));
        QVERIFY(WriteText(data + "/mime/packages/plumtak-qz1.xml",
                          earlier == "same" ? FileBytes(":/res/desktop/plumtak-qz1.xml")
                                            : QByteArray("<mime-info/>\n")));
        QVERIFY(WriteText(data + "/icons/hicolor/scalable/apps/plumtak.svg",
                          FileBytes(":/res/plumtak.svg")));
        QVERIFY(WriteText(templ, QByteArray()));
        for (const char* folder :
             {"/applications", "/mime", "/mime/packages", "/icons", "/icons/hicolor",
              "/icons/hicolor/scalable", "/icons/hicolor/scalable/apps"})
            QVERIFY(::chmod(QFile::encodeName(data + folder).constData(), 0777) == 0);
        // These two checks guard the setup: if the planted files were not really open, the test
        // would pass without Register having corrected anything.
        QCOMPARE(ModeOf(templ), mode_t(0666));
        QVERIFY(!WritableByOthers(data, templ).isEmpty());
    }

    QVERIFY(ShellRegistration::Register("/usr/bin/plumtak").isEmpty());
    const QStringList offenders = WritableByOthers(data, templ);
    QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join('\n')));
    // Only the write bits of group and others matter here; the data folder may keep any other
    // bits.
    QCOMPARE(ModeOf(data) & 022, mode_t(0));
    // Still readable by every desktop.
    QCOMPARE(ModeOf(data + "/applications/plumtak.desktop"), mode_t(0644));
    // Exact modes are needed because WritableByOthers would also accept 0600, which other accounts
    // could not read.
    QCOMPARE(ModeOf(data + "/mime/packages/plumtak-qz1.xml"), mode_t(0644));
    QCOMPARE(ModeOf(data + "/icons/hicolor/scalable/apps/plumtak.svg"), mode_t(0644));
    QCOMPARE(ModeOf(data + "/applications"), mode_t(0755));
    QVERIFY(FileBytes(data + "/applications/plumtak.desktop").contains("/usr/bin/plumtak"));
}

// The program itself, started from a build folder under umask 000.
void TestShellRegistration::programUnderLooseUmask()
{
    CTestEnv env;
    QVERIFY(env.SeedUser());
    QDir().mkpath(env.Home() + "/Templates");
    const QString desktop = env.DataHome() + "/applications/plumtak.desktop";
    QProcess p;
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    pe.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(pe);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    {
        // The child inherits the umask when it is started, so the loose mask is needed only until
        // then, and the test returns to its own afterwards.
        CUmask loose(0);
        p.start(PLUMTAK_BINARY, {});
        QVERIFY(p.waitForStarted(10000));
    }
    // The program registers at some point after its start, so the entry is polled for up to 20
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(desktop), 20000);
    QVERIFY(::kill(pid_t(p.processId()), SIGTERM) == 0);
    // The entry can appear before the other files are written, so the modes are read only after
    // the process has ended.
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
    const QStringList offenders =
        WritableByOthers(env.DataHome(), env.Home() + "/Templates/Plumtak note.QZ1");
    QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join('\n')));
}

// Runs with a QCoreApplication, so the test itself needs no display.
QTEST_GUILESS_MAIN(TestShellRegistration)
#include "tst_shellregistration.moc"
