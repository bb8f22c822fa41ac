#pragma once

/**
 * Whether the program is stopping: a signal, the session's end or the end of the event loop
 * began a stop, and from then on no dialog or message box may wait for the user.
 */
namespace StopState {

/** True once a stop began. */
bool IsStopping();
/** A stop begins; it is never undone in this run. */
void Begin();

} // namespace StopState
