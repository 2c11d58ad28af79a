// cat_test.cpp -- StartGame, the cat's two movement rules, its latches, shots and HurtCat.
#include "core/cat.hpp"

#include <gtest/gtest.h>

#include "core/cat_table.hpp"
#include "tests/support/fakes.hpp"

namespace karnea {
namespace {

using testing::RecordingMedia;
using testing::TestGame;

// The tests share one TestGame per test, seeded so that random draws repeat. They set the state
// through st(), call the cat functions directly or step with Frame(), then read the state, pools,
// canvas and recorded media.
class CatTest : public ::testing::Test {
protected:
    CatTest() { t.st().rng.Seed(9); }
    GameState& st() { return t.st(); }
    // The counter moves before the step, so a test that sets frame_no to 10 gets its first StepCat
    // at 11; after 999 comes 0.
    void Frame() {
        st().frame_no = (st().frame_no + 1) % 1000;
        StepCat(t.g());
    }
    // Counts a record with any nonzero alive value, and includes kLastShot itself because it is
    // the last index, not the size.
    int LiveShots() const {
        int n = 0;
        for (int i = 0; i <= kLastShot; ++i) n += t.game->st.ShotPool[i].alive() != 0;
        return n;
    }
    TestGame t;
};

TEST_F(CatTest, StartGameCopiesTheRowAndCountsThePlay) {
    StartGame(t.g(), 0);
    // A reference, so the last check reads the state as it stands after the two refused calls.
    const tmy& my = st().my;
    EXPECT_EQ(my.name, "ティオ");
    EXPECT_EQ(my.hp, 3);
    EXPECT_EQ(my.energy, 2);
    EXPECT_EQ(my.energy_max, 5);
    EXPECT_EQ(my.speed_max, 6);
    EXPECT_EQ(my.friction, 2);
    EXPECT_EQ(my.play_count, 1);
    EXPECT_EQ(t.media.music.back(), "1.mid");
    StartGame(t.g(), 9);
    StartGame(t.g(), -1);
    EXPECT_EQ(my.play_count, 1) << "an index outside 0..8 changes nothing";
}

// The flag has to be set before StartGame, which chooses the row: a 1 gives cat 1 its awakened
// row, while a 2 leaves cat 2 on its ordinary one.
TEST_F(CatTest, OnlyAFlagOfOneAwakensTheCat) {
    st().my.awake_cat1 = 1;
    StartGame(t.g(), 1);
    EXPECT_EQ(st().my.name, "覚醒せしアルマ");
    EXPECT_EQ(st().my.combo_grace, 190);
    EXPECT_EQ(st().my.score_rate, 1);
    st().my.awake_cat2 = 2;
    StartGame(t.g(), 2);
    EXPECT_EQ(st().my.name, "ロビン");
    EXPECT_EQ(st().my.lv_rate, 25);
}

TEST_F(CatTest, FrictionTwoReachesTopSpeedInSteps) {
    StartGame(t.g(), 0);  // friction 2, top speed 6
    st().key_right = true;
    std::vector<i32> vx;
    for (int i = 0; i < 5; ++i) {
        Frame();
        vx.push_back(st().my.vx);
    }
    EXPECT_EQ(vx, (std::vector<i32>{3, 4, 5, 6, 6}));
    // Each frame adds the velocity already raised in that frame: the first moves the cat by 3, not
    // 0, and the five together take it from 150 to 174.
    EXPECT_EQ(st().my.x, 150 + 3 + 4 + 5 + 6 + 6);
    st().key_right = false;
    Frame();
    EXPECT_EQ(st().my.vx, 4);
}

TEST_F(CatTest, FreeInertiaDriftsOnAndStaysPressedAgainstTheEdge) {
    StartGame(t.g(), 1);  // friction 0, top speed 5
    st().my.vx = 5;
    st().key_right = true;
    const i32 x = st().my.x;
    // The held key takes the velocity from 5 to 6, x moves by that 6, and only then is the
    // velocity cut back to 5.
    Frame();
    EXPECT_EQ(st().my.x, x + 6) << "the position moves before the clamp";
    EXPECT_EQ(st().my.vx, 5);
    st().key_right = false;
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(st().my.x, 285);
    EXPECT_EQ(st().my.vx, 5) << "the velocity survives the clamp";
}

TEST_F(CatTest, HeldZFiresAtThePressThenOnEvenFrames) {
    StartGame(t.g(), 0);
    // The parity matters: the press falls on 10, frame 11 only moves the latch on, and from 12 the
    // even frames fire, so the counts run 1, 1, 2, 2, 3.
    st().frame_no = 10;
    st().fire_z = 1;
    FireMainShot(t.g());  // the key press
    EXPECT_EQ(LiveShots(), 1);
    Frame();  // frame 11: latch 1 -> 2
    EXPECT_EQ(LiveShots(), 1);
    Frame();  // frame 12
    EXPECT_EQ(LiveShots(), 2);
    Frame();  // 13
    EXPECT_EQ(LiveShots(), 2);
    Frame();  // 14
    EXPECT_EQ(LiveShots(), 3);
    EXPECT_EQ(st().my.shot_count, 3);
}

TEST_F(CatTest, ShotsPastTheBossDistanceAreNotCounted) {
    StartGame(t.g(), 0);
    st().my.km = 1001;
    FireMainShot(t.g());
    FireSubShot(t.g());
    EXPECT_EQ(st().my.shot_count, 0);
}

TEST_F(CatTest, AwakenedTioFiresThreeShots) {
    st().my.awake_cat0 = 1;
    StartGame(t.g(), 0);
    FireMainShot(t.g());
    EXPECT_EQ(LiveShots(), 3);
    for (int i = 0; i <= kLastShot; ++i) {
        const te& s = st().ShotPool[i];
        if (s.alive() == 0) continue;
        EXPECT_GE(s[ShotField::x], 140);
        EXPECT_LE(s[ShotField::x], 159);
        EXPECT_EQ(s[ShotField::power], 1);
    }
}

TEST_F(CatTest, SubVolleysFollowTheCat) {
    struct Case {
        int cat;
        int shots;
    };
    // Every case gets a fresh game, since earlier shots would stay in the pool and shot_count
    // would add up across cases.
    for (const Case c : {Case{0, 1}, Case{2, 2}, Case{6, 3}, Case{7, 2}, Case{8, 3}}) {
        TestGame g;
        g.st().cat = c.cat;
        g.st().my.x = 100;
        g.st().my.y = 200;
        FireSubShot(g.g());
        int n = 0;
        for (int i = 0; i <= kLastSubShot; ++i) n += g.st().SubShotPool[i].alive() != 0;
        EXPECT_EQ(n, c.shots) << "cat " << c.cat;
        EXPECT_EQ(g.st().my.shot_count, c.shots);
    }
}

TEST_F(CatTest, TheLastHitEndsTheRun) {
    StartGame(t.g(), 0);
    st().my.hp = 1;
    // Drops what was recorded so far, so that the exact list below covers HurtCat alone.
    t.media.sounds.clear();
    HurtCat(t.g(), 1);
    EXPECT_EQ(st().my.hp, 0);
    EXPECT_EQ(st().my.invuln, 0);
    EXPECT_TRUE(st().game_over);
    EXPECT_EQ(t.media.sounds,
              (std::vector<RecordingMedia::Sound>{{1, "damage.wav"}, {2, "over.wav"}}));
    EXPECT_EQ(t.media.music.back(), "not");
    // fx_index names the last entry written, so kind 10 was spawned first and kind 11 right after
    // it.
    EXPECT_EQ(st().fx.fx_kind[st().fx_index - 1], 10);
    EXPECT_EQ(st().fx.fx_kind[st().fx_index], 11);
}

TEST_F(CatTest, AProtectedCatBlinksOnEvenFrames) {
    StartGame(t.g(), 0);
    st().bmp[kCatSlot].Resize(30, 30, 0x0000FF);
    st().my.invuln = 5;
    st().frame_no = 0;  // the next frame is odd: not drawn
    // Black under the cat tells the two frames apart: a skipped sprite leaves 0 at the pixel, a
    // drawn one leaves its blue.
    t.g().sf.cg.SetBrushColor(0);
    t.g().sf.cg.FillRect(0, 0, 300, 400);
    Frame();
    EXPECT_EQ(t.g().sf.cg.Pixel(150, 300), 0u);
    EXPECT_EQ(st().my.invuln, 4);
    Frame();
    EXPECT_EQ(t.g().sf.cg.Pixel(150, 300), 0x0000FFu);
}

}  // namespace
}  // namespace karnea
