// enemies_test.cpp -- enemies in a real run: shot down by the cat's main shots, end to end.
#include <gtest/gtest.h>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

const Json* FindRecord(const Json& pool, long long index) {
    for (const Json& r : pool.items) {
        if (r["index"].number == index) return &r;
    }
    return nullptr;
}

// A still target (kind 9 has no script) straight above the cat, then one press of Z at a
// time: each shot rises from the cat and takes one hit point.
TEST(Enemies, MainShotsShootAnEnemyDown) {
    GameFolder folder;
    const RunResult r = RunScript(folder, R"(tick 1
press Enter
press Enter
set EnemyPool[40].kind 9
set EnemyPool[40].x 150
set EnemyPool[40].y 200
set EnemyPool[40].size 10
set EnemyPool[40].hp 2
set EnemyPool[40].alive 1
press Z
tick 10
dump hit.json
press Z
tick 10
dump down.json
)");
    ASSERT_EQ(r.status, 0) << r.output;

    const auto hit = ReadJson(folder / "hit.json");
    ASSERT_TRUE(hit.has_value());
    const Json* target = FindRecord((*hit)["pools"]["EnemyPool"], 40);
    ASSERT_NE(target, nullptr) << "one shot leaves it standing";
    EXPECT_EQ((*target)["slots"][10].number, 1);
    EXPECT_EQ((*hit)["my"]["exp"].number, 1);
    EXPECT_TRUE((*hit)["pools"]["ShotPool"].items.empty()) << "the shot was used up";

    const auto down = ReadJson(folder / "down.json");
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(FindRecord((*down)["pools"]["EnemyPool"], 40), nullptr);
    EXPECT_EQ((*down)["my"]["exp"].number, 2);
    EXPECT_GE((*down)["my"]["score"].number, 1);
}

// A stage boss that wanders off the field while the distance waits at 1000 must not stall
// the run: the tally starts at once and the next stage follows as after a fall.
TEST(Enemies, ABossLeavingTheFieldLetsTheStageGoOn) {
    GameFolder folder;
    const RunResult r = RunScript(folder, R"(tick 1
press Enter
press Enter
tick 1
set my.km 1000
set EnemyPool[40].kind 9
set EnemyPool[40].boss 1
set EnemyPool[40].x 331
set EnemyPool[40].y 100
set EnemyPool[40].hp 300
set EnemyPool[40].alive 1
tick 1
dump escaped.json
tick 70
dump next.json
)");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto escaped = ReadJson(folder / "escaped.json");
    ASSERT_TRUE(escaped.has_value());
    EXPECT_EQ((*escaped)["my"]["km"].number, 1010);
    EXPECT_EQ(FindRecord((*escaped)["pools"]["EnemyPool"], 40), nullptr);
    EXPECT_EQ((*escaped)["my"]["score"].number, 0) << "an escape pays nothing";
    const auto next = ReadJson(folder / "next.json");
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ((*next)["my"]["stage"].number, 1);
    EXPECT_EQ((*next)["my"]["km"].number, 0);
}

}  // namespace
}  // namespace karnea::testing
