/*
 * Works out the user's folders from the environment, which is read again on each call. An XDG
 * variable counts only when it holds an absolute path; otherwise a fixed folder under the home
 * folder is used. ConfigHome and DataHome do not report a missing HOME themselves, so
 * MissingHomeReason has to be asked for that. DefaultNotePath also creates its folder, while the
 * other lookups leave the disk unchanged.
 */
#include "Paths.h"
#include "PrivateFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool IsAbsoluteVariable(const char* variable)
{
    const QString value = QFile::decodeName(qgetenv(variable));
    return !value.isEmpty() && QDir::isAbsolutePath(value);
}

QString XdgDir(const char* variable, const QString& fallbackUnderHome)
{
    // A relative value is ignored, since its meaning would change with the working directory.
    const QString value = QFile::decodeName(qgetenv(variable));
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return QDir::homePath() + QLatin1Char('/') + fallbackUnderHome;
}

} // namespace

namespace Paths {

QString ConfigHome()
{
    return XdgDir("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString DataHome()
{
    return XdgDir("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString CacheHome()
{
    // An empty result tells the caller that there is no base for a cache folder.
    if (!IsAbsoluteVariable("XDG_CACHE_HOME") && !IsAbsoluteVariable("HOME"))
        return {};
    return XdgDir("XDG_CACHE_HOME", QStringLiteral(".cache"));
}

// Returns an empty string when all is well. HOME alone is enough, but without it both XDG
// variables are needed: with only XDG_DATA_HOME set, ConfigHome would still fall back to the home
// folder.
QString MissingHomeReason()
{
    // Without HOME the folders would be taken from the root of the file system.
    if (IsAbsoluteVariable("HOME") ||
        (IsAbsoluteVariable("XDG_CONFIG_HOME") && IsAbsoluteVariable("XDG_DATA_HOME")))
        return {};
    return QCoreApplication::translate(
        "Paths", "Plumtak needs the HOME environment variable, the folder where your "
                 "settings and notes are kept, and it is not set to a folder.");
}

QString DefaultNotePath()
{
    // The program's own folder: private, as the notes in it are, also when an earlier
    // version made it readable by everyone.
    const QString dir = DataHome() + QStringLiteral("/Plumtak1");
    PrivateFile::MakeFolder(dir);
    PrivateFile::MakePrivate(dir);
    return dir;
}

QString TemplatesDir()
{
    QString dir;
    QFile dirs(ConfigHome() + QStringLiteral("/user-dirs.dirs"));
    if (dirs.open(QIODevice::ReadOnly | QIODevice::Text) && dirs.size() < 64 * 1024) {
        static const QRegularExpression line(
            QStringLiteral("^\\s*XDG_TEMPLATES_DIR\\s*=\\s*\"([^\"]*)\"\\s*$"));
        // The loop runs to the end, so the last matching line wins. "$HOME/Templates" with the
        // home folder /home/u becomes "/home/u/Templates".
        for (const QString& l : QString::fromUtf8(dirs.readAll()).split(QLatin1Char('\n'))) {
            const auto m = line.match(l);
            if (m.hasMatch()) {
                dir = m.captured(1);
                dir.replace(QLatin1String("$HOME"), QDir::homePath());
            }
        }
    }
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/Templates");
    // A Templates entry pointing at the home folder itself means "no templates folder".
    if (QFileInfo(dir).canonicalFilePath() == QFileInfo(QDir::homePath()).canonicalFilePath())
        return {};
    // A folder that does not exist gives an empty string and is not created.
    return QFileInfo(dir).isDir() ? dir : QString();
}

QString ProgramFile()
{
    const QString path = QCoreApplication::applicationFilePath();
    return path.isEmpty() ? QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget() : path;
}

} // namespace Paths
