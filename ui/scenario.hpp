// scenario.hpp -- scripted runs: ticks, keys, clicks, answers, set-up, screenshots and dumps.
// Implemented in scenario.cpp (the interpreter) and state_dump.cpp (DumpState).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/front_end.hpp"
#include "ui/pad_router.hpp"

namespace karnea {

// Where the script's ticks come from: virtual time headless, real ticks in a window.
class TickSource {
public:
    virtual ~TickSource() = default;
    // Runs n timer ticks; false when the window was closed meanwhile.
    virtual bool RunTicks(FrontEnd& fe, int n) = 0;
    // A controller's button (SDL's number) pressed or let go. Headless it goes straight to the
    // window's controller mapping through the bindings in force; a window presses it on a
    // virtual controller, which then arrives as any controller does. Empty on success, else
    // what went wrong.
    virtual std::string Pad(FrontEnd& fe, int button, bool down) {
        if (fe.CatchingKeys()) {
            if (down) fe.CatchButton(button);
            return {};
        }
        const PadBinding* bound = PadOfSdl(button);
        if (bound != nullptr) router_.Feed(fe, {down, bound->pad});
        return {};
    }

private:
    PadRouter router_;
};

struct ScenarioResult {
    bool ok = true;
    bool closed = false;  // the script closed the window (records written)
    int line = 0;         // the failing line
    std::string message;
};

// Runs a script line by line; stops at the first bad line.
ScenarioResult RunScenario(FrontEnd& fe, TickSource& ticks, std::string_view script);

// Sets a state field by its path ("my.hp", "combo", "EnemyPool[3].hp", "items.item_hp.on",
// "controls.start_box.visible") from a value text (integer, true/false, "quoted text").
// Returns an empty string on success, else what was wrong.
std::string SetStatePath(FrontEnd& fe, std::string_view path, std::string_view value);

// The whole state as one JSON object.
std::string DumpState(FrontEnd& fe);

}  // namespace karnea
