// practice_test.cpp -- stage practice: the stage range, the start state, and the records left
// as they were when the run ends at its tally or by a game over.
#include "ui/screens/practice.hpp"

#include <gtest/gtest.h>

#include "core/cat_table.hpp"
#include "core/state_fields.hpp"
#include "tests/support/fakes.hpp"
#include "ui/front_end.hpp"
#include "ui/layout.hpp"
#include "ui/select_screen.hpp"

namespace karnea {
namespace {

// Feeds keys and clicks to a Practice object on an open select screen and checks which ones it
// takes, what state a run starts in and what is left when it ends. The constructor gives the
// records distinct nonzero values before anything runs, so a record that is not put back shows up.
// Tests of a run's end take Fields() before the start and compare it again afterwards.
class PracticeTest : public ::testing::Test {
protected:
    PracticeTest() {
        BuildScreen(t.screen);
        t.screen.Show(Ctl::start_box);
        t.st().rng.Seed(5);
        tmy& my = t.st().my;
        // A best stage of 4 opens stages 1 to 5.
        my.best_stage = 4;
        my.hi_score = 777;
        my.play_count = 12;
        my.best_combo = 33;
        my.score = 450;
        OpenSelectScreen(t.g());
    }
    // True means practice took the key; false leaves it to the game's own handler.
    bool Key(int key) { return practice.TakeKey(t.g(), key); }
    // Every record field as text, to compare the whole of my.
    std::string Fields() {
        std::string s;
        // Covers the fields PlayerFields lists, so a new record is compared as soon as it is
        // listed there.
        for (const NamedField& f : PlayerFields(t.st().my)) {
            s += std::string(f.name) + "=" +
                 (f.type == NamedField::Type::kText ? f.as_text() : std::to_string(f.as_int())) +
                 ";";
        }
        return s;
    }
    testing::TestGame t;
    Practice practice;
};

TEST_F(PracticeTest, TheStagesReachUpToTheBestStageAndNoFurtherThanTheSeventh) {
    struct Case {
        i32 best_stage;
        int max;
    };
    // The limit is best_stage + 1 held within 1 to 7: 2 gives 3, 7 gives 7 and not 8, and -3 gives
    // 1.
    for (const Case c : {Case{0, 1}, Case{2, 3}, Case{6, 7}, Case{7, 7}, Case{-3, 1}}) {
        tmy my;
        my.best_stage = c.best_stage;
        EXPECT_EQ(Practice::MaxStage(my), c.max) << c.best_stage;
    }
    ASSERT_TRUE(Key(kKeyP));
    // Nine presses are more than the range holds, so both loops run into an end: 1 up to 5, then
    // back down to 1.
    for (int i = 0; i < 9; ++i) Key(kKeyRight);
    EXPECT_EQ(practice.stage(), 5);
    for (int i = 0; i < 9; ++i) Key(kKeyLeft);
    EXPECT_EQ(practice.stage(), 1);
}

TEST_F(PracticeTest, LeftAndRightMoveTheCatUntilPIsPressedAndUpLeavesTheStageLine) {
    EXPECT_FALSE(Key(kKeyRight)) << "practice off: the cat cursor has the arrows";
    ASSERT_TRUE(Key(kKeyP));
    EXPECT_TRUE(Key(kKeyRight));
    EXPECT_EQ(practice.stage(), 2);
    EXPECT_TRUE(Key(kKeyUp));
    EXPECT_FALSE(Key(kKeyRight)) << "back on the cats' line";
    // Leaving the stage line keeps the stage: it is still 2 here, and the next Right makes it 3.
    EXPECT_TRUE(Key(kKeyDown));
    EXPECT_TRUE(Key(kKeyRight));
    EXPECT_EQ(practice.stage(), 3);
    EXPECT_TRUE(Key(kKeyP));
    EXPECT_FALSE(practice.chosen());
    EXPECT_FALSE(Key(kKeyEnter)) << "a normal run starts through the game's handler";
}

TEST_F(PracticeTest, APracticeRunStartsAtItsStageWithTheCatsStartValues) {
    Key(kKeyP);
    Key(kKeyRight);
    Key(kKeyRight);
    t.st().sel_cat = 2;
    // Drops the music played so far, so the count below covers the run's start alone.
    t.media.music.clear();
    ASSERT_TRUE(Key(kKeyEnter));
    const GameState& st = t.st();
    EXPECT_TRUE(practice.running());
    EXPECT_FALSE(t.screen.Visible(Ctl::start_box));
    EXPECT_EQ(st.cat, 2);
    // practice.stage() counts from 1 and my.stage from 0: two Rights from stage 1 choose stage 3,
    // stored as 2.
    EXPECT_EQ(st.my.stage, 2);
    EXPECT_EQ(st.my.km, 0);
    EXPECT_EQ(st.my.score, 0);
    EXPECT_EQ(st.my.lv, 0);
    const CatRow& row = CatTable[2];
    EXPECT_EQ(st.my.hp, row.hp);
    EXPECT_EQ(st.my.energy, row.energy);
    EXPECT_EQ(st.my.shot_speed, row.shot_speed);
    // The cat's music, then the music a stage after the first begins with.
    ASSERT_EQ(t.media.music.size(), 2u);
    EXPECT_EQ(t.media.music[0], row.music);
    EXPECT_NE(t.media.music[1], row.music);
}

TEST_F(PracticeTest, TheRunEndsAtTheTallyWithTheRecordsAsTheyWereAndTheSelectScreenShowing) {
    const std::string before = Fields();
    Key(kKeyP);
    Key(kKeyEnter);
    // Starting the run already raised the play count from 12 to 13, so the restore has to undo the
    // start as well as what is set by hand below.
    GameState& st = t.st();
    // What the run would have changed: the play count, the hi-score, the best combo.
    EXPECT_EQ(st.my.play_count, 13);
    st.my.score = 5000;
    st.my.hi_score = 5000;
    st.my.best_combo = 99;
    // The run ends when BeforeTick sees km 1079; at 1078 it must go on.
    st.my.km = 1078;
    practice.BeforeTick(t.g());
    EXPECT_TRUE(practice.running()) << "the last tally frame is still to come";
    st.my.km = 1079;
    practice.BeforeTick(t.g());
    EXPECT_FALSE(practice.running());
    EXPECT_EQ(Fields(), before);
    EXPECT_TRUE(t.screen.Visible(Ctl::start_box));
    EXPECT_TRUE(t.screen.Visible(Ctl::start_box2));
    EXPECT_TRUE(st.game_over) << "the game ignores the run's keys until the next start";
    EXPECT_EQ(t.media.music.back(), "cats.mid");
}

TEST_F(PracticeTest, XAfterAPracticeGameOverGoesBackToTheSelectScreen) {
    const std::string before = Fields();
    Key(kKeyP);
    Key(kKeyEnter);
    // A changed record makes the restore visible in the comparison below.
    t.st().my.hi_score = 9999;
    EXPECT_FALSE(Key(kKeyX)) << "during the run X is the game's";
    // Only game_over differs from the refused X above: it is what hands the key to practice.
    t.st().game_over = true;
    EXPECT_TRUE(Key(kKeyX));
    EXPECT_FALSE(practice.running());
    EXPECT_EQ(Fields(), before);
    EXPECT_TRUE(t.screen.Visible(Ctl::start_box2));
}

TEST_F(PracticeTest, TheMouseTogglesPracticeStepsTheStageAndStartsFromAPortrait) {
    const ScreenBox toggle = kPracticeToggle;
    const ScreenBox line = kPracticeStageLine;
    EXPECT_TRUE(practice.TakeClick(t.g(), Ctl::None, toggle.x1 + 1, toggle.y1 + 1));
    EXPECT_TRUE(practice.chosen());
    // The side of the line decides the direction: near its right edge the stage goes from 1 to 2,
    // near its left edge back to 1.
    EXPECT_TRUE(practice.TakeClick(t.g(), Ctl::None, line.x2 - 2, line.y1 + 1));
    EXPECT_EQ(practice.stage(), 2);
    EXPECT_TRUE(practice.TakeClick(t.g(), Ctl::None, line.x1 + 1, line.y1 + 1));
    EXPECT_EQ(practice.stage(), 1);
    // A click on a portrait picks the cat and starts the run in one step, with no Enter.
    EXPECT_TRUE(practice.TakeClick(t.g(), PortraitOf(1), 100, 100));
    EXPECT_TRUE(practice.running());
    EXPECT_EQ(t.st().cat, 1);
}

}  // namespace
}  // namespace karnea
