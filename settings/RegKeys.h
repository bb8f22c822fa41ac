#pragma once

#include <QString>

/** Registry key paths, opened in this order at start-up. */
namespace RegKeys {
inline const QString Root = QStringLiteral("Software\\Plumtak1");
inline const QString Users = QStringLiteral("Software\\Plumtak1\\LocalUsers");
inline const QString Bitmaps = QStringLiteral("Software\\Plumtak1\\Bitmaps");
inline const QString Font = QStringLiteral("Software\\Plumtak1\\DefaultFont");
inline const QString Notes = QStringLiteral("Software\\Plumtak1\\LocalNotes");
/** The value of Root that turns the desktop notifications off (0) or on. */
inline constexpr const char* kDesktopNotifications = "DesktopNotifications";
} // namespace RegKeys
