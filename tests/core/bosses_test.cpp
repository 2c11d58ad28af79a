// bosses_test.cpp -- boss and elite scripts: paths, cycle drift, jumps and the bullets of each row.
#include "core/bosses.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <vector>

#include "tests/support/fakes.hpp"

namespace karnea {
namespace {

using testing::TestGame;

// What SpawnEnemy gives each kind at x = 150 (a ± step is then negative).
struct Spawn {
    // The rows of kSpawns give their values by position, in this order. dx is 0 in the rows with
    // boss 1 and negative in those with boss 0.
    i32 kind, hp, size, dx, tough, boss;
};
constexpr std::array<Spawn, 12> kSpawns{{
    {3, 80, 30, 0, 0, 1},
    {4, 150, 30, 0, 0, 1},
    {5, 300, 30, 0, 0, 1},
    {8, 400, 30, 0, 0, 1},
    {13, 500, 30, 0, 0, 1},
    {14, 600, 30, 0, 0, 1},
    {32, 1000, 30, 0, 0, 1},
    {19, 10, 15, -2, 1, 0},
    {21, 10, 15, -2, 0, 0},
    {31, 20, 15, -2, 1, 0},
    {33, 21, 15, -1, 1, 0},
    {34, 21, 15, -2, 1, 0},
}};

// Falls back to the first row after recording the failure, so the caller still gets a valid
// reference and the test runs on, marked as failed.
const Spawn& SpawnOf(i32 kind) {
    for (const Spawn& s : kSpawns) {
        if (s.kind == kind) return s;
    }
    ADD_FAILURE() << "no spawn values for kind " << kind;
    return kSpawns[0];
}

// A bullet as the script left it on the step that fired it, before it has moved. The tables below
// give the fields by position, in this order.
struct Shot {
    i32 kind, x, y, angle, speed;
    bool operator==(const Shot&) const = default;
};
// GoogleTest finds this operator and prints the fields when two shots differ; without it the
// message would show raw bytes.
std::ostream& operator<<(std::ostream& os, const Shot& s) {
    return os << "{kind " << s.kind << " at (" << s.x << ", " << s.y << "), angle " << s.angle
              << ", speed " << s.speed << "}";
}

// Not the first record, so a script that wrote to record 0 instead of the one it was given would
// be caught by the path test.
constexpr int kBossRecord = 7;
constexpr i32 kSentinel = 777;

// Runs one boss script by hand, with nothing else in the game moving. Place or PlaceAt sets up the
// record, Step runs the script once and returns its bullets, and Frame does the same after moving
// the frame counter on. The random generator and the bullet cursor carry on from one Place to the
// next within a test.
class BossTest : public ::testing::Test {
protected:
    BossTest() {
        // A fixed seed makes the random rows give the same bullets on each run, and a fixed cat
        // makes aimed angles predictable: from (150, 100) the cat is straight below, an aim of 90.
        st().rng.Seed(5);
        st().my.x = 150;
        st().my.y = 300;
    }
    GameState& st() { return t.st(); }
    te& Boss() { return st().EnemyPool[kBossRecord]; }

    // The record as SpawnEnemy leaves it for a boss placed at x = 150.
    te& Place(i32 kind) {
        const Spawn& s = SpawnOf(kind);
        te& e = Boss();
        // alive serves as the age as well. A step adds 1 to it before choosing its rows, so the
        // first step after Place sees age 2.
        e.alive() = 1;
        e[EnemyField::kind] = kind;
        e[EnemyField::x] = 150;
        e[EnemyField::y] = -30;
        e[EnemyField::hp] = s.hp;
        e[EnemyField::size] = s.size;
        e[EnemyField::dx] = s.dx;
        e[EnemyField::tough] = s.tough;
        e[EnemyField::boss] = s.boss;
        return e;
    }

    // The record at (x, y) so that the next step sees `age`.
    te& PlaceAt(i32 kind, i32 age, i32 x, i32 y) {
        te& e = Place(kind);
        // One less than the age wanted, since the step counts first. The smallest age in the
        // tables is 2, which leaves 1 here; age 1 would leave 0, the value of a record not in use.
        e.alive() = age - 1;
        e[EnemyField::x] = x;
        e[EnemyField::y] = y;
        return e;
    }

    // One step of the script on an empty bullet pool; the bullets it claimed, in claim order.
    std::vector<Shot> Step() {
        // Clearing alive marks the records free while the cursor stays where it is, so successive
        // steps claim different stretches of the pool.
        for (int i = 0; i <= kLastBullet; ++i) st().BulletPool[i].alive() = 0;
        const i32 start = st().bullet_slot;
        RunBossScript(t.g(), Boss());
        int claimed = 0;
        for (int i = 0; i <= kLastBullet; ++i) claimed += st().BulletPool[i].alive() != 0;
        std::vector<Shot> shots;
        for (int n = 1; n <= claimed; ++n) {
            // The cursor moves on before it claims, so the first bullet sits at start + 1, and the
            // remainder wraps it round: with start at kLastBullet the first is record 0. Reading
            // in this order is what lets the tests speak of a first and a last shot.
            const te& b = st().BulletPool[(start + n) % (kLastBullet + 1)];
            EXPECT_NE(b.alive(), 0) << "bullets are claimed in cursor order on an empty pool";
            shots.push_back({b[BulletField::kind], b[BulletField::x], b[BulletField::y],
                             b[BulletField::angle], b[BulletField::speed]});
        }
        return shots;
    }

    // A frame as the enemy section sees it: the counter advances, then the script runs.
    std::vector<Shot> Frame() {
        // The counter runs from 0 to 999 and back to 0. Tests that need a certain frame_no set it
        // and call Step, which leaves the counter alone.
        st().frame_no = (st().frame_no + 1) % 1000;
        return Step();
    }

    TestGame t;
};

int CountKind(const std::vector<Shot>& shots, i32 kind) {
    int n = 0;
    for (const Shot& s : shots) n += s.kind == kind;
    return n;
}

// The limits are strict: x = 330 and x = -30 still count as on the field.
bool OffTheField(te& e) {
    return e[EnemyField::y] > 430 || e[EnemyField::y] < -150 || e[EnemyField::x] > 330 ||
           e[EnemyField::x] < -30;
}

TEST_F(BossTest, TheTwelveKindsHaveScriptsWhoseRowsNeverOverlap) {
    for (i32 kind = 0; kind <= 34; ++kind) {
        bool listed = false;
        // Kinds outside kSpawns must have no script, so adding or removing a script needs its row
        // there changed too.
        for (const Spawn& s : kSpawns) listed = listed || s.kind == kind;
        EXPECT_EQ(HasBossScript(kind), listed) << "kind " << kind;
        const boss_script::Script* script = boss_script::ScriptOf(kind);
        if (script == nullptr) continue;
        // Rows are compared within one table; two tables of a script may cover the same ages.
        for (const auto& table : script->tables) {
            for (std::size_t a = 0; a < table.size(); ++a) {
                EXPECT_LE(table[a].from, table[a].to) << "kind " << kind;
                for (std::size_t b = a + 1; b < table.size(); ++b) {
                    // Both ends of a row belong to it: 101..125 and 126..150 would pass, while
                    // 101..125 and 125..150 would fail because 125 < 125 is false.
                    EXPECT_TRUE(table[a].to < table[b].from || table[b].to < table[a].from)
                        << "kind " << kind << ": rows " << table[a].from << ".." << table[a].to
                        << " and " << table[b].from << ".." << table[b].to;
                }
            }
        }
    }
}

// Positions worked out by hand from the movement rows, after `steps` steps from the spawn.
struct Waypoint {
    // age is the counter after the last of the steps. The record starts at 1, so 29 steps give 30
    // unless the script has set it back.
    i32 kind, steps, x, y, age;
};
// Kind 3 as an example: 29 steps bring y from -30 to 115; 30 more take x from 150 to 60, and 60
// more to 240, 3 a step. Step 350 would make the age 351 but leaves 31, and the path repeats from
// there, 3 pixels further right by step 670. Keep a kind's rows in rising steps, since the path
// test runs as far as the last one.
constexpr std::array kWaypoints{
    Waypoint{3, 29, 150, 115, 30},    Waypoint{3, 59, 60, 115, 60},
    Waypoint{3, 119, 240, 115, 120},  Waypoint{3, 350, 150, 115, 31},
    Waypoint{3, 379, 63, 115, 60},    Waypoint{3, 670, 153, 115, 31},
    Waypoint{4, 29, 150, 28, 30},     Waypoint{4, 59, 300, 178, 60},
    Waypoint{4, 119, 0, 178, 120},    Waypoint{4, 350, 150, 28, 31},
    Waypoint{4, 379, 295, 173, 60},   Waypoint{4, 670, 145, 23, 31},
    Waypoint{5, 29, 150, -1, 30},     Waypoint{5, 49, 50, 99, 50},
    Waypoint{5, 108, 155, 4, 109},    Waypoint{5, 228, 160, 9, 229},
    Waypoint{5, 270, 160, 9, 30},     Waypoint{5, 511, 170, 19, 30},
    Waypoint{8, 89, 250, 99, 90},     Waypoint{8, 109, 150, -1, 110},
    Waypoint{8, 270, 150, -1, 30},    Waypoint{8, 511, 150, -1, 30},
    Waypoint{13, 59, 60, 115, 60},    Waypoint{13, 279, 60, 115, 280},
    Waypoint{13, 470, 150, 115, 30},  Waypoint{13, 911, 150, 115, 30},
    Waypoint{14, 49, 50, 128, 50},    Waypoint{14, 109, 155, 30, 110},
    Waypoint{14, 219, 55, 130, 220},  Waypoint{14, 500, 155, 30, 30},
    Waypoint{32, 49, 50, 128, 50},    Waypoint{32, 109, 155, 30, 110},
    Waypoint{32, 239, 155, 230, 240}, Waypoint{32, 720, 155, 30, 30},
    Waypoint{19, 29, 109, 132, 30},   Waypoint{19, 89, 166, 97, 90},
    Waypoint{19, 154, 104, 37, 155},  Waypoint{19, 190, 104, 37, 1},
    Waypoint{19, 380, 58, 104, 1},    Waypoint{21, 29, 117, 112, 30},
    Waypoint{21, 89, 174, 77, 90},    Waypoint{21, 190, 112, 17, 1},
    Waypoint{21, 380, 74, 64, 1},     Waypoint{31, 29, 117, 112, 30},
    Waypoint{31, 190, 112, 17, 1},    Waypoint{33, 29, 134, 132, 30},
    Waypoint{33, 89, 157, 97, 90},    Waypoint{33, 155, 134, 37, 1},
    Waypoint{33, 310, 118, 104, 1},   Waypoint{34, 29, 93, 132, 30},
    Waypoint{34, 119, 150, 97, 120},  Waypoint{34, 174, 105, 63, 175},
    Waypoint{34, 230, 105, 63, 1},    Waypoint{34, 460, 60, 156, 1},
};

// A game of its own for each kind keeps one run's state out of the next. The script is stepped to
// the kind's last waypoint, and afterwards the slots it should not have written are compared.
TEST(BossPathTest, EachKindPassesItsWaypointsAndTouchesOnlyItsOwnSlots) {
    for (const Spawn& spawn : kSpawns) {
        TestGame t;
        GameState& st = t.st();
        st.rng.Seed(11);
        st.my.x = 150;
        st.my.y = 300;
        for (int i = 0; i < kPoolRecords; ++i) {
            if (i != kBossRecord) st.EnemyPool[i].slots.fill(kSentinel);
            st.EnemyPool[i].alive() = 0;
        }
        // This record has to lie beyond kLastBullet, since the clearing before each step would
        // otherwise wipe its alive slot. If it is intact at the end, the bullet cursor wrapped
        // round before reaching it.
        st.BulletPool[kPoolRecords - 1].slots.fill(kSentinel);
        te& e = st.EnemyPool[kBossRecord];
        e.slots.fill(kSentinel);
        e.alive() = 1;
        e[EnemyField::kind] = spawn.kind;
        e[EnemyField::x] = 150;
        e[EnemyField::y] = -30;
        if (spawn.dx != 0) e[EnemyField::dx] = spawn.dx;  // bosses keep whatever dx the record held
        const te before = e;

        int last = 0;
        // Ends on the steps of the last row for this kind, or 0 if there is none; the check below
        // then stops a kind from passing with nothing compared.
        for (const Waypoint& w : kWaypoints) last = w.kind == spawn.kind ? w.steps : last;
        ASSERT_GT(last, 0) << "kind " << spawn.kind;
        for (int step = 1; step <= last; ++step) {
            st.frame_no = (st.frame_no + 1) % 1000;
            for (int i = 0; i <= kLastBullet; ++i) st.BulletPool[i].alive() = 0;
            RunBossScript(t.g(), e);
            for (const Waypoint& w : kWaypoints) {
                if (w.kind != spawn.kind || w.steps != step) continue;
                EXPECT_EQ(e[EnemyField::x], w.x)
                    << "kind " << w.kind << " after " << step << " steps";
                EXPECT_EQ(e[EnemyField::y], w.y)
                    << "kind " << w.kind << " after " << step << " steps";
                EXPECT_EQ(e.alive(), w.age) << "kind " << w.kind << " after " << step;
            }
        }
        // The three slots left out hold x, y and the age, which the script is there to change.
        for (int slot : {0, 1, 2, 5, 6, 7, 8, 9, 10, 12, 13}) {
            EXPECT_EQ(e[slot], before[slot]) << "kind " << spawn.kind << " slot " << slot;
        }
        for (int i = 0; i < kPoolRecords; ++i) {
            if (i == kBossRecord) continue;
            for (int slot = 0; slot < 14; ++slot) {
                // alive was set to 0 over the sentinel, so it is checked apart from the other
                // slots.
                if (slot == EnemyField::alive) continue;
                ASSERT_EQ(st.EnemyPool[i][slot], kSentinel) << "kind " << spawn.kind;
            }
            ASSERT_EQ(st.EnemyPool[i].alive(), 0) << "kind " << spawn.kind;
        }
        for (int slot = 0; slot < 14; ++slot) {
            ASSERT_EQ(st.BulletPool[kPoolRecords - 1][slot], kSentinel) << "kind " << spawn.kind;
        }
    }
}

// After the first pass, every cycle lasts the same number of frames and moves the same amount.
struct Cycle {
    i32 kind, frames, dx, dy;
};
// These agree with kWaypoints: kind 19 is at (104, 37) after 190 steps and at (58, 104) after 380,
// so a cycle is 190 frames, -46 across and 67 down.
constexpr std::array kCycles{
    Cycle{3, 320, 3, 0},     Cycle{4, 320, -5, -5},   Cycle{5, 241, 10, 10},
    Cycle{8, 241, 0, 0},     Cycle{13, 441, 0, 0},    Cycle{14, 471, 0, 0},
    Cycle{32, 691, 0, 0},    Cycle{19, 190, -46, 67}, Cycle{21, 190, -38, 47},
    Cycle{31, 190, -38, 47}, Cycle{33, 155, -16, 67}, Cycle{34, 230, -45, 93},
};

TEST_F(BossTest, LaterCyclesRepeatWithTheirDrift) {
    for (const Cycle& c : kCycles) {
        te& e = Place(c.kind);
        std::vector<std::array<i32, 3>> resets;  // frame, x, y at each age reset
        // Four resets give three whole cycles. The stretch before the first reset is not measured,
        // because it includes the entry from y = -30.
        for (int frame = 1; resets.size() < 4; ++frame) {
            const i32 age_before = e.alive();
            Frame();
            // The age otherwise grows by 1 a step, so a smaller value than before marks the step
            // that set it back.
            if (e.alive() < age_before)
                resets.push_back({frame, e[EnemyField::x], e[EnemyField::y]});
            // Room enough for the longest: kind 32 resets first at frame 720 and then every 691
            // frames, so its fourth reset comes at 720 + 3 * 691 = 2793.
            ASSERT_LT(frame, 4000) << "kind " << c.kind << " never set its age back";
        }
        for (std::size_t n = 1; n < resets.size(); ++n) {
            EXPECT_EQ(resets[n][0] - resets[n - 1][0], c.frames) << "kind " << c.kind;
            EXPECT_EQ(resets[n][1] - resets[n - 1][1], c.dx) << "kind " << c.kind;
            EXPECT_EQ(resets[n][2] - resets[n - 1][2], c.dy) << "kind " << c.kind;
        }
    }
}

TEST_F(BossTest, DriftingBossesLeaveTheFieldOnTheirKnownFrame) {
    struct Case {
        i32 kind;
        int frame;
        bool right;
    };
    // Kind 3 swings out to x = 240 at frame 119 and 3 further in each later cycle of 320. After 31
    // cycles it reaches 333, at frame 119 + 31 * 320 = 10039; one step before it was at 330, still
    // on the field. Kind 4 swings left to x = 0 at frame 119 and 5 further a cycle, so 7 cycles
    // later it is at -35, at frame 119 + 7 * 320 = 2359.
    for (const Case c : {Case{5, 2137, true}, Case{4, 2359, false}, Case{3, 10039, true}}) {
        te& e = Place(c.kind);
        int frame = 0;
        // The bound ends the loop if a boss stays on the field for good; it is well above the
        // latest exit expected, 10039.
        while (!OffTheField(e) && frame < 20000) {
            ++frame;
            Frame();
        }
        EXPECT_EQ(frame, c.frame) << "kind " << c.kind;
        EXPECT_EQ(c.right ? e[EnemyField::x] > 330 : e[EnemyField::x] < -30, true)
            << "kind " << c.kind;
    }
}

TEST_F(BossTest, Kinds14And32JumpToTheTopAt110And280WhereverTheyAre) {
    for (i32 kind : {14, 32}) {
        te& e = Place(kind);
        int jumps = 0;
        for (int frame = 1; frame <= 1200; ++frame) {
            const i32 next = e.alive() + 1;
            if (next == 110 || next == 280) {
                // Moved away just before the step, to x 10..16 and y 300, so that ending at (155,
                // 30) shows a jump to a fixed point and not a move from the old place.
                e[EnemyField::x] = 10 + frame % 7;
                e[EnemyField::y] = 300;
            }
            Frame();
            if (next == 110 || next == 280) {
                ++jumps;
                EXPECT_EQ(e[EnemyField::x], 155) << "kind " << kind << " age " << next;
                EXPECT_EQ(e[EnemyField::y], 30) << "kind " << kind << " age " << next;
            }
        }
        // Kind 32 has its four at frames 109, 279, 800 and 970: its age is back at 30 after frame
        // 720, and 80 and 250 frames later it is 110 and 280 again.
        EXPECT_GE(jumps, 4) << "kind " << kind << " jumps in its later cycles too";
    }
}

TEST_F(BossTest, Kind4FiresItsSeventyTwoRingOnEachFrameOf151To190) {
    te& e = Place(4);
    int ring_frames = 0;
    while (e.alive() < 200) {
        const std::vector<Shot> shots = Frame();
        const i32 age = e.alive();
        // Other rows may fire on the same frame, so the ring's rays are picked out by their kind.
        const int rays = CountKind(shots, 6);
        if (age < 151 || age > 190) {
            EXPECT_EQ(rays, 0) << "age " << age;
            continue;
        }
        ++ring_frames;
        ASSERT_EQ(rays, 72) << "age " << age;
        // The ring starts at 50 times the age and goes on in steps of 5, so the last of 72 is 71 *
        // 5 = 355 further. Angles are not brought back under 360: at age 151 the first is 7550.
        EXPECT_EQ(shots[0], (Shot{6, 150, 28, 50 * age, 80})) << "age " << age;
        EXPECT_EQ(shots[71], (Shot{6, 150, 28, 50 * age + 355, 80})) << "age " << age;
    }
    EXPECT_EQ(ring_frames, 40);
}

TEST_F(BossTest, Kind33FiresFiveWheelsOfNineOnEachFrameOf101To150) {
    te& e = Place(33);
    int wheel_frames = 0;
    while (e.alive() < 155) {
        const std::vector<Shot> shots = Frame();
        const i32 age = e.alive();
        if (age < 101 || age > 150) {
            // Other rows may fire outside these ages, so the check is against the size of a full
            // set of wheels, 5 * 9 = 45, and not for silence.
            EXPECT_NE(shots.size(), 45u) << "age " << age;
            continue;
        }
        ++wheel_frames;
        ASSERT_EQ(shots.size(), 45u) << "age " << age;
        const i32 x = e[EnemyField::x];
        const i32 y = e[EnemyField::y];
        // The wheels keep their angles up to age 125, then jump to 25 at age 126 and turn by 1 a
        // frame to 49 at age 150.
        const i32 turn = age <= 125 ? 0 : age - 101;
        const std::array<std::array<i32, 3>, 5> groups{
            {{x, y, 40}, {x, y - 10, 50}, {x, y + 10, 50}, {x - 10, y, 50}, {x + 10, y, 50}}};
        for (std::size_t gi = 0; gi < groups.size(); ++gi) {
            for (i32 i = 0; i <= 8; ++i) {
                const auto& p = groups[gi];
                // Bullets come wheel by wheel, nine at a time, so ray i of wheel gi is at gi * 9 +
                // i. Nine steps of 40 make a full circle.
                EXPECT_EQ(shots[gi * 9 + static_cast<std::size_t>(i)],
                          (Shot{5, p[0], p[1], 40 * i + turn, p[2]}))
                    << "age " << age;
            }
        }
    }
    EXPECT_EQ(wheel_frames, 50);
}

// The fan is five mirrored pairs, the first 69 and -249, opening by 36 a pair: 105, 141, 177 and
// 213 on one side. At age 250 that side is held at 90 from the second pair on, and its mirror at
// -270; at age 470 nothing is held. Both angles of a pair add up to -180 either way.
TEST_F(BossTest, Kind13CapsOnlyTheFansOfItsFirstTurn) {
    PlaceAt(13, 250, 150, 100);
    std::vector<i32> angles;
    for (const Shot& s : Step()) angles.push_back(s.angle);
    EXPECT_EQ(angles, (std::vector<i32>{69, -249, 90, -270, 90, -270, 90, -270, 90, -270}));

    PlaceAt(13, 470, 150, 100);
    angles.clear();
    for (const Shot& s : Step()) angles.push_back(s.angle);
    EXPECT_EQ(angles, (std::vector<i32>{69, -249, 105, -285, 141, -321, 177, -357, 213, -393}));
}

TEST_F(BossTest, Kind32BrakesItsRingFrom40To10) {
    // The speed falls by 1 a frame from 40 at age 441, so age 470 gives 40 - 29 = 11. It reaches
    // 10 at age 471 and is still 10 at age 500.
    for (const auto& [age, speed] :
         std::vector<std::array<i32, 2>>{{441, 40}, {442, 39}, {470, 11}, {471, 10}, {500, 10}}) {
        PlaceAt(32, age, 150, 100);
        const std::vector<Shot> shots = Step();
        ASSERT_EQ(shots.size(), 18u) << "age " << age;
        for (const Shot& s : shots) EXPECT_EQ(s.speed, speed) << "age " << age;
        EXPECT_EQ(shots.front().angle, 20);
        EXPECT_EQ(shots.back().angle, 360);
    }
}

// One step of a row from (150, 100), the cat at (150, 300). A kind of -1 leaves a bullet
// unchecked (kinds 0 and 3 are jittered when spawned, and some angles are random).
struct Sample {
    i32 kind, age, frame_no;
    // Takes in the bullets of whatever rows fire on the step together; first and last below are
    // the ends of that list in claim order.
    std::size_t count;
    Shot first, last;
};
constexpr Shot kAny{-1, 0, 0, 0, 0};
// Many rows come in pairs on either side of an edge: at frame_no 10 kind 3 fires two bullets at
// age 140 and none at 141. The step moves the record before it fires, so at age 200 kind 3's
// bullets start at x = 147, not 150. Some values follow the age: its ring at age 170 begins at 2 *
// 170 = 340 and ends 35 * 10 further, at 690.
const std::array kSamples{
    // kind 3
    Sample{3, 170, 1, 36, {5, 150, 100, 340, 60}, {5, 150, 100, 690, 60}},
    Sample{3, 320, 1, 18, {13, 0, -9, 9, 40}, {13, 300, -9, 171, 40}},
    Sample{3, 200, 10, 2, {2, 147, 100, 0, 0}, {2, 147, 100, 0, 0}},
    Sample{3, 212, 10, 3, {2, 147, 100, 0, 0}, {1, 147, 100, 0, 0}},
    Sample{3, 212, 11, 1, {1, 147, 100, 0, 0}, {1, 147, 100, 0, 0}},
    Sample{3, 351, 10, 2, {2, 150, 100, 0, 0}, {2, 150, 100, 0, 0}},  // sees the age set back
    Sample{3, 140, 10, 2, {2, 147, 100, 0, 0}, {2, 147, 100, 0, 0}},
    Sample{3, 141, 10, 0, kAny, kAny},
    Sample{3, 189, 10, 36, kAny, {5, 150, 100, 728, 60}},
    Sample{3, 190, 10, 38, {5, 150, 100, 380, 60}, {2, 150, 100, 0, 0}},
    Sample{3, 310, 10, 2, {2, 147, 100, 0, 0}, {2, 147, 100, 0, 0}},
    // kind 4
    Sample{4, 320, 1, 16, {6, -40, 0, 90, 40}, {6, 340, 0, 90, 40}},
    Sample{4, 100, 30, 7, {5, 145, 100, 85, 5}, {5, 145, 100, 55, 5}},
    Sample{4, 100, 31, 0, kAny, kAny},
    Sample{4, 140, 30, 7, {5, 155, 95, 95, 5}, {5, 155, 95, 65, 5}},
    Sample{4, 141, 30, 0, kAny, kAny},
    // kind 5
    Sample{5, 130, 1, 9, {7, 150, 100, 130, 60}, {7, 150, 100, 450, 60}},
    Sample{5, 250, 1, 8, {12, 150, 100, 0, 6}, {12, 150, 100, 180, 6}},
    // kind 8
    Sample{8, 130, 20, 37, {11, 150, 100, 0, 45}, {1, 150, 100, 0, 0}},
    Sample{8, 50, 70, 38, {1, 145, 105, 0, 0}, {5, 145, 105, 460, 22}},
    Sample{8, 250, 1, 20, {11, 150, 100, 19, 50}, {11, 150, 100, 161, 50}},
    Sample{8, 200, 80, 38, {1, 155, 95, 0, 0}, {5, 155, 95, 760, 42}},
    Sample{8, 200, 95, 37, {5, 155, 95, 400, 12}, {5, 155, 95, 760, 12}},
    Sample{8, 200, 96, 0, kAny, kAny},
    Sample{8, 150, 80, 37, {11, 150, 100, 0, 45}, {1, 150, 100, 0, 0}},
    Sample{8, 231, 80, 21, {11, 150, 100, 0, 50}, {1, 150, 100, 0, 0}},
    Sample{8, 50, 75, 37, {5, 145, 105, 100, 32}, {5, 145, 105, 460, 32}},
    Sample{8, 50, 76, 0, kAny, kAny},
    Sample{8, 100, 10, 38, {1, 145, 95, 0, 0}, {5, 145, 95, 560, 22}},
    Sample{8, 101, 10, 1, {1, 145, 95, 0, 0}, {1, 145, 95, 0, 0}},
    // kind 13
    Sample{13, 160, 1, 10, {7, 150, 100, -69, 40}, {7, 150, 100, -255, 40}},
    Sample{13, 100, 50, 22, {5, 153, 100, 70, 20}, {5, 153, 100, 340, 2}},
    Sample{13, 300, 6, 4, {10, 153, 100, 70, 10}, {2, 153, 100, 0, 0}},
    Sample{13, 380, 1, 10, {9, 150, 100, -69, 31}, {9, 150, 100, -255, 31}},
    Sample{13, 139, 52, 22, {5, 147, 100, 70, 20}, {5, 147, 100, 340, 6}},
    Sample{13, 140, 52, 18, {5, 147, 100, 0, 6}, {5, 147, 100, 340, 6}},
    Sample{13, 141, 52, 0, kAny, kAny},
    Sample{13, 251, 6, 4, {10, 147, 100, 70, 10}, {2, 147, 100, 0, 0}},
    Sample{13, 369, 6, 4, {10, 147, 100, 70, 10}, {2, 147, 100, 0, 0}},
    Sample{13, 370, 6, 0, kAny, kAny},
    // kind 14
    Sample{14, 130, 1, 6, {12, 150, 100, -19, 7}, {12, 150, 100, 281, 7}},
    Sample{14, 180, 1, 6, {12, 150, 100, 276, 7}, {12, 150, 100, 576, 7}},
    Sample{14, 300, 1, 10, {7, 150, 100, 81, 40}, {7, 150, 100, 99, 40}},
    Sample{14, 340, 1, 37, {11, 150, 100, 0, 45}, {11, 150, 100, 360, 45}},
    Sample{14, 370, 1, 10, {7, 0, 0, 0, 50}, {7, 0, 360, 0, 50}},
    Sample{14, 400, 1, 20, {7, 0, 0, 90, 50}, {7, 0, 360, 0, 50}},
    Sample{14, 430, 1, 18, {9, 150, 100, 9, 15}, {9, 150, 100, 349, 15}},
    Sample{14, 470, 1, 20, {13, 0, 0, 45, 30}, {13, 300, 360, 135, 30}},
    Sample{14, 50, 10, 5, kAny, {1, 145, 105, 0, 0}},
    Sample{14, 50, 5, 1, {1, 145, 105, 0, 0}, {1, 145, 105, 0, 0}},
    Sample{14, 50, 7, 0, kAny, kAny},
    Sample{14, 109, 10, 5, kAny, {1, 145, 95, 0, 0}},
    Sample{14, 110, 10, 0, kAny, kAny},
    // kind 32
    Sample{32, 120, 1, 10, {13, 150, 100, -51, 5}, {13, 150, 100, -273, 5}},
    Sample{32, 127, 1, 0, kAny, kAny},
    Sample{32, 160, 1, 10, {11, 150, 100, -33, 10}, {11, 150, 100, -291, 10}},
    Sample{32, 290, 1, 10, {10, 150, 100, 81, 10}, {10, 150, 100, 99, 10}},
    Sample{32, 310, 1, 20, {10, 140, 100, 81, 20}, {10, 160, 100, 99, 20}},
    Sample{32, 325, 2, 0, kAny, kAny},
    Sample{32, 350, 1, 36, {12, 150, 100, 0, 30}, {12, 150, 100, 175, 30}},
    Sample{32, 380, 1, 20, {14, 0, 0, 0, 1}, {14, 300, 360, 180, 1}},
    Sample{32, 420, 1, 20, {14, 0, 0, 90, 1}, {14, 270, 400, 270, 1}},
    Sample{32, 550, 2, 15, kAny, kAny},
    Sample{32, 550, 3, 0, kAny, kAny},
    Sample{32, 650, 1, 8, {7, 0, 150, -45, 60}, {7, 300, 400, -120, 60}},
    Sample{32, 60, 2, 2, kAny, kAny},
    Sample{32, 60, 3, 1, kAny, kAny},
    Sample{32, 250, 3, 1, kAny, kAny},
    Sample{32, 109, 3, 1, kAny, kAny},
    Sample{32, 110, 3, 0, kAny, kAny},
    Sample{32, 201, 3, 1, kAny, kAny},
    Sample{32, 279, 3, 1, kAny, kAny},
    Sample{32, 280, 3, 0, kAny, kAny},
    Sample{32, 300, 2, 10, {10, 150, 100, 81, 10}, {10, 150, 100, 99, 10}},
    // elites
    Sample{19, 40, 1, 1, {7, 150, 100, 90, 60}, {7, 150, 100, 90, 60}},
    Sample{19, 100, 1, 6, {7, 150, 100, 20, 60}, {7, 150, 100, 320, 60}},
    Sample{19, 170, 1, 9, {7, 150, 100, 40, 60}, {7, 150, 100, 360, 60}},
    Sample{19, 70, 1, 0, kAny, kAny},
    Sample{21, 40, 1, 37, {5, 150, 100, 80, 60}, {5, 150, 100, 440, 60}},
    Sample{21, 100, 1, 9, {6, 150, 100, 5000, 80}, {6, 150, 100, 5320, 80}},
    Sample{21, 170, 1, 9, {7, 150, 100, 170, 60}, {7, 150, 100, 490, 60}},
    Sample{31, 40, 1, 4, {11, 150, 100, -126, 40}, {11, 150, 100, 144, 40}},
    Sample{31, 100, 1, 9, {5, 158, 100, 66, 5}, {5, 142, 100, 66, 5}},
    Sample{31, 170, 1, 9, {7, 154, 100, 90, 60}, {7, 146, 100, 90, 60}},
    Sample{33, 40, 1, 2, {5, 150, 100, 125, 10}, {5, 150, 100, 50, 10}},
    Sample{33, 80, 1, 9, {5, 151, 97, 40, 60}, {5, 151, 97, 360, 60}},
    Sample{33, 155, 1, 0, kAny, kAny},
    Sample{34, 35, 1, 10, {5, 150, 100, -61, 5}, {5, 150, 100, -263, 5}},
    Sample{34, 36, 1, 0, kAny, kAny},
    Sample{34, 130, 1, 9, {15, 110, 100, 90, 50}, {15, 190, 100, 90, 50}},
    Sample{34, 200, 1, 18, {16, 150, 100, -40, 30}, {16, 150, 100, 220, 30}},
};

TEST_F(BossTest, EachRowFiresItsBullets) {
    for (const Sample& c : kSamples) {
        PlaceAt(c.kind, c.age, 150, 100);
        // Set by hand and followed by Step, not Frame, so the script sees exactly this number.
        st().frame_no = c.frame_no;
        const std::vector<Shot> shots = Step();
        ASSERT_EQ(shots.size(), c.count) << "kind " << c.kind << " age " << c.age;
        // Calling front or back on an empty vector is undefined, so a silent row ends here.
        if (c.count == 0) continue;
        const auto where = ::testing::Message() << "kind " << c.kind << " age " << c.age;
        if (c.first.kind >= 0) {
            EXPECT_EQ(shots.front(), c.first) << where;
        }
        if (c.last.kind >= 0) {
            EXPECT_EQ(shots.back(), c.last) << where;
        }
    }
}

// Rules behind a random roll: over many tries a volley fires always, sometimes or never.
enum class Odds { kAlways, kSometimes, kNever };
struct Volley {
    i32 kind, age, bullet_kind;
    int size;
    Odds odds;
};
// Ages are taken at the edges of a row: kind 4 can fire at 190 and 310 but not at 189 or 311. Kind
// 5 may fire its twelve at 2 and 99, and again at 151 and 229, but not at 100, 150 or 230.
constexpr std::array kVolleys{
    Volley{4, 189, 10, 7, Odds::kNever},     Volley{4, 190, 10, 7, Odds::kSometimes},
    Volley{4, 310, 10, 7, Odds::kSometimes}, Volley{4, 311, 10, 7, Odds::kNever},
    Volley{5, 2, 6, 12, Odds::kSometimes},   Volley{5, 99, 6, 12, Odds::kSometimes},
    Volley{5, 100, 6, 12, Odds::kNever},     Volley{5, 150, 6, 12, Odds::kNever},
    Volley{5, 151, 6, 12, Odds::kSometimes}, Volley{5, 229, 6, 12, Odds::kSometimes},
    Volley{5, 230, 6, 12, Odds::kNever},     Volley{5, 180, 16, 18, Odds::kNever},
    Volley{5, 181, 16, 18, Odds::kAlways},   Volley{5, 200, 16, 18, Odds::kAlways},
    Volley{5, 201, 16, 18, Odds::kNever},
};

TEST_F(BossTest, RandomVolleysOnlyInTheirAges) {
    for (const Volley& v : kVolleys) {
        int fired = 0;
        constexpr int kTries = 600;  // a 1-in-50 roll then misses all tries once in 10^5 seeds
        for (int n = 0; n < kTries; ++n) {
            PlaceAt(v.kind, v.age, 150, 100);
            st().frame_no = 1;
            const int count = CountKind(Step(), v.bullet_kind);
            // The roll decides on the volley as a whole, so a count between 0 and size would mean
            // that bullets were rolled for one at a time.
            ASSERT_TRUE(count == 0 || count == v.size) << "kind " << v.kind << " age " << v.age;
            fired += count != 0;
        }
        const auto where = ::testing::Message() << "kind " << v.kind << " age " << v.age;
        switch (v.odds) {
            case Odds::kAlways: EXPECT_EQ(fired, kTries) << where; break;
            case Odds::kNever: EXPECT_EQ(fired, 0) << where; break;
            case Odds::kSometimes:
                // Both bounds are needed: no hit would mean the row is silent at this age, and a
                // hit on each try that nothing is rolled.
                EXPECT_GT(fired, 0) << where;
                EXPECT_LT(fired, kTries) << where;
                break;
        }
    }
}

TEST_F(BossTest, Kind5ScattersThreeJitteredShotsInEachOfFourDirections) {
    std::vector<i32> turns;
    // The volley depends on a roll, so steps are repeated until 40 have fired, with 2000 as the
    // limit; the number reached is checked after the loop.
    for (int n = 0; n < 2000 && turns.size() < 40; ++n) {
        te& e = PlaceAt(5, 60, 150, 100);
        const std::vector<Shot> shots = Step();
        if (shots.empty()) continue;
        ASSERT_EQ(shots.size(), 12u);
        const i32 x = e[EnemyField::x];
        const i32 y = e[EnemyField::y];
        const i32 a = shots[0].angle;
        turns.push_back(a - 95);  // 5 pixels right of the cat the aim is 95
        for (std::size_t k = 0; k < shots.size(); ++k) {
            EXPECT_EQ(shots[k].kind, 6);
            EXPECT_EQ(shots[k].speed, 15);
            // Integer division groups the shots by three: k = 0..2 get a, 3..5 get a + 90, 6..8 a
            // + 180 and 9..11 a + 270.
            EXPECT_EQ(shots[k].angle, a + 90 * static_cast<i32>(k / 3));
            EXPECT_GE(shots[k].x, x - 10);
            EXPECT_LE(shots[k].x, x + 10);
            // Sideways the jitter goes both ways, but in y it goes one way, from 0 to 9 pixels
            // down the field.
            EXPECT_GE(shots[k].y, y);
            EXPECT_LE(shots[k].y, y + 9);
        }
    }
    ASSERT_EQ(turns.size(), 40u);
    // Both ends of 0..9 have to turn up among the 40 turns. The seed is fixed, so the result is
    // the same on each run, but a change in how many random numbers the script draws can upset it.
    EXPECT_EQ(*std::min_element(turns.begin(), turns.end()), 0);
    EXPECT_EQ(*std::max_element(turns.begin(), turns.end()), 9);
}

TEST_F(BossTest, Kind32SparksFallFromJitteredPoints) {
    PlaceAt(32, 550, 150, 100);
    // kSamples has the sparks at frame_no 2 and not at 3; 4 is another frame on which they fall.
    st().frame_no = 4;
    const std::vector<Shot> shots = Step();
    ASSERT_EQ(shots.size(), 15u);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i].kind, 15);
        // The fan runs from 20 to 160 in steps of 10, while x strays up to 9 pixels from 150 on
        // either side.
        EXPECT_EQ(shots[i].angle, 10 * static_cast<i32>(i + 2));
        EXPECT_GE(shots[i].x, 141);
        EXPECT_LE(shots[i].x, 159);
    }
}

}  // namespace
}  // namespace karnea
