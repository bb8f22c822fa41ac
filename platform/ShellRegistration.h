#pragma once

#include <QString>
#include <QStringList>

/**
 * Makes the note document type known to the desktop: a MIME type for *.QZ1 files, an
 * empty note template in the user's Templates folder (when there is one) and a desktop
 * entry that starts the program for the type. Rewritten at every start.
 */
namespace ShellRegistration {

/**
 * Writes the three registrations for the program at programPath and returns the message
 * of every step that failed ("Failed to register (n) !"), in order; empty when all went
 * well. A failing step is skipped; the others still run.
 */
QStringList Register(const QString& programPath);

/** The desktop entry text for programPath (the Exec line quoted for any path). */
QString DesktopEntry(const QString& programPath);

} // namespace ShellRegistration
