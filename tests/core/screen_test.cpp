// screen_test.cpp -- the controls' script names: what scenarios and the state dump call them.
#include "core/screen.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace karnea {
namespace {

TEST(ControlNames, EveryScriptNameFindsItsOwnControlAndNoOther) {
    std::set<std::string, std::less<>> seen;
    for (int i = 0; i < kControlCount; ++i) {
        const Ctl id = static_cast<Ctl>(i);
        const std::string_view name = Screen::Name(id);
        ASSERT_FALSE(name.empty()) << "control " << i;
        EXPECT_TRUE(seen.insert(std::string(name)).second) << name << " names two controls";
        EXPECT_EQ(Screen::Find(name), id) << name;
        EXPECT_EQ(Screen()[id].name, name);
    }
}

// Scenarios and dumps keep the window's old control names; the names in the code are not
// names there.
TEST(ControlNames, ScriptsUseTheWindowsNamesNotTheCodes) {
    struct Case {
        std::string_view script_name;
        Ctl id;
    };
    for (const Case& c : {Case{"Label9", Ctl::message_deco}, Case{"ex_cg4", Ctl::statue_picture},
                          Case{"start_box2", Ctl::select_page}, Case{"Memo3", Ctl::pattern_c_text},
                          Case{"lv_l", Ctl::lv_gauge}, Case{"cg", Ctl::cg}}) {
        EXPECT_EQ(Screen::Find(c.script_name), c.id) << c.script_name;
        EXPECT_EQ(Screen::Name(c.id), c.script_name);
    }
    for (const std::string_view code_name : {"statue_picture", "select_page", "message_deco"}) {
        EXPECT_EQ(Screen::Find(code_name), Ctl::None) << code_name;
    }
}

}  // namespace
}  // namespace karnea
