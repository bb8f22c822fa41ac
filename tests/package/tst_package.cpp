#include "app/CommandLine.h"
#include "platform/ShellRegistration.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QDirIterator>
#include <QFontInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <unistd.h>

// The Debian package as the one documented command builds it, unpacked into a scratch
// root, and the same files installed into a prefix with cmake --install: what they hold,
// whether the desktop's own validators accept it, and the installed program run.
class TestPackage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void control_data();
    void control();
    void installedFiles_data();
    void installedFiles();
    void desktopEntry_data();
    void desktopEntry();
    void metainfo();
    void lintian();
    void hardening_data();
    void hardening();
    void licence_data();
    void licence();
    void changelog();
    void icons_data();
    void icons();
    void manPage();
    void mimeType_data();
    void mimeType();
    void installedProgram_data();
    void installedProgram();
    void installedCopyDefersRegistration();
    void userInstallKeepsItsFiles();
    void windowsFaces_data();
    void windowsFaces();

private:
    // Holds the package, both trees and the per-user desktop entry; QTemporaryDir deletes them all
    // when the test object goes.
    QTemporaryDir m_dir;
    // Full path of the built .deb, which control() queries without unpacking.
    QString m_deb;
    QString m_root;   // the package unpacked; its files are under usr/
    QString m_prefix; // cmake --install --prefix
};

namespace {

// What Run() brings back. The exit code stays -1 unless the program ran to a normal end, so
// comparing it with 0 also covers a failed start, a timeout and a crash.
struct Result
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to its end and collects both output streams separately, since several tests
// demand an empty error stream. Arguments go over as a list without a shell, so paths with spaces
// need no quoting.
Result Run(const QString& program, const QStringList& args,
           const QProcessEnvironment& pe = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(pe);
    p.start(program, args);
    Result r;
    // Up to 10 seconds to start and 120 to finish; cpack and the installs need the long limit. On
    // a timeout the early return destroys p, which kills the program, and the reason goes into err
    // for the caller's failure message.
    if (!p.waitForStarted(10000) || !p.waitForFinished(120000)) {
        r.err = program + " did not run: " + p.errorString();
        return r;
    }
    // After a crash exitCode() has no meaning, so it is replaced by -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// The version the program tells on the first line of --version.
QString Version()
{
    return CommandLine::VersionText().section('\n', 0, 0).section(' ', 1).trimmed();
}

// The files below root, relative to it, leaving out the caches the desktop's tools build.
QStringList FilesBelow(const QString& root)
{
    // Under share/mime only packages/ is kept, because the lookahead spares it: share/mime/globs2
    // is dropped, share/mime/packages/plumtak-qz1.xml stays. This lets the package and the prefix,
    // where the install has built the database, be compared with one list.
    static const QRegularExpression cache(
        "^share/(mime/(?!packages/)|applications/mimeinfo\\.cache$|icons/hicolor/"
        "icon-theme\\.cache$)");
    QStringList files;
    // Hidden files are included so that a stray dot file shows up in the comparison too.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir(root).relativeFilePath(it.next());
        if (!cache.match(path).hasMatch())
            files << path;
    }
    // The iterator gives no fixed order; callers compare the result with a sorted list.
    files.sort();
    return files;
}

// Shared by installedFiles() and icons_data(): a size added here must be installed as a PNG of
// exactly that size.
const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Both the base name of the metainfo file and the id written inside it.
const char kAppId[] = "io.github.plumtak.Plumtak";

// The current environment (a test's private folders) with the program offscreen.
QProcessEnvironment ProgramEnvironment()
{
    // Reads the environment at the moment of the call, so a CTestEnv has to exist before this
    // runs.
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    pe.insert("QT_QPA_PLATFORM", "offscreen");
    return pe;
}

// Starts program, waits until done() holds while it runs, and stops it; true when all of
// that happened and it ended with exit code 0.
bool RunUntil(const QString& program, const QProcessEnvironment& pe,
              const std::function<bool()>& done)
{
    QProcess p;
    p.setProcessEnvironment(pe);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, {});
    if (!p.waitForStarted(10000))
        return false;
    bool reached = false;
    WaitUntil([&] { return (reached = done()) || p.state() != QProcess::Running; }, 20000, 50);
    if (p.state() != QProcess::Running) {
        qWarning("%s ended before the awaited state", qPrintable(program));
        return false;
    }
    p.terminate();
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished(5000);
        return false;
    }
    if (!reached)
        qWarning("%s never reached the awaited state", qPrintable(program));
    return reached && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

// Qt Test calls this before the first _data function, which is why those can use m_root and
// m_prefix. A skip or failure here keeps the other tests from running.
void TestPackage::initTestCase()
{
    if (QStandardPaths::findExecutable("dpkg-deb").isEmpty())
        QSKIP("dpkg-deb is needed to build and unpack the package");
    QVERIFY(m_dir.isValid());

    // The documented command, with its output kept out of the build folder.
    const Result cpack = Run(PLUMTAK_CPACK, {"--config", PLUMTAK_BUILD_DIR "/CPackConfig.cmake",
                                             "-B", m_dir.path() + "/out"});
    QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.out + cpack.err));
    // Debian puts the machine's architecture into the file name, as in plumtak_1.2.3_amd64.deb, so
    // it is asked for instead of written down.
    const Result arch = Run("dpkg", {"--print-architecture"});
    QCOMPARE(arch.exitCode, 0);
    m_deb = m_dir.path() + "/out/plumtak_" + Version() + "_" + arch.out.trimmed() + ".deb";
    QVERIFY2(QFileInfo::exists(m_deb), qPrintable(m_deb + " missing; cpack said:\n" + cpack.out));

    m_root = m_dir.path() + "/root";
    // With -x only the files are extracted: no maintainer script or trigger runs, so the tree
    // holds just what the package ships.
    const Result unpack = Run("dpkg-deb", {"-x", m_deb, m_root});
    QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.err));

    m_prefix = m_dir.path() + "/prefix";
    const Result install =
        Run(PLUMTAK_CMAKE, {"--install", PLUMTAK_BUILD_DIR, "--prefix", m_prefix});
    QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));
}

void TestPackage::control_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pattern");
    const QString dep = "(^|, )%1( \\([^)]*\\))?(,|$)";
    QTest::newRow("name") << "Package"
                          << "^plumtak$";
    QTest::newRow("version") << "Version"
                             << "^" + QRegularExpression::escape(Version()) + "$";
    // The project's own, not a placeholder address.
    QTest::newRow("maintainer") << "Maintainer"
                                << "^Plumtak developers <[^>@]+@(?!example\\.)[^>]+>$";
    QTest::newRow("homepage") << "Homepage"
                              << "^https://github\\.com/plumtak/plumtak$";
    QTest::newRow("summary") << "Description"
                             << "^sticky notes";
    // Found by dpkg-shlibdeps in what the program links.
    QTest::newRow("links Qt Core") << "Depends" << dep.arg("libqt6core6");
    QTest::newRow("links Qt Widgets") << "Depends" << dep.arg("libqt6widgets6");
    QTest::newRow("links SQLite") << "Depends" << dep.arg("libsqlite3-0");
    QTest::newRow("links libsodium") << "Depends" << dep.arg("libsodium23");
    QTest::newRow("links the C library") << "Depends" << dep.arg("libc6");
    // Loaded at run time, so declared by hand.
    QTest::newRow("faces for the Windows families") << "Depends" << dep.arg("fonts-liberation2");
    QTest::newRow("SVG icons") << "Depends" << dep.arg("libqt6svg6");
    // Mail and files of other types are handed to xdg-open.
    QTest::newRow("xdg-open") << "Recommends" << dep.arg("xdg-utils");
    QTest::newRow("Qt's own translations") << "Recommends" << dep.arg("qt6-translations-l10n");
    QTest::newRow("the registry's shell") << "Suggests" << dep.arg("sqlite3");
    // Wrapped for an 80-column terminal: a space, then at most 79 characters.
    QTest::newRow("description lines wrap") << "Description"
                                            << "^[^\n]{1,80}(\n [^\n]{1,79})+$";
}

void TestPackage::control()
{
    QFETCH(QString, field);
    QFETCH(QString, pattern);
    // Asked for a single field, dpkg-deb prints its value without the field name, so the patterns
    // can be anchored at the start.
    const Result r = Run("dpkg-deb", {"--field", m_deb, field});
    QCOMPARE(r.exitCode, 0);
    const QString value = r.out.trimmed();
    QVERIFY2(QRegularExpression(pattern).match(value).hasMatch(), qPrintable(value));
}

void TestPackage::installedFiles_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QStringList>("packageOnly");
    // What Debian's tools read from a package: its changelog, the tags lintian is told
    // to pass over.
    QTest::newRow("package") << m_root + "/usr"
                             << QStringList{"share/doc/plumtak/changelog.gz",
                                            "share/lintian/overrides/plumtak"};
    QTest::newRow("cmake --install") << m_prefix << QStringList{};
}

void TestPackage::installedFiles()
{
    QFETCH(QString, root);
    QFETCH(QStringList, packageOnly);
    QStringList expected{"bin/plumtak",
                         "share/applications/plumtak.desktop",
                         "share/doc/plumtak/copyright",
                         "share/icons/hicolor/scalable/apps/plumtak.svg",
                         "share/man/man1/plumtak.1.gz",
                         QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId),
                         "share/mime/packages/plumtak-qz1.xml"};
    for (int size : kIconSizes)
        expected << QStringLiteral("share/icons/hicolor/%1x%1/apps/plumtak.png").arg(size);
    expected << packageOnly;
    expected.sort();
    QCOMPARE(FilesBelow(root), expected);
    if (root == m_root + "/usr")
        QCOMPARE(QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"usr"});

    for (const QString& file : expected) {
        const QFileInfo info(root + "/" + file);
        const bool program = file.startsWith("bin/");
        QVERIFY2(info.isExecutable() == program, qPrintable(file));
        QVERIFY2(info.permissions() & QFile::ReadOther, qPrintable(file));
        QVERIFY2(!(info.permissions() & QFile::WriteOther), qPrintable(file));
    }
}

void TestPackage::desktopEntry_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("exec");
    // The program from the PATH: the installed one, whatever the prefix.
    QTest::newRow("package") << m_root + "/usr/share/applications/plumtak.desktop"
                             << "Exec=plumtak %f";
    QTest::newRow("cmake --install") << m_prefix + "/share/applications/plumtak.desktop"
                                     << "Exec=plumtak %f";
    // The one a copy outside any installation writes for the user, for an awkward path.
    const QString perUser = m_dir.path() + "/per-user/plumtak.desktop";
    QDir().mkpath(m_dir.path() + "/per-user");
    QFile file(perUser);
    if (file.open(QIODevice::WriteOnly))
        file.write(ShellRegistration::DesktopEntry("/home/anne/My \"Programs\"/plumtak").toUtf8());
    // A quote in the path ends up as two backslashes and a quote: Exec quoting puts one backslash
    // before it, and the string rules of desktop entries double that backslash.
    QTest::newRow("written at a start")
        << perUser << "Exec=\"/home/anne/My \\\\\"Programs\\\\\"/plumtak\" %f";
}

void TestPackage::desktopEntry()
{
    QFETCH(QString, path);
    QFETCH(QString, exec);
    if (QStandardPaths::findExecutable("desktop-file-validate").isEmpty())
        QFAIL("desktop-file-validate is missing: run scripts/install-deps.sh");
    const Result r = Run("desktop-file-validate", {path});
    QVERIFY2(r.exitCode == 0 && r.out.isEmpty() && r.err.isEmpty(), qPrintable(r.out + r.err));
    const QStringList lines = QString::fromUtf8(FileBytes(path)).split('\n');
    QVERIFY2(lines.contains(exec), qPrintable(lines.join('\n')));
    QVERIFY(lines.contains("Icon=plumtak"));
    QVERIFY(lines.contains("MimeType=application/x-plumtak-note;"));
}

void TestPackage::metainfo()
{
    if (QStandardPaths::findExecutable("appstreamcli").isEmpty())
        QFAIL("appstreamcli is missing: run scripts/install-deps.sh");
    // The whole tree: the metainfo file, and the desktop entry it names as launchable.
    const Result r = Run("appstreamcli", {"validate-tree", "--no-net", m_root});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    const QString text = QString::fromUtf8(
        FileBytes(QStringLiteral("%1/usr/share/metainfo/%2.metainfo.xml").arg(m_root, kAppId)));
    QVERIFY(text.contains(QStringLiteral("<id>%1</id>").arg(kAppId)));
    QVERIFY(text.contains("<launchable type=\"desktop-id\">plumtak.desktop</launchable>"));
    // The newest release named is the version the program tells.
    const QRegularExpressionMatch release =
        QRegularExpression("<release version=\"([^\"]+)\"").match(text);
    QVERIFY(release.hasMatch());
    QCOMPARE(release.captured(1), Version());
}

// Debian's own check of the package, every tag at pedantic level: no error and no
// warning; the informations it may give are each overridden with a reason.
void TestPackage::lintian()
{
    if (QStandardPaths::findExecutable("lintian").isEmpty())
        QFAIL("lintian is missing: run scripts/install-deps.sh");
    QStringList args{"--pedantic", "--display-info", "--fail-on", "error,warning"};
    if (::geteuid() == 0)
        args << "--allow-root";
    const Result r = Run("lintian", args << m_deb);
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    // Whatever is left unsaid by an override is a finding.
    QVERIFY2(r.out.trimmed().isEmpty(), qPrintable(r.out));

    // Only informations are overridden, each with its reason on the lines above it.
    const QStringList lines =
        QString::fromUtf8(FileBytes(m_root + "/usr/share/lintian/overrides/plumtak")).split('\n');
    int overrides = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        ++overrides;
        QVERIFY2(i > 0 && lines[i - 1].startsWith("# "), qPrintable("no reason for " + line));
        const QString tag = line.section(' ', 1, 1);
        const Result explained = Run("lintian-explain-tags", {tag});
        QVERIFY2(explained.exitCode == 0, qPrintable(explained.err));
        QVERIFY2(explained.out.contains(QRegularExpression("Visibility: (info|pedantic)\\b")),
                 qPrintable(tag + " is not an information:\n" + explained.out));
    }
    QVERIFY(overrides > 0);
}

void TestPackage::hardening_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("what");
    // Read off the packaged program by readelf -d -l -W --dyn-syms.
    QTest::newRow("relocations bound at load")
        << "\\(FLAGS(_1)?\\) +(Flags: )?.*\\b(BIND_NOW|NOW)\\b"
        << "bindnow";
    QTest::newRow("read-only after relocation") << "\\bGNU_RELRO\\b"
                                                << "relro";
    QTest::newRow("position independent") << "Type: +DYN|\\(FLAGS_1\\).*\\bPIE\\b"
                                          << "pie";
    QTest::newRow("fortified functions") << "\\b__\\w+_chk\\b"
                                         << "fortify";
    QTest::newRow("stack protector") << "\\b__stack_chk_fail\\b"
                                     << "stackprotector";
}

// The flags of dpkg-buildflags reached the program that the package ships.
void TestPackage::hardening()
{
    QFETCH(QString, pattern);
    QFETCH(QString, what);
    const Result r =
        Run("readelf", {"-h", "-d", "-l", "-W", "--dyn-syms", m_root + "/usr/bin/plumtak"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(QRegularExpression(pattern)), qPrintable(what));
}

void TestPackage::licence_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("LICENSE: the licence itself")
        << QString::fromUtf8(FileBytes(PLUMTAK_SOURCE_DIR "/LICENSE"))
        << "^\\s*GNU GENERAL PUBLIC LICENSE\\s+Version 3, 29 June 2007\\s";
    // Debian's machine-readable form, pointing at the system's copy of the text.
    const QString copyright =
        QString::fromUtf8(FileBytes(m_root + "/usr/share/doc/plumtak/copyright"));
    QTest::newRow("copyright: format")
        << copyright
        << "^Format: https://www\\.debian\\.org/doc/packaging-manuals/copyright-format/1\\.0/\n";
    QTest::newRow("copyright: every file")
        << copyright << "\nFiles: \\*\nCopyright: \\d{4} Plumtak developers\nLicense: GPL-3\\+\n";
    QTest::newRow("copyright: the text's place")
        << copyright << "\nLicense: GPL-3\\+\n(.+\n)*.*/usr/share/common-licenses/GPL-3";
    QTest::newRow("metainfo")
        << QString::fromUtf8(FileBytes(
               QStringLiteral("%1/usr/share/metainfo/%2.metainfo.xml").arg(m_root, kAppId)))
        << "<project_license>GPL-3\\.0-or-later</project_license>";
    QTest::newRow("--version") << CommandLine::VersionText()
                               << "\nLicense GPL-3\\.0-or-later: GNU GPL version 3 or later";
}

void TestPackage::licence()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QVERIFY(!text.isEmpty());
    QVERIFY2(text.contains(QRegularExpression(pattern)), qPrintable(text.left(400)));
}

// The package's changelog reads as one, and its newest entry is this version, by the
// package's maintainer.
void TestPackage::changelog()
{
    const QString packed = m_root + "/usr/share/doc/plumtak/changelog.gz";
    const Result unpacked = Run("gzip", {"-dc", packed});
    QCOMPARE(unpacked.exitCode, 0);
    const QString plain = m_dir.path() + "/changelog";
    QFile file(plain);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(unpacked.out.toUtf8());
    file.close();
    const Result maintainer = Run("dpkg-deb", {"--field", m_deb, "Maintainer"});
    for (const auto& [field, expected] :
         {std::pair{"Source", QString("plumtak")}, std::pair{"Version", Version()},
          std::pair{"Maintainer", maintainer.out.trimmed()}}) {
        const Result r = Run("dpkg-parsechangelog", {"-l", plain, "-S", field});
        QVERIFY2(r.exitCode == 0 && r.err.isEmpty(), qPrintable(r.err));
        QCOMPARE(r.out.trimmed(), expected);
    }
}

void TestPackage::icons_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    for (int size : kIconSizes)
        QTest::newRow(qPrintable(QStringLiteral("%1 pixels").arg(size)))
            << QStringLiteral("%1/usr/share/icons/hicolor/%2x%2/apps/plumtak.png")
                   .arg(m_root)
                   .arg(size)
            << size;
    // Size 0 marks the drawing without a fixed size; icons() then asks only that it is square.
    QTest::newRow("scalable") << m_root + "/usr/share/icons/hicolor/scalable/apps/plumtak.svg" << 0;
}

void TestPackage::icons()
{
    QFETCH(QString, path);
    QFETCH(int, size);
    // QImage picks the reader from the file; for the SVG it needs Qt's SVG image plugin, and
    // without it the image is null.
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    if (size)
        QCOMPARE(image.size(), QSize(size, size));
    else
        QCOMPARE(image.width(), image.height());
    QVERIFY(image.hasAlphaChannel());
}

void TestPackage::manPage()
{
    if (QStandardPaths::findExecutable("man").isEmpty())
        QFAIL("man is missing: run scripts/install-deps.sh");
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    // A fixed width and locale keep line breaks, headings and messages the same on each machine,
    // which the line patterns below rely on.
    pe.insert("MANWIDTH", "80");
    pe.insert("LC_ALL", "C.UTF-8");
    // --warnings sends the formatter's complaints to the error stream, so an empty stream means
    // the page's markup was accepted.
    const Result r =
        Run("man", {"--warnings", "-E", "UTF-8", "-l", m_root + "/usr/share/man/man1/plumtak.1.gz"},
            pe);
    QVERIFY2(r.exitCode == 0 && r.err.isEmpty(), qPrintable(r.err));
    const QString page = r.out;
    // Headings start in the first column and stand alone on their line; a mention of the word in
    // running text does not count.
    for (const char* section :
         {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "ENVIRONMENT", "EXIT STATUS"})
        QVERIFY2(page.contains(QRegularExpression(QStringLiteral("^%1$").arg(section),
                                                  QRegularExpression::MultilineOption)),
                 section);
    QVERIFY(page.contains("PLUMTAK(1)"));
    QVERIFY(page.contains("Plumtak " + Version()));
    // Every option --help lists has its entry, those for sending from scripts too.
    const QRegularExpression option("^  ((?:-\\w, )?--[\\w-]+)",
                                    QRegularExpression::MultilineOption);
    QStringList options;
    for (auto it = option.globalMatch(CommandLine::HelpText()); it.hasNext();)
        options << it.next().captured(1);
    // Guards the loop below: if the help layout changed and the pattern found nothing, the loop
    // would pass without checking anything.
    QVERIFY2(options.contains("-h, --help") && options.contains("--send"),
             qPrintable(options.join(' ')));
    for (const QString& forms : options) {
        // An entry is indented by seven columns in the page and must name the forms in the same
        // order as the help. The captured text holds only word characters, hyphens, a comma and
        // spaces, so it needs no escaping.
        const QString entry = QStringLiteral("^       %1\\b").arg(forms);
        QVERIFY2(page.contains(QRegularExpression(entry, QRegularExpression::MultilineOption)),
                 qPrintable(entry));
    }
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS",
                                 "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM"})
        QVERIFY2(page.contains(variable), variable);
}

void TestPackage::mimeType_data()
{
    QTest::addColumn<QString>("share");
    QTest::addColumn<bool>("build");
    // The package leaves the database to the system's trigger, as the tool is run here.
    QTest::newRow("package") << m_root + "/usr/share" << true;
    // A straight install builds the prefix's database itself.
    QTest::newRow("cmake --install") << m_prefix + "/share" << false;
}

void TestPackage::mimeType()
{
    QFETCH(QString, share);
    QFETCH(bool, build);
    if (QStandardPaths::findExecutable("update-mime-database").isEmpty())
        QFAIL("update-mime-database is missing: run scripts/install-deps.sh");
    QVERIFY(!build || !QFileInfo::exists(share + "/mime/mime.cache"));
    QTemporaryDir copy;
    if (build) {
        QDir().mkpath(copy.path() + "/mime/packages");
        QVERIFY(QFile::copy(share + "/mime/packages/plumtak-qz1.xml",
                            copy.path() + "/mime/packages/plumtak-qz1.xml"));
        share = copy.path();
        // It warns that the copy is not a folder the desktop reads; only its end counts.
        const Result r = Run("update-mime-database", {share + "/mime"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    } else {
        QVERIFY(QFileInfo::exists(share + "/mime/mime.cache"));
    }
    QVERIFY(FileBytes(share + "/mime/globs2").contains("application/x-plumtak-note:*.qz1"));
    // Note files show the program's icon in the file manager.
    QVERIFY(FileBytes(share + "/mime/icons").contains("application/x-plumtak-note:plumtak"));
}

// Two programs with two options each make four rows. The expected texts come from the code linked
// into this test, so a stale binary shows as a difference.
void TestPackage::installedProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    for (const auto& [where, program] : {std::pair{"package", m_root + "/usr/bin/plumtak"},
                                         std::pair{"cmake --install", m_prefix + "/bin/plumtak"}}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 --version").arg(where)))
            << program << "--version" << CommandLine::VersionText();
        QTest::newRow(qPrintable(QStringLiteral("%1 --help").arg(where)))
            << program << "--help" << CommandLine::HelpText();
    }
}

// Run from the installed path without a display: the answer comes without any start.
void TestPackage::installedProgram()
{
    QFETCH(QString, program);
    QFETCH(QString, option);
    QFETCH(QString, expected);
    // Comes before the environment is read, so that the program gets the private folders and the
    // last check looks where it would have written.
    CTestEnv env;
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    // With none of these set, a program that tried to open a window system would fail or complain
    // on the error stream, which must stay empty.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        pe.remove(variable);
    const Result r = Run(program, {option}, pe);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QString());
    // Exact, including the line end.
    QCOMPARE(r.out, expected);
    QVERIFY(QDir(env.ConfigHome()).isEmpty());
}

// A copy in a build folder registers itself for the user; the installed copy, started
// next, removes that registration so that the installed entry and type serve; the build
// copy started again writes it again.
void TestPackage::installedCopyDefersRegistration()
{
    CTestEnv env;
    QVERIFY(env.SeedUser());
    QDir().mkpath(env.Home() + "/Templates");
    QProcessEnvironment pe = ProgramEnvironment();
    pe.insert("XDG_DATA_DIRS", m_root + "/usr/share");
    const QString desktop = env.DataHome() + "/applications/plumtak.desktop";
    const QString mime = env.DataHome() + "/mime/packages/plumtak-qz1.xml";
    const QString icon = env.DataHome() + "/icons/hicolor/scalable/apps/plumtak.svg";
    const QString templ = env.Home() + "/Templates/Plumtak note.QZ1";

    QVERIFY(
        RunUntil(PLUMTAK_BINARY, pe, [&] { return FileBytes(desktop).contains(PLUMTAK_BINARY); }));
    QVERIFY(QFileInfo::exists(mime));
    QVERIFY(QFileInfo::exists(icon));
    QVERIFY(QFile::remove(templ));

    // The template still comes back: the desktops read it from the user's folder only.
    QVERIFY(RunUntil(m_root + "/usr/bin/plumtak", pe, [&] {
        return QFileInfo::exists(templ) && !QFileInfo::exists(desktop) &&
               !QFileInfo::exists(mime) && !QFileInfo::exists(icon);
    }));

    QVERIFY(RunUntil(PLUMTAK_BINARY, pe, [&] { return QFileInfo::exists(desktop); }));
    QVERIFY(QFileInfo::exists(mime));
}

// Installed with --prefix ~/.local, the installed files are the user's own: the program
// leaves them as they are.
void TestPackage::userInstallKeepsItsFiles()
{
    CTestEnv env;
    QVERIFY(env.SeedUser());
    QDir().mkpath(env.Home() + "/Templates");
    const QString local = env.Home() + "/.local";
    const Result install = Run(PLUMTAK_CMAKE, {"--install", PLUMTAK_BUILD_DIR, "--prefix", local});
    QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));
    const QStringList files = FilesBelow(local);
    const QByteArray desktop = FileBytes(local + "/share/applications/plumtak.desktop");
    const QByteArray mime = FileBytes(local + "/share/mime/packages/plumtak-qz1.xml");
    QVERIFY(!desktop.isEmpty() && !mime.isEmpty());

    QProcessEnvironment pe = ProgramEnvironment();
    pe.insert("XDG_DATA_HOME", local + "/share");
    QVERIFY(RunUntil(local + "/bin/plumtak", pe, [&] {
        return QFileInfo::exists(env.Home() + "/Templates/Plumtak note.QZ1");
    }));
    QCOMPARE(FileBytes(local + "/share/applications/plumtak.desktop"), desktop);
    QCOMPARE(FileBytes(local + "/share/mime/packages/plumtak-qz1.xml"), mime);
    // Beside the installed files, only what the program keeps for the user: notes.
    QStringList added = FilesBelow(local);
    for (const QString& f : files)
        added.removeOne(f);
    for (const QString& f : added)
        QVERIFY2(f.startsWith("share/Plumtak1/"), qPrintable(f));
}

void TestPackage::windowsFaces_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("face");
    // Notes and RTF files name these; the package brings faces of the same metrics.
    QTest::newRow("Times New Roman, the default face of notes") << "Times New Roman"
                                                                << "Liberation Serif";
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    QTest::newRow("Courier New") << "Courier New"
                                 << "Liberation Mono";
}

// QFontInfo tells the face really chosen, where QFont would only repeat the family asked for. The
// answer depends on the fonts and substitution rules of the machine running the test, not on the
// unpacked package.
void TestPackage::windowsFaces()
{
    QFETCH(QString, family);
    QFETCH(QString, face);
    QFont font(family);
    font.setPointSize(10);
    QCOMPARE(QFontInfo(font).family(), face);
}

// Creates a GUI-capable application object before the tests run, which the font lookup in
// windowsFaces() needs.
QTEST_MAIN(TestPackage)
#include "tst_package.moc"
