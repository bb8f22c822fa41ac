/*
 * Takes a snapshot of one folder, not its subfolders, for comparison with a later one.
 */
#include "FileStamps.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

QMap<QString, QString> FileStamps(const QString& dir)
{
    QMap<QString, QString> files;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden)) {
        struct stat st = {};
        // A file that vanishes between the listing and this call is left out.
        if (::stat(QFile::encodeName(dir + QLatin1Char('/') + name).constData(), &st) == 0)
            files[name] = QStringLiteral("%1 %2.%3")
                              .arg(st.st_ino)
                              .arg(st.st_mtim.tv_sec)
                              .arg(st.st_mtim.tv_nsec);
    }
    return files;
}
