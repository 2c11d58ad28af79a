// stage_test.cpp -- the stage schedules, the ending, the bonus items, the tally and NextStage.
#include "core/stage.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/frame.hpp"
#include "platform/font.hpp"
#include "tests/support/fakes.hpp"

namespace karnea {
namespace {

using testing::RecordingMedia;

// Keeps what the message box would run when answered, and watches the field at each repaint.
class StageHost final : public Host {
public:
    // Not owned. The StageTest constructor points it at the game's field surface, and it must be
    // set before the first Repaint, which reads through it unchecked.
    const Canvas* cg = nullptr;
    std::vector<std::string> calls;  // "sleep 1", "repaint"
    // The top-left pixel at each repaint. It lets a test follow the wipe step by step, although
    // the surface itself only keeps the last picture.
    std::vector<Color> corner_at_repaint;
    std::vector<std::pair<std::string, MessageButtons>> messages;
    std::function<void(MessageAnswer)> then;

    void Repaint() override {
        calls.emplace_back("repaint");
        corner_at_repaint.push_back(cg->Pixel(0, 0));
    }
    void Sleep(int ms) override { calls.push_back("sleep " + std::to_string(ms)); }
    // The box is never answered here. The continuation is kept in `then`, so a test can run frames
    // under the open box and answer when it likes. A second message would replace the first one's
    // continuation.
    void ShowMessage(std::string text, MessageButtons buttons,
                     std::function<void(MessageAnswer)> next) override {
        messages.emplace_back(std::move(text), buttons);
        then = std::move(next);
    }
};

// What the schedule tests compare of an enemy: its kind and where it enters. The starting height
// is not covered.
struct Spawned {
    i32 kind;
    i32 x;
    bool operator==(const Spawned&) const = default;
};

// gtest uses this to print a failed comparison in readable form, such as 15@30.
std::ostream& operator<<(std::ostream& os, const Spawned& s) { return os << s.kind << "@" << s.x; }

class StageTest : public ::testing::Test {
protected:
    explicit StageTest(FontLibrary* fonts = nullptr) {
        InitSurfaces(game->sf, fonts);
        host.cg = &game->sf.cg;
        screen.Hide(Ctl::start_box);
        // A fixed seed makes the random schedule and item draws repeatable.
        st().rng.Seed(5);
    }
    GameState& st() { return game->st; }
    Game& g() { return *game; }

    void FreeEnemies() {
        // The whole slot is wiped, not just alive, because the field clear goes by hit points and
        // would still blow up a freed enemy that kept some.
        for (te& e : st().EnemyPool) e = te{};
    }

    // The enemies one schedule step puts into an empty pool, in spawn order.
    std::vector<Spawned> ScheduleAt(i32 stage, i32 km, i32 frame) {
        FreeEnemies();
        st().my.stage = stage;
        st().my.km = km;
        st().frame_no = frame;
        // Read before the step, because spawning moves enemy_slot on. SpawnedAfter starts at the
        // slot behind this one.
        const i32 first = st().enemy_slot;
        StepSchedule(g());
        return SpawnedAfter(first);
    }
    std::vector<Spawned> SpawnedAfter(i32 first) {
        std::vector<Spawned> out;
        // Goes once round the pool as a ring, from the slot after `first` to `first` itself, so
        // the spawn order survives a wrap past the last slot. It reports whatever is alive, hence
        // the emptied pool in ScheduleAt.
        for (int k = 1; k <= kLastEnemy + 1; ++k) {
            const te& e = st().EnemyPool[(first + k) % (kLastEnemy + 1)];
            if (e.alive() != 0) out.push_back({e[EnemyField::kind], e[EnemyField::x]});
        }
        return out;
    }

    // The texts of the ring entries written since `first`, for one effect kind.
    std::vector<std::string> EffectTextsAfter(i32 first, i32 kind) {
        std::vector<std::string> out;
        // Steps before reading, so entry `first` is left out and the newest entry is included. If
        // nothing was written, the loop ends at once. A full lap of the ring would look the same
        // as nothing.
        for (i32 i = first; i != st().fx_index;) {
            i = (i + 1) % kRingEntries;
            if (st().fx.fx_kind[i] == kind) {
                out.push_back(st().fx.fx_text[i]);
            }
        }
        return out;
    }

    Screen screen;
    RecordingMedia media;
    StageHost host;
    VirtualClock clock;
    // Declared last because it is built from the four members above, which must exist first and
    // outlive it.
    std::unique_ptr<Game> game = std::make_unique<Game>(screen, media, host, clock);
};

// ---- The schedules ----------------------------------------------------------------------

struct ScheduleCase {
    i32 stage;
    i32 km;
    i32 frame;
    std::vector<Spawned> spawns;
};

TEST_F(StageTest, FixedRowsSpawnTheirKindsAtTheirPlacesWithoutDrawing) {
    // The distance picks the schedule rows, and the frame counter decides which of them are due.
    // At stage 1, km 700, frame 10 brings kind 2 and the pair of kind 34, but frame 11 only the
    // pair. Empty lists pin the gaps and edges, such as stage 5 starting at km 10 and not 9. The
    // order inside a list is the spawn order and is compared too.
    const std::vector<ScheduleCase> cases = {
        {0, 201, 20, {{15, 30}}},
        {0, 201, 21, {}},
        {0, 301, 40, {{15, 270}}},
        {0, 411, 3, {{1, 30}, {1, 270}}},
        {0, 750, 1, {{33, 100}, {33, 200}}},
        {0, 801, 50, {{22, 30}, {22, 270}}},
        {0, 901, 0, {}},
        {0, 999, 7, {{3, 150}}},
        {1, 51, 60, {{26, 150}}},
        {1, 51, 30, {}},
        {1, 700, 10, {{2, 150}, {34, 50}, {34, 250}}},
        {1, 700, 11, {{34, 50}, {34, 250}}},
        {1, 930, 80, {{22, 30}, {22, 270}}},
        {1, 999, 1, {{4, 150}}},
        {2, 100, 50, {{27, 100}, {27, 200}}},
        {2, 150, 0, {{27, 150}, {27, 150}}},
        {2, 250, 100, {{27, 250}, {27, 50}}},
        {2, 401, 0, {{18, 100}, {18, 200}, {33, 150}}},
        {2, 601, 20, {{2, 50}, {2, 100}, {2, 150}, {2, 200}, {2, 250}}},
        {2, 999, 2, {{5, 150}}},
        {3, 51, 20, {{20, 30}, {20, 270}}},
        {3, 451, 60, {{19, 30}, {15, 250}}},
        {3, 451, 30, {{15, 250}}},
        {3, 999, 3, {{8, 150}}},
        {4, 401, 10, {{27, 50}, {27, 250}}},
        {4, 501, 5, {{6, 50}, {20, 100}, {20, 150}, {20, 200}, {6, 250}}},
        {4, 650, 0, {}},
        {4, 999, 4, {{13, 150}}},
        {5, 9, 5, {}},
        {5, 10, 5, {{1, 50}, {1, 100}, {1, 150}, {1, 200}, {1, 250}}},
        {5, 211, 61, {{28, 150}}},
        {5, 211, 50, {}},
        {5, 401, 51, {{25, 50}, {25, 100}, {25, 150}, {25, 200}, {25, 250}}},
        {5, 999, 5, {{14, 150}}},
        {6, 211, 71, {{31, 200}}},
        {6, 351, 1, {{28, 50}, {33, 100}, {34, 150}, {28, 250}}},
        {6, 455, 101, {{31, 100}, {31, 200}}},
        {6, 751, 51, {{34, 50}, {34, 250}, {34, 100}, {34, 200}}},
        {6, 851, 40, {{28, 50}, {30, 100}, {30, 150}, {30, 200}, {28, 250}}},
        {6, 999, 6, {{32, 150}}},
        {7, 10, 0, {{1, 10}}},
        {7, 101, 50, {{2, 50}, {2, 250}}},
        {7, 161, 61, {{34, 50}, {34, 250}}},
        {7, 302, 9, {{28, 50}, {28, 250}}},
        {7, 650, 3, {{25, 130}, {25, 180}}},
        {7, 700, 3, {{13, 150}}},
        {7, 800, 3, {{32, 150}}},
        {8, 999, 0, {}},
    };
    for (const ScheduleCase& c : cases) {
        // An unchanged generator state proves that fixed places cost no draw. A stray one would
        // shift everything random that follows.
        const std::uint64_t rng = st().rng.state();
        EXPECT_EQ(ScheduleAt(c.stage, c.km, c.frame), c.spawns)
            << "stage " << c.stage << " km " << c.km << " frame " << c.frame;
        EXPECT_EQ(st().rng.state(), rng) << "stage " << c.stage << " km " << c.km;
    }
}

TEST_F(StageTest, RandomPlacesAreDrawnPerEnemyInTableOrder) {
    struct Case {
        i32 stage;
        i32 km;
        i32 frame;
        i32 kind;
        // A place is base plus a draw below span: 30 and 270 give 30 to 299, 100 and 200 give 100
        // to 299.
        i32 base;
        i32 span;
        // Enemies with fixed places that the same step spawns ahead of the random one.
        std::vector<Spawned> fixed_before;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {0, 1, 10, 0, 30, 270, {}},
        {0, 750, 0, 25, 30, 270, {{33, 100}, {33, 200}}},
        {3, 151, 5, 16, 30, 270, {}},
        {4, 701, 52, 21, 100, 200, {}},
        {4, 761, 30, 28, 100, 200, {}},
        {6, 10, 10, 30, 30, 270, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The copy makes the draw the step is expected to make. Equal states afterwards show that
        // there was exactly this one.
        Random shadow = st().rng;
        std::vector<Spawned> want = c.fixed_before;
        want.push_back({c.kind, c.base + shadow(c.span)});
        EXPECT_EQ(ScheduleAt(c.stage, c.km, c.frame), want) << "stage " << c.stage;
        EXPECT_EQ(st().rng.state(), shadow.state()) << "one draw, stage " << c.stage;
    }
}

TEST_F(StageTest, OneInNIsDrawnOnEveryFrameOfItsRangeAndThePlaceAfterIt) {
    // Stage 2 at 701..900: the fixed pair every 10 frames, then one chance in 10 of kind 30.
    Random shadow = st().rng;
    int chances = 0;
    for (i32 km = 701; km <= 900; ++km) {
        const i32 frame = km % 1000;
        std::vector<Spawned> want;
        if (frame % 10 == 0) want = {{17, 50}, {17, 250}};
        // The chance is drawn on each frame, hit or miss, and the place only after a hit. The
        // shadow has to follow that order, or it falls out of step from the first hit on.
        if (shadow(10) == 0) {
            want.push_back({30, 30 + shadow(270)});
            ++chances;
        }
        ASSERT_EQ(ScheduleAt(2, km, frame), want) << "km " << km;
    }
    // 200 frames at one in 10 give about 20 hits. The wide limits only make sure that both hits
    // and misses were tried.
    EXPECT_GT(chances, 5);
    EXPECT_LT(chances, 60);
    EXPECT_EQ(st().rng.state(), shadow.state());
}

TEST_F(StageTest, AShortRangeFiresZeroOrOneTimeByThePhaseOfTheFrameCounter) {
    // Stage 1 at 51..100 is every 60 over 50 frames.
    struct Case {
        i32 first_frame;
        int spawns;
    };
    // The 50 frames hold a multiple of 60 or they do not. Starting at 1 they run to 50 and miss;
    // at 11 they end on 60 and hit. From 905 they run to 954, between 900 and 960. From 990 they
    // wrap past 999 and hit 0.
    for (const Case c : {Case{1, 0}, Case{11, 1}, Case{905, 0}, Case{990, 1}}) {
        int n = 0;
        for (i32 km = 51; km <= 100; ++km) {
            // Distance and frame counter advance together, and the counter wraps at 1000.
            n += static_cast<int>(ScheduleAt(1, km, (c.first_frame + km - 51) % 1000).size());
        }
        EXPECT_EQ(n, c.spawns) << "first frame " << c.first_frame;
    }
}

TEST_F(StageTest, TheFieldClearBlowsUpEveryEnemyWithHitPointsForNothing) {
    FreeEnemies();
    te& live = st().EnemyPool[4];
    live.alive() = 3;
    live[EnemyField::hp] = 2;
    live[EnemyField::x] = 120;
    live[EnemyField::y] = 80;
    te& drained = st().EnemyPool[9];  // a tough enemy left at 0 by a blast stays
    drained.alive() = 1;
    drained[EnemyField::hp] = 0;
    te& gone = st().EnemyPool[30];  // left the field below: freed, its hit points kept
    gone[EnemyField::hp] = 4;
    gone[EnemyField::x] = 60;
    gone[EnemyField::y] = 431;
    st().my.stage = 6;
    // At this point of stage 6 the step clears the field.
    st().my.km = 950;
    st().my.score = 777;
    const i32 fx = st().fx_index;
    StepSchedule(g());
    EXPECT_EQ(live.alive(), 0);
    EXPECT_EQ(live[EnemyField::hp], 0);
    EXPECT_EQ(drained.alive(), 1);
    EXPECT_EQ(gone[EnemyField::hp], 0) << "the hit points decide, not alive";
    // Two explosions for three prepared slots: the drained enemy gives none.
    ASSERT_EQ(st().fx_index, (fx + 2) % kRingEntries);
    const int first = (fx + 1) % kRingEntries;
    const int second = st().fx_index;
    EXPECT_EQ(st().fx.fx_kind[first], 2);
    EXPECT_EQ(st().fx.fx_x[first], 120);
    EXPECT_EQ(st().fx.fx_y[first], 80);
    // The pool is cleared in slot order, so slot 30 comes after slot 4.
    EXPECT_EQ(st().fx.fx_kind[second], 2);
    EXPECT_EQ(st().fx.fx_y[second], 431);
    // These enemies are not awarded as kills, so the score stays.
    EXPECT_EQ(st().my.score, 777);
}

// ---- The ending ---------------------------------------------------------------------------

TEST_F(StageTest, TheEndingRollsTheStaffThenTheCastThenTheClosingLine) {
    std::vector<std::string> lines;
    for (i32 km = 1; km <= 999; ++km) {
        // Noted before each step, so that only texts written in that step are collected.
        const i32 fx = st().fx_index;
        ScheduleAt(7, km, km % 1000);
        for (std::string& s : EffectTextsAfter(fx, 4)) lines.push_back(std::move(s));
        if (km == 10 || km == 451) {
            const int i = st().fx_index;
            EXPECT_EQ(st().fx.fx_x[i], 30);
            EXPECT_EQ(st().fx.fx_y[i], 400);
        }
    }
    // One staff heading, six staff lines, one cast heading, seven cast lines and the closing line.
    // This has to be an ASSERT because fixed indices follow.
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], "STAFF");
    EXPECT_EQ(lines[7], "cast");
    // The wide gap between the two parts of a credit line.
    const std::string blanks = "　　　";
    for (std::size_t i = 1; i <= 6; ++i) {
        EXPECT_NE(lines[i].find(blanks), std::string::npos) << lines[i];
    }
    for (std::size_t i = 1; i <= 5; ++i) {
        // In the first five staff lines the team's name must follow the gap directly. The sixth is
        // only checked for the gap.
        EXPECT_NE(lines[i].find(blanks + "カルネア6 制作チーム"), std::string::npos) << lines[i];
    }
    for (std::size_t i = 8; i <= 14; ++i) {
        EXPECT_NE(lines[i].find(blanks), std::string::npos) << lines[i];
    }
    EXPECT_NE(lines[12].find("ＭＯＧＵＲＡ"), std::string::npos) << "kind 13 enters at 700";
    EXPECT_NE(lines[13].find("落ちる白猫"), std::string::npos) << "kind 6 enters at 750";
    EXPECT_FALSE(lines[15].empty());
}

TEST_F(StageTest, TheEndingsDistanceNeverPassesNineHundredNinetyNine) {
    st().my.stage = 7;
    st().my.km = 0;
    // Both flags are set, as they are when the game-clear box is answered.
    st().ending = true;
    st().game_over = true;
    i32 highest = 0;
    // 1500 frames are more than one run through the ending, so the turn back at 999 is passed at
    // least once.
    for (int frame = 0; frame < 1500; ++frame) {
        GameTick(g());
        // Read after the tick. The step that reaches 999 has already turned the distance back by
        // then, so 998 is the highest value seen here.
        highest = std::max(highest, st().my.km);
    }
    EXPECT_EQ(highest, 998) << "the schedule sees 999 and turns the clock back";
    EXPECT_EQ(st().my.stage, 7);
}

// ---- Bonus items --------------------------------------------------------------------------

struct ItemCase {
    const char* name;
    // A pointer to member, so one loop can work on any of the five item slots.
    Item GameState::*item;
    // One chance in this many on each frame. The energy item has 0 because it is armed by distance
    // and makes no such draw.
    i32 odds;
    int sprite;
    // Reads the counter the item raises. Tests compare it before and after, since two of the items
    // share the energy counter.
    std::function<i32(const GameState&)> gained;
    i32 gain;
    const char* sound;
    const char* text;
};

// The order matters. Entry 0 is the item armed by distance, and entries 1 to 4 stand in the order
// StepItems draws for them. SeedHitting and the draw tests replay the generator by walking this
// list, so a new random item has to go in at its draw position.
const std::vector<ItemCase>& ItemCases() {
    // clang-format off
    static const std::vector<ItemCase> cases = {
        {"energy", &GameState::item_energy, 0, 9, [](const GameState& s) { return s.my.energy; },
         1, "energy.wav", "エナジー+1"},
        {"energy3", &GameState::item_energy3, 700, 10,
         [](const GameState& s) { return s.my.energy; }, 3, "energy.wav", "エナジー+3"},
        {"power", &GameState::item_power, 800, 23, [](const GameState& s) { return s.my.power; },
         1, "str.wav", "ショットUP"},
        {"hp", &GameState::item_hp, 1000, 24, [](const GameState& s) { return s.my.hp; }, 1,
         "hp.wav", "HP +1"},
        {"lv", &GameState::item_lv, 1000, 35, [](const GameState& s) { return s.lv_bonus; }, 4,
         "up.wav", "LV BONUS + 4"},
    };
    // clang-format on
    return cases;
}

class ItemTest : public StageTest {
protected:
    ItemTest() {
        st().my.x = 150;
        st().my.y = 300;
        // With 0 the cat counts as down and picks up nothing, so the tests need at least 1.
        st().my.invuln = 1;
        st().my.km = 50;  // no item is armed here
    }
    Item& Place(Item GameState::*slot, i32 x, i32 y) {
        Item& item = st().*slot;
        item = {1, x, y};
        return item;
    }
};

TEST_F(ItemTest, EachPickUpGivesItsGainItsSoundItsTextAndTheSparkle) {
    for (const ItemCase& c : ItemCases()) {
        // Each pick-up leaves 15 here, so without this the check for 15 would pass on the previous
        // item's value.
        st().my.invuln = 1;
        media.sounds.clear();
        const i32 before = c.gained(st());
        Place(c.item, 160, 290);  // falls to 295, inside the cat's reach
        const i32 fx = st().fx_index;
        StepItems(g());
        EXPECT_EQ((st().*c.item).on, 0) << c.name;
        EXPECT_EQ(c.gained(st()), before + c.gain) << c.name;
        EXPECT_EQ(st().my.invuln, 15) << c.name;
        EXPECT_EQ(media.sounds, (std::vector<RecordingMedia::Sound>{{1, c.sound}})) << c.name;
        // A pick-up writes two effects: first the text where the item was, then the sparkle at the
        // cat.
        const int text = (fx + 1) % kRingEntries;
        EXPECT_EQ(st().fx.fx_kind[text], 4) << c.name;
        EXPECT_EQ(st().fx.fx_text[text], c.text) << c.name;
        EXPECT_EQ(st().fx.fx_x[text], 160);
        EXPECT_EQ(st().fx.fx_y[text], 295);
        const int sparkle = st().fx_index;
        EXPECT_EQ(st().fx.fx_kind[sparkle], 13) << c.name;
        EXPECT_EQ(st().fx.fx_x[sparkle], 150);
        EXPECT_EQ(st().fx.fx_y[sparkle], 300);
    }
    // The last row was the LV item, which also reloads the bonus time.
    EXPECT_EQ(st().lv_bonus_time, 150);
}

TEST_F(ItemTest, ThePickUpBoxIsStrictOnAllFourSides) {
    struct Case {
        i32 dx;
        i32 dy;
        bool picked;
    };
    // The cat reaches less than 23 in each direction: an offset of 22 is picked up and 23 is not.
    // The last row tests a corner, where both offsets are at their limit.
    for (const Case c : {Case{22, 0, true}, Case{23, 0, false}, Case{-22, 0, true},
                         Case{-23, 0, false}, Case{0, 22, true}, Case{0, 23, false},
                         Case{0, -22, true}, Case{0, -23, false}, Case{22, -22, true}}) {
        st().my.hp = 3;
        st().my.invuln = 1;
        // The item falls 5 before the test.
        Place(&GameState::item_hp, 150 + c.dx, 300 + c.dy - 5);
        StepItems(g());
        EXPECT_EQ(st().item_hp.on == 0, c.picked) << c.dx << "," << c.dy;
        EXPECT_EQ(st().my.hp, c.picked ? 4 : 3) << c.dx << "," << c.dy;
    }
}

TEST_F(ItemTest, ACatThatIsDownPicksUpNothingAProtectedOneDoes) {
    st().my.invuln = 0;
    // The item falls to 300, exactly onto the cat, so only the cat's state can decide.
    Place(&GameState::item_power, 150, 295);
    StepItems(g());
    EXPECT_EQ(st().item_power.on, 1);
    EXPECT_EQ(st().my.power, 0);
    st().my.invuln = 7;
    Place(&GameState::item_power, 150, 295);
    StepItems(g());
    EXPECT_EQ(st().my.power, 1);
    // The pick-up sets the protection to 15 rather than adding to the 7 that was left.
    EXPECT_EQ(st().my.invuln, 15);
}

TEST_F(ItemTest, ItemsFallFiveAFrameAndLeavePast430) {
    st().my.x = 20;  // out of the way
    Place(&GameState::item_lv, 250, 420);
    StepItems(g());
    EXPECT_EQ(st().item_lv.y, 425);
    EXPECT_EQ(st().item_lv.on, 1);
    StepItems(g());
    EXPECT_EQ(st().item_lv.y, 430);
    EXPECT_EQ(st().item_lv.on, 1) << "430 is still on";
    StepItems(g());
    EXPECT_EQ(st().item_lv.on, 0);
    StepItems(g());
    EXPECT_EQ(st().item_lv.y, 435) << "an item that is off stays where it went";
}

TEST_F(ItemTest, ItemsAreDrawnOnTheFieldWithTheirTransparentColour) {
    Bitmap& sprite = st().bmp[10];
    sprite.Resize(20, 20, 0x000000);
    sprite.transparent = true;
    // Only this pixel differs from black, so it shows both where the sprite lands and that its
    // other pixels are left out.
    sprite.pixels[0] = 0x00FF00;  // top-left corner
    Canvas& cg = g().sf.cg;
    cg.SetBrushColor(0x0000FF);
    cg.FillRect(0, 0, 300, 400);
    st().my.x = 20;
    Place(&GameState::item_energy3, 100, 195);
    StepItems(g());
    // The item falls to y 200 and is drawn centred: half of 20 from (100, 200) gives the corner
    // (90, 190).
    EXPECT_EQ(cg.Pixel(90, 190), 0x00FF00u);
    EXPECT_EQ(cg.Pixel(91, 191), 0x0000FFu) << "black is transparent";
}

TEST_F(ItemTest, TheEnergyItemIsArmedEvery300KmEvenWhileItFalls) {
    for (const i32 km : {300, 600, 900}) {
        // The item is already on its way down at y 200. Arming it again moves it back to the top,
        // which is what tells the two cases apart.
        st().item_energy = {1, 40, 200};
        st().my.km = km;
        Random shadow = st().rng;
        // The arming draw is expected before the draws for the random items.
        const i32 x = 30 + shadow(270);
        StepItems(g());
        EXPECT_EQ(st().item_energy.on, 1);
        EXPECT_EQ(st().item_energy.x, x) << "the place is the first draw";
        EXPECT_EQ(st().item_energy.y, -25) << "armed at -30, then the fall";
    }
    st().item_energy = {1, 40, 200};
    st().my.km = 299;
    StepItems(g());
    // One kilometre short of 300 there is no re-arming, just the fall from 200 to 205.
    EXPECT_EQ(st().item_energy.y, 205);
}

// A seed whose draws miss the items before `index` and hit the item at `index`.
std::uint64_t SeedHitting(std::size_t index) {
    // Ends at the first seed that fits. Earlier items must miss because a hit would draw a place
    // as well and shift the draws after it.
    for (std::uint64_t seed = 0;; ++seed) {
        Random r;
        r.Seed(seed);
        bool earlier_missed = true;
        // The plain & makes a draw even after an earlier hit, unlike &&, so each item before
        // `index` takes its turn. The loop starts at 1 because the energy item draws no chance.
        for (std::size_t i = 1; i < index; ++i) earlier_missed &= r(ItemCases()[i].odds) != 0;
        if (earlier_missed && r(ItemCases()[index].odds) == 0) return seed;
    }
}

TEST_F(ItemTest, RandomItemsTakeOneDrawEachInOrderAndArmOnlyBetween100And800) {
    for (std::size_t index = 1; index < ItemCases().size(); ++index) {
        const ItemCase& c = ItemCases()[index];
        const std::uint64_t seed = SeedHitting(index);
        struct Case {
            i32 km;
            bool already_on;
            bool armed;
        };
        // clang-format off
        for (const Case k : {Case{100, false, false}, Case{101, false, true},
                             Case{799, false, true}, Case{800, false, false},
                             Case{500, true, false}}) {
            // clang-format on
            for (Item GameState::*slot : {&GameState::item_energy3, &GameState::item_power,
                                          &GameState::item_hp, &GameState::item_lv}) {
                // Clears what the previous row left behind, or an item still falling would block
                // the arming.
                st().*slot = {};
            }
            st().my.x = 20;
            st().my.km = k.km;
            if (k.already_on) Place(c.item, 200, 100);
            // The seed makes this item's chance come up in each row, so distance and item state
            // alone decide whether it is armed.
            st().rng.Seed(seed);
            Random shadow = st().rng;
            // Skips the chances up to and including this item's. The next draw is the place.
            for (std::size_t i = 1; i <= index; ++i) shadow(ItemCases()[i].odds);
            const i32 x = 30 + shadow(270);
            StepItems(g());
            const Item& item = st().*c.item;
            if (k.armed) {
                EXPECT_EQ(item.on, 1) << c.name << " km " << k.km;
                EXPECT_EQ(item.x, x) << c.name;
                EXPECT_EQ(item.y, -25) << c.name;
            } else if (k.already_on) {
                // The winning draw is ignored: the item keeps its place and falls from 100 to 105.
                EXPECT_EQ(item.y, 105) << c.name << ": a falling item is not re-armed";
            } else {
                EXPECT_EQ(item.on, 0) << c.name << " km " << k.km;
            }
        }
    }
}

TEST_F(ItemTest, EveryFrameDrawsOnceForEachRandomItemWhatever) {
    // Off range, all items already falling: still four draws.
    st().my.km = 20;
    for (const ItemCase& c : ItemCases()) Place(c.item, 200, 0);
    st().my.x = 20;
    Random shadow = st().rng;
    // Four chances and no places. A constant number of draws keeps the random sequence independent
    // of what is falling.
    for (std::size_t i = 1; i < ItemCases().size(); ++i) shadow(ItemCases()[i].odds);
    StepItems(g());
    EXPECT_EQ(st().rng.state(), shadow.state());
}

// ---- The tally ----------------------------------------------------------------------------

struct TallyCase {
    i32 km;
    i32 max_combo;
    i32 miss_count;
    i32 hp;      // gained
    i32 energy;  // gained
    i32 score;   // change
};

TEST_F(StageTest, TallyAwardsComeOnceOnTheirFrames) {
    // clang-format off
    const std::vector<TallyCase> cases = {
        {1009, 0, 1, 0, 0, 0},  {1014, 0, 1, 0, 0, 0},   {1015, 0, 1, 1, 1, 0},
        {1016, 0, 1, 0, 0, 0},  {1030, 499, 1, 0, 0, 0}, {1030, 500, 1, 1, 1, 0},
        {1031, 500, 1, 0, 0, 0}, {1050, 0, 1, 0, 0, -700}, {1051, 0, 1, 0, 0, 0},
        {1060, 0, 1, 0, 0, 0},  {1060, 0, 0, 0, 1, 0},   {1061, 0, 0, 0, 0, 0},
    };
    // clang-format on
    for (const TallyCase& c : cases) {
        // Awards are tied to single frames, so the neighbouring distances must give nothing: 1015
        // pays the clear bonus, 1030 the combo bonus from 500 on, 1050 takes the shot penalty, and
        // 1060 pays for no misses.
        st().my.km = c.km;
        st().max_combo = c.max_combo;
        st().my.miss_count = c.miss_count;
        st().my.shot_count = 7;
        st().my.hp = 3;
        st().my.energy = 2;
        st().my.score = 500;
        DrawTallyTexts(g());
        EXPECT_EQ(st().my.hp, 3 + c.hp) << "km " << c.km;
        EXPECT_EQ(st().my.energy, 2 + c.energy) << "km " << c.km;
        // Seven shots cost 7 x 100 = 700, so 500 becomes -200. The score is not held at 0.
        EXPECT_EQ(st().my.score, 500 + c.score) << "km " << c.km << ": may go below zero";
    }
}

TEST_F(StageTest, NoShotFiredCostsNothing) {
    st().my.km = 1050;
    st().my.shot_count = 0;
    st().my.score = 10;
    DrawTallyTexts(g());
    EXPECT_EQ(st().my.score, 10);
}

// Hands a font library to the surfaces, so that the tally's text can be compared pixel by pixel.
class TallyTextTest : public StageTest {
protected:
    TallyTextTest() : StageTest(&fonts) {}
    // A black field with the text settings the tally is drawn with. Expected and actual pictures
    // both start from this, so any difference in pixels comes from the text.
    static Canvas TextCanvas(FontLibrary& fonts) {
        Canvas c(kFieldWidth, kFieldHeight);
        c.SetFontLibrary(&fonts);
        c.SetBrushColor(0);
        c.FillRect(0, 0, kFieldWidth, kFieldHeight);
        // Set after the fill: a clear brush lets the text be drawn without a background box.
        c.SetBrushStyle(BrushStyle::kClear);
        c.SetFontSize(12);
        c.SetFontColor(0xFFFFFF);
        return c;
    }
    FontLibrary fonts{KARNEA_FONT_DIR "/ipagp.ttf", KARNEA_FONT_DIR "/ipag.ttf"};
};

TEST_F(TallyTextTest, TheLinesPileUpFromTheirDistancesAsTheyAreShown) {
    // The comparison says nothing about the text unless the fonts were loaded.
    ASSERT_TRUE(fonts.ok());
    struct Line {
        int y;
        const char* text;
    };
    const Line clear{30, "<<CLEAR BONUS>> HP+1 エナジー+1"};
    const Line combo{50, "最大コンボ数：500Combo"};
    const Line combo_bonus{70, "<<COMBO BONUS>> HP+1 エナジー+1"};
    const Line shots{90, "出弾総数：0発"};
    const Line penalty{110, "　　減点：－0点"};
    const Line no_miss{130, "<<NoMiss BONUS>> エナジー+1"};
    struct Case {
        i32 km;
        i32 miss_count;
        std::vector<Line> lines;
    };
    // A line stays once it has appeared, so the lists grow with the distance. A miss removes only
    // the last line. None of these distances is an award frame, so drawing the texts leaves the
    // counters alone.
    const std::vector<Case> cases = {
        {1009, 0, {}},
        {1010, 0, {clear}},
        {1029, 0, {clear, combo}},
        {1049, 0, {clear, combo, combo_bonus, shots}},
        {1079, 0, {clear, combo, combo_bonus, shots, penalty, no_miss}},
        {1079, 1, {clear, combo, combo_bonus, shots, penalty}},
    };
    // Exactly enough for the combo bonus line. With no shots fired the penalty line is still
    // shown, with 0.
    st().max_combo = 500;
    st().my.shot_count = 0;
    for (const Case& c : cases) {
        st().my.miss_count = c.miss_count;
        st().my.km = c.km;
        Canvas want = TextCanvas(fonts);
        for (const Line& l : c.lines) want.TextOut(10, l.y, l.text);
        Canvas& bak = g().sf.bak;
        // A fresh canvas for each row, or the lines of the previous one would still be on it.
        bak = TextCanvas(fonts);
        DrawTallyTexts(g());
        EXPECT_EQ(bak.image().pixels, want.image().pixels) << "km " << c.km;
    }
}

TEST_F(TallyTextTest, NumbersAreWrittenInPlainDecimalAndTheComboLineNeeds500) {
    ASSERT_TRUE(fonts.ok());
    st().my.km = 1079;
    st().max_combo = 499;
    st().my.shot_count = 37;
    st().my.miss_count = 2;
    Canvas want = TextCanvas(fonts);
    want.TextOut(10, 30, "<<CLEAR BONUS>> HP+1 エナジー+1");
    // One short of 500, so the bonus line at y 70 is missing. The lines below keep their places
    // and do not move up.
    want.TextOut(10, 50, "最大コンボ数：499Combo");
    want.TextOut(10, 90, "出弾総数：37発");
    // 37 shots at 100 each.
    want.TextOut(10, 110, "　　減点：－3700点");
    g().sf.bak = TextCanvas(fonts);
    DrawTallyTexts(g());
    EXPECT_EQ(g().sf.bak.image().pixels, want.image().pixels);
}

TEST_F(TallyTextTest, TheLinesFlickerWhiteAndGreenFrameByFrame) {
    ASSERT_TRUE(fonts.ok());
    bool white = false;
    bool green = false;
    for (int frame = 0; frame < 20; ++frame) {
        // Set back on each pass, so the loop stays where only the clear line is shown and no award
        // falls due.
        st().my.km = 1012;
        StepFrame(g());
        const Canvas& bak = g().sf.bak;
        int lit = 0;
        // A box over the beginning of the first line, which starts at (10, 30).
        for (int y = 30; y < 46; ++y) {
            for (int x = 10; x < 200; ++x) {
                const Color p = bak.Pixel(x, y);
                if (p == 0) continue;
                ++lit;
                // Gathered over the whole loop, since one frame need not show both colours.
                white |= p == 0xFFFFFF;
                green |= p == 0x00FF00;
                ASSERT_TRUE(p == 0xFFFFFF || p == 0x00FF00) << std::hex << p;
            }
        }
        // Without this, a frame with no text at all would pass the colour check.
        EXPECT_GT(lit, 100);
    }
    EXPECT_TRUE(white);
    EXPECT_TRUE(green);
}

// ---- NextStage ----------------------------------------------------------------------------

TEST_F(StageTest, NextStageWipesSixtyOneTimesAndResetsTheStageCounters) {
    tmy& my = st().my;
    my.stage = 2;
    my.km = 1080;
    my.miss_count = 2;
    my.shot_count = 40;
    my.score = 12345;
    my.lv = 4;
    my.exp = 9;
    my.energy = 3;
    my.hp = 5;
    my.power = 2;
    my.x = 77;
    my.y = 222;
    st().combo = 31;
    st().max_combo = 64;
    st().lv_bonus = 3;
    st().lv_bonus_time = 40;
    st().EnemyPool[7].alive() = 5;
    st().item_hp = {1, 60, 100};
    Canvas& cg = g().sf.cg;
    cg.SetBrushColor(0xFF0000);
    cg.FillRect(0, 0, 300, 400);
    // The block covers the middle of the field, (150, 200), but not the top-left corner. As the
    // picture is zoomed, the corner turns from red to green.
    cg.SetBrushColor(0x00FF00);
    cg.FillRect(140, 190, 160, 210);  // the zoom's still point is the middle
    Random shadow = st().rng;
    const char* music[] = {"1.mid", "newpower.mid", "trueearth.mid", "hito.mid", "hosi.mid"};
    // The music must be the first draw NextStage makes, or this prediction would not hold.
    const char* want_music = music[shadow(5)];

    NextStage(g());

    // 61 steps of one sleep and one repaint each. The pause comes first.
    ASSERT_EQ(host.calls.size(), 122u);
    for (std::size_t i = 0; i < host.calls.size(); i += 2) {
        EXPECT_EQ(host.calls[i], "sleep 1");
        EXPECT_EQ(host.calls[i + 1], "repaint");
    }
    EXPECT_EQ(host.corner_at_repaint.front(), 0xFF0000u) << "the corner is red after one step";
    EXPECT_EQ(host.corner_at_repaint.back(), 0x00FF00u) << "the middle has filled the field";
    EXPECT_EQ(cg.Pixel(299, 399), 0x00FF00u);

    EXPECT_EQ(my.stage, 3);
    EXPECT_EQ(my.km, 0);
    EXPECT_EQ(my.miss_count, 0);
    EXPECT_EQ(my.shot_count, 0);
    // The combo values are cleared with the stage, while score, level, energy, hit points and
    // power carry over. The bonus time also stays at 40 although the bonus itself is gone.
    EXPECT_EQ(st().combo, 0);
    EXPECT_EQ(st().max_combo, 0);
    EXPECT_EQ(st().lv_bonus, 0);
    EXPECT_EQ(st().lv_bonus_time, 40);
    EXPECT_EQ(my.score, 12345);
    EXPECT_EQ(my.lv, 4);
    EXPECT_EQ(my.exp, 9);
    EXPECT_EQ(my.energy, 3);
    EXPECT_EQ(my.hp, 5);
    EXPECT_EQ(my.power, 2);
    // Enemies and items on the field are not cleared by the change of stage.
    EXPECT_EQ(st().EnemyPool[7].alive(), 5);
    EXPECT_EQ(st().item_hp.on, 1);
    const int fx = st().fx_index;
    EXPECT_EQ(st().fx.fx_kind[fx], 12);
    // The zoom effect appears where the cat is, not at a fixed starting place.
    EXPECT_EQ(st().fx.fx_x[fx], 77);
    EXPECT_EQ(st().fx.fx_y[fx], 222);
    EXPECT_EQ(media.sounds, (std::vector<RecordingMedia::Sound>{{1, "start.wav"}}));
    EXPECT_EQ(media.music, (std::vector<std::string>{want_music}));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(StageTest, TheNewStagesMusicIsPickedByOneDrawOfFive) {
    const char* music[] = {"1.mid", "newpower.mid", "trueearth.mid", "hito.mid", "hosi.mid"};
    for (i32 pick = 0; pick < 5; ++pick) {
        std::uint64_t seed = 0;
        // Tries seeds until one's first draw below 5 is the wanted pick.
        for (;; ++seed) {
            Random r;
            r.Seed(seed);
            if (r(5) == pick) break;
        }
        st().rng.Seed(seed);
        // Starting from 0 each time keeps the calls away from stage 6, where NextStage asks a
        // question instead of starting music.
        st().my.stage = 0;
        NextStage(g());
        EXPECT_EQ(media.music.back(), music[pick]) << "draw " << pick;
    }
}

TEST_F(StageTest, ClearingStageSixAsksGameClearAndTheEndingStartsWhenAnswered) {
    tmy& my = st().my;
    my.stage = 6;
    my.km = 1079;
    my.hp = 4;
    my.invuln = 1;
    GameTick(g());  // the frame at 1080 ends in NextStage
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].first, "GAME CLEAR!!");
    EXPECT_EQ(host.messages[0].second, MessageButtons::kOk);
    EXPECT_EQ(host.calls.size(), 122u) << "the wipe comes first";
    // The stage does not change before the box is answered, and no start sound is played.
    EXPECT_EQ(my.stage, 6);
    EXPECT_TRUE(media.sounds.empty());

    for (int i = 0; i < 30; ++i) GameTick(g());  // frames run on under the box
    // 30 more frames from 1080. NextStage is tied to that one distance, so counting on does not
    // call it again.
    EXPECT_EQ(my.km, 1110);
    EXPECT_EQ(my.stage, 6);
    EXPECT_EQ(host.messages.size(), 1u) << "1080 is passed: no second NextStage";
    EXPECT_FALSE(st().ending);

    // Calling an empty std::function throws, so stop here if no continuation was kept.
    ASSERT_TRUE(host.then);
    host.then(MessageAnswer::kOk);
    EXPECT_EQ(my.stage, 7);
    EXPECT_EQ(my.km, 0);
    EXPECT_TRUE(st().game_over);
    EXPECT_TRUE(st().ending);
    // The ending runs with the cat down: no hit points, no protection and game_over set beside
    // ending.
    EXPECT_EQ(my.hp, 0);
    EXPECT_EQ(my.invuln, 0);
    EXPECT_EQ(media.music.back(), "end.mid");
}

}  // namespace
}  // namespace karnea
