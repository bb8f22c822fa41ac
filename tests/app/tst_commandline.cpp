/*
 * Checks the command line twice over: argument lists are given straight to the parser, and the
 * built program is started as a child process. The parser tests compare the action, the message
 * and the find text or folder. In the process tests the test itself plays the running copy and
 * counts the notes asked of it, while output, exit code and folders are compared. The last test
 * takes away HOME and expects either a refusal or a normal run on the XDG folders.
 */
#include "app/CommandLine.h"
#include "platform/SingleInstance.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

// The options as a user types them, read by the parser and by the real program.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void findExportImport_data();
    void findExportImport();
    void program_data();
    void program();
    void withoutHome_data();
    void withoutHome();
};

// The message column is a piece of the expected error text; an empty one means that there must be
// no message at all.
void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("message");

    const int run = CommandLine::Request::Run;
    const int help = CommandLine::Request::ShowHelp;
    const int version = CommandLine::Request::ShowVersion;
    const int fail = CommandLine::Request::Fail;
    QTest::newRow("nothing") << QStringList{} << run << QString();
    QTest::newRow("a note file") << QStringList{"/home/anne/Groceries.QZ1"} << run << QString();
    QTest::newRow("two files") << QStringList{"a.QZ1", "b b.QZ1"} << run << QString();
    QTest::newRow("--help") << QStringList{"--help"} << help << QString();
    QTest::newRow("-h") << QStringList{"-h"} << help << QString();
    QTest::newRow("--version") << QStringList{"--version"} << version << QString();
    QTest::newRow("-v") << QStringList{"-v"} << version << QString();
    QTest::newRow("help after a file") << QStringList{"x.QZ1", "--help"} << help << QString();
    QTest::newRow("help wins over version") << QStringList{"-v", "-h"} << help << QString();
    // No application object takes Qt's options out beforehand here, so the parser has to accept
    // them itself, with one dash or two, and with a value where they need one.
    QTest::newRow("Qt's platform option") << QStringList{"-platform", "xcb"} << run << QString();
    QTest::newRow("Qt's option with =") << QStringList{"--platform=offscreen"} << run << QString();
    QTest::newRow("session restore") << QStringList{"-session", "10abc_2"} << run << QString();
    QTest::newRow("Qt flag") << QStringList{"-reverse", "x.QZ1"} << run << QString();
    QTest::newRow("file named like an option after --")
        << QStringList{"--", "--help"} << run << QString();
    QTest::newRow("unknown long option") << QStringList{"--bogus"} << fail << "bogus";
    // The quotes belong to the expected text: a bare x could also be found inside some other word
    // of the message.
    QTest::newRow("unknown letter") << QStringList{"-x"} << fail << "'x'";
    QTest::newRow("letters do not combine") << QStringList{"-hv"} << fail << "hv";
    QTest::newRow("Qt option without its value") << QStringList{"-platform"} << fail << "platform";
    QTest::newRow("value given to a flag") << QStringList{"--version=2"} << fail << "version";
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, args);
    QFETCH(int, action);
    QFETCH(QString, message);
    // The list has the form of argv, with the program's name in front of the options.
    const CommandLine::Request request = CommandLine::Parse(QStringList{"plumtak"} + args);
    QCOMPARE(int(request.action), action);
    // Every text contains the empty string, so for rows without a message this check passes
    // whatever was said. The comparison after it catches an unexpected message.
    QVERIFY2(request.message.contains(message), qPrintable(request.message));
    QCOMPARE(request.message.isEmpty(), message.isEmpty());
}

void TestCommandLine::findExportImport_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("value"); // the find text or the folder; "<none>" without --find
    QTest::addColumn<QString>("message");
    const int run = CommandLine::Request::Run;
    const int exp = CommandLine::Request::Export;
    const int imp = CommandLine::Request::Import;
    const int fail = CommandLine::Request::Fail;
    QTest::newRow("no find") << QStringList{} << run << "<none>"
                             << "";
    QTest::newRow("find alone") << QStringList{"--find"} << run << ""
                                << "";
    QTest::newRow("find a word") << QStringList{"--find", "eggs"} << run << "eggs"
                                 << "";
    QTest::newRow("find words") << QStringList{"--find", "two words"} << run << "two words"
                                << "";
    QTest::newRow("find with =") << QStringList{"--find=eggs"} << run << "eggs"
                                 << "";
    // The word after --find is an option here, so it is not taken as the text to find: the text
    // stays empty and xcb goes to -platform.
    QTest::newRow("find, then a Qt option")
        << QStringList{"--find", "-platform", "xcb"} << run << ""
        << "";
    QTest::newRow("find after --") << QStringList{"--", "--find"} << run << "<none>"
                                   << "";
    // 201 letters are one more than the limit of 200 that the message names.
    QTest::newRow("find too long") << QStringList{"--find", QString(201, 'x')} << fail << "<none>"
                                   << "at most 200";
    QTest::newRow("export") << QStringList{"--export", "/tmp/b"} << exp << "/tmp/b"
                            << "";
    QTest::newRow("export with =") << QStringList{"--export=/tmp/b"} << exp << "/tmp/b"
                                   << "";
    QTest::newRow("import") << QStringList{"--import", "b c"} << imp << "b c"
                            << "";
    QTest::newRow("export without folder") << QStringList{"--export"} << fail << "<none>"
                                           << "export";
    // The equals sign does supply a value, only an empty one, so the message differs from that of
    // the row above, where the value is missing.
    QTest::newRow("export empty folder") << QStringList{"--export="} << fail << "<none>"
                                         << "needs a folder";
    QTest::newRow("export twice") << QStringList{"--export", "a", "--export", "b"} << fail
                                  << "<none>"
                                  << "twice";
    QTest::newRow("export and import")
        << QStringList{"--export", "a", "--import", "b"} << fail << "<none>"
        << "only one";
    QTest::newRow("find and export")
        << QStringList{"--find", "x", "--export", "b"} << fail << "<none>"
        << "only one";
    QTest::newRow("help wins") << QStringList{"--export", "a", "--help"}
                               << int(CommandLine::Request::ShowHelp) << "<none>"
                               << "";
}

void TestCommandLine::findExportImport()
{
    QFETCH(QStringList, args);
    QFETCH(int, action);
    QFETCH(QString, value);
    QFETCH(QString, message);
    const CommandLine::Request request = CommandLine::Parse(QStringList{"plumtak"} + args);
    QCOMPARE(int(request.action), action);
    QVERIFY2(request.message.contains(message), qPrintable(request.message));
    QCOMPARE(request.message.isEmpty(), message.isEmpty());
    if (action == CommandLine::Request::Export || action == CommandLine::Request::Import)
        QCOMPARE(request.folder, value);
    else if (action == CommandLine::Request::Run)
        QCOMPARE(request.find.value_or("<none>"), value);
}

void TestCommandLine::program_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");   // pattern the standard output matches whole
    QTest::addColumn<QString>("err");   // pattern the error output matches whole
    QTest::addColumn<int>("handOvers"); // "HookCry" messages the running copy got

    // The version text goes into a pattern, where an unescaped dot would match any character.
    const QString version = QRegularExpression::escape(CommandLine::VersionText());
    // A dot does not match a line break, so "(.*\n)*" stands for any number of whole lines. The
    // lines for -h and -v must follow "Options:" directly, each with a description.
    const QString usage = "Usage: plumtak \\[OPTION\\]\\.\\.\\. \\[FILE\\]\\.\\.\\.\n(.*\n)*"
                          "Options:\n  -h, --help +\\S.*\n  -v, --version +\\S.*\n(.*\n)*";
    const QString tryHelp = "Try 'plumtak --help' for more information\\.\n";
    // Help and version go to the standard output with exit code 0. Mistakes go to the error output
    // with exit code 2, and the standard output stays empty.
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << "" << 0;
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << "" << 0;
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << "" << 0;
    QTest::newRow("-h with a file") << QStringList{"x.QZ1", "-h"} << 0 << usage << "" << 0;
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << ""
                                    << "plumtak: Unknown option 'bogus'\\.\n" + tryHelp << 0;
    QTest::newRow("missing value") << QStringList{"-display"} << 2 << ""
                                   << "plumtak: Missing value after '-display'\\.\n" + tryHelp << 0;
    QTest::newRow("sending option without --send")
        << QStringList{"--title", "Groceries"} << 2 << ""
        << "plumtak: Unknown option 'title'\\.\n" + tryHelp << 0;
    // The way the desktop opens a note file: the running copy is asked for a note.
    QTest::newRow("a note file") << QStringList{"/home/anne/Groceries.QZ1"} << 0 << ""
                                 << "" << 1;
}

void TestCommandLine::program()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(int, handOvers);

    CTestEnv env;
    // A running copy that counts what reaches it.
    CSingleInstance running;
    int received = 0;
    running.m_onHookCry = [&received](int) {
        ++received;
        return 1;
    };
    // Listening has to begin before the program is started, or it would find no running copy to
    // hand the note file to.
    QVERIFY(running.Listen());

    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    // The child draws on Qt's offscreen platform, so this test needs no display.
    pe.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess p;
    p.setProcessEnvironment(pe);
    p.start(PLUMTAK_BINARY, args);
    QVERIFY(p.waitForStarted(10000));
    // The event loop must run: the running copy answers a hand-over from it.
    QTRY_VERIFY_WITH_TIMEOUT(p.state() == QProcess::NotRunning, 20000);
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    const QString stdOut = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(p.readAllStandardError());
    // The anchors make the pattern cover the whole output, and the group keeps them in force for
    // patterns with alternatives. An empty pattern therefore demands empty output.
    QVERIFY2(QRegularExpression("\\A(?:" + out + ")\\z").match(stdOut).hasMatch(),
             qPrintable(stdOut));
    QVERIFY2(QRegularExpression("\\A(?:" + err + ")\\z").match(stdErr).hasMatch(),
             qPrintable(stdErr));
    QCOMPARE(p.exitCode(), exitCode);
    // Only the row with a note file alone expects a hand-over; "-h with a file" must show the help
    // and leave the running copy in peace.
    QCOMPARE(received, handOvers);
    // Nothing was read or written: no registry, no desktop entry.
    QVERIFY(QDir(env.ConfigHome()).isEmpty());
    QVERIFY(QDir(env.DataHome()).isEmpty());
}

void TestCommandLine::withoutHome_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("home");
    QTest::addColumn<bool>("xdgFolders");
    QTest::addColumn<bool>("refused");
    // Sending a note is tried as well, because it must be refused without HOME just like a normal
    // start.
    const QStringList send{"--send", "BOB", "--title", "T", "--text", "x"};
    QTest::newRow("start, no HOME") << QStringList{} << "" << false << true;
    QTest::newRow("start, HOME not absolute") << QStringList{} << "home" << false << true;
    QTest::newRow("send, no HOME") << send << "" << false << true;
    QTest::newRow("start, no HOME but XDG folders") << QStringList{} << "" << true << false;
}

// Without HOME (and without the XDG folders that would stand in for it) the program would
// keep its settings and notes under the root folder: it refuses to start and says why.
void TestCommandLine::withoutHome()
{
    QFETCH(QStringList, args);
    QFETCH(QString, home);
    QFETCH(bool, xdgFolders);
    QFETCH(bool, refused);
    CTestEnv env;
    QVERIFY(env.SeedUser());
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    pe.insert("QT_QPA_PLATFORM", "offscreen");
    // The child starts from the environment of the test, so all four variables are removed first
    // and only those the row asks for are put back.
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        pe.remove(variable);
    if (!home.isEmpty())
        pe.insert("HOME", home);
    if (xdgFolders) {
        pe.insert("XDG_CONFIG_HOME", env.ConfigHome());
        pe.insert("XDG_DATA_HOME", env.DataHome());
    }
    // The machine may already have such a folder under the root. Its state is noted here and
    // compared later, instead of demanding that it be absent.
    const bool rootConfigBefore = QFileInfo::exists("/.config/Plumtak1");
    QProcess p;
    p.setProcessEnvironment(pe);
    // A relative HOME would be resolved against the working directory. With "home" that gives
    // Root()/home, which is where the check for a stray .config looks.
    p.setWorkingDirectory(env.Root());
    p.start(PLUMTAK_BINARY, args);
    QVERIFY(p.waitForStarted(10000));
    if (refused) {
        // Waits up to 15 seconds for the word HOME. What has been read is gone from the process,
        // so it is kept here and the rest is appended after the end.
        QByteArray said = ErrorOutputUntil(p, "HOME", 15000);
        // Its message box waits for the user; a signal ends it at once.
        if (p.state() == QProcess::Running)
            QVERIFY(::kill(pid_t(p.processId()), SIGTERM) == 0);
        // waitForFinished() returns false for a process that has already ended, so the state is
        // asked first.
        QVERIFY(p.state() == QProcess::NotRunning || p.waitForFinished(20000));
        said += p.readAllStandardError();
        QVERIFY2(said.contains("Plumtak needs the HOME environment variable"), said.constData());
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE(QFileInfo::exists("/.config/Plumtak1"), rootConfigBefore);
        QVERIFY(!QFileInfo::exists(env.Root() + "/home/.config"));
        QVERIFY(!QFileInfo::exists(env.RuntimeDir() + "/Plumtak1.socket"));
    } else {
        // It runs on the folders it was given, with its channel where it belongs.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(env.RuntimeDir() + "/Plumtak1.socket"), 20000);
        // Both files must have appeared before the signal is sent; a program stopped earlier might
        // not have come to write them.
        QTRY_VERIFY_WITH_TIMEOUT(
            QFileInfo::exists(env.DataHome() + "/applications/plumtak.desktop"), 20000);
        QVERIFY(::kill(pid_t(p.processId()), SIGTERM) == 0);
        QVERIFY(p.waitForFinished(20000));
        // A run ended by SIGTERM counts as a success with exit code 0, while the refusal above
        // gives 1.
        QCOMPARE(p.exitCode(), 0);
    }
}

// No window is made in this process, but the core application still provides the event loop that
// the hand-over and the QTRY checks need.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
