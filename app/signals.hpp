// signals.hpp -- SIGTERM, SIGINT and SIGHUP as a request to close, with a deadline that never
// cuts a save.
#pragma once

namespace karnea {

// Installs handlers for SIGTERM, SIGINT and SIGHUP that only set a flag, read by the loop of
// every mode, which then closes as the window's close button does. A signal that was ignored
// when the game started (SIGHUP under nohup) stays ignored. A watchdog thread ends the process
// when the close makes no progress for `deadline_ms` (no save starts or ends: the loop is
// blocked somewhere), and at once on a second signal of the same kind; either way it first lets
// a save under way finish, and its one line on stderr says what was saved since the signal.
void InstallQuitSignals(int deadline_ms);
// A quit signal has arrived; the first one's name ("SIGTERM").
bool QuitSignalled();
const char* QuitSignalName();
// Everything the close had to save is saved, and the program ends with `status`: the watchdog,
// should it still have to end the process, ends it with that status.
void CloseSaved(int status);

}  // namespace karnea
