// run_test.cpp -- ResetRun: what a run start resets, what it leaves, and its sound and sprites.
#include "core/run.hpp"

#include <gtest/gtest.h>

#include "tests/support/fakes.hpp"

namespace karnea {
namespace {

using testing::RecordingMedia;
using testing::TestGame;

// Each field gets a value that differs from what a run start should leave, so a reset that is
// skipped shows up. The same goes for the fields that must survive: a zero there would hide an
// unwanted reset.
TEST(ResetRun, PreparesTheRunAndLeavesWhatCarriesOver) {
    TestGame t;
    GameState& st = t.st();
    st.my.combo_grace = 40;
    st.my.stage = 5;
    st.my.km = 800;
    st.my.score = 123;
    st.my.exp = 4;
    st.my.lv = 3;
    st.my.power = 2;
    st.my.play_count = 6;
    st.combo = 9;
    st.lv_bonus = 4;
    st.EnemyPool[3].alive() = 5;
    st.BulletPool[699].alive() = 2;
    st.ShotPool[7].alive() = 3;
    st.SubShotPool[2].alive() = 3;
    st.item_hp.on = 1;
    st.item_lv.on = 1;
    st.key_left = true;
    st.ending = true;
    st.game_over = true;
    st.fire_z = 2;
    st.paused = true;
    st.combo_time = 11;
    st.frame_no = 77;
    st.my.vx = 4;
    st.enemy_slot = 12;
    t.screen.Show(Ctl::start_box);
    t.screen.Show(Ctl::select_page);

    ResetRun(t.g());

    EXPECT_FALSE(t.screen.Visible(Ctl::start_box));
    EXPECT_FALSE(t.screen.Visible(Ctl::select_page));
    // The gauge takes its maximum from combo_grace, which was set to 40 above.
    EXPECT_EQ(t.screen[Ctl::combo_gauge].max, 40);
    EXPECT_EQ(st.my.invuln, 1);
    EXPECT_EQ(st.my.x, 150);
    EXPECT_EQ(st.my.y, 300);
    for (const i32 v : {st.my.stage, st.my.km, st.my.score, st.my.exp, st.my.lv, st.my.power,
                        st.combo, st.lv_bonus}) {
        EXPECT_EQ(v, 0);
    }
    EXPECT_EQ(st.EnemyPool[3].alive(), 0);
    EXPECT_EQ(st.BulletPool[699].alive(), 0);
    EXPECT_EQ(st.item_hp.on, 0);
    EXPECT_FALSE(st.key_left);
    EXPECT_FALSE(st.ending);
    EXPECT_FALSE(st.game_over);
    // The play count is raised rather than cleared: 6 becomes 7.
    EXPECT_EQ(st.my.play_count, 7);

    // The zoom flash at the cat.
    EXPECT_EQ(st.fx_index, 1);
    // The state is fresh, so the first effect goes to ring entry 1, not 0.
    EXPECT_EQ(st.fx.fx_kind[1], 12);
    EXPECT_EQ(st.fx.fx_x[1], 150);

    // Carried over into the new run.
    EXPECT_EQ(st.ShotPool[7].alive(), 3);
    EXPECT_EQ(st.SubShotPool[2].alive(), 3);
    EXPECT_EQ(st.item_lv.on, 1);
    EXPECT_EQ(st.fire_z, 2);
    EXPECT_TRUE(st.paused);
    EXPECT_EQ(st.combo_time, 11);
    EXPECT_EQ(st.frame_no, 77);
    EXPECT_EQ(st.my.vx, 4);
    EXPECT_EQ(st.enemy_slot, 12);

    // This must be an ASSERT, because the next line reads element 0 and an empty list has none.
    ASSERT_EQ(t.media.sounds.size(), 1u);
    EXPECT_EQ(t.media.sounds[0], (RecordingMedia::Sound{1, "start.wav"}));
}

TEST(ResetRun, LoadsTheCatAndEnemySpritesOfTheCatInPlay) {
    TestGame t;
    // Cat numbers start at 0 and the file names at 1, so cat 2 loads my3.bmp.
    t.st().cat = 2;
    ResetRun(t.g());
    const auto& req = t.media.sprite_requests;
    // One cat sprite, then e0 to e35, then ea.bmp. The order is checked as well as the count.
    ASSERT_EQ(req.size(), 1u + 36u + 1u);
    EXPECT_EQ(req.front(), "my3.bmp");
    EXPECT_EQ(req[1], "e0.bmp");
    EXPECT_EQ(req[36], "e35.bmp");
    EXPECT_EQ(req.back(), "ea.bmp");
}

TEST(PlaceStars, EveryStarStartsAboveTheFieldWithinItsRanges) {
    auto st = std::make_unique<GameState>();
    st->rng.Seed(3);
    PlaceStars(*st);
    for (int i = 0; i < kStars; ++i) {
        EXPECT_EQ(st->star_y[i], -100);
        // Speeds span 100 values from 50, and places span 300 from 0.
        EXPECT_GE(st->star_speed[i], 50);
        EXPECT_LE(st->star_speed[i], 149);
        EXPECT_GE(st->star_x[i], 0);
        EXPECT_LE(st->star_x[i], 299);
    }
}

}  // namespace
}  // namespace karnea
