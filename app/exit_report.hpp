// exit_report.hpp -- what the program prints as a run ends, and the exit status it ends with.
#pragma once

#include <string>

#include "app/replay.hpp"
#include "ui/scenario.hpp"

namespace karnea {

// The playback's verdict on stdout (matched, stopped) or stderr (bad records, out of step);
// the exit status: 0, 2 for records that do not fit, 3 out of step.
int ReportPlayback(const std::string& file, const PlaybackResult& r);
// A script's failing line on stderr as "FILE:LINE: message"; 0 when it ran to its end, else 2.
int ReportScenario(const std::string& file, const ScenarioResult& r);
// The close's error (the records could not be saved) on stderr: the window showed it in a box,
// a headless run has only the terminal. `status`, or 1 in place of a 0.
int ReportCloseError(const std::string& error, int status);

}  // namespace karnea
