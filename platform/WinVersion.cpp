/*
 * Holds the process-wide system version code, which starts as OSV_NT4.
 */
#include "WinVersion.h"

int16_t g_nWinVersion = OSV_NT4;
