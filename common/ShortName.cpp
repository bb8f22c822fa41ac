/*
 * Checks names meant to become file names in the shared directory. HasPathCharacters holds the
 * path rule, IsValidShortName adds length and comma to it, and ShortNamePathFault applies the same
 * rule again to say where it fails, so the two must change together.
 */
#include "ShortName.h"

#include <QCoreApplication>

bool HasPathCharacters(const QString& name)
{
    // Only the whole name counts here: "..a" passes.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return true;
    for (const QChar c : name)
        if (c.unicode() < 32 || c.unicode() == 127 || c == QLatin1Char('/') ||
            c == QLatin1Char('\\'))
            return true;
    return false;
}

bool IsValidShortName(const QString& name)
{
    // The empty name has no path characters, so it is refused here; size() counts UTF-16 units,
    // two for a character beyond U+FFFF.
    return !name.isEmpty() && name.size() <= 8 && !HasPathCharacters(name) &&
           !name.contains(QLatin1Char(','));
}

QString ShortNamePathFault(const QString& name, int* at)
{
    *at = -1;
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QCoreApplication::translate(
            "ShortName", "This version doesn't accept the names \".\" and \"..\" in that "
                         "field: your name is the name of your file in the shared "
                         "directory, and these name folders.");
    for (int i = 0; i < name.size(); ++i) {
        // For "ab/c" the loop returns with *at at 2; only a name without fault reaches the reset
        // to -1.
        const QChar c = name[i];
        *at = i;
        if (c == QLatin1Char('/'))
            return QCoreApplication::translate(
                "ShortName", "This version doesn't accept \"/\" in that field: your name "
                             "is the name of your file in the shared directory, and \"/\" "
                             "would put that file into a folder.");
        if (c == QLatin1Char('\\') || c.unicode() < 32 || c.unicode() == 127)
            return QCoreApplication::translate(
                "ShortName", "This version doesn't accept \"\\\" or control characters in "
                             "that field: your name is the name of your file in the "
                             "shared directory.");
    }
    *at = -1;
    return QString();
}
