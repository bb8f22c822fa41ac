#pragma once

#include <QString>

/** Where the program's files live for the current user. */
namespace Paths {

/** $XDG_CONFIG_HOME, or ~/.config when unset or not absolute. */
QString ConfigHome();
/** $XDG_DATA_HOME, or ~/.local/share when unset or not absolute. */
QString DataHome();
/** $XDG_CACHE_HOME, or ~/.cache when unset or not absolute; empty when neither is known. */
QString CacheHome();
/**
 * Why the user's folders cannot be found, or empty when they can: HOME is unset or not
 * an absolute path, and the settings or the data folder has no XDG variable of its own.
 */
QString MissingHomeReason();
/** The default note folder, $XDG_DATA_HOME/Plumtak1, created when missing; made private (0700). */
QString DefaultNotePath();
/** The user's Templates folder from user-dirs.dirs (or ~/Templates); empty when absent. */
QString TemplatesDir();
/** The full path of the running program's file. */
QString ProgramFile();

} // namespace Paths
