#include "ShortName.h"

bool IsValidShortName(const QString& name)
{
    if (name.isEmpty() || name.size() > 8 || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 32 || c.unicode() == 127 || c == QLatin1Char('/') ||
            c == QLatin1Char('\\') || c == QLatin1Char(','))
            return false;
    }
    return true;
}
