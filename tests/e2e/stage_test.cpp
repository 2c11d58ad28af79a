// stage_test.cpp -- a stage boss, the tally and the stage change, and the game clear, end to end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

// Frames allowed for the shot to reach the boss, and frames kept for the tally after it. The tally
// needs 70 frames, from 1010 to the next stage; with a fall at frame 29 at the latest, frame 99 is
// the last one needed, and 105 are dumped.
constexpr int kKillTicks = 30;
constexpr int kTallyTicks = 75;

std::string FrameDump(int i) { return "frame" + std::to_string(i) + ".json"; }

// Looks for the enemy's record number, not its place in the list: the first listed item can be
// record 1.
bool HasEnemy(const Json& dump, long long index) {
    for (const Json& e : dump["pools"]["EnemyPool"].items) {
        if (e["index"].number == index) return true;
    }
    return false;
}

// Stage 0 from distance 998: the boss enters, is brought to one hit point in front of the
// cat and shot; a dump after every frame from the shot to the next stage.
std::string BossScript() {
    // Distance 998 is one tick short of the boss. The 20 ticks that follow give the clock time to
    // run on if it did not wait. The boss is then put at x 150, above the cat's starting place at
    // (150, 300), with one hit point, so that a single shot fells it.
    std::string s = R"(tick 1
press Enter
press Enter
set my.km 998
set my.hp 5
tick 1
dump spawn.json
tick 20
dump held.json
set EnemyPool[1].x 150
set EnemyPool[1].y 150
set EnemyPool[1].hp 1
press Z
)";
    // A dump after each single tick lets the test find the frame of the fall afterwards, instead
    // of relying on a fixed one.
    for (int i = 0; i < kKillTicks + kTallyTicks; ++i) s += "tick 1\ndump " + FrameDump(i) + "\n";
    return s;
}

TEST(StageScript, TheBossHoldsTheClockAndItsFallRunsTheTallyIntoTheNextStage) {
    GameFolder folder;
    const RunResult r = RunScript(folder, BossScript());
    ASSERT_EQ(r.status, 0) << r.output;

    const auto spawn = ReadJson(folder / "spawn.json");
    ASSERT_TRUE(spawn.has_value());
    EXPECT_EQ((*spawn)["my"]["km"].number, 999);
    // The first enemy of the process takes record 1 (the cursor starts at 0).
    ASSERT_EQ((*spawn)["pools"]["EnemyPool"].items.size(), 1u);
    const Json& boss = (*spawn)["pools"]["EnemyPool"][0];
    EXPECT_EQ(boss["index"].number, 1);
    EXPECT_EQ(boss["slots"][2].number, 3) << "kind 3";
    EXPECT_EQ(boss["slots"][1].number, 1) << "a boss";
    EXPECT_EQ(boss["slots"][3].number, 150);

    const auto held = ReadJson(folder / "held.json");
    ASSERT_TRUE(held.has_value());
    // The boss came at 999 and 20 ticks have passed, yet the distance is only 1000: the clock is
    // being held.
    EXPECT_EQ((*held)["my"]["km"].number, 1000);
    EXPECT_TRUE(HasEnemy(*held, 1));

    std::vector<Json> frames;
    for (int i = 0; i < kKillTicks + kTallyTicks; ++i) {
        auto d = ReadJson(folder / FrameDump(i));
        ASSERT_TRUE(d.has_value()) << FrameDump(i);
        frames.push_back(std::move(*d));
    }
    int fall = 0;
    // Counts the frames in which the clock still stands. It ends at the first frame with another
    // distance, or at the limit, which the assertion below reports.
    while (fall < kKillTicks && frames[fall]["my"]["km"].number == 1000) {
        EXPECT_TRUE(HasEnemy(frames[fall], 1)) << "the clock holds only while the boss lives";
        ++fall;
    }
    ASSERT_LT(fall, kKillTicks) << "the boss never fell";
    const Json& down = frames[fall];
    // The fall takes the clock from 1000 to 1010 within one frame, and the boss and all bullets
    // are gone in that same dump.
    EXPECT_EQ(down["my"]["km"].number, 1010);
    EXPECT_FALSE(HasEnemy(down, 1));
    EXPECT_TRUE(down["pools"]["BulletPool"].items.empty()) << "every bullet is cleared";

    // Finds a tally frame by its distance. The fall is 1010 and each frame adds one, so at(1015)
    // is frames[fall + 5]. This holds up to 1079, since the next frame belongs to the new stage.
    auto at = [&](int km) -> const Json& { return frames[fall + km - 1010]; };
    ASSERT_LE(fall + 70, kKillTicks + kTallyTicks - 1);
    EXPECT_EQ(at(1014)["my"]["km"].number, 1014);
    // Hit points and energy each rise by one on reaching 1015, measured against the frame before,
    // so their earlier values do not matter.
    EXPECT_EQ(at(1015)["my"]["hp"].number, at(1014)["my"]["hp"].number + 1);
    EXPECT_EQ(at(1015)["my"]["energy"].number, at(1014)["my"]["energy"].number + 1);

    const long long shots = at(1049)["my"]["shot_count"].number;
    EXPECT_GE(shots, 1);
    // Every shot fired costs 100 points, taken once on reaching 1050: 3 shots would lower the
    // score by 300. The next line makes sure that 1051 does not take them again.
    EXPECT_EQ(at(1050)["my"]["score"].number, at(1049)["my"]["score"].number - shots * 100);
    EXPECT_EQ(at(1051)["my"]["score"].number, at(1050)["my"]["score"].number);

    EXPECT_EQ(at(1079)["my"]["stage"].number, 0);
    EXPECT_EQ(at(1079)["my"]["km"].number, 1079);
    // Counting on would give 1080 here; instead the stage goes up and the distance, shot count and
    // best combo start from 0.
    const Json& next = frames[fall + 70];
    EXPECT_EQ(next["my"]["stage"].number, 1);
    EXPECT_EQ(next["my"]["km"].number, 0);
    EXPECT_EQ(next["my"]["shot_count"].number, 0);
    EXPECT_EQ(next["max_combo"].number, 0);
}

TEST(StageScript, ClearingStageSixShowsGameClearThenTheEndingWhichXLeavesFrom100) {
    GameFolder folder;
    // From 1078, two ticks reach 1080 and open the box, and ten more under it reach 1090. The
    // answer alone starts the ending at 0, without a tick. Then 12 + 87 = 99 ticks put the first X
    // one short of 100, where it must do nothing; after one more tick the second X opens the
    // title.
    const RunResult r = RunScript(folder, R"(tick 1
press Enter
press Enter
set my.stage 6
set my.km 1078
tick 2
dump box.json
tick 10
dump under.json
answer ok
dump ending.json
tick 12
dump staff.json
tick 87
press X
dump early.json
tick 1
press X
dump title.json
)");
    ASSERT_EQ(r.status, 0) << r.output;

    const auto box = ReadJson(folder / "box.json");
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ((*box)["dialog"]["text"].text, "GAME CLEAR!!");
    EXPECT_EQ((*box)["dialog"]["buttons"][0].text, "OK");
    EXPECT_EQ((*box)["my"]["stage"].number, 6);

    const auto under = ReadJson(folder / "under.json");
    ASSERT_TRUE(under.has_value());
    EXPECT_EQ((*under)["my"]["km"].number, 1090) << "frames run on under the box";
    EXPECT_EQ((*under)["my"]["stage"].number, 6);
    EXPECT_FALSE((*under)["ending"].boolean);
    EXPECT_FALSE((*under)["dialog"].is_null());

    const auto ending = ReadJson(folder / "ending.json");
    ASSERT_TRUE(ending.has_value());
    EXPECT_TRUE((*ending)["dialog"].is_null());
    EXPECT_EQ((*ending)["my"]["stage"].number, 7);
    EXPECT_EQ((*ending)["my"]["km"].number, 0);
    EXPECT_EQ((*ending)["my"]["hp"].number, 0);
    EXPECT_EQ((*ending)["my"]["invuln"].number, 0);
    EXPECT_TRUE((*ending)["ending"].boolean);
    EXPECT_TRUE((*ending)["game_over"].boolean);

    const auto staff = ReadJson(folder / "staff.json");
    ASSERT_TRUE(staff.has_value());
    bool rolling = false;
    for (const Json& fx : (*staff)["effects"].items) {
        // Both the kind and the text must match on the same effect, so another effect of kind 4 is
        // not enough.
        rolling |= fx["fx_kind"].number == 4 && fx["fx_text"].text == "STAFF";
    }
    EXPECT_TRUE(rolling) << "the staff roll starts at 10";

    const auto early = ReadJson(folder / "early.json");
    ASSERT_TRUE(early.has_value());
    EXPECT_EQ((*early)["my"]["km"].number, 99);
    EXPECT_FALSE((*early)["controls"]["start_box"]["visible"].boolean);
    const auto title = ReadJson(folder / "title.json");
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ((*title)["my"]["km"].number, 100);
    EXPECT_TRUE((*title)["controls"]["start_box"]["visible"].boolean);
}

TEST(StageScript, TheEndingNeverReachesTheBossDistance) {
    GameFolder folder;
    const RunResult r = RunScript(folder, R"(tick 1
press Enter
press Enter
set my.stage 6
set my.km 1079
tick 1
answer ok
tick 1200
dump late.json
)");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto late = ReadJson(folder / "late.json");
    ASSERT_TRUE(late.has_value());
    EXPECT_EQ((*late)["my"]["stage"].number, 7);
    // The distance must be 998, one short of the boss's entry, with the stage still 7.
    EXPECT_EQ((*late)["my"]["km"].number, 998);
}

}  // namespace
}  // namespace karnea::testing
