// startup_report.hpp -- how long the window took from the process's start to its first frame.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace karnea {

// With KARNEA_STARTUP_REPORT set, the window writes one line to stderr when its first frame has
// been presented: "karnea6: first frame presented 84.2 ms after start". The start is the launch
// time the variable gives, in nanoseconds since the epoch (as `date +%s%N` prints it) within
// the last minute, or, for any other value (say 1), the process's start time from
// /proc/self/stat, which counts in 10 ms ticks.
class StartupReport {
public:
    // nullopt when the variable is unset or empty, or the start time cannot be read.
    static std::optional<StartupReport> FromEnvironment();
    // Milliseconds from the start until now.
    double ElapsedMs() const;
    // Writes the line, the first time only.
    void FirstFramePresented();

    // The start time in the process's stat line (field 22, in clock ticks since boot); the
    // command name in parentheses may hold spaces and parentheses of its own.
    static std::optional<unsigned long long> StartTicks(std::string_view stat_line);

private:
    enum class Base { kRealtime, kBoottime };
    StartupReport(Base base, double start_ms) : base_(base), start_ms_(start_ms) {}
    Base base_;
    double start_ms_;  // on the clock of base_
    bool reported_ = false;
};

}  // namespace karnea
