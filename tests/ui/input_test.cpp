// input_test.cpp -- the key handler's order, the latches, pause, and the select screen's cursor.
#include "ui/input.hpp"

#include <gtest/gtest.h>

#include "core/cat_table.hpp"
#include "tests/support/fakes.hpp"
#include "ui/front_end.hpp"
#include "ui/layout.hpp"
#include "ui/select_screen.hpp"

namespace karnea {
namespace {

using testing::RecordingMedia;

// Sends key events straight to FormKeyDown and FormKeyUp and then reads the game state, the
// visible controls and the recorded sounds and music. The constructor builds the screen with
// start_box showing and seeds the random numbers, so a test begins on the title and calls
// StartGame itself when it needs a run. The order of keys within a test matters, since pause, the
// latches and the cursor carry over from one event to the next. The CatProfile tests at the end
// need no screen: they check the profile text built from a tmy and a cat number.
class InputTest : public ::testing::Test {
protected:
    InputTest() {
        BuildScreen(t.screen);
        t.screen.Show(Ctl::start_box);
        t.st().rng.Seed(2);
    }
    GameState& st() { return t.st(); }
    Screen& ui() { return t.screen; }
    // Sends the down and the up event together. Tests that depend on a key still being held call
    // FormKeyDown alone.
    void Press(int key) {
        FormKeyDown(t.g(), key);
        FormKeyUp(t.g(), key);
    }
    testing::TestGame t;
};

TEST_F(InputTest, EnterOnTheTitleOpensTheSelectScreenAndEnterThereStartsTheRun) {
    Press(kKeyEnter);
    EXPECT_TRUE(ui().Visible(Ctl::select_page));
    // front() is the first sound of the whole test, so nothing may sound before this Enter.
    EXPECT_EQ(t.media.sounds.front(), (RecordingMedia::Sound{0, "1.wav"}));
    EXPECT_EQ(t.media.music.back(), "cats.mid");
    // The same key now means start, because select_page is showing. No cursor key was sent, so the
    // run gets cat 0's name.
    Press(kKeyEnter);
    EXPECT_FALSE(ui().Visible(Ctl::start_box));
    EXPECT_EQ(st().my.name, "ティオ");
    EXPECT_EQ(st().my.invuln, 1);
}

TEST_F(InputTest, EnterOnTheTitleAlsoRunsTheLaterTests) {
    // Space pressed before: the later tests still see paused; Enter itself matches none.
    ui().Hide(Ctl::select_page);
    // No release follows: the page has to open on the down event alone.
    FormKeyDown(t.g(), kKeyEnter);
    EXPECT_TRUE(ui().Visible(Ctl::select_page));
    EXPECT_FALSE(st().paused);
}

TEST_F(InputTest, SpaceOnTheTitleStartsTheNextRunPaused) {
    Press(kKeySpace);
    EXPECT_TRUE(st().paused);
    EXPECT_EQ(t.media.sounds.back(), (RecordingMedia::Sound{2, "no.wav"}));
    // StartGame must leave paused as it finds it, or the Space pressed on the title would be lost.
    StartGame(t.g(), 0);
    EXPECT_TRUE(st().paused);
}

TEST_F(InputTest, ArrowsAreNotRecordedWhilePausedButReleasesAreTaken) {
    StartGame(t.g(), 0);
    FormKeyDown(t.g(), kKeyLeft);
    EXPECT_TRUE(st().key_left);
    // Left is still held when the pause begins. Its release further down must be taken during the
    // pause, or key_left would stay set with no key held.
    Press(kKeySpace);
    FormKeyDown(t.g(), kKeyUp);
    EXPECT_FALSE(st().key_up);
    FormKeyUp(t.g(), kKeyLeft);
    EXPECT_FALSE(st().key_left);
}

TEST_F(InputTest, XSpendsEnergyOnBombsThenFiresTheSubWeapon) {
    StartGame(t.g(), 0);  // energy 2
    Press(kKeyX);
    Press(kKeyX);
    EXPECT_EQ(st().my.energy, 0);
    int bombs = 0;
    // An entry counts as a bomb when its age is nonzero and its kind is 8; the age test skips
    // entries that are not in use.
    for (int i = 0; i < kRingEntries; ++i)
        bombs += st().fx.fx_age[i] != 0 && st().fx.fx_kind[i] == 8;
    EXPECT_EQ(bombs, 2);
    // The third X finds energy 0 after two bombs, so it falls through to the sub weapon. It is not
    // released, so fire_x is read with the key down.
    FormKeyDown(t.g(), kKeyX);
    EXPECT_EQ(st().fire_x, 1);
    EXPECT_EQ(st().SubShotPool[1].alive(), 1);
}

TEST_F(InputTest, AfterGameOverOnlyXWorksAndItReturnsToTheTitle) {
    StartGame(t.g(), 0);
    FormKeyDown(t.g(), kKeyZ);  // Z held when the run ends
    st().game_over = true;
    st().fire_z = 2;
    Press(kKeySpace);
    FormKeyDown(t.g(), kKeyLeft);
    FormKeyUp(t.g(), kKeyZ);
    EXPECT_FALSE(st().paused);
    EXPECT_FALSE(st().key_left);
    EXPECT_EQ(st().fire_z, 2) << "the release is ignored: the latch stays at 2";
    // Starting from 2 shows two things: a latch already set does not block the way back to the
    // title, and the return resets it to 0.
    st().fire_x = 2;
    FormKeyDown(t.g(), kKeyX);
    EXPECT_TRUE(ui().Visible(Ctl::start_box));
    EXPECT_EQ(st().fire_x, 0);
    EXPECT_EQ(t.media.music.back(), "not");
}

TEST_F(InputTest, TheEndingCannotBeLeftInItsFirst100Frames) {
    StartGame(t.g(), 0);
    st().game_over = true;
    st().ending = true;
    // The bound is inclusive: with ending set, X is refused at km 99 and taken at km 100.
    st().my.km = 99;
    FormKeyDown(t.g(), kKeyX);
    EXPECT_FALSE(ui().Visible(Ctl::start_box));
    st().my.km = 100;
    FormKeyDown(t.g(), kKeyX);
    EXPECT_TRUE(ui().Visible(Ctl::start_box));
}

TEST_F(InputTest, TheCursorClampsAndFallsBackToZeroOnAHiddenPortrait) {
    ui().Show(Ctl::select_page);
    RefreshPortraits(t.g());  // hi-score 0: cats 0..2 only
    st().sel_cat = 2;
    // Moving right from 2 would land on 3, whose portrait is hidden at this score, so the cursor
    // goes to 0 and does not stay on 2.
    FormKeyDown(t.g(), kKeyRight);
    EXPECT_EQ(st().sel_cat, 0);
    // substr counts bytes: the star and the three kana take 3 bytes each in UTF-8, 12 in all.
    EXPECT_EQ(ui()[Ctl::cat_l].text.substr(0, 12), "★ティオ");
    FormKeyDown(t.g(), kKeyLeft);
    EXPECT_EQ(st().sel_cat, 0);
    EXPECT_EQ(t.media.sounds.back(), (RecordingMedia::Sound{1, "sel.wav"}));
    st().my.hi_score = 60000000;
    RefreshPortraits(t.g());
    // With 60000000 the last portrait is showing, so this checks the clamp at the upper end: 8
    // stays 8 and does not fall back to 0.
    st().sel_cat = 8;
    FormKeyDown(t.g(), kKeyRight);
    EXPECT_EQ(st().sel_cat, 8);
}

TEST_F(InputTest, PortraitsUnlockStrictlyAboveTheirScores) {
    struct Case {
        i32 hi;
        Ctl portrait;
        bool shown;
    };
    // 500000 exactly keeps cat3 hidden and one point more shows it. 10000001 is enough for cat7
    // but not for cat8, which shows at 50000001.
    for (const Case c : {Case{500000, Ctl::cat3, false}, Case{500001, Ctl::cat3, true},
                         Case{10000001, Ctl::cat7, true}, Case{10000001, Ctl::cat8, false},
                         Case{50000001, Ctl::cat8, true}}) {
        st().my.hi_score = c.hi;
        RefreshPortraits(t.g());
        EXPECT_EQ(ui().Visible(c.portrait), c.shown) << c.hi;
    }
}

struct ProfileCase {
    int cat;
    int awake;  // the cat's flag
    const char* line5;
    const char* line1;
};

TEST(CatProfile, FifthLineAndNameOfEveryProfile) {
    const ProfileCase cases[] = {
        {0, 0, "得点倍率 x1 / レベルアップ速度 C", "★ティオ"},
        {0, 1, "得点倍率 x2 / レベルアップ速度 C / SHOUT+2", "★覚醒せしティオ"},
        {1, 0, "得点倍率 x1  / レベルアップ速度 A", "★アルマ"},
        {1, 1, "得点倍率 x2  / レベルアップ速度 A", "★覚醒せしアルマ"},
        {2, 0, "得点倍率 x2  / レベルアップ速度 F", "★ロビン"},
        {2, 3, "得点倍率 x1  / レベルアップ速度 SSS", "★覚醒せしロビン"},
        {3, 0, "得点倍率 x3  / レベルアップ速度 A", "★ヘルプ！！！"},
        {4, 0, "得点倍率 x8  / レベルアップ速度 C", "★ＶＩＣＴＯＲＹ"},
        {5, 0, "得点倍率 x4  / レベルアップ速度 S", "★あんこくねこ"},
        {6, 0, "得点倍率 x5  / レベルアップ速度 SS", "★交響曲12番"},
        {7, 0, "得点倍率 x5  / レベルアップ速度 SS", "★Ｃ・ステフ"},
        {8, 0, "得点倍率 x1  / レベルアップ速度 S", "★ぺるちゃん"},
    };
    for (const ProfileCase& c : cases) {
        tmy my;
        // All three flags get the same value, so a row need not say which one its cat reads.
        my.awake_cat0 = my.awake_cat1 = my.awake_cat2 = c.awake;
        const std::string text = CatProfile(my, c.cat);
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t cr; (cr = text.find('\r', start)) != std::string::npos; start = cr + 1) {
            lines.push_back(text.substr(start, cr - start));
        }
        lines.push_back(text.substr(start));
        // Must be an ASSERT, since the checks below index into lines.
        ASSERT_EQ(lines.size(), 11u) << c.cat;
        EXPECT_EQ(lines[0], c.line1);
        EXPECT_EQ(lines[1], "");
        EXPECT_EQ(lines[4], c.line5);
        EXPECT_EQ(lines[5], "");
    }
}

TEST(CatProfile, StatLinesKeepTheirIdeographicIndents) {
    tmy my;
    const std::string text = CatProfile(my, 4);  // ＶＩＣＴＯＲＹ: barrier 0, grace 0
    EXPECT_NE(text.find("\r初期HP > 6 / 初期MP > 4 / 最大MP > 8\r"), std::string::npos);
    // The returns at both ends make the search match a whole line, so a changed indent or an extra
    // star fails.
    EXPECT_NE(text.find("\r　　　　安定性 > ★★★★★★\r"), std::string::npos);
    EXPECT_NE(text.find("\r　　　スピード > ★★★\r"), std::string::npos);
    EXPECT_NE(text.find("\r　　　弾の速さ > ★★★★★\r"), std::string::npos);
    EXPECT_NE(text.find("\r　　　　バリア > \r"), std::string::npos);
    // A grace of 0 draws no stars, so the text ends right after the space.
    EXPECT_TRUE(text.ends_with("\r Combo解消猶予 > "));
    EXPECT_NE(CatProfile(my, 8).find("？？？？？？？？？？"), std::string::npos);
}

}  // namespace
}  // namespace karnea
