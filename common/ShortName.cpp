/*
 * Tests names character by character; the short-name test adds to the path test a limit of 8
 * UTF-16 units and refuses empty names and commas.
 */
#include "ShortName.h"

bool HasPathCharacters(const QString& name)
{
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
    return !name.isEmpty() && name.size() <= 8 && !HasPathCharacters(name) &&
           !name.contains(QLatin1Char(','));
}
