// effects_test.cpp -- the effect loop's age rule, lifetimes, the bomb, pop-up sizes and bursts.
#include "core/effects.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/pools.hpp"
#include "platform/font.hpp"
#include "tests/support/fakes.hpp"

namespace karnea {
namespace {

using testing::TestGame;

// Leaves the brush black but does not touch the pen, so a pen colour set before a frame is still
// there when the effects are drawn.
void Blacken(Canvas& c) {
    c.SetBrushColor(0x000000);
    c.FillRect(0, 0, c.width(), c.height());
}

// Matches the colour exactly, so a blended or smoothed pixel is not counted.
int CountColour(const Canvas& c, Color colour) {
    int n = 0;
    for (Color p : c.image().pixels) n += p == colour;
    return n;
}

bool AllBlack(const Canvas& c) { return CountColour(c, 0x000000) == c.width() * c.height(); }

// A test spawns entries into the effect ring, places bullets or enemies by hand, and steps the
// loop with Frame(). The cat stands at (150, 300), which is also where the lightning starts.
class EffectsTest : public ::testing::Test {
protected:
    EffectsTest() {
        st().rng.Seed(5);
        st().my.x = 150;
        st().my.y = 300;
        st().my.lv_rate = 1000;  // no level-up unless a test asks for one
    }
    GameState& st() { return t.st(); }
    Surfaces& sf() { return t.g().sf; }
    // Spawns and returns the ring entry written.
    int Spawn(i32 x, i32 y, i32 kind, std::string_view text = "") {
        SpawnEffect(st(), x, y, text, kind);
        // Spawning moves fx_index onto the entry it writes, so it has to be read before anything
        // else spawns.
        return st().fx_index;
    }
    // The canvases are cleared before the step, so the pixels a test reads come from that frame
    // alone. A test that needs a prepared background calls StepEffects directly instead.
    void Frame() {
        for (Canvas* c : {&sf().cg, &sf().bak, &sf().bak2}) Blacken(*c);
        StepEffects(t.g());
    }
    // Frames until the entry is freed, at most `limit`.
    int FramesLived(int i, int limit) {
        // An age of 0 marks a free entry. The count includes the frame that frees it, and -1 means
        // that it outlived the limit.
        for (int n = 1; n <= limit; ++n) {
            Frame();
            if (st().fx.fx_age[i] == 0) return n;
        }
        return -1;
    }
    // The age is tested as well as the kind, because a freed entry may still hold its old kind.
    int CountKind(i32 kind) const {
        int n = 0;
        for (int i = 0; i < kRingEntries; ++i) {
            n += t.game->st.fx.fx_age[i] >= 1 && t.game->st.fx.fx_kind[i] == kind;
        }
        return n;
    }
    // Sets only these fields and leaves the rest of the record as it was; the reference points
    // into the pool, so a test can watch the bullet change.
    te& Bullet(int i, i32 x, i32 y, i32 kind, i32 size) {
        te& b = st().BulletPool[i];
        b.alive() = 1;
        b[BulletField::kind] = kind;
        b.x() = x;
        b.y() = y;
        b[BulletField::size] = size;
        return b;
    }
    te& Enemy(int i, i32 x, i32 y, i32 hp, i32 size, bool boss) {
        te& e = st().EnemyPool[i];
        e.alive() = 1;
        e.x() = x;
        e.y() = y;
        e[EnemyField::hp] = hp;
        e[EnemyField::size] = size;
        e[EnemyField::boss] = boss ? 1 : 0;
        return e;
    }
    TestGame t;
};

// A spawn sets the age to 1 and the loop adds one before it draws, so age 1 itself is not seen.
TEST_F(EffectsTest, ANewEntryIsFirstDrawnAtAgeTwo) {
    // The burst square's brush runs #00FF80 at age 2, #00FFFF at age 3.
    const int i = Spawn(150, 200, 19);
    Frame();
    EXPECT_EQ(st().fx.fx_age[i], 2);
    EXPECT_EQ(sf().cg.Pixel(150, 200), 0x00FF80u);
    Frame();
    EXPECT_EQ(sf().cg.Pixel(150, 200), 0x00FFFFu);
}

// The bomb removes the bullet while the loop stands at the bomb's entry. The spark goes into a
// later entry that the loop has still to visit, so its age goes from 1 to 2 in this same step.
TEST_F(EffectsTest, AnEntrySpawnedAheadOfTheLoopIsDrawnInTheSameFrame) {
    const int bomb = Spawn(150, 200, 8);
    Bullet(0, 150, 200, 0, 2);
    Frame();
    const int spark = st().fx_index;
    ASSERT_GT(spark, bomb) << "the spark lies ahead of the loop";
    EXPECT_EQ(st().fx.fx_kind[spark], 9);
    EXPECT_EQ(st().fx.fx_age[spark], 2);
    EXPECT_GT(CountColour(sf().bak2, 0x00FFFF), 0) << "drawn at age 2 in this frame";
}

TEST_F(EffectsTest, AnEntrySpawnedBehindTheLoopIsDrawnFromTheNextFrame) {
    // Puts the bomb in the last entry, so that its spark wraps to entry 0, which the loop has
    // already passed in this frame.
    st().fx_index = kRingEntries - 2;
    const int bomb = Spawn(150, 200, 8);
    ASSERT_EQ(bomb, kRingEntries - 1);
    Bullet(0, 150, 200, 0, 2);
    Frame();
    const int spark = st().fx_index;
    ASSERT_EQ(spark, 0) << "the spark wrapped behind the loop";
    EXPECT_EQ(st().fx.fx_kind[spark], 9);
    EXPECT_EQ(st().fx.fx_age[spark], 1);
    EXPECT_EQ(CountColour(sf().bak2, 0x00FFFF), 0) << "no spark brush yet";
    Frame();
    EXPECT_EQ(st().fx.fx_age[spark], 2);
    EXPECT_GT(CountColour(sf().bak2, 0x00FFFF), 0);
}

TEST_F(EffectsTest, EachKindLivesItsFramesThenFreesItsEntry) {
    struct Case {
        i32 kind;
        int frames;  // -1: never freed
    };
    const Case cases[] = {{2, 30},  {3, 40},  {4, 450}, {5, 30},  {7, -1},  {9, 14},
                          {10, 25}, {11, 15}, {12, 15}, {13, 15}, {14, 40}, {15, 30},
                          {16, 30}, {17, 20}, {18, 20}, {19, 15}, {20, 15}};
    for (const Case c : cases) {
        TestGame g;
        g.st().rng.Seed(3);
        SpawnEffect(g.st(), 150, 200, "", c.kind);
        const int i = g.st().fx_index;
        int lived = -1;
        // Step n brings the age to n + 1, so a kind that lives 30 frames is freed in the step that
        // reaches age 31. The limit of 1000 is far above the longest life, 450, so kind 7 still
        // being live at the end shows that it is not freed by age.
        for (int n = 1; n <= 1000; ++n) {
            StepEffects(g.g());
            if (g.st().fx.fx_age[i] == 0) {
                lived = n;
                break;
            }
        }
        EXPECT_EQ(lived, c.frames) << "kind " << c.kind;
    }
}

TEST_F(EffectsTest, LightningDrawsSixFramesAndKeepsItsSlot) {
    const int i = Spawn(150, 50, 7);
    Frame();
    EXPECT_FALSE(AllBlack(sf().bak));
    EXPECT_EQ(CountColour(sf().bak, 0xFF00FF) + CountColour(sf().bak, 0x000000), 300 * 400)
        << "age 2 is even: magenta";
    // The first frame reached age 2, so these four reach 6. The next one reaches 7, where nothing
    // is drawn, and the hundred after it give the 107 below.
    for (int n = 0; n < 4; ++n) Frame();
    EXPECT_FALSE(AllBlack(sf().bak)) << "age 6 still draws";
    Frame();
    EXPECT_TRUE(AllBlack(sf().bak));
    for (int n = 0; n < 100; ++n) Frame();
    EXPECT_EQ(st().fx.fx_age[i], 107) << "live, counting, drawing nothing";
}

TEST_F(EffectsTest, LightningIsRebuiltFromTheCatEachFrame) {
    const int i = Spawn(150, 50, 7);
    Frame();
    // The walk moves 5..9 pixels a step, toward the anchor on each axis.
    EXPECT_NEAR(st().fx.fx_bolt_y[i], 300 - 10 * 7, 20);
    // Only the cat moves; the entry keeps its own place at (150, 50). Starting from x 40, even ten
    // steps of 9 pixels end at 130, still left of 150.
    st().my.x = 40;
    st().my.y = 380;
    Frame();
    EXPECT_LT(st().fx.fx_bolt_x[i], 150);
    EXPECT_EQ(sf().bak.Pixel(40, 380), 0x752275u) << "the bolt starts at the moved cat";
}

TEST_F(EffectsTest, TheBombLastsByBarrierAndLevel) {
    struct Case {
        i32 barrier;
        i32 lv;
        int frames;
    };
    // The cases fit 30 + barrier + level, with the level counting for at most 30: 30 + 13 + 40
    // gives 73 and not 83, 30 + 13 + 10 gives 53, and 30 + 5 + 100 gives 65.
    for (const Case c : {Case{0, 0, 30}, Case{13, 40, 73}, Case{13, 10, 53}, Case{5, 100, 65}}) {
        TestGame g;
        g.st().my.barrier = c.barrier;
        g.st().my.lv = c.lv;
        SpawnEffect(g.st(), 150, 200, "", 8);
        const int i = g.st().fx_index;
        int lived = -1;
        for (int n = 1; n <= 200 && lived < 0; ++n) {
            StepEffects(g.g());
            if (g.st().fx.fx_age[i] == 0) lived = n;
        }
        EXPECT_EQ(lived, c.frames) << "barrier " << c.barrier << " level " << c.lv;
    }
}

TEST_F(EffectsTest, TheBombReadsTheLevelOnEachFrame) {
    const int i = Spawn(150, 200, 8);
    // These 25 frames pass at level 0, when the bomb would last 30. Level 10 makes it 40, so 15
    // are left instead of 5.
    for (int n = 0; n < 25; ++n) Frame();
    st().my.lv = 10;  // a level-up halfway through stretches the bomb to 40 frames
    EXPECT_EQ(FramesLived(i, 100), 15);
}

TEST_F(EffectsTest, ABombOverwrittenByItsOwnSparksKeepsTheLastSpark) {
    st().my.lv = 1000;  // no level-up within 500 bullets; the bomb lasts 60 frames
    const int bomb = Spawn(150, 200, 8);
    st().fx.fx_age[bomb] = 60;  // drawn at 61: its last frame
    // One bullet for each ring entry: the first 499 sparks fill the other entries and the last one
    // lands on the bomb's own.
    for (int i = 0; i < kRingEntries; ++i) Bullet(i, 150, 200, 0, 2);
    Frame();
    EXPECT_EQ(st().fx_index, bomb) << "500 sparks went once round the ring";
    EXPECT_EQ(st().fx.fx_kind[bomb], 9);
    // Age 1 is that of a fresh spawn. If the expiring bomb cleared its entry without noticing the
    // new owner, the last spark would be lost.
    EXPECT_EQ(st().fx.fx_age[bomb], 1) << "the spark in the bomb's entry is not retired with it";
}

TEST_F(EffectsTest, TheBombHoldsABossAtOneHitPoint) {
    const te& boss = Enemy(3, 150, 200, 3, 30, true);
    Spawn(150, 200, 8);
    // The boss goes from 3 to 2 to 1 in two frames and stays at 1 for the other four, though each
    // of them still makes a spark. A spark lives 14 frames, so all six can be counted at the end.
    for (int n = 0; n < 6; ++n) Frame();
    EXPECT_EQ(boss[EnemyField::hp], 1);
    EXPECT_NE(boss[EnemyField::alive], 0);
    EXPECT_EQ(CountKind(9), 6) << "one spark a frame";
    EXPECT_EQ(CountKind(5), 0) << "no award";
}

TEST_F(EffectsTest, TheBombWearsDownAndPaysAnOrdinaryEnemy) {
    const te& e = Enemy(0, 160, 210, 2, 10, false);
    Spawn(150, 200, 8);
    // Two hit points need two frames. Both hits leave a spark, but the experience and the pop-up
    // come only with the second, which destroys the enemy.
    Frame();
    EXPECT_EQ(e[EnemyField::hp], 1);
    EXPECT_EQ(st().my.exp, 0) << "a hit that does not destroy gives no experience";
    Frame();
    EXPECT_EQ(e[EnemyField::hp], 0);
    EXPECT_EQ(e[EnemyField::alive], 0);
    EXPECT_EQ(st().my.exp, 1);
    EXPECT_EQ(CountKind(5), 1) << "the kill's pop-up";
    EXPECT_EQ(CountKind(9), 2);
    Frame();
    EXPECT_EQ(CountKind(9), 2) << "a freed enemy is not touched again";
}

TEST_F(EffectsTest, BombedBulletsGiveExperienceTwiceForHeavyKinds) {
    struct Case {
        i32 kind;
        i32 exp;
    };
    // Kinds 7 and 16 pay 2 and the others tried pay 1, so the double award does not simply start
    // at some kind number: 15 lies between them and pays 1.
    for (const Case c : {Case{0, 1}, Case{6, 1}, Case{7, 2}, Case{15, 1}, Case{16, 2}}) {
        TestGame g;
        g.st().my.lv_rate = 1000;
        te& b = g.st().BulletPool[420];
        b.alive() = 1;
        b[BulletField::kind] = c.kind;
        b.x() = 150;
        b.y() = 200;
        b[BulletField::size] = 3;
        SpawnEffect(g.st(), 150, 200, "", 8);
        StepEffects(g.g());
        EXPECT_EQ(b.alive(), 0) << "kind " << c.kind;
        EXPECT_EQ(g.st().my.exp, c.exp) << "kind " << c.kind;
        // The spark is the last entry written, so a removed bullet leaves no award pop-up after
        // it.
        EXPECT_EQ(g.st().fx.fx_kind[g.st().fx_index], 9);
    }
}

TEST_F(EffectsTest, CatEightsBombSparesItsNeedles) {
    struct Case {
        i32 cat;
        i32 kind;
        bool removed;
    };
    // Both conditions are needed to spare a bullet: with cat 8 a kind 0 bullet goes, and with cat
    // 7 a kind 15 bullet goes.
    for (const Case c : {Case{8, 15, false}, Case{8, 0, true}, Case{7, 15, true}}) {
        TestGame g;
        g.st().cat = c.cat;
        g.st().my.lv_rate = 1000;
        te& b = g.st().BulletPool[0];
        // Any nonzero alive value makes a bullet live for the bomb, not just 1.
        b.alive() = 5;
        b[BulletField::kind] = c.kind;
        b.x() = 150;
        b.y() = 200;
        b[BulletField::size] = 1;
        SpawnEffect(g.st(), 150, 200, "", 8);
        StepEffects(g.g());
        EXPECT_EQ(b.alive() == 0, c.removed) << "cat " << c.cat << " kind " << c.kind;
        EXPECT_EQ(g.st().my.exp, c.removed ? 1 : 0);
    }
}

TEST_F(EffectsTest, TheBombsHitSquareComparesStrictly) {
    // At age 2 the square's half-size is 21; a size-2 bullet touches it from 23 away.
    const te& touching = Bullet(0, 150 + 23, 200, 0, 2);
    const te& inside = Bullet(1, 150, 200 - 22, 0, 2);
    // An enemy of size 10 only touches the square at 21 + 10 = 31 and is hit from 30.
    const te& enemy_touching = Enemy(0, 150 - 31, 200, 5, 10, false);
    const te& enemy_inside = Enemy(1, 150, 200 + 30, 5, 10, false);
    Spawn(150, 200, 8);
    Frame();
    EXPECT_NE(touching[BulletField::alive], 0);
    EXPECT_EQ(inside[BulletField::alive], 0);
    EXPECT_EQ(enemy_touching[EnemyField::hp], 5);
    EXPECT_EQ(enemy_inside[EnemyField::hp], 4);
}

TEST_F(EffectsTest, PopUpFontGrowsWithTheTextsBytes) {
    struct Case {
        std::string text;
        int points;
    };
    // The sizes fit 2 * bytes + 4 points, capped at 40: 3 bytes give 10, 17 give 38, and both 18
    // and 24 give 40. The Japanese text gives 20 because it is counted in CP932; its twelve UTF-8
    // bytes would give 28.
    const Case cases[] = {
        {"1p.", 10},
        {"1234p.", 16},
        {"ボーナス", 20},  // four characters, eight CP932 bytes
        {"12345678901234p.", 36},
        {"123456789012345p.", 38},
        {"1234567890123456p.", 40},
        {"1234567890123456789012p.", 40},
    };
    for (const Case& c : cases) {
        TestGame g;
        SpawnEffect(g.st(), 100, 100, c.text, 5);
        StepEffects(g.g());
        const FontSpec& font = g.g().sf.bak.font();
        EXPECT_EQ(font.height_px, PointsToPixels(c.points)) << c.text;
        EXPECT_TRUE(font.bold);
        EXPECT_EQ(font.color, 0x91ABBBu) << "table T at age 2";
    }
}

TEST_F(EffectsTest, TextsAreWrittenWithoutBackgroundAndRise) {
    FontLibrary fonts(KARNEA_FONT_DIR "/ipagp.ttf", KARNEA_FONT_DIR "/ipag.ttf");
    ASSERT_TRUE(fonts.ok());
    sf().bak.SetFontLibrary(&fonts);
    Canvas expected(300, 400);
    expected.SetFontLibrary(&fonts);
    struct Case {
        i32 kind;
        int points;
        int rise;  // at age 2
    };
    for (const Case c : {Case{4, 10, 2}, Case{5, 16, 12}}) {
        SCOPED_TRACE(c.kind);
        Spawn(40, 200, c.kind, "1234p.");
        Frame();
        Blacken(expected);
        expected.SetBrushStyle(BrushStyle::kClear);
        expected.SetFontSize(c.points);
        expected.SetFontBold(true);
        expected.SetFontColor(0x91ABBB);
        expected.TextOut(40, 200 - c.rise, "1234p.");
        // Makes sure the expected picture really holds text; two blank canvases would also compare
        // equal.
        EXPECT_GT(CountColour(expected, 0x91ABBB), 20);
        EXPECT_EQ(sf().bak.image().pixels, expected.image().pixels);
        EXPECT_EQ(sf().bak.brush().style, BrushStyle::kSolid) << "set back after the entry";
        // Frees the entry, or its text would be drawn again in the next case's frame.
        st().fx.fx_age[st().fx_index] = 0;
    }
}

TEST_F(EffectsTest, TheZoomFlashRepaintsTheZoomedFieldAtOnce) {
    // A host that keeps the field as it stood at the repaint.
    class SnapshotHost final : public Host {
    public:
        // Takes a copy, because the step goes on to paint bars over the same canvas once Repaint
        // returns.
        void Repaint() override { shots.push_back(cg->image()); }
        void Sleep(int) override {}
        void ShowMessage(std::string, MessageButtons, std::function<void(MessageAnswer)>) override {
        }
        const Canvas* cg = nullptr;
        std::vector<Bitmap> shots;
    };
    SnapshotHost host;
    auto owned = std::make_unique<Game>(t.screen, t.media, host, t.clock);
    Game& game = *owned;
    // The game is built with a reference to the host, so the host can learn of its canvas only
    // afterwards, but before the first step can repaint.
    host.cg = &game.sf.cg;
    game.sf.cg.Resize(300, 400);
    for (int y = 0; y < 400; ++y) {
        // Each pixel holds its own coordinates, x above the low 12 bits and y within them, so a
        // pixel of the snapshot tells which source pixel was stretched to that place.
        for (int x = 0; x < 300; ++x) game.sf.cg.image().pixels[y * 300 + x] = (x << 12) | y;
    }
    SpawnEffect(game.st, 10, 10, "", 12);
    StepEffects(game);
    ASSERT_EQ(host.shots.size(), 1u);
    const Bitmap& shot = host.shots[0];
    EXPECT_EQ(shot.at(0, 0), Color((130 << 12) | 130)) << "age 2 shows (130, 130)-(170, 270)";
    EXPECT_EQ(shot.at(299, 399), Color((169 << 12) | 269));
    // Then eleven bars, black or dark green, from the top to the bottom.
    int bar_columns = 0;
    // A column counts as a bar when it has one of the two bar colours from top to bottom; the
    // zoomed field changes down each column and cannot pass.
    for (int x = 0; x < 300; ++x) {
        const Color top = game.sf.cg.Pixel(x, 0);
        bool bar = top == 0x000000 || top == 0x007500;
        for (int y = 1; y < 400 && bar; ++y) bar = game.sf.cg.Pixel(x, y) == top;
        bar_columns += bar;
    }
    EXPECT_GT(bar_columns, 0);
    // Eleven bars of at most 12 pixels cover at most 132 columns. Bars may overlap, so there is no
    // exact number to expect.
    EXPECT_LT(bar_columns, 11 * 12 + 1);
}

TEST_F(EffectsTest, TheZoomFlashRepaintsOnEveryFrame) {
    Spawn(150, 300, 12);
    for (int n = 0; n < 20; ++n) Frame();
    // Kind 12 lives 15 frames, so the last five of the twenty add no repaint.
    EXPECT_EQ(t.host.repaints, 15);
}

TEST_F(EffectsTest, TheBlackDiscPunchesThroughTheField) {
    const int i = Spawn(150, 200, 18);
    st().fx.fx_age[i] = 4;  // drawn at a = 5: radius 16, pen width 3, red
    sf().cg.SetBrushColor(0xFFFFFF);
    sf().cg.FillRect(0, 0, 300, 400);
    Blacken(sf().bak);
    // Not Frame(), which would blacken the white field that the disc has to show up against.
    StepEffects(t.g());
    EXPECT_EQ(sf().cg.Pixel(150, 200), 0x000000u);
    EXPECT_EQ(sf().cg.Pixel(150 + 7, 200 - 7), 0x000000u);
    EXPECT_EQ(sf().cg.Pixel(150 + 15, 200), 0xFF0000u) << "the ring";
    EXPECT_EQ(sf().cg.Pixel(150 + 20, 200), 0xFFFFFFu);
    EXPECT_EQ(sf().bak.Pixel(150, 200 + 14), 0xFF0000u) << "the dot at angle 90, distance 15";
    EXPECT_EQ(sf().bak.Pixel(150, 200), 0x000000u);
}

TEST_F(EffectsTest, SpokesPastAge29KeepThePenWidthLeftBefore) {
    const int i = Spawn(150, 200, 16);
    st().fx.fx_age[i] = 28;  // drawn next at a = 29: width 4 - 29 div 6 = 0
    Frame();
    EXPECT_EQ(sf().bak.pen().width, 0);
    EXPECT_EQ(sf().bak2.brush().style, BrushStyle::kSolid);
    // The 7 serves as a marker: it is still there afterwards only if the next frame sets no width
    // at all.
    sf().bak.SetPenWidth(7);
    Frame();  // a = 30: width -1 leaves the 7
    EXPECT_EQ(sf().bak.pen().width, 7);
}

TEST_F(EffectsTest, TheExplosionRingTakesTheLeftPenUntilTableAStarts) {
    const int i = Spawn(150, 200, 2);
    // With no table entry for index 1 the ring takes whatever colour the pen has, so the green set
    // here shows in the picture.
    sf().bak.SetPenColor(0x00FF00);
    Frame();  // a = 2: a div 2 = 1 is not in table A
    EXPECT_GT(CountColour(sf().bak, 0x00FF00), 0);
    EXPECT_EQ(sf().bak.pen().width, 1);
    st().fx.fx_age[i] = 3;
    Frame();  // a = 4: white, radius 24, width 8
    EXPECT_EQ(sf().bak.Pixel(150 + 24, 200), 0xFFFFFFu);
    // A pen 8 wide on radius 24 covers distances 20 to 28, so a pixel 18 away lies just inside the
    // hollow.
    EXPECT_EQ(sf().bak.Pixel(150, 200 - 18), 0x000000u) << "hollow";
}

}  // namespace
}  // namespace karnea
