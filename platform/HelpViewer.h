#pragma once

#include <functional>

/** The program's help: HTML pages shown in a window of its own, one anchor per topic. */
namespace Platform {

/** Opens the help window at the section of the context number. */
void ShowHelp(int context);

/** Installs a recorder; later help requests go to it and no window opens (tests). */
void SetHelpRecorder(std::function<void(int context)> recorder);

} // namespace Platform
