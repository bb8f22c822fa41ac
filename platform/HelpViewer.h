#pragma once

#include <functional>

class QWidget;

/** The program's help: HTML pages shown in a window of its own, one anchor per topic. */
namespace Platform {

/**
 * Opens the help window at the section of the context number. The window opens beside
 * the caller (by default the window that has the activation), wholly on the caller's
 * screen, frame included; while it is open, a later request shows its topic in the same
 * window. Escape and Ctrl+W close it.
 */
void ShowHelp(int context, QWidget* caller = nullptr);

/** The help window while it is open; null otherwise. */
QWidget* HelpWindow();

/** Installs a recorder; later help requests go to it and no window opens (tests). */
void SetHelpRecorder(std::function<void(int context)> recorder);

} // namespace Platform
