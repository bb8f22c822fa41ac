#pragma once

#include <QString>

namespace DesktopSettings {

/** How long the caret blinks after the last key or click when the desktop says nothing. */
inline constexpr int DefaultBlinkTimeoutMs = 10000;

/**
 * The desktop's time after which the caret stops blinking, in milliseconds: the
 * gtk-cursor-blink-timeout (seconds) of the user's GTK settings, else of the system's,
 * else DefaultBlinkTimeoutMs. A value that is not a positive number is passed over.
 */
int CaretBlinkTimeoutMs();

/** The gtk-cursor-blink-timeout of the GTK settings file at path in ms; 0 when it has none. */
int BlinkTimeoutOfFile(const QString& path);

} // namespace DesktopSettings
