// scoring_test.cpp -- AwardKill's points and records, GainExp's threshold, level-up and blast.
#include "core/scoring.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "tests/support/fakes.hpp"

namespace karnea {
namespace {

using testing::RecordingMedia;
using testing::TestGame;

// A plain helper rather than a gtest fixture, so that a test can build a fresh, independent game
// for each row of its table.
class Scoring {
public:
    Scoring() {
        // The seed is fixed, so tests that depend on random draws give the same result on each
        // run. Rate, combo and bonus start at 1 so that they multiply nothing until a test changes
        // them.
        st().rng.Seed(11);
        st().my.score_rate = 1;
        st().my.combo_grace = 90;
        st().my.lv_rate = 10;
        st().combo = 1;
        st().lv_bonus = 1;
    }
    GameState& st() { return t.st(); }
    // Puts an ordinary enemy straight into slot i, bypassing the spawn code. The reference points
    // into the pool, so a test can change fields afterwards and read the same slot after the
    // blast.
    te& Enemy(int i, i32 x, i32 y, i32 hp) {
        te& e = st().EnemyPool[i];
        e.alive() = 1;
        e[EnemyField::x] = x;
        e[EnemyField::y] = y;
        e[EnemyField::hp] = hp;
        e[EnemyField::tough] = 0;
        e[EnemyField::boss] = 0;
        return e;
    }
    te& Bullet(int i, i32 x, i32 y) {
        te& b = st().BulletPool[i];
        b.alive() = 1;
        b[BulletField::x] = x;
        b[BulletField::y] = y;
        return b;
    }
    // Experience at the threshold, then one more hit: a level-up.
    void LevelUp() {
        // At level 0 with lv_rate 10 this sets exp to 10, and GainExp makes it 11, which passes
        // the threshold. At level 1 the threshold is 20.
        st().my.exp = st().my.lv * st().my.lv_rate + 10;
        GainExp(t.g());
    }
    // The kinds of ring entries 1..count, as many as were spawned from a fresh ring.
    std::map<i32, int> EffectKinds(int count) const {
        // Counting starts at entry 1 because a fresh ring is first written there. It does not
        // wrap, so count has to stay below the ring's length. Kinds that never occurred have no
        // key, and at() on them throws.
        std::map<i32, int> kinds;
        for (int n = 1; n <= count; ++n) {
            kinds[t.game->st.fx.fx_kind[n]]++;
        }
        return kinds;
    }
    TestGame t;
};

TEST(AwardKill, PaysByValueComboRateStageAndBonus) {
    struct Case {
        const char* name;
        i32 stage;
        i32 value;
        i32 combo;
        i32 rate;
        i32 bonus;
        i32 points;
    };
    // Points are (value x combo x rate + 100 x stage) / 50 x bonus, with integer division and at
    // least 1 paid. For "all factors": 3 x 10 x 2 + 200 = 260, / 50 = 5, x 3 = 15. The wrapping
    // row: 6,000,000,000 becomes 1,705,032,704 in 32 bits, and / 50 gives 34,100,654.
    const Case cases[] = {
        {"the smallest kill still pays 1", 0, 1, 1, 1, 1, 1},
        {"the stage pays 100 per stage", 3, 1, 1, 1, 1, 6},
        {"all factors", 2, 3, 10, 2, 3, 15},
        {"a stage-0 boss", 0, 50, 1, 1, 4, 4},
        {"the bonus multiplies the quotient", 0, 1, 75, 1, 2, 2},
        {"under 50 the bonus multiplies nothing", 0, 1, 49, 1, 3, 1},
        {"a bonus of 0 after a stage change", 5, 3, 100, 2, 0, 1},
        {"the product wraps at 32 bits", 0, 3, 1'000'000'000, 2, 1, 34'100'654},
        {"a product wrapping negative pays 1", 0, 2, 1 << 30, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scoring s;
        s.st().my.stage = c.stage;
        s.st().combo = c.combo;
        s.st().my.score_rate = c.rate;
        s.st().lv_bonus = c.bonus;
        s.st().my.score = 1000;
        AwardKill(s.t.g(), 100, 200, c.value);
        EXPECT_EQ(s.st().my.score, 1000 + c.points);
        EXPECT_EQ(s.st().fx.fx_text[1], std::to_string(c.points) + "p.");
        EXPECT_EQ(s.st().fx.fx_kind[1], 5);
        // The award counts the combo as it stood before the kill and raises it by one afterwards.
        EXPECT_EQ(s.st().combo, c.combo + 1);
    }
}

TEST(AwardKill, PopUpLandsUpAndRightOfTheTarget) {
    Scoring s;
    // A copy of the generator replays the draws AwardKill will make. The order matters: the first
    // draw is the sideways offset, the second the upward one.
    Random expected = s.st().rng;
    const i32 dx = expected(20);
    const i32 dy = expected(20);
    AwardKill(s.t.g(), 100, 200, 1);
    EXPECT_EQ(s.st().fx.fx_x[1], 100 + 10 + dx);
    // y grows downwards, so subtracting moves the text up.
    EXPECT_EQ(s.st().fx.fx_y[1], 200 - 10 - dy);
    EXPECT_EQ(s.st().fx.fx_age[1], 1);
}

TEST(AwardKill, ReloadsTheComboTimerAndKeepsTheBestValues) {
    Scoring s;
    GameState& st = s.st();
    // The combo goes from 7 to 8, which beats max_combo 3 but not best_combo 20. The award is 7 /
    // 50 = 0, raised to 1, so the score goes from -100 to -99 and hi_score stays at 50.
    st.combo = 7;
    st.max_combo = 3;
    st.my.best_combo = 20;
    st.my.score = -100;  // a tally penalty took the score below 0
    st.my.hi_score = 50;
    AwardKill(s.t.g(), 0, 0, 1);
    EXPECT_EQ(st.combo_time, 90);
    EXPECT_EQ(st.max_combo, 8);
    EXPECT_EQ(st.my.best_combo, 20);
    EXPECT_EQ(st.my.score, -99);
    EXPECT_EQ(st.my.hi_score, 50);
    // Now both records fall: the combo reaches 31, past 20, and the score 61, past 50.
    st.combo = 30;
    st.my.score = 60;
    AwardKill(s.t.g(), 0, 0, 1);
    EXPECT_EQ(st.my.best_combo, 31);
    EXPECT_EQ(st.my.hi_score, 61);
}

TEST(GainExp, LevelsUpOnlyPastTheThreshold) {
    Scoring s;
    GameState& st = s.st();
    // Exp counts hits one by one. Ten hits bring it to 10, which equals the threshold, and the
    // eleventh passes it and sets exp back to 0. No enemy or bullet is in the pools, so the
    // level-up blast has no targets.
    for (int hit = 1; hit <= 10; ++hit) GainExp(s.t.g());
    EXPECT_EQ(st.my.exp, 10) << "experience equal to the threshold is not yet a level";
    EXPECT_EQ(st.my.lv, 0);
    GainExp(s.t.g());
    EXPECT_EQ(st.my.lv, 1);
    EXPECT_EQ(st.my.exp, 0);
    for (int hit = 1; hit <= 20; ++hit) GainExp(s.t.g());
    EXPECT_EQ(st.my.lv, 1);
    GainExp(s.t.g());
    EXPECT_EQ(st.my.lv, 2) << "the second level takes 21 more hits";
}

TEST(GainExp, LevelUpRaisesTheBonusAndGivesEnergy) {
    Scoring s;
    GameState& st = s.st();
    st.lv_bonus = 4;
    // The remaining time and the gauge maximum start at odd values, to show that a level-up
    // reloads both to 150 whatever they held.
    st.lv_bonus_time = 20;
    st.my.best_lv_bonus = 4;
    st.my.energy = 5;
    s.t.screen.SetGaugeMax(Ctl::lv_bonus_gauge, 7);
    s.LevelUp();
    EXPECT_EQ(st.lv_bonus, 5);
    EXPECT_EQ(st.lv_bonus_time, 150);
    EXPECT_EQ(s.t.screen[Ctl::lv_bonus_gauge].max, 150);
    EXPECT_EQ(st.my.best_lv_bonus, 5);
    EXPECT_EQ(st.my.energy, 6) << "over the maximum until the next frame caps it";
    EXPECT_EQ(st.my.lv, 1);
    // The second level-up takes the bonus to 6, below 40, so the record must stay.
    st.my.best_lv_bonus = 40;
    s.LevelUp();
    EXPECT_EQ(st.my.best_lv_bonus, 40);
}

TEST(GainExp, SoundAndBurstFollowTheNewLevelBonus) {
    struct Case {
        // The bonus before the level-up. Sound and burst go by the value one higher, so the row
        // with 3 tests bonus 4, and the row with 999 tests bonus 1000, where both stop.
        i32 before;
        std::vector<RecordingMedia::Sound> sounds;
        i32 burst;  // 0: no burst
    };
    const Case cases[] = {
        {0, {{0, "bom.wav"}}, 2},
        {2, {{0, "bom.wav"}}, 2},
        {3, {{1, "bom4.wav"}}, 15},
        {5, {{2, "bom3.wav"}}, 16},
        {7, {{0, "bom2.wav"}}, 17},
        {9, {{1, "bom5.wav"}}, 18},
        {11, {{0, "bom6.wav"}}, 19},
        {18, {{0, "bom6.wav"}}, 19},
        {19, {{0, "bom7.wav"}}, 20},
        {998, {{0, "bom7.wav"}}, 20},
        {999, {}, 0},
        {5000, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before + 1);
        Scoring s;
        s.st().lv_bonus = c.before;
        // A single target keeps the ring easy to read: entry 1 is the pop-up, 2 the lightning and
        // 3 the burst if there is one.
        s.Enemy(0, 100, 100, 3);
        s.LevelUp();
        EXPECT_EQ(s.t.media.sounds, c.sounds);
        // The pop-up, the lightning, then the burst, all at the target.
        EXPECT_EQ(s.st().fx.fx_kind[2], 7);
        EXPECT_EQ(s.st().fx.fx_x[2], 100);
        EXPECT_EQ(s.st().fx.fx_y[2], 100);
        EXPECT_EQ(s.st().fx_index, c.burst == 0 ? 2 : 3);
        if (c.burst != 0) {
            EXPECT_EQ(s.st().fx.fx_kind[3], c.burst);
        }
    }
}

TEST(LevelBlast, FiveEnemiesAndTwentyBulletsRaiseTheComboByFifty) {
    Scoring s;
    GameState& st = s.st();
    st.combo = 10;
    // Slots are spread out with gaps (0, 7, 14 and so on), so the blast has to search the whole
    // pool and not stop at the first free slot.
    for (int i = 0; i < 5; ++i) s.Enemy(i * 7, 20 + 50 * i, 100, 2);
    for (int i = 0; i < 20; ++i) s.Bullet(i * 30, 10 * i, 200);
    s.LevelUp();
    // Each target raises the combo by two, once in the blast and once in AwardKill: 10 + 25 x 2 =
    // 60.
    EXPECT_EQ(st.combo, 60);
    const std::map<i32, int> kinds = s.EffectKinds(st.fx_index);
    EXPECT_EQ(kinds.at(5), 25) << "one award per target";
    EXPECT_EQ(kinds.at(7), 25);
    for (int i = 0; i <= kLastEnemy; ++i) EXPECT_EQ(st.EnemyPool[i].alive(), 0);
    for (int i = 0; i <= kLastBullet; ++i) EXPECT_EQ(st.BulletPool[i].alive(), 0);
}

TEST(LevelBlast, EnemiesPayTwoAndBulletsOneAtTheRaisedCombo) {
    struct Case {
        bool enemy;
        i32 points;  // combo 100 + 1 before the award: 2 x 101 / 50 or 101 / 50
    };
    for (const Case c : {Case{true, 4}, Case{false, 2}}) {
        Scoring s;
        s.st().combo = 100;
        // The level-up raises the bonus from 0 to 1 before the blast pays, so it does not change
        // the points.
        s.st().lv_bonus = 0;
        if (c.enemy) {
            s.Enemy(3, 50, 60, 1);
        } else {
            s.Bullet(3, 50, 60);
        }
        s.LevelUp();
        EXPECT_EQ(s.st().my.score, c.points) << (c.enemy ? "enemy" : "bullet");
        EXPECT_EQ(s.st().combo, 102);
    }
}

TEST(LevelBlast, PassesOverBossesHighEnemiesAndSparesToughOnes) {
    struct Case {
        const char* name;
        i32 y;
        i32 hp;
        i32 tough;
        i32 boss;
        bool caught;
        i32 hp_after;
        bool alive_after;
    };
    // A caught enemy needs y above -10, hit points left and no boss flag. Ordinary ones die at
    // once. Tough ones lose 6 but stop at 0 and stay alive: 10 becomes 4, and 4 becomes 0.
    const Case cases[] = {
        {"ordinary", 100, 5, 0, 0, true, 0, false},
        {"just below the top margin", -9, 5, 0, 0, true, 0, false},
        {"at the top margin", -10, 5, 0, 0, false, 5, true},
        {"boss", 100, 80, 0, 1, false, 80, true},
        {"no hit points left", 100, 0, 1, 0, false, 0, true},
        {"tough", 100, 10, 1, 0, true, 4, true},
        {"tough and weak", 100, 4, 1, 0, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scoring s;
        te& e = s.Enemy(8, 120, c.y, c.hp);
        e[EnemyField::tough] = c.tough;
        e[EnemyField::boss] = c.boss;
        s.LevelUp();
        // Being caught shows in the combo: 1 + 2 = 3, while an enemy passed over leaves it at 1.
        EXPECT_EQ(s.st().combo, c.caught ? 3 : 1);
        EXPECT_EQ(e[EnemyField::hp], c.hp_after);
        EXPECT_EQ(e.alive() != 0, c.alive_after);
    }
}

TEST(LevelBlast, PlainTierExplodesEveryEnemyButOnlySomeBullets) {
    Scoring s;
    GameState& st = s.st();
    for (int i = 0; i < 20; ++i) s.Enemy(i, 10 * i, 50, 1);
    s.LevelUp();  // level bonus 2
    EXPECT_EQ(s.EffectKinds(st.fx_index).at(2), 20);

    Scoring b;
    for (int i = 0; i < 100; ++i) b.Bullet(i, 100, 100);
    b.LevelUp();
    // The index operator gives 0 when no bullet exploded, so the checks below fail with a number
    // instead of an exception. The limits are wide because each bullet's explosion is left to
    // chance.
    const int plain = b.EffectKinds(b.st().fx_index)[2];
    EXPECT_GT(plain, 25);
    EXPECT_LT(plain, 75);

    Scoring high;
    // The level-up makes this 4, the first bonus above the plain tier.
    high.st().lv_bonus = 3;
    for (int i = 0; i < 100; ++i) high.Bullet(i, 100, 100);
    high.LevelUp();
    EXPECT_EQ(high.EffectKinds(high.st().fx_index).at(15), 100) << "from bonus 4 on, all";
}

TEST(LevelBlast, BonusOfAThousandLevelsUpSilentlyWithOnlyLightning) {
    Scoring s;
    s.st().lv_bonus = 999;
    for (int i = 0; i < 3; ++i) s.Enemy(i, 40 * i, 50, 1);
    for (int i = 0; i < 4; ++i) s.Bullet(i, 100, 100);
    s.LevelUp();
    EXPECT_EQ(s.st().lv_bonus, 1000);
    EXPECT_EQ(s.st().my.lv, 1);
    EXPECT_TRUE(s.t.media.sounds.empty());
    // Comparing the whole map also rules out other kinds: 3 enemies and 4 bullets give 7 pop-ups,
    // 7 lightnings and no burst.
    EXPECT_EQ(s.EffectKinds(s.st().fx_index), (std::map<i32, int>{{5, 7}, {7, 7}}));
}

}  // namespace
}  // namespace karnea
