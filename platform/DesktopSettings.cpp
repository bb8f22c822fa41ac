/*
 * Reads from GTK settings files how long the caret may blink. CaretBlinkTimeoutMs() asks
 * BlinkTimeoutOfFile() about the user's file first, then two system-wide ones, and takes the first
 * answer that is not 0.
 */
#include "DesktopSettings.h"

#include "Paths.h"

#include <QFile>
#include <QStringList>

#include <climits>

namespace DesktopSettings {

int BlinkTimeoutOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    // An ini file of GTK's: the key in the [Settings] group, "key = value".
    bool inSettings = false;
    int timeout = 0;
    while (!file.atEnd()) {
        // A line longer than the limit comes in several pieces.
        const QByteArray line = file.readLine(4096).trimmed();
        if (line.startsWith('[')) {
            inSettings = line == "[Settings]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inSettings || equals < 0 || line.left(equals).trimmed() != "gtk-cursor-blink-timeout")
            continue;
        bool ok = false;
        const long long seconds = line.mid(equals + 1).trimmed().toLongLong(&ok);
        // The last valid entry in the file wins. 10 becomes 10000; from 2147483 (INT_MAX / 1000)
        // up the result is INT_MAX, so the product cannot overflow.
        if (ok && seconds > 0)
            timeout = seconds >= INT_MAX / 1000 ? INT_MAX : int(seconds * 1000);
    }
    return timeout;
}

int CaretBlinkTimeoutMs()
{
    for (const QString& path : {Paths::ConfigHome() + QStringLiteral("/gtk-3.0/settings.ini"),
                                QStringLiteral("/etc/xdg/gtk-3.0/settings.ini"),
                                QStringLiteral("/etc/gtk-3.0/settings.ini")})
        if (const int timeout = BlinkTimeoutOfFile(path))
            return timeout;
    return DefaultBlinkTimeoutMs;
}

} // namespace DesktopSettings
