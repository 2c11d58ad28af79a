// clock.hpp -- the clock behind the frame gate: real in the window, virtual in the runner.
#pragma once

#include <chrono>

#include "platform/exact_double.hpp"

namespace karnea {

// The date-time of the gate, in days (the unit of next_frame_at).
class Clock {
public:
    virtual ~Clock() = default;
    virtual double NowDays() const = 0;
};

constexpr double kMsPerDay = 86400000.0;
constexpr double kClockStartDays = 46000.0;  // any date well past zero

// kClockStartDays + ms / kMsPerDay, each step rounded to a double as a 64-bit x86 rounds it:
// the same bits on every processor.
constexpr double DaysAfterStart(double ms) {
    return ExactSum(kClockStartDays, ExactQuotient(ms, static_cast<std::uint32_t>(kMsPerDay)));
}

class SteadyClock final : public Clock {
public:
    double NowDays() const override {
        const auto ms = std::chrono::duration<double, std::milli>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
        return DaysAfterStart(ms);
    }
};

// Advanced by hand: each tick of the headless runner moves it by one tick period.
class VirtualClock final : public Clock {
public:
    double NowDays() const override { return DaysAfterStart(ms_); }
    void AdvanceMs(double ms) { ms_ += ms; }

private:
    double ms_ = 0.0;
};

}  // namespace karnea
