#pragma once

#include <cstdint>

/** Version codes of the systems the program knows. */
enum : int16_t
{
    OSV_WIN32S = 0,
    OSV_WIN95 = 1,
    OSV_NT3 = 2,
    OSV_NT4 = 3,
};

/**
 * The version code of the running system, set at the start of the program; dialogs offer
 * or hide controls by it.
 */
extern int16_t g_nWinVersion;
