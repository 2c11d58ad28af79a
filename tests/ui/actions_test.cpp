// actions_test.cpp -- the table of actions: the codes replays record and the names scenarios use
// stay as they are, each keyboard key and controller button presses one action, and the
// look-ups agree with each other.
#include "ui/actions.hpp"

#include <gtest/gtest.h>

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
        {"Enter", 13}, {"Space", 32},  {"Left", 37},   {"Up", 38},  {"Right", 39},
        {"Down", 40},  {"X", 88},      {"Z", 90},      {"Escape", 27}, {"F1", 112},
        {"CtrlQ", 0x151}, {"H", 72},   {"P", 80},      {"R", 82},   {"1", 49},
        {"2", 50},     {"4", 52},      {"Tab", 9},     {"Y", 89},   {"N", 78},
    };
    for (const Case& c : kCases) EXPECT_EQ(KeyOfScript(c.name), c.code) << c.name;
    EXPECT_EQ(Actions().size(), std::size(kCases));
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

TEST(Actions, EachKeyNameAndButtonPressesOneAction) {
    std::set<int> codes;
    std::set<std::string_view> names;
    std::set<std::pair<int, bool>> sdl;
    for (const Action& a : Actions()) {
        EXPECT_TRUE(codes.insert(a.key).second) << a.name;
        EXPECT_TRUE(names.insert(a.script).second) << a.name;
        EXPECT_TRUE(sdl.insert({a.sdl, a.ctrl}).second) << a.name;
        if (a.sdl_also != 0) {
            EXPECT_TRUE(sdl.insert({a.sdl_also, a.ctrl}).second) << a.name;
        }
    }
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
