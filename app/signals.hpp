// signals.hpp -- SIGTERM and SIGINT as a request to close, with a deadline.
#pragma once

namespace karnea {

// Installs handlers for SIGTERM and SIGINT that only set a flag, read by the event loop, which
// then saves and closes as the window's close button does. Should the process still be alive
// `deadline_ms` after the first signal (its loop blocked somewhere), it ends at once with exit
// status 1 and one line on stderr; a second signal ends it at once too.
void InstallQuitSignals(int deadline_ms);
// A quit signal has arrived.
bool QuitSignalled();

}  // namespace karnea
