// actions.hpp -- the keys the game knows: their codes, which the game and its replays use, and
// the table of actions that says which keyboard keys and controller button press each, by what
// name the scenario language knows them and how the hint line and the help box tell of them.
// A new key is one more row in actions.cpp and its handler.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/sdl/sdl_gamepad.hpp"

namespace karnea {

// Virtual-key codes of the keys the game knows.
enum Key : int {
    kKeyEnter = 13,
    kKeySpace = 32,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyX = 88,
    kKeyZ = 90,
    kKeyEscape = 27,  // answers No in a message box; quit on the title, Space in a run
    // The window's keys, handled before the game's and recorded like the game's.
    kKeyF1 = 112,            // the help box
    kKeyCtrlQ = 0x100 | 81,  // quit, anywhere
    // The keys of the screens beside the game (the game ignores them).
    kKeyH = 72,  // title: the table of best runs
    kKeyP = 80,  // select screen: stage practice
    kKeyR = 82,  // title: the replay theatre
    kKeyO = 79,  // title, or a paused run: the options
    kKey1 = 49,  // replay speeds
    kKey2 = 50,
    kKey4 = 52,
    // The keys of the window's boxes (nothing else sees them).
    kKeyTab = 9,  // the next button
    kKeyY = 89,   // Yes
    kKeyN = 78,   // No
};

// Whether a key acts only in a box: without one it goes nowhere and is not recorded.
constexpr bool BoxOnlyKey(int key) { return key == kKeyTab || key == kKeyY || key == kKeyN; }

// SDL's keycodes as plain numbers, so that the table needs no SDL: a printable key's keycode is
// its character, any other key's its scancode with bit 30 set. app/ checks them against SDL's.
constexpr int SdlKeyOf(char c) { return static_cast<unsigned char>(c); }
constexpr int SdlKeyOfScancode(int scancode) { return scancode | (1 << 30); }
// SDL's game controller buttons by their numbers (SDL_CONTROLLER_BUTTON_*).
enum class SdlButton : int {
    kA = 0,
    kB = 1,
    kX = 2,
    kY = 3,
    kBack = 4,
    kStart = 6,
    kLeftShoulder = 9,
    kRightShoulder = 10,
    kDpadUp = 11,
    kDpadDown = 12,
    kDpadLeft = 13,
    kDpadRight = 14,
};

// A controller button and what it stands for.
struct PadBinding {
    PadKey pad;             // the window's name for it (the pad router says what it does)
    SdlButton button;       // SDL's
    std::string_view name;  // the scenario language's ("pad press Start")
};

// The window's own keys, taken before the game's (which never sees them) and not recorded.
enum class WindowKey {
    kNone,
    kScreenshot,
    kFullscreen,
    kScaleDown,
    kScaleUp,
    kMusicDown,
    kMusicUp,
    kEffectsDown,
    kEffectsUp,
    kMute,
};

// One "keys: what they do" line of the hint line or the help box. An entry with empty keys
// starts a new section titled `what`.
struct KeyGuideEntry {
    std::string_view keys;
    std::string_view what;
};

enum class HelpSection { kGame, kWindow };

// One thing the player presses and everything that presses it. A key with two meanings has a
// row for each, alike but for the name and the help line; the first is the one looked up.
struct Action {
    std::string_view name;  // what it does
    // The name of its binding, the keys and button the player chose for it (ui/bindings.hpp),
    // in settings.txt; empty on a second row of a key, which shares the first row's.
    std::string_view bind{};
    std::string_view label{};             // its name on the options screen (with `bind`)
    int key = 0;                          // the game's code, as replays record it (0: the window's)
    int sdl = 0;                          // the SDL keycode that presses it
    int sdl_also = 0;                     // another one (0: none)
    bool ctrl = false;                    // only with Ctrl held
    WindowKey window = WindowKey::kNone;  // the window's own key it is
    WindowKey window_shift = WindowKey::kNone;  // the same with Shift held (kNone: as without)
    std::string_view script{};                  // the scenario language's name ("key down Enter")
    std::optional<PadBinding> pad{};            // the controller button that stands for it
    // Its line in the help box (empty keys: told in a neighbour's line), in its section.
    HelpSection section = HelpSection::kGame;
    KeyGuideEntry help{};
    // Its place on the title's hint line (0: not there) and the entry there.
    int hint_at = 0;
    KeyGuideEntry hint{};
    // Its place in the help box's controller section (0: not there) and the line there.
    int pad_help_at = 0;
    KeyGuideEntry pad_help{};
};

// Every action, in the help box's order.
std::span<const Action> Actions();
// The look-ups below by keycode and by button go through the bindings in force
// (ui/bindings.hpp), the table's own keys and buttons until the player changes them.
// The game's key an SDL keycode presses (ctrl: Ctrl is held); 0 for none.
int KeyOfSdl(int sdl, bool ctrl);
// The game's key a scenario names ("Enter", "CtrlQ"); 0 for none.
int KeyOfScript(std::string_view name);
// The game's key a controller button stands for; 0 for none.
int KeyOfPad(PadKey pad);
// The controller button a scenario names ("Start", "RB"); nullptr for none.
const PadBinding* PadOfScript(std::string_view name);
// The controller button SDL numbers so; nullptr for none.
const PadBinding* PadOfSdl(int button);
// SDL's number of a controller button; -1 for one no action has.
int SdlButtonOf(PadKey pad);
// The window's own key an SDL keycode is (shift: Shift is held); kNone for none.
WindowKey WindowKeyOfSdl(int sdl, bool shift);

}  // namespace karnea
