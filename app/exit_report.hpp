// exit_report.hpp -- what the program prints as a run ends, and the exit status it ends with.
#pragma once

#include <string>

#include "app/replay.hpp"

namespace karnea {

// The playback's verdict on stdout (matched, stopped) or stderr (bad records, out of step);
// the exit status: 0, 2 for records that do not fit, 3 out of step.
int ReportPlayback(const std::string& file, const PlaybackResult& r);

}  // namespace karnea
