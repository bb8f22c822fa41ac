#include "ShellRegistration.h"

#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const char kMimeType[] = "application/x-plumtak-note";

const char kMimeXml[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <mime-type type=\"application/x-plumtak-note\">\n"
    "    <comment>Plumtak 1</comment>\n"
    "    <glob pattern=\"*.QZ1\"/>\n"
    "    <glob pattern=\"*.qz1\"/>\n"
    "  </mime-type>\n"
    "</mime-info>\n";

// Writes data to path atomically; unchanged files are left alone. changed tells whether
// the file was (re)written.
bool WriteFile(const QString& path, const QByteArray& data, bool* changed = nullptr)
{
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.size() == data.size() &&
        existing.readAll() == data) {
        if (changed)
            *changed = false;
        return true;
    }
    existing.close();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return false;
    if (changed)
        *changed = true;
    return true;
}

// An argument of an Exec line: quoted, with the characters the desktop entry format
// reserves escaped, then escaped again as a string value.
QString QuoteExecArgument(const QString& arg)
{
    QString quoted;
    for (const QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    return quoted;
}

} // namespace

namespace ShellRegistration {

QString DesktopEntry(const QString& programPath)
{
    QString exec = programPath;
    exec.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Plumtak\n"
                          "GenericName=Sticky notes\n"
                          "Comment=Sticky notes on your desktop, shared with your colleagues\n"
                          "Exec=%1 %f\n"
                          "Icon=plumtak\n"
                          "Terminal=false\n"
                          "Categories=Utility;\n"
                          "MimeType=%2;\n"
                          "StartupNotify=false\n")
        .arg(QuoteExecArgument(exec), QLatin1String(kMimeType));
}

QStringList Register(const QString& programPath)
{
    QStringList failures;
    const QString data = Paths::DataHome();

    // The document type.
    const QString mimeDir = data + QStringLiteral("/mime/packages");
    if (!QDir().mkpath(mimeDir)) {
        failures << QStringLiteral("Failed to register (2) !");
    } else {
        bool changed = false;
        if (!WriteFile(mimeDir + QStringLiteral("/plumtak-qz1.xml"), kMimeXml, &changed)) {
            failures << QStringLiteral("Failed to register (3) !");
        } else if (changed) {
            const QString update = QStandardPaths::findExecutable(
                QStringLiteral("update-mime-database"));
            // The desktop reads the type from the database this builds; only a changed
            // type needs it, so it runs at the first start and after an upgrade.
            if (!update.isEmpty()) {
                QProcess process;
                process.setStandardOutputFile(QProcess::nullDevice());
                process.setStandardErrorFile(QProcess::nullDevice());
                process.start(update, {data + QStringLiteral("/mime")});
                if (process.waitForStarted(2000) && !process.waitForFinished(10000))
                    process.kill();
            }
        }
    }

    // The entry of the desktop's "New document" menu: an empty note file to copy.
    const QString templates = Paths::TemplatesDir();
    if (!templates.isEmpty()) {
        if (!QFileInfo(templates).isWritable())
            failures << QStringLiteral("Failed to register (4) !");
        else if (!WriteFile(templates + QStringLiteral("/Plumtak note.QZ1"), QByteArray()))
            failures << QStringLiteral("Failed to register (5) !");
    }

    // The open command.
    const QString appsDir = data + QStringLiteral("/applications");
    if (!QDir().mkpath(appsDir))
        failures << QStringLiteral("Failed to register (6) !");
    else if (!WriteFile(appsDir + QStringLiteral("/plumtak.desktop"),
                        DesktopEntry(programPath).toUtf8()))
        failures << QStringLiteral("Failed to register (7) !");

    // The icon the entry names; not a step of its own, so a failure is not reported.
    const QString iconDir = data + QStringLiteral("/icons/hicolor/scalable/apps");
    QFile icon(QStringLiteral(":/res/plumtak.svg"));
    if (QDir().mkpath(iconDir) && icon.open(QIODevice::ReadOnly))
        WriteFile(iconDir + QStringLiteral("/plumtak.svg"), icon.readAll());

    return failures;
}

} // namespace ShellRegistration
