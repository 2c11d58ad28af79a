// soak_test.cpp -- a whole run through the seven stages and the ending, end to end.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

// Each stage: the schedule from 0 Km with Z held until the boss is near, the boss left alone
// for 300 frames (the clock must wait for it), then its fall stands in for the fight and the
// tally leads to the next stage. The cat is kept protected and healed every 100 frames.
std::string SevenStageScript() {
    const std::string guard = "set my.invuln 100000\nset my.hp 9\n";
    std::string s = "tick 1\npress Enter\npress Enter\n";
    for (int stage = 0; stage < 7; ++stage) {
        s += "key down Z\n";
        for (int i = 0; i < 9; ++i) s += guard + "tick 100\n";
        s += "key up Z\n";
        for (int i = 0; i < 4; ++i) s += guard + "tick 100\n";
        s += "dump stage";  // in three steps: GCC 12 for i386 warns wrongly of the one-line sum
        s += std::to_string(stage);
        s += ".json\n";
        s += "set my.km 1010\ntick 75\n";
    }
    s += "dump clear.json\nanswer ok\ntick 1200\ndump ending.json\nscreenshot ending.png\n";
    return s;
}

TEST(Soak, ARunPlaysEveryStageToTheEnding) {
    GameFolder folder;
    const RunResult r = RunScript(folder, SevenStageScript(), 5);
    ASSERT_EQ(r.status, 0) << r.output;
    for (int stage = 0; stage < 7; ++stage) {
        const auto d = ReadJson(folder / ("stage" + std::to_string(stage) + ".json"));
        ASSERT_TRUE(d.has_value()) << stage;
        EXPECT_EQ((*d)["my"]["stage"].number, stage);
        EXPECT_EQ((*d)["my"]["km"].number, 1000) << "the clock waits for the boss";
        bool boss = false;
        for (const Json& e : (*d)["pools"]["EnemyPool"].items) boss |= e["slots"][1].number == 1;
        EXPECT_TRUE(boss) << "stage " << stage << " has its boss on the field";
    }
    const auto clear = ReadJson(folder / "clear.json");
    ASSERT_TRUE(clear.has_value());
    EXPECT_EQ((*clear)["dialog"]["text"].text, "GAME CLEAR!!");
    const auto ending = ReadJson(folder / "ending.json");
    ASSERT_TRUE(ending.has_value());
    EXPECT_EQ((*ending)["my"]["stage"].number, 7);
    EXPECT_TRUE((*ending)["ending"].boolean);
    EXPECT_TRUE((*ending)["game_over"].boolean);
    EXPECT_LE((*ending)["my"]["km"].number, 999);
    EXPECT_GT((*ending)["my"]["score"].number, 0);
}

}  // namespace
}  // namespace karnea::testing
