#pragma once

/** Facts about the desktop's notification area. */
namespace Platform {

/**
 * True when the notification area is a StatusNotifierItem host (KDE Plasma, GNOME with
 * the AppIndicator extension and others): such hosts report a click as one activation
 * and never a double click, so a single click must do what a double click does.
 */
bool TrayReportsOnlySingleClicks();

} // namespace Platform
