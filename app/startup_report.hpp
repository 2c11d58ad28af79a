// startup_report.hpp -- how long the window took from the process's start to its first frame.
#pragma once

#include <optional>

namespace karnea {

// With KARNEA_STARTUP_REPORT set, the window writes one line to stderr when its first frame has
// been presented: "karnea6: first frame presented 84.2 ms after start". The start is the launch
// time the variable gives, in nanoseconds since the epoch (as `date +%s%N` prints it) within
// the last minute, or, for any other value (say 1), the program's own start: a clock read
// before its static objects are made. (The process's start time in /proc would count from the
// shell that became the game, as scripts/play does after building it.)
class StartupReport {
public:
    // nullopt when the variable is unset or empty.
    static std::optional<StartupReport> FromEnvironment();
    // Milliseconds from the start until now.
    double ElapsedMs() const;
    // Writes the line, the first time only.
    void FirstFramePresented();

private:
    enum class Base { kRealtime, kMonotonic };
    StartupReport(Base base, double start_ms) : base_(base), start_ms_(start_ms) {}
    Base base_;
    double start_ms_;  // on the clock of base_
    bool reported_ = false;
};

}  // namespace karnea
