#pragma once

#include <QString>
#include <QStringList>

/**
 * Makes the note document type known to the desktop: a MIME type for *.QZ1 files, an
 * empty note template in the user's Templates folder (when there is one) and a desktop
 * entry that starts the program for the type. Rewritten at every start.
 *
 * An installed copy brings its desktop entry and MIME type in its prefix's data folder;
 * when the desktop reads that folder, the per-user ones are not written, and those that a
 * copy run from elsewhere (its build folder) wrote earlier are removed so that they no
 * longer hide the installed ones.
 */
namespace ShellRegistration {

/**
 * Writes the registrations for the program at programPath and returns the message of
 * every step that failed ("Failed to register (n) !"), in order; empty when all went
 * well. A failing step is skipped; the others still run.
 */
QStringList Register(const QString& programPath);

/**
 * The per-user desktop entry text for programPath (the Exec line quoted for any path),
 * marked as written by the program so that an installed copy can tell it apart.
 */
QString DesktopEntry(const QString& programPath);

/**
 * The data folder (PREFIX/share) of the installed copy that programPath belongs to, when
 * it holds the program's desktop entry and MIME type and is one of the folders the
 * desktop reads ($XDG_DATA_HOME, $XDG_DATA_DIRS); empty otherwise.
 */
QString InstalledDataDir(const QString& programPath);

} // namespace ShellRegistration
