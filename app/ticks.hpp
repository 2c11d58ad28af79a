// ticks.hpp -- the timer's period, and the tick sources of the modes without a window.
#pragma once

#include "app/signals.hpp"
#include "platform/clock.hpp"
#include "ui/front_end.hpp"
#include "ui/scenario.hpp"

namespace karnea {

constexpr double kTickMs = 62.5;  // a 50 ms timer on a 15.625 ms clock

// Headless: each tick moves the virtual clock by one tick period, but not while the replay
// theatre holds the window: the game's recording knows nothing of those ticks. A quit signal
// closes the game as the window's close button does.
class VirtualTicks final : public TickSource {
public:
    explicit VirtualTicks(VirtualClock& c) : clock_(c) {}
    bool RunTicks(FrontEnd& fe, int n) override {
        for (int i = 0; i < n; ++i) {
            if (QuitSignalled()) {
                fe.FormClose();
                fe.FormDestroy();
                return false;
            }
            if (!fe.ScreenCovers()) clock_.AdvanceMs(kTickMs);
            fe.Tick();
        }
        return true;
    }

private:
    VirtualClock& clock_;
};

// Headless playback: the replay moves its own clock; a quit signal stops it.
class BareTicks final : public TickSource {
public:
    bool RunTicks(FrontEnd& fe, int n) override {
        for (int i = 0; i < n; ++i) {
            if (QuitSignalled()) return false;
            fe.Tick();
        }
        return true;
    }
};

}  // namespace karnea
