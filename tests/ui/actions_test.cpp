// actions_test.cpp -- the table of actions: the codes replays record and the names scenarios use
// stay as they are, each keyboard key and controller button presses one action, and the
// look-ups agree with each other.
#include "ui/actions.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace karnea {
namespace {

// What replays and scenarios hold: a name or a code changed here breaks recorded files.
TEST(Actions, ScriptNamesKeepTheCodesReplaysRecord) {
    struct Case {
        std::string_view name;
        int code;
    };
    constexpr Case kCases[] = {
        {"Enter", 13},    {"Space", 32}, {"Left", 37}, {"Up", 38},     {"Right", 39},
        {"Down", 40},     {"X", 88},     {"Z", 90},    {"Escape", 27}, {"F1", 112},
        {"CtrlQ", 0x151}, {"H", 72},     {"P", 80},    {"R", 82},      {"1", 49},
        {"2", 50},        {"4", 52},     {"Tab", 9},   {"Y", 89},      {"N", 78},
    };
    for (const Case& c : kCases) EXPECT_EQ(KeyOfScript(c.name), c.code) << c.name;
    for (const std::string_view unknown : {"", "enter", "Q", "M", "F12", "Start"}) {
        EXPECT_EQ(KeyOfScript(unknown), 0) << unknown;
    }
}

TEST(Actions, SdlKeysFindTheirKeyAndCtrlOnlyMattersForCtrlQ) {
    struct Case {
        int sdl;
        bool ctrl;
        int key;
    };
    const Case kCases[] = {
        {SdlKeyOf('\r'), false, kKeyEnter},
        {SdlKeyOfScancode(88), false, kKeyEnter},  // the keypad's Enter
        {SdlKeyOf('q'), false, 0},
        {SdlKeyOf('q'), true, kKeyCtrlQ},
        {SdlKeyOf('z'), true, kKeyZ},
        {SdlKeyOfScancode(80), false, kKeyLeft},
        {SdlKeyOfScancode(58), false, kKeyF1},
        {SdlKeyOf('m'), false, 0},  // the window's mute: not a game key
        {0, false, 0},
    };
    for (const Case& c : kCases) EXPECT_EQ(KeyOfSdl(c.sdl, c.ctrl), c.key) << c.sdl;
}

// A keycode presses one key; a key with two meanings has two rows that differ only in what
// they tell.
TEST(Actions, EachKeyboardKeyPressesOneKey) {
    std::map<int, const Action*> by_code;
    std::map<std::pair<int, bool>, std::string_view> by_sdl;
    std::map<std::string_view, int> by_script;
    for (const Action& a : Actions()) {
        if (!a.script.empty()) {
            const auto [it, first] = by_script.emplace(a.script, a.key);
            EXPECT_EQ(it->second, a.key) << a.script << " names two keys";
        }
        EXPECT_NE(a.sdl, 0) << a.name;
        EXPECT_EQ(a.key == 0, a.window != WindowKey::kNone)
            << a.name;  // the game's or the window's
        EXPECT_EQ(a.key == 0, a.script.empty()) << a.name;
        if (a.key != 0) {
            const auto [it, first] = by_code.emplace(a.key, &a);
            if (!first) {
                EXPECT_EQ(it->second->sdl, a.sdl) << a.name;
                EXPECT_EQ(it->second->script, a.script) << a.name;
                EXPECT_EQ(it->second->pad.has_value(), a.pad.has_value()) << a.name;
                continue;
            }
        }
        for (const int sdl : {a.sdl, a.sdl_also}) {
            if (sdl == 0) continue;
            const auto [it, first] = by_sdl.emplace(std::pair{sdl, a.ctrl}, a.name);
            EXPECT_TRUE(first) << a.name << " and " << it->second;
        }
    }
}

TEST(Actions, WindowKeysTakeShiftOnlyWhereTheyHaveAShiftedMeaning) {
    const int f7 = SdlKeyOfScancode(64);
    EXPECT_EQ(WindowKeyOfSdl(f7, false), WindowKey::kMusicDown);
    EXPECT_EQ(WindowKeyOfSdl(f7, true), WindowKey::kEffectsDown);
    EXPECT_EQ(WindowKeyOfSdl(SdlKeyOf('m'), true), WindowKey::kMute);
    EXPECT_EQ(WindowKeyOfSdl(SdlKeyOf('\r'), false), WindowKey::kNone);  // the game's Enter
    EXPECT_EQ(WindowKeyOfSdl(SdlKeyOf('z'), false), WindowKey::kNone);
}

// Every controller input the window knows has one button and one name, and each look-up finds
// the same row.
TEST(Actions, EveryControllerInputHasOneButtonAndOneName) {
    std::set<int> buttons;
    std::set<std::string_view> names;
    for (int i = 0; i < kPadKeys; ++i) {
        const auto pad = static_cast<PadKey>(i);
        const int button = SdlButtonOf(pad);
        ASSERT_GE(button, 0) << i;
        EXPECT_TRUE(buttons.insert(button).second) << i;
        const PadBinding* by_button = PadOfSdl(button);
        ASSERT_NE(by_button, nullptr) << i;
        EXPECT_EQ(by_button->pad, pad);
        EXPECT_TRUE(names.insert(by_button->name).second) << by_button->name;
        const PadBinding* by_name = PadOfScript(by_button->name);
        ASSERT_NE(by_name, nullptr);
        EXPECT_EQ(by_name->pad, pad);
        EXPECT_NE(KeyOfPad(pad), 0) << i;
    }
    EXPECT_EQ(PadOfSdl(5), nullptr);  // the guide button: the game does not use it
    EXPECT_EQ(PadOfScript("Select"), nullptr);
}

}  // namespace
}  // namespace karnea
