#pragma once

#include "settings/HeadlessSettings.h"

/** Settings without windows: no first-run dialog, no message shown. */
using CTestSettings = CHeadlessSettings;
