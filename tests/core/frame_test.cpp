// frame_test.cpp -- the frame gate, GameTick's counters and clamps, and the star field.
#include "core/frame.hpp"

#include <gtest/gtest.h>

#include "core/stars.hpp"
#include "core/status_panel.hpp"
#include "tests/support/fakes.hpp"

namespace karnea {
namespace {

using testing::TestGame;

// Fixture for the frame tests: a fake game with the title panel hidden and a fixed random seed.
// Gate tests go through TickAfterMs, so the fake clock decides whether a frame runs; the counter,
// clamp and panel tests call GameTick directly and get one frame per call, whatever the clock
// says.
class FrameTest : public ::testing::Test {
protected:
    FrameTest() {
        t.screen.Hide(Ctl::start_box);  // a run is on screen
        t.st().rng.Seed(1);
    }
    // Calls the gate once however large ms is, so a test can tell one admitted frame from several.
    void TickAfterMs(double ms) {
        t.clock.AdvanceMs(ms);
        RunFrameGate(t.g());
    }
    TestGame t;
};

TEST_F(FrameTest, GateAdmitsOneFramePerTickAtLeast60MsApart) {
    TickAfterMs(1);  // next_frame_at starts at zero: the first tick passes
    EXPECT_EQ(t.st().frame_no, 1);
    TickAfterMs(50);  // 50 ms later: too soon
    EXPECT_EQ(t.st().frame_no, 1);
    TickAfterMs(50);  // 100 ms after the first frame
    EXPECT_EQ(t.st().frame_no, 2);
    // 62.5 ms clears the 60 ms minimum on each pass, so ten ticks take the count from 2 to 12.
    for (int i = 0; i < 10; ++i) TickAfterMs(62.5);  // the game's tick: a frame every tick
    EXPECT_EQ(t.st().frame_no, 12);
    TickAfterMs(10000);  // a long stall is one frame, not a catch-up
    EXPECT_EQ(t.st().frame_no, 13);
}

TEST_F(FrameTest, PauseFreezesFramesButTheGateMovesOn) {
    TickAfterMs(1);
    t.st().paused = true;
    // Saved to show that the paused tick still moves the deadline while frame number and distance
    // stand still.
    const double before = t.st().next_frame_at;
    TickAfterMs(62.5);
    EXPECT_EQ(t.st().frame_no, 1);
    EXPECT_EQ(t.st().my.km, 1);
    EXPECT_GT(t.st().next_frame_at, before);
    t.st().paused = false;
    TickAfterMs(62.5);
    EXPECT_EQ(t.st().frame_no, 2);
}

TEST_F(FrameTest, NoFrameRunsWhileTheTitlePanelShows) {
    // Undoes the constructor's Hide. The clock alone would let this first tick through, so the
    // panel is what holds the frame back.
    t.screen.Show(Ctl::start_box);
    TickAfterMs(1);
    EXPECT_EQ(t.st().frame_no, 0);
    EXPECT_EQ(t.st().my.km, 0);
}

TEST_F(FrameTest, FrameNumberWrapsFrom999ToZero) {
    t.st().frame_no = 999;
    GameTick(t.g());
    EXPECT_EQ(t.st().frame_no, 0);
}

// The results fit a step of one followed by a pull back to 1000 for 1001 to 1009: 1008 becomes
// 1009 and returns to 1000, while 1009 becomes 1010 and keeps counting.
TEST_F(FrameTest, DistanceHoldsAt1000UntilSetPast1009) {
    struct Case {
        i32 before, after;
    };
    for (const Case c : {Case{998, 999}, Case{999, 1000}, Case{1000, 1000}, Case{1008, 1000},
                         Case{1009, 1010}, Case{1010, 1011}, Case{1078, 1079}}) {
        t.st().my.km = c.before;
        GameTick(t.g());
        EXPECT_EQ(t.st().my.km, c.after) << "from " << c.before;
    }
}

TEST_F(FrameTest, ClampsEnergyAndHpAndRaisesTheBestStage) {
    t.st().my.energy_max = 5;
    t.st().my.energy = 8;
    t.st().my.hp = 12;
    t.st().my.stage = 3;
    t.st().my.best_stage = 1;
    GameTick(t.g());
    EXPECT_EQ(t.st().my.energy, 5);
    EXPECT_EQ(t.st().my.hp, 9);
    EXPECT_EQ(t.st().my.best_stage, 3);
}

TEST_F(FrameTest, TimersLapseComboAndLevelBonusToOne) {
    t.st().combo = 0;
    // The combo timer loses two per frame and stops at zero: 3, 1, 0. The combo becomes 1 only on
    // the frame where the timer runs out.
    t.st().combo_time = 3;
    t.st().lv_bonus = 0;
    t.st().lv_bonus_time = 2;
    GameTick(t.g());
    EXPECT_EQ(t.st().combo_time, 1);
    EXPECT_EQ(t.st().combo, 0);
    EXPECT_EQ(t.st().lv_bonus, 0);
    GameTick(t.g());
    EXPECT_EQ(t.st().combo_time, 0);
    EXPECT_EQ(t.st().combo, 1);
    EXPECT_EQ(t.st().lv_bonus_time, 0);
    EXPECT_EQ(t.st().lv_bonus, 1);
}

TEST_F(FrameTest, StatusPanelFollowsTheState) {
    tmy& my = t.st().my;
    my.name = "ティオ";
    my.hp = 3;
    my.energy = 2;
    my.energy_max = 5;
    // The panel text is built after the distance step, so a start of 0 reads 1Km below.
    my.km = 0;
    my.lv_rate = 10;
    GameTick(t.g());
    EXPECT_EQ(t.screen[Ctl::state_l].text,
              "名前ティオ\r\rHP:3\r\rエナジー:★★\r\r弾:0\r\rSTAGE:1\r距離:1Km\r\r"
              "スコア:0pt.\r(Hi-score:0pt.)");
    EXPECT_EQ(t.screen[Ctl::lv_text].text, "LV:0\rExp.:0/10");
    EXPECT_EQ(t.screen[Ctl::combo_text].text, "コンボ:1\r(最大コンボ:0)");
    EXPECT_EQ(t.screen[Ctl::lv_bonus_text].text, "LV BONUS: x1");
    // my is a reference into the game state, so StatusText sees this without another frame. With
    // no energy the label is followed directly by the line break, with no stars.
    my.energy = 0;
    EXPECT_NE(StatusText(t.st()).find("エナジー:\r"), std::string::npos);
}

TEST(Stars, AStarPast500RespawnsAboveTheFieldAndIsDrawnThere) {
    TestGame t;
    GameState& st = t.st();
    st.rng.Seed(5);
    for (int i = 0; i < kStars; ++i) {
        // One step at speed 50 adds 100, leaving these at -1900, so only star 0 can colour the
        // field.
        st.star_y[i] = -2000;  // all far above the field
        st.star_speed[i] = 50;
    }
    st.star_y[0] = 300;
    st.star_speed[0] = 120;  // 300 + 240 > 500: respawns
    StepStars(st, t.g().sf.cg);
    EXPECT_EQ(st.star_y[0], -100);
    // Read after the step, because the respawn draws a new speed and the block's size follows it.
    const i32 speed = st.star_speed[0];
    EXPECT_GE(speed, 50);
    EXPECT_LE(speed, 149);
    // Its block spans y -100 - speed .. -100 + speed: on the field only for speeds above 100.
    const Canvas& cg = t.g().sf.cg;
    const i32 x = st.star_x[0];
    // The star's x may lie past the right edge, so the probe is held to column 299. Row 0 is the
    // first the block reaches: speed 120 spans -220 to 20 and covers it, speed 80 ends at -20.
    const Color top = cg.Pixel(std::min(299, x), 0);
    if (speed > 100) {
        EXPECT_TRUE(top == kStarDim || top == kStarBright);
    } else {
        EXPECT_EQ(top, 0u);
    }
}

TEST(StepFrame, ClearsEverySurfaceAndLeavesBakReadyForText) {
    TestGame t;
    GameState& st = t.st();
    for (int i = 0; i < kStars; ++i) st.star_y[i] = -5000;  // keep the stars off the field
    Surfaces& sf = t.g().sf;
    for (Canvas* c : {&sf.cg, &sf.bak, &sf.bak2}) {
        // A colour that differs from the expected zero, so any surface StepFrame failed to clear
        // would show at the pixels read below.
        c->SetBrushColor(0xFF00FF);
        c->FillRect(0, 0, kFieldWidth, kFieldHeight);
    }
    StepFrame(t.g());
    EXPECT_EQ(sf.cg.Pixel(0, 0), 0u);
    EXPECT_EQ(sf.cg.Pixel(299, 399), 0u);
    EXPECT_EQ(sf.bak2.Pixel(150, 200), 0u);
    EXPECT_EQ(sf.bak.brush().style, BrushStyle::kClear);
    EXPECT_EQ(sf.bak.font().height_px, 16);
    // The frame may pick either of two text colours, so both are accepted.
    const Color text = sf.bak.font().color;
    EXPECT_TRUE(text == 0xFFFFFFu || text == 0x00FF00u);
}

}  // namespace
}  // namespace karnea
