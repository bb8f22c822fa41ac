/*
 * Keeps one process-wide flag that starts false and only turns true.
 */
#include "StopState.h"

namespace {

bool g_bStopping = false;

} // namespace

bool StopState::IsStopping()
{
    return g_bStopping;
}

void StopState::Begin()
{
    g_bStopping = true;
}
