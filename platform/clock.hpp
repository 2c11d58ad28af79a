// clock.hpp -- the clock behind the frame gate: real in the window, virtual in the runner.
#pragma once

#include <chrono>

namespace karnea {

// The date-time of the gate, in days (the unit of next_frame_at).
class Clock {
public:
    virtual ~Clock() = default;
    virtual double NowDays() const = 0;
};

constexpr double kMsPerDay = 86400000.0;

class SteadyClock final : public Clock {
public:
    double NowDays() const override {
        const auto ms = std::chrono::duration<double, std::milli>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
        return kStartDays + ms / kMsPerDay;
    }

private:
    static constexpr double kStartDays = 46000.0;  // any date well past zero
};

// Advanced by hand: each tick of the headless runner moves it by one tick period.
class VirtualClock final : public Clock {
public:
    double NowDays() const override { return kStartDays + ms_ / kMsPerDay; }
    void AdvanceMs(double ms) { ms_ += ms; }

private:
    static constexpr double kStartDays = 46000.0;
    double ms_ = 0.0;
};

}  // namespace karnea
