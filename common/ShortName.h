#pragma once

#include <QString>

/**
 * True when name may be used to form a file name: 1 to 8 characters, none of them "/",
 * "\", a control character or a comma, and not "." or "..". Names read from the shared
 * directory are used in paths only when this holds.
 */
bool IsValidShortName(const QString& name);

/**
 * True when name could not be a file name in a folder: it holds "/", "\" or a control
 * character, or it is "." or "..".
 */
bool HasPathCharacters(const QString& name);

/**
 * What keeps name from naming a file in the shared folder, as a message for the user
 * (empty when nothing does); *at gets the first character at fault, or -1 when the whole
 * name is.
 */
QString ShortNamePathFault(const QString& name, int* at);
