#include "platform/ShellRegistration.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QTest>

class TestShellRegistration : public QObject
{
    Q_OBJECT
private slots:
    void writesAllThree();
    void rewrittenAtEveryStart();
    void execLineQuoting_data();
    void execLineQuoting();
    void failingStepsAreNumbered();
    void noTemplatesFolder();
};

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Undoes the two escapes of an Exec value (string value, then argument quoting) for one
// quoted argument, as a desktop would before starting the program.
QString UnquoteExec(QString value)
{
    QString unescaped;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '\\') {
            unescaped += '\\';
            ++i;
        } else {
            unescaped += value[i];
        }
    }
    if (!unescaped.startsWith('"'))
        return {};
    QString arg;
    for (int i = 1; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (c == '\\' && i + 1 < unescaped.size()) {
            arg += unescaped[++i];
        } else if (c == '%' && i + 1 < unescaped.size() && unescaped[i + 1] == '%') {
            arg += '%';
            ++i;
        } else if (c == '"') {
            return arg;
        } else {
            arg += c;
        }
    }
    return {};
}

} // namespace

void TestShellRegistration::writesAllThree()
{
    CTestEnv env;
    QDir().mkpath(env.Home() + "/Templates");
    QVERIFY(ShellRegistration::Register("/usr/bin/plumtak").isEmpty());
    const QString desktop = env.DataHome() + "/applications/plumtak.desktop";
    const QStringList lines = QString::fromUtf8(ReadAll(desktop)).split('\n');
    QCOMPARE(lines.value(0), QString("[Desktop Entry]"));
    QVERIFY(lines.contains("Type=Application"));
    QVERIFY(lines.contains("MimeType=application/x-plumtak-note;"));
    QVERIFY(lines.contains("Icon=plumtak"));
    const QByteArray mime = ReadAll(env.DataHome() + "/mime/packages/plumtak-qz1.xml");
    QVERIFY(mime.contains("type=\"application/x-plumtak-note\""));
    QVERIFY(mime.contains("pattern=\"*.QZ1\""));
    const QString templ = env.Home() + "/Templates/Plumtak note.QZ1";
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
    f.close();
    QVERIFY(ShellRegistration::Register("/opt/new/plumtak").isEmpty());
    const QByteArray text = ReadAll(desktop);
    QVERIFY(text.contains("/opt/new/plumtak"));
    QVERIFY(!text.contains("evil"));
}

void TestShellRegistration::execLineQuoting_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("plain") << "/usr/bin/plumtak";
    QTest::newRow("space") << "/home/anne/My Programs/plumtak";
    QTest::newRow("quote and dollar") << "/opt/a\"b$HOME/plumtak";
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
    QCOMPARE(failures, (QStringList{"Failed to register (2) !", "Failed to register (6) !"}));
    // The step that could run still did.
    QVERIFY(QFileInfo::exists(env.Home() + "/Templates/Plumtak note.QZ1"));

    // A file where the entry itself should go fails the write step.
    CTestEnv env2;
    QDir().mkpath(env2.DataHome() + "/applications/plumtak.desktop/inside");
    QDir().mkpath(env2.DataHome() + "/mime/packages/plumtak-qz1.xml/inside");
    QCOMPARE(ShellRegistration::Register("/usr/bin/plumtak"),
             (QStringList{"Failed to register (3) !", "Failed to register (7) !"}));
}

void TestShellRegistration::noTemplatesFolder()
{
    CTestEnv env;
    QVERIFY(ShellRegistration::Register("/usr/bin/plumtak").isEmpty());
    QVERIFY(!QFileInfo::exists(env.Home() + "/Templates"));
}

QTEST_GUILESS_MAIN(TestShellRegistration)
#include "tst_shellregistration.moc"
