// run_start_test.cpp -- from the title through the select screen into a run, end to end.
#include <gtest/gtest.h>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

// The dump is taken one tick into the run, so it shows the values after the first frame, with the
// invuln count already at 1. The panel texts must agree with the fields above them: energy 2
// appears as two stars, and the lines are parted by \r.
TEST(RunStart, EnterTwiceStartsTioWithHerValuesAndTheStatusPanelFollows) {
    GameFolder folder;
    const RunResult r = RunScript(folder, R"(tick 1
press Enter
press Enter
tick 1
dump run.json
screenshot run.png
)");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto d = ReadJson(folder / "run.json");
    ASSERT_TRUE(d.has_value());
    const Json& my = (*d)["my"];
    EXPECT_FALSE((*d)["controls"]["start_box"]["visible"].boolean);
    EXPECT_EQ(my["name"].text, "ティオ");
    EXPECT_EQ(my["hp"].number, 3);
    EXPECT_EQ(my["energy"].number, 2);
    EXPECT_EQ(my["energy_max"].number, 5);
    EXPECT_EQ(my["speed_max"].number, 6);
    EXPECT_EQ(my["friction"].number, 2);
    EXPECT_EQ(my["play_count"].number, 1);
    EXPECT_EQ(my["x"].number, 150);
    EXPECT_EQ(my["y"].number, 300);
    EXPECT_EQ(my["invuln"].number, 1);
    EXPECT_EQ((*d)["controls"]["state_l"]["text"].text,
              "名前ティオ\r\rHP:3\r\rエナジー:★★\r\r弾:0\r\rSTAGE:1\r距離:1Km\r\r"
              "スコア:0pt.\r(Hi-score:0pt.)");
    EXPECT_EQ((*d)["controls"]["lv_l2"]["text"].text, "LV:0\rExp.:0/10");
    EXPECT_EQ((*d)["gauges"]["combo_l"]["max"].number, 90);
}

TEST(RunStart, TheCatFliesAndFiresFromTheKeyboard) {
    GameFolder folder;
    const RunResult r = RunScript(folder, R"(tick 1
press Enter
press Enter
key down Right
tick 5
key up Right
key down Z
tick 4
dump run.json
)");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto d = ReadJson(folder / "run.json");
    ASSERT_TRUE(d.has_value());
    // The five ticks with Right held add 3, 4, 5, 6 and 6, as the speed grows by one up to
    // speed_max 6. After the release friction 2 leaves steps of 4 and 2, and the last two ticks
    // add nothing: 150 + 24 + 6 = 180.
    EXPECT_EQ((*d)["my"]["x"].number, 150 + 3 + 4 + 5 + 6 + 6 + 4 + 2);
    EXPECT_EQ((*d)["fire_z"].number, 2);
    EXPECT_GE((*d)["pools"]["ShotPool"].items.size(), 2u);
    EXPECT_GE((*d)["my"]["shot_count"].number, 2);
}

}  // namespace
}  // namespace karnea::testing
