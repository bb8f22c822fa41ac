// The program started where there is no display to show notes on, as a real process:
// one line on the standard error output and exit code 1, with nothing opened; sending
// from a script needs no display at all.

#include "platform/DisplayStart.h"
#include "tests/exchange/ExchangeWorld.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XScenario.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

namespace {

struct SRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Each change is NAME=VALUE, or -NAME to remove the variable.
QProcessEnvironment Changed(QProcessEnvironment pe, const QStringList& changes)
{
    for (const QString& change : changes) {
        if (change.startsWith('-'))
            pe.remove(change.mid(1));
        else
            pe.insert(change.section('=', 0, 0), change.section('=', 1));
    }
    return pe;
}

// The variables of a process whose environment holds only these NAME=VALUE settings.
CDisplayStart::Getenv Only(const QStringList& settings)
{
    const QProcessEnvironment pe = Changed(QProcessEnvironment(), settings);
    return [pe](const char* name) { return pe.value(QString::fromLatin1(name)); };
}

SRun RunPlumtak(const QStringList& args, const QProcessEnvironment& pe)
{
    QProcess p;
    p.setProcessEnvironment(pe);
    p.start(QStringLiteral(PLUMTAK_BINARY), args);
    SRun run;
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        run.err = QStringLiteral("killed by a signal or never ended: ") +
                  QString::fromLocal8Bit(p.readAllStandardError());
        return run;
    }
    run.exitCode = p.exitCode();
    run.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

// An X display number that no server holds now.
int FreeDisplayNumber()
{
    for (;;) {
        const int number = 20000 + int(QRandomGenerator::global()->bounded(20000));
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            return number;
    }
}

// An authority file with one cookie for every host, as the X server reads it.
bool WriteAuthority(const QString& path, int display, const QByteArray& cookie)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::BigEndian);
    auto counted = [&out](const QByteArray& bytes) {
        out << quint16(bytes.size());
        out.writeRawData(bytes.constData(), int(bytes.size()));
    };
    out << quint16(0xffff); // any host
    counted({});
    counted(QByteArray::number(display));
    counted("MIT-MAGIC-COOKIE-1");
    counted(cookie);
    return out.status() == QDataStream::Ok;
}

// Nothing of the user's was made: no settings, no notes, no channel, no lock.
bool NothingOpened(const CTestEnv& env)
{
    for (const QString& dir : {env.ConfigHome(), env.DataHome(), env.RuntimeDir()}) {
        if (!QDir(dir).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            qWarning(
                "%s is not empty: %s", qPrintable(dir),
                qPrintable(QDir(dir)
                               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                               .join(' ')));
            return false;
        }
    }
    return true;
}

} // namespace

class TestNoDisplay : public QObject
{
    Q_OBJECT
private slots:
    void missingDisplay_data();
    void missingDisplay();
    void x11DisplayToUse_data();
    void x11DisplayToUse();
    void startWithoutDisplay_data();
    void startWithoutDisplay();
    void serverRefuses();
    void sendWithoutDisplay();
};

void TestNoDisplay::missingDisplay_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("env"); // NAME=VALUE
    QTest::addColumn<QString>("expected");

    const QString neither = "plumtak: cannot start without a display: neither DISPLAY nor "
                            "WAYLAND_DISPLAY is set.";
    const QString noX = "plumtak: cannot start without a display: DISPLAY is not set.";
    QTest::newRow("nothing set") << QStringList{} << QStringList{} << neither;
    QTest::newRow("empty values") << QStringList{}
                                  << QStringList{"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}
                                  << neither;
    QTest::newRow("a file to open")
        << QStringList{"/home/anne/Groceries.QZ1"} << QStringList{} << neither;
    QTest::newRow("X display") << QStringList{} << QStringList{"DISPLAY=:0"} << QString();
    QTest::newRow("Wayland display")
        << QStringList{} << QStringList{"WAYLAND_DISPLAY=wayland-0"} << QString();
    QTest::newRow("xcb asked for, only Wayland")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=wayland-0"} << noX;
    QTest::newRow("-platform xcb, only Wayland")
        << QStringList{"-platform", "xcb"} << QStringList{"WAYLAND_DISPLAY=wayland-0"} << noX;
    QTest::newRow("-display gives the X display")
        << QStringList{"-display", ":3"} << QStringList{"QT_QPA_PLATFORM=xcb"} << QString();
    QTest::newRow("--display=:3 too") << QStringList{"--display=:3"} << QStringList{} << QString();
    // Platforms that need no display server.
    QTest::newRow("offscreen") << QStringList{} << QStringList{"QT_QPA_PLATFORM=offscreen"}
                               << QString();
    QTest::newRow("-platform vnc over the environment")
        << QStringList{"-platform", "vnc:size=800x600"} << QStringList{"QT_QPA_PLATFORM=xcb"}
        << QString();
    QTest::newRow("a list with a fallback that needs none")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=xcb;offscreen"} << QString();
    QTest::newRow("a list of xcb and wayland, neither set")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=wayland;xcb"} << neither;
}

void TestNoDisplay::missingDisplay()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, env);
    QFETCH(QString, expected);
    QCOMPARE(CDisplayStart::MissingDisplayText(QStringList{"plumtak"} + args, Only(env)), expected);
}

void TestNoDisplay::x11DisplayToUse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<QString>("expected"); // "none" when the program does not run on X

    QTest::newRow("DISPLAY") << QStringList{} << QStringList{"DISPLAY=:5"} << ":5";
    // Notes place their own windows: beside Wayland the program runs on XWayland.
    QTest::newRow("DISPLAY beside Wayland")
        << QStringList{} << QStringList{"DISPLAY=:5", "WAYLAND_DISPLAY=wayland-0"} << ":5";
    QTest::newRow("-display over DISPLAY")
        << QStringList{"-display", ":7"} << QStringList{"DISPLAY=:5"} << ":7";
    QTest::newRow("xcb asked for")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=xcb:foo=1", "DISPLAY=:5"} << ":5";
    // Qt falls back on offscreen when the X server does not answer.
    QTest::newRow("xcb with a fallback")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=xcb:foo=1;offscreen", "DISPLAY=:5"}
        << "none";
    QTest::newRow("Wayland only") << QStringList{} << QStringList{"WAYLAND_DISPLAY=wayland-0"}
                                  << "none";
    QTest::newRow("offscreen") << QStringList{}
                               << QStringList{"QT_QPA_PLATFORM=offscreen", "DISPLAY=:5"} << "none";
    QTest::newRow("wayland asked for")
        << QStringList{"-platform", "wayland"} << QStringList{"DISPLAY=:5"} << "none";
}

void TestNoDisplay::x11DisplayToUse()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, env);
    QFETCH(QString, expected);
    QCOMPARE(CDisplayStart::X11DisplayToUse(QStringList{"plumtak"} + args, Only(env))
                 .value_or(QStringLiteral("none")),
             expected);
}

void TestNoDisplay::startWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<QString>("line"); // the whole standard error output, one line

    const QString neither = "plumtak: cannot start without a display: neither DISPLAY nor "
                            "WAYLAND_DISPLAY is set.\n";
    const QString noX = "plumtak: cannot start without a display: DISPLAY is not set.\n";
    // The session of a console or of ssh without forwarding.
    QTest::newRow("no DISPLAY, no WAYLAND_DISPLAY")
        << QStringList{} << QStringList{"-DISPLAY", "-WAYLAND_DISPLAY", "QT_QPA_PLATFORM="}
        << neither;
    QTest::newRow("empty DISPLAY")
        << QStringList{} << QStringList{"DISPLAY=", "-WAYLAND_DISPLAY", "-QT_QPA_PLATFORM"}
        << neither;
    QTest::newRow("a note file opened")
        << QStringList{"/home/anne/Groceries.QZ1"}
        << QStringList{"-DISPLAY", "-WAYLAND_DISPLAY", "QT_QPA_PLATFORM="} << neither;
    QTest::newRow("-platform xcb with Wayland only")
        << QStringList{"-platform", "xcb"}
        << QStringList{"-DISPLAY", "WAYLAND_DISPLAY=wayland-0", "-QT_QPA_PLATFORM"} << noX;
    // Qt is left to try: no X server beside a Wayland compositor (the program needs one),
    // in a session that does or does not say it is Wayland's.
    QTest::newRow("Wayland only") << QStringList{}
                                  << QStringList{"-DISPLAY", "WAYLAND_DISPLAY=plumtak-none",
                                                 "-QT_QPA_PLATFORM", "-XDG_SESSION_TYPE"}
                                  << noX;
    QTest::newRow("Wayland session only")
        << QStringList{}
        << QStringList{"-DISPLAY", "WAYLAND_DISPLAY=plumtak-none", "-QT_QPA_PLATFORM",
                       "XDG_SESSION_TYPE=wayland"}
        << noX;
    // A display whose server has gone (or never ran).
    const QString gone = QStringLiteral(":%1").arg(FreeDisplayNumber());
    QTest::newRow("DISPLAY names no server")
        << QStringList{} << QStringList{"DISPLAY=" + gone, "-WAYLAND_DISPLAY", "QT_QPA_PLATFORM="}
        << QStringLiteral("plumtak: cannot connect to the display %1: no display server answers "
                          "there, or it refuses this program.\n")
               .arg(gone);
}

void TestNoDisplay::startWithoutDisplay()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, env);
    QFETCH(QString, line);
    CTestEnv testEnv;
    const SRun run = RunPlumtak(args, Changed(QProcessEnvironment::systemEnvironment(), env));
    QCOMPARE(run.err, line);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    QVERIFY(NothingOpened(testEnv));
}

// An X server that takes connections only with its cookie: the program, without it, is
// refused, and says so in its one line with the server's reason.
void TestNoDisplay::serverRefuses()
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
        SKIP_WITHOUT_X("Xvfb is needed for an X server that refuses the program");
    CTestEnv testEnv;
    const int number = FreeDisplayNumber();
    const QString display = QStringLiteral(":%1").arg(number);
    QByteArray cookie(16, '\0');
    for (char& c : cookie)
        c = char(QRandomGenerator::global()->bounded(256));
    const QString withCookie = testEnv.Root() + "/with-cookie";
    const QString withoutCookie = testEnv.Root() + "/without-cookie";
    QVERIFY(WriteAuthority(withCookie, number, cookie));
    QVERIFY(WriteAuthority(withoutCookie, number, QByteArray(16, 'x')));

    QProcess server;
    // -noreset: otherwise the server starts afresh whenever its last client leaves, and
    // drops connections without a reason while it does.
    server.start("Xvfb", {display, "-auth", withCookie, "-noreset", "-nolisten", "tcp", "-screen",
                          "0", "640x480x24"});
    QVERIFY(server.waitForStarted(10000));
    auto cleanup = qScopeGuard([&server] {
        server.terminate();
        if (!server.waitForFinished(5000))
            server.kill();
        server.waitForFinished(5000);
    });
    // Ready once the server's lock names it and its socket is there.
    const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(number);
    QTRY_VERIFY_WITH_TIMEOUT(
        server.state() == QProcess::Running && QFileInfo::exists(lock) &&
            QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)),
        10000);
    {
        QFile lockFile(lock);
        QVERIFY(lockFile.open(QIODevice::ReadOnly));
        QCOMPARE(lockFile.readAll().trimmed().toLongLong(), server.processId());
    }

    // The probe itself: with the cookie the server answers (once it has read its
    // authority file), with a wrong one it refuses.
    const QByteArray savedAuthority = qgetenv("XAUTHORITY");
    auto restore = qScopeGuard([&savedAuthority] { qputenv("XAUTHORITY", savedAuthority); });
    qputenv("XAUTHORITY", withCookie.toLocal8Bit());
    QString why;
    QTRY_VERIFY_WITH_TIMEOUT(CDisplayStart::X11DisplayAnswers(display, &why), 10000);
    qputenv("XAUTHORITY", withoutCookie.toLocal8Bit());
    QVERIFY(!CDisplayStart::X11DisplayAnswers(display, &why));
    QVERIFY(!why.isEmpty());

    const SRun run = RunPlumtak({}, Changed(QProcessEnvironment::systemEnvironment(),
                                            {"DISPLAY=" + display, "XAUTHORITY=" + withoutCookie,
                                             "-WAYLAND_DISPLAY", "-QT_QPA_PLATFORM"}));
    const QRegularExpression oneLine(
        QStringLiteral("^plumtak: cannot connect to the display %1: [^\\n]*\\S\\n$")
            .arg(QRegularExpression::escape(display)));
    QVERIFY2(oneLine.match(run.err).hasMatch(), qPrintable(run.err));
    QVERIFY2(run.err.contains(why), qPrintable(run.err));
    QCOMPARE(run.exitCode, 1);
    QVERIFY(NothingOpened(testEnv));
}

// plumtak --send from a console: the note goes to the recipient with no display at all.
void TestNoDisplay::sendWithoutDisplay()
{
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    world.AddUser("BOB", "Bob Stone");
    const SRun run =
        RunPlumtak({"--send", "BOB", "--title", "Backup", "--text", "The backup ended"},
                   Changed(anne.Environment(),
                           {"-DISPLAY", "-WAYLAND_DISPLAY", "-QT_QPA_PLATFORM", "-XAUTHORITY"}));
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    const QStringList notes = ProfileFile::KeyList(world.File("BOB.INI"), "Notes");
    QCOMPARE(notes.size(), 1);
    QVERIFY(QFileInfo::exists(world.File("NOTE" + notes.front())));
    QVERIFY(ProfileFile::ReadString(world.File("BOB.INI"), "Notes", notes.front(), {}, 512)
                .contains("Backup"));
}

X_SCENARIO_MAIN(TestNoDisplay)
#include "tst_nodisplay.moc"
