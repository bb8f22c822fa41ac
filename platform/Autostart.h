#pragma once

#include <QString>

class CRegistry;

/**
 * The user's login autostart entry, $XDG_CONFIG_HOME/autostart/plumtak.desktop: a desktop
 * entry that starts the program file that runs now, where it is (installed or run from a
 * build folder). The entry is the user's own file: written whole under a temporary name,
 * private (0600, its folder 0700 when made here), never through a link.
 *
 * Whether the program starts at login is the registry value "StartAtLogin" (1 when
 * missing: on once the first run is answered).
 */
namespace Autostart {

/** The registry value that holds the choice. */
inline constexpr const char* kValueName = "StartAtLogin";

/** Where the entry lives. */
QString EntryPath();

/**
 * programFile as one argument of a desktop entry's Exec key: quoted and escaped when it
 * holds a reserved character, "%" doubled, then escaped as a string value ("\\", "\n").
 */
QString QuoteExec(const QString& programFile);

/** The whole text of the entry that starts programFile. */
QByteArray EntryText(const QString& programFile);

/** What Apply did. */
enum EChange
{
    Unchanged, ///< the entry already was as asked
    Written,   ///< written, or rewritten because it started another file
    Removed,   ///< removed
    Failed,    ///< the write or the removal failed; *failure says why
    TurnedOff, ///< the desktop's own startup settings turned the entry off: choice stored off
};

/**
 * Makes the entry match the choice: with on, written when missing or when it is not what
 * EntryText gives (a program that moved: the entry is mended); without, removed when it
 * is there. Anything at the path but a regular file is left alone and fails.
 */
EChange Apply(bool on, const QString& programFile, QString* failure);

/**
 * True when the entry is there but turned off by the desktop's own startup settings
 * ("Hidden=true" or "X-GNOME-Autostart-enabled=false").
 */
bool IsTurnedOffByDesktop();

/**
 * What a start does: while the choice stored under rootKey is on, Apply(true), unless the
 * desktop turned the entry off, which is then taken as the user's choice (stored off,
 * the entry left as it is).
 */
EChange ApplyAtStart(CRegistry& registry, const QString& rootKey, const QString& programFile,
                     QString* failure);

/** The choice stored in the registry; on when nothing is stored. */
bool IsChosen(const CRegistry& registry, const QString& rootKey);
/** Stores the choice; false when the registry cannot be written. */
bool StoreChoice(CRegistry& registry, const QString& rootKey, bool on);

/** The message for a failed Apply, for the user. */
QString FailureText(bool on, const QString& failure);

} // namespace Autostart
