// boss_scripts.cpp -- the age tables, bullet patterns and extra rules of every boss and elite.
#include <algorithm>
#include <array>

#include "core/bosses.hpp"
#include "core/bullets.hpp"
#include "core/enemies.hpp"

namespace karnea::boss_script {

namespace {

// A null Fire marks a row that only moves; whatever a boss shoots during such a row comes from its
// Extras.
constexpr Fire kNoFire = nullptr;
constexpr Move kStill{};
// Go gives a fixed step and leaves the halves at zero, while Sway leaves x at zero and takes its
// sideways step from the enemy's own dx. Sway(k2Dx, -2) is {0, -2, 4}: four halves, so twice dx
// across and 2 up.
constexpr Move Go(i32 x, i32 y) { return {x, y, 0}; }
constexpr Move Sway(i32 halves, i32 y) { return {0, y, halves}; }

// Sway units, in halves of dx.
constexpr i32 kHalfDx = 1;
constexpr i32 kDx = 2;
constexpr i32 k2Dx = 4;
constexpr i32 k3Dx = 6;

// The alive counter doubles as the script's clock: zero means a free record, any other value is
// the age that the row tables and patterns below are written against.
i32 Age(const te& e) { return e.alive(); }
// This beat follows the game's shared frame counter, not the boss's age, so a pattern gated by it
// can start on either parity of age.
bool Even(const Game& g) { return g.st.frame_no % 2 == 0; }

// Angles are in degrees, 0 to the right and 90 down the field: the walls below fire at 0 from the
// left edge, 180 from the right, 90 from the top and 270 from the bottom.
void ShootFrom(Game& g, i32 x, i32 y, i32 angle, i32 speed, i32 kind) {
    SpawnBullet(g, x, y, angle, speed, kind);
}
void Shoot(Game& g, te& e, i32 angle, i32 speed, i32 kind) {
    SpawnBullet(g, e[EnemyField::x], e[EnemyField::y], angle, speed, kind);
}

// Two five-ray fans turning against each other; kind 13's first turn caps them.
void TwinFans(Game& g, te& e, i32 t, i32 speed, i32 kind, bool capped) {
    // With t = 0 the first fan is -69, -33, 3, 39, 75 and the second -111, -147, -183, -219, -255.
    // Each pair sums to -180, so the fans mirror each other about the vertical, and adding t to
    // one while taking it from the other keeps that.
    for (i32 i = 1; i <= 5; ++i) {
        i32 first = 36 * i - 105 + t;
        i32 second = -75 - 36 * i - t;
        // Both caps are straight down, since -270 and 90 are the same direction. With t = 138 the
        // ray at i = 1 is still at 69, while those from i = 2 on would be past 90 and are held
        // there.
        if (capped && first > 90) first = 90;
        if (capped && second < -270) second = -270;
        Shoot(g, e, first, speed, kind);
        Shoot(g, e, second, speed, kind);
    }
}

// Seven rays 5 degrees apart, from the aim at the cat round toward the right.
void AimedFan(Game& g, te& e, i32 speed, i32 kind) {
    // The aim is taken once and shared by the seven rays. With the cat straight below, at 90, they
    // go out at 90, 85 and so on to 60.
    const i32 a = AimLinear(g.st, e);
    for (i32 i = 0; i <= 6; ++i) Shoot(g, e, a - 5 * i, speed, kind);
}

// Sets the position outright instead of stepping, so whatever offset the sweep has built up is
// dropped.
void JumpToTheTop(te& e) {
    e[EnemyField::x] = 155;
    e[EnemyField::y] = 30;
}

// Kind 3, the stone statue ダクラ: the first stage's boss.
namespace statue {

// 36 rays make a full circle that turns 2 degrees a frame. After five frames it has turned 10, the
// gap between rays, and the spokes line up again.
void Spiral(Game& g, te& e) {
    for (i32 i = 0; i <= 35; ++i) Shoot(g, e, 10 * i + 2 * Age(e), 60, 5);
}

// Two curtains from the top corners, sliding up the sides as v grows.
void CornerCurtains(Game& g, te& e) {
    // v runs from 0 at age 311 to 39 at age 350. The left curtain covers v to 80 + v and the right
    // one 100 - v to 180 - v, its mirror image. At v = 0 neither has a ray straight down; as v
    // grows they swing across each other.
    const i32 v = Age(e) - 311;
    for (i32 i = 0; i <= 8; ++i) ShootFrom(g, 0, -v, 10 * i + v, 40, 13);
    for (i32 i = 10; i <= 18; ++i) ShootFrom(g, 300, -v, 10 * i - v, 40, 13);
}

void Extras(Game& g, te& e) {
    const i32 age = Age(e);
    const bool sweeping = 190 <= age && age <= 310;
    // The beat comes from the frame counter and the ranges from the age. Ages 141 to 189 get
    // nothing here, which leaves the Spiral row almost to itself.
    if (g.st.frame_no % 10 == 0 && (age <= 140 || sweeping)) {
        Shoot(g, e, 0, 0, 2);
        Shoot(g, e, 0, 0, 2);
    }
    // Shots come in bursts in the first half of each 30 ages: 212, 216, 220 and 224, then none
    // until 240.
    if (sweeping && age % 30 < 15 && age % 4 == 0) Shoot(g, e, 0, 0, 1);
}

// Row ends are inclusive. The sideways legs cancel: 30 frames at -3, 60 at +3 and 30 at -3 make
// -90 + 180 - 90 = 0, so a sweep ends at the x where it began. Changing one leg's length or speed
// needs a matching change in the others.
constexpr auto kRows = std::to_array<Row>({
    {2, 30, Go(0, 5), kNoFire},
    {31, 60, Go(-3, 0), kNoFire},
    {61, 120, Go(3, 0), kNoFire},
    {121, 150, Go(-3, 0), kNoFire},
    {151, 190, kStill, Spiral},
    {191, 220, Go(-3, 0), kNoFire},
    {221, 280, Go(3, 0), kNoFire},
    {281, 310, Go(-3, 0), kNoFire},
    {311, 350, kStill, CornerCurtains},
});
// 351 is one past the last row's end, so a longer table needs this number raised with it.
constexpr Script kScript{{kRows}, 351, 31, Extras};

}  // namespace statue

// Kind 4, the great bird リン: the second stage's boss.
namespace great_bird {

// 72 rays 5 degrees apart. The turn of 50 degrees a frame is a whole number of gaps, so each frame
// covers the same 72 directions and only the starting ray changes.
void Ring(Game& g, te& e) {
    for (i32 i = 0; i <= 71; ++i) Shoot(g, e, 5 * i + 50 * Age(e), 80, 6);
}

// Two rows of rain along the top edge that slide past each other.
void Rain(Game& g, te& e) {
    // v is counted from 300 but the row starts at 311, so it runs from 11 to 50. The first row of
    // drops then begins at x = -49 to 161 and the second at 139 to 349; the outermost start beyond
    // the sides and slide inward.
    const i32 v = Age(e) - 300;
    for (i32 i = -2; i <= 5; ++i) ShootFrom(g, 30 * i + v, 0, 90, 40, 6);
    for (i32 i = 5; i <= 12; ++i) ShootFrom(g, 30 * i - v, 0, 90, 40, 6);
}

void Extras(Game& g, te& e) {
    // The generator is shared, so the number of draws matters: testing the age before the
    // one-in-fifty roll would skip draws and change the later random results of the run.
    const i32 age = Age(e);
    const bool sweeping = 190 <= age && age <= 310;
    const bool beat = g.st.frame_no % 30 == 0;
    if (beat && age <= 140) AimedFan(g, e, 5, 5);
    if (beat && sweeping) AimedFan(g, e, 5, 5);
    // The roll comes first: it is drawn on every frame, whatever the age.
    if (g.st.rand(50) == 0 && sweeping) AimedFan(g, e, 7, 10);
}

// The two triangles close on themselves: +150, -300, +150 across and +150, 0, -150 down.
constexpr auto kRows = std::to_array<Row>({
    {2, 30, Go(0, 2), kNoFire},
    {31, 60, Go(5, 5), kNoFire},
    {61, 120, Go(-5, 0), kNoFire},
    {121, 150, Go(5, -5), kNoFire},
    {151, 190, kStill, Ring},
    {191, 220, Go(5, 5), kNoFire},
    {221, 280, Go(-5, 0), kNoFire},
    {281, 310, Go(5, -5), kNoFire},
    {311, 350, kStill, Rain},
});
constexpr Script kScript{{kRows}, 351, 31, Extras};

}  // namespace great_bird

// Kind 5, the ruin engine: the third stage's boss.
namespace ruin_engine {

// Nine rays 40 degrees apart, turning one degree a frame. Between ages 110 and 150 the wheel turns
// 40 degrees, so each ray ends where its neighbour began.
void Wheel(Game& g, te& e) {
    for (i32 i = 0; i <= 8; ++i) Shoot(g, e, 40 * i + Age(e), 60, 7);
}

// Homing shots on the angles 0..60 and 120..180: none straight down.
void HomingSpread(Game& g, te& e) {
    // Leaving out 4 and 5 removes 80 and 100, so the gap below the boss runs from 60 to 120
    // degrees.
    for (i32 i : {0, 1, 2, 3, 6, 7, 8, 9}) Shoot(g, e, 20 * i, 6, 12);
}

// Twelve shots in four directions, three from jittered points per direction.
void ScatterCross(Game& g, te& e) {
    const i32 aim = AimLinear(g.st, e);
    // One turn is shared by the four directions, which keeps them 90 degrees apart; only the
    // starting points are jittered shot by shot.
    const i32 turn = g.st.rand(10);
    const i32 a = aim + turn;
    for (i32 v = 0; v <= 3; ++v) {
        for (int n = 0; n < 3; ++n) {
            // The two draws are separate statements because C++ does not fix the order in which
            // arguments are evaluated. Written inside the call, x and y could swap their random
            // numbers.
            const i32 ox = g.st.rand(21);
            const i32 oy = g.st.rand(10);
            ShootFrom(g, e[EnemyField::x] - 10 + ox, e[EnemyField::y] + oy, a + 90 * v, 15, 6);
        }
    }
}

void Extras(Game& g, te& e) {
    const i32 age = Age(e);
    // The roll comes first: it is drawn on every frame, whatever the age.
    if (g.st.rand(10) == 0 && (age < 100 || (151 <= age && age <= 229))) ScatterCross(g, e);
    // This range crosses from one move row (171 to 190) into the next (191 to 210), so it is kept
    // here and not as a row's Fire.
    if (181 <= age && age <= 200) {
        for (i32 i = 0; i <= 17; ++i) Shoot(g, e, 20 * i, 20, 16);
    }
}

// Rows 91..109 and 211..229 are a frame short of their partners, so each cycle drifts.
constexpr auto kRows = std::to_array<Row>({
    {2, 30, Go(0, 1), kNoFire},
    {31, 50, Go(-5, 5), kNoFire},
    {51, 70, Go(5, 5), kNoFire},
    {71, 90, Go(5, -5), kNoFire},
    {91, 109, Go(-5, -5), kNoFire},
    {110, 150, kStill, Wheel},
    {151, 170, Go(-5, 5), kNoFire},
    {171, 190, Go(5, 5), kNoFire},
    {191, 210, Go(5, -5), kNoFire},
    {211, 229, Go(-5, -5), kNoFire},
    {230, 270, kStill, HomingSpread},
});
constexpr Script kScript{{kRows}, 271, 30, Extras};

}  // namespace ruin_engine

// Kind 8, the iron spider: the fourth stage's boss.
namespace iron_spider {

// Nothing depends on the age, so the 40 frames of shots follow one another along the same 36
// directions.
void Ring(Game& g, te& e) {
    for (i32 i = 0; i <= 35; ++i) Shoot(g, e, 10 * i, 45, 11);
}

void Scissors(Game& g, te& e) {
    // Two quarter fans share the ray at 90 when v = 0, then turn through each other. At v = 10
    // they cover 10 to 100 and 80 to 170.
    const i32 v = Age(e) - 231;
    for (i32 i = 0; i <= 9; ++i) Shoot(g, e, 10 * i + v, 50, 11);
    for (i32 i = 9; i <= 18; ++i) Shoot(g, e, 10 * i - v, 50, 11);
}

// 37 rays (the first and last coincide) whose speed climbs with the frame counter.
void PulseRing(Game& g, te& e) {
    // The speed runs from 2 to 60 over 30 frames. Directions barely change from frame to frame, so
    // later, faster rings close up on the earlier, slower ones.
    const i32 speed = 2 * (g.st.frame_no % 30) + 2;
    for (i32 i = 0; i <= 36; ++i) Shoot(g, e, 10 * i + 2 * Age(e), speed, 5);
}

void Extras(Game& g, te& e) {
    const i32 age = Age(e);
    const i32 f = g.st.frame_no;
    if (f % 10 == 0) Shoot(g, e, 0, 0, 1);
    // 60 is a multiple of PulseRing's 30-frame cycle, so each burst here starts at speed 2 and
    // climbs to 32.
    if (f % 60 <= 15 && age <= 100) PulseRing(g, e);
    // 80 is not a multiple of 30, so bursts start at different points of the speed cycle: from
    // frame 80 the speed goes 42 to 60, then drops to 2 at frame 90 and reaches 12 at 95.
    if (f % 80 <= 15 && 151 <= age && age <= 230) PulseRing(g, e);
}

// The four diagonal legs last 20 frames each and move 100 units each way, so the diamond closes
// exactly. A leg of another length would leave the boss displaced after every pass.
constexpr auto kRows = std::to_array<Row>({
    {2, 30, Go(0, 1), kNoFire},
    {31, 50, Go(-5, 5), kNoFire},
    {51, 70, Go(5, 5), kNoFire},
    {71, 90, Go(5, -5), kNoFire},
    {91, 110, Go(-5, -5), kNoFire},
    {111, 150, kStill, Ring},
    {151, 170, Go(-5, 5), kNoFire},
    {171, 190, Go(5, 5), kNoFire},
    {191, 210, Go(5, -5), kNoFire},
    {211, 230, Go(-5, -5), kNoFire},
    {231, 270, kStill, Scissors},
});
constexpr Script kScript{{kRows}, 271, 30, Extras};

}  // namespace iron_spider

// Kind 13, ＭＯＧＵＲＡ the mole: the fifth stage's boss.
namespace mole {

// The four patterns share TwinFans and differ in turn, speed and cap; each subtracts the first age
// of its own row, so these numbers must move with the rows.
void StillFans(Game& g, te& e) { TwinFans(g, e, 0, 40, 7, false); }
void TurningFans(Game& g, te& e) { TwinFans(g, e, 2 * (Age(e) - 181), 40, 7, true); }
// The speed falls from 40 at age 371 to 11 at age 400, and OpenFans carries on at 10.
void SlowingFans(Game& g, te& e) { TwinFans(g, e, 0, 40 - (Age(e) - 371), 9, false); }
// The turn reaches 138 at age 470, as in TurningFans, but without the cap the rays swing on past
// straight down and cross.
void OpenFans(Game& g, te& e) { TwinFans(g, e, 2 * (Age(e) - 401), 10, 9, false); }

void Extras(Game& g, te& e) {
    const i32 age = Age(e);
    const i32 f = g.st.frame_no;
    // The pairs 70 and 110, and 50 and 130, lie evenly on both sides of straight down.
    if (Even(g) && age < 140) {
        Shoot(g, e, 70, 20, 5);
        Shoot(g, e, 110, 20, 5);
        Shoot(g, e, 50, 30, 6);
        Shoot(g, e, 130, 30, 6);
    }
    // The last ten frames of every 60 fire, with speeds 2, 4, 6, 8, 10 twice over on the same 18
    // directions.
    if (f % 60 >= 50 && age <= 140) {
        for (i32 i = 0; i <= 17; ++i) Shoot(g, e, 20 * i, 2 * (f % 5) + 2, 5);
    }
    if (f % 6 == 0 && 251 <= age && age < 370) {
        Shoot(g, e, 70, 10, 10);
        Shoot(g, e, 110, 10, 10);
        Shoot(g, e, 0, 0, 2);
        Shoot(g, e, 0, 0, 2);
    }
}

// Neighbouring still rows chain two patterns with no move between them: 151 to 250 and 371 to 470.
constexpr auto kRows = std::to_array<Row>({
    {2, 30, Go(0, 5), kNoFire},
    {31, 60, Go(-3, 0), kNoFire},
    {61, 120, Go(3, 0), kNoFire},
    {121, 150, Go(-3, 0), kNoFire},
    {151, 180, kStill, StillFans},
    {181, 250, kStill, TurningFans},
    {251, 280, Go(-3, 0), kNoFire},
    {281, 340, Go(3, 0), kNoFire},
    {341, 370, Go(-3, 0), kNoFire},
    {371, 400, kStill, SlowingFans},
    {401, 470, kStill, OpenFans},
});
constexpr Script kScript{{kRows}, 471, 30, Extras};

}  // namespace mole

// Bosses 14 and 32 come in and sweep alike, standing still to fire from 111 to 200 and from
// 281 on; at 110 and 280 each jumps back to the top.
constexpr auto kSweep = std::to_array<Row>({
    {2, 30, Go(0, 2), kNoFire},
    {31, 50, Go(-5, 5), kNoFire},
    {51, 70, Go(5, 5), kNoFire},
    {71, 90, Go(5, -5), kNoFire},
    {91, 110, Go(-5, -5), kNoFire},
    {201, 220, Go(-5, 5), kNoFire},
    {221, 240, Go(5, 5), kNoFire},
    {241, 260, Go(5, -5), kNoFire},
    {261, 280, Go(-5, -5), kNoFire},
});

// Kind 14, the jade serpent: the sixth stage's boss.
namespace jade_serpent {

// Six rays 60 degrees apart that turn back one degree a frame, to -39 at age 150.
void HomingBackspin(Game& g, te& e) {
    for (i32 i = 0; i <= 5; ++i) Shoot(g, e, 60 * i - (Age(e) - 111), 7, 12);
}
// The turn is still counted from 111, the start of the row before, so this row opens at 160
// degrees, not 0, and goes on 4 degrees a frame.
void HomingSpin(Game& g, te& e) {
    for (i32 i = 0; i <= 5; ++i) Shoot(g, e, 60 * i + 4 * (Age(e) - 111), 7, 12);
}
// The rays are 81, 83 and so on to 99: an even number centred on 90, so none goes exactly straight
// down.
void DownFan(Game& g, te& e) {
    for (i32 i = 0; i <= 9; ++i) Shoot(g, e, 81 + 2 * i, 40, 7);
}
// The speed rises from 7 at age 321 to 85 at age 360, so later rings overtake earlier ones. The
// first and last of the 37 rays coincide.
void SpeedingRing(Game& g, te& e) {
    for (i32 i = 0; i <= 36; ++i) Shoot(g, e, 10 * i, 2 * (Age(e) - 321) + 7, 11);
}
// The walls ignore the boss: they start on the field's edge at fixed points, here every 40 units
// from y = 0 to 360.
void LeftWall(Game& g, te&) {
    for (i32 i = 0; i <= 9; ++i) ShootFrom(g, 0, 40 * i, 0, 50, 7);
}
void TopAndLeftWalls(Game& g, te& e) {
    for (i32 i = 0; i <= 9; ++i) ShootFrom(g, 30 * i, 0, 90, 50, 7);
    LeftWall(g, e);
}
void TurningRing(Game& g, te& e) {
    for (i32 i = 0; i <= 17; ++i) Shoot(g, e, 20 * i + (Age(e) - 421), 15, 9);
}
void CrossingWalls(Game& g, te&) {
    for (i32 i = 0; i <= 9; ++i) ShootFrom(g, 0, 40 * i, 45, 30, 13);
    for (i32 i = 0; i <= 9; ++i) ShootFrom(g, 300, 40 * i, 135, 30, 13);
}

void Extras(Game& g, te& e) {
    const i32 age = Age(e);
    // These are the last ages of the two sweeps, so the standing fire that begins at 111 and 281
    // starts from a known place.
    if (age == 110 || age == 280) JumpToTheTop(e);
    if (Even(g) && age < 110) {
        ShootFrom(g, e[EnemyField::x] + 20, e[EnemyField::y], 0, 0, 3);
        ShootFrom(g, e[EnemyField::x] - 20, e[EnemyField::y], 0, 0, 3);
        Shoot(g, e, 0, 0, 2);
        Shoot(g, e, 0, 0, 2);
    }
    if (g.st.frame_no % 5 == 0 && age < 110) Shoot(g, e, 0, 0, 1);
}

// These rows fill the ages that kSweep leaves open, 111 to 200 and everything from 281. The two
// tables must not overlap, or the boss would move while meant to stand.
constexpr auto kFires = std::to_array<Row>({
    {111, 150, kStill, HomingBackspin},
    {151, 200, kStill, HomingSpin},
    {281, 320, kStill, DownFan},
    {321, 360, kStill, SpeedingRing},
    {361, 390, kStill, LeftWall},
    {391, 420, kStill, TopAndLeftWalls},
    {421, 460, kStill, TurningRing},
    {461, 500, kStill, CrossingWalls},
});
constexpr Script kScript{{kSweep, kFires}, 501, 30, Extras};

}  // namespace jade_serpent

// Kind 32, the star core: the last stage's boss.
namespace star_core {

// Fires in six frames of every ten, but the turn follows the age and goes on through the pauses:
// it is 8 at age 115 and 18 when fire resumes at 120.
void SlowFans(Game& g, te& e) {
    if (Age(e) % 10 <= 5) TwinFans(g, e, 2 * (Age(e) - 111), 5, 13, false);
}
void FastFans(Game& g, te& e) {
    if (Age(e) % 10 <= 5) TwinFans(g, e, 4 * (Age(e) - 151), 10, 11, false);
}
void NeedleFan(Game& g, te& e) {
    for (i32 i = 0; i <= 9; ++i) Shoot(g, e, 81 + 2 * i, 10, 10);
}
void TwinNeedleFans(Game& g, te& e) {
    for (i32 i = 0; i <= 9; ++i)
        ShootFrom(g, e[EnemyField::x] - 10, e[EnemyField::y], 81 + 2 * i, 20, 10);
    for (i32 i = 0; i <= 9; ++i)
        ShootFrom(g, e[EnemyField::x] + 10, e[EnemyField::y], 81 + 2 * i, 20, 10);
}
// 36 rays only 5 degrees apart reach from 0 to 175, so they cover the lower half and not a full
// circle.
void HomingRing(Game& g, te& e) {
    for (i32 i = 0; i <= 35; ++i) Shoot(g, e, 5 * i, 30, 12);
}
void SideWalls(Game& g, te&) {
    for (i32 i = 0; i <= 9; ++i) ShootFrom(g, 0, 40 * i, 0, 1, 14);
    for (i32 i = 0; i <= 9; ++i) ShootFrom(g, 300, 40 * i, 180, 1, 14);
}
void TopAndBottomWalls(Game& g, te&) {
    for (i32 i = 0; i <= 9; ++i) ShootFrom(g, 30 * i, 0, 90, 1, 14);
    for (i32 i = 0; i <= 9; ++i) ShootFrom(g, 30 * i, 400, 270, 1, 14);
}
// Starts at 40 and slows by one a frame to a floor of 10 from age 471.
void BrakingRing(Game& g, te& e) {
    // Without the floor the speed would be zero at age 481 and negative from there to the row's
    // end at 500.
    const i32 speed = std::max(481 - Age(e), 10);
    for (i32 i = 1; i <= 18; ++i) Shoot(g, e, 20 * i, speed, 9);
}
// Each spark gets its own jitter.
void SparkShower(Game& g, te& e) {
    // Leaving before the loop means odd frames draw no random numbers; even frames draw one for
    // each of the 15 sparks.
    if (!Even(g)) return;
    for (i32 i = 2; i <= 16; ++i) {
        const i32 jitter = g.st.rand(19);
        ShootFrom(g, e[EnemyField::x] - 9 + jitter, e[EnemyField::y], 10 * i, 60, 15);
    }
}
// Eight shots a frame from fixed points on the edges, in left and right pairs that mirror each
// other: 60 from x = 0 goes with 120 from x = 300.
void EdgeCrossfire(Game& g, te&) {
    ShootFrom(g, 0, 150, -45, 60, 7);
    ShootFrom(g, 300, 150, -135, 60, 7);
    ShootFrom(g, 0, 150, 45, 60, 7);
    ShootFrom(g, 300, 150, 135, 60, 7);
    ShootFrom(g, 0, 0, 60, 60, 7);
    ShootFrom(g, 300, 0, 120, 60, 7);
    ShootFrom(g, 0, 400, -60, 60, 7);
    ShootFrom(g, 300, 400, -120, 60, 7);
}

void Extras(Game& g, te& e) {
    const i32 age = Age(e);
    if (age == 110 || age == 280) JumpToTheTop(e);
    if ((201 <= age && age < 280) || age < 110) {
        // Even frames draw two angles, the faster shot's first, and odd frames one. Swapping the
        // two shots would hand each the other's random number.
        if (Even(g)) {
            const i32 a = g.st.rand(360);
            Shoot(g, e, a, 10, 5);
        }
        const i32 a = g.st.rand(360);
        Shoot(g, e, a, 1, 14);
    }
}

// The kNoFire rows are pauses of ten or twenty frames between patterns, during which the boss
// stands still.
constexpr auto kFires = std::to_array<Row>({
    {111, 150, kStill, SlowFans},
    {151, 200, kStill, FastFans},
    {281, 300, kStill, NeedleFan},
    {301, 320, kStill, TwinNeedleFans},
    {321, 330, kStill, kNoFire},
    {331, 370, kStill, HomingRing},
    {371, 400, kStill, SideWalls},
    {401, 430, kStill, TopAndBottomWalls},
    {431, 440, kStill, kNoFire},
    {441, 500, kStill, BrakingRing},
    {501, 520, kStill, kNoFire},
    {521, 620, kStill, SparkShower},
    {621, 720, kStill, EdgeCrossfire},
});
constexpr Script kScript{{kSweep, kFires}, 721, 30, Extras};

}  // namespace star_core

// The elites kinds 19 (the bronze hawk), 21 (the halo guardian) and 31 (the horned mask): an
// entry swoop, three fire rows of their own and the shared hover.
namespace hover {

// The first six rows move against dx and the last seven with it, so the hover is mirrored for an
// enemy whose dx has the other sign. The gaps at 31 to 60, 91 to 120 and 156 to 190 belong to each
// elite's own fire rows.
constexpr auto kCommonRows = std::to_array<Row>({
    {61, 65, Sway(-kHalfDx, 1), kNoFire},
    {66, 70, Sway(-kDx, 0), kNoFire},
    {71, 75, Sway(-kDx, -1), kNoFire},
    {76, 79, Sway(-k2Dx, -2), kNoFire},
    {80, 84, Sway(-kDx, -3), kNoFire},
    {85, 90, Sway(-kHalfDx, -2), kNoFire},
    {121, 125, Sway(kHalfDx, 1), kNoFire},
    {126, 130, Sway(kDx, 0), kNoFire},
    {131, 135, Sway(kDx, -1), kNoFire},
    {136, 139, Sway(k2Dx, -3), kNoFire},
    {140, 144, Sway(kDx, -5), kNoFire},
    {145, 150, Sway(kHalfDx, -3), kNoFire},
    {151, 155, Sway(kHalfDx, -1), kNoFire},
});

void HawkDrop(Game& g, te& e) { Shoot(g, e, 90, 60, 7); }
void HawkStar(Game& g, te& e) {
    for (i32 i = 0; i <= 5; ++i) Shoot(g, e, 60 * i + 20, 60, 7);
}
void HawkWheel(Game& g, te& e) {
    for (i32 i = 0; i <= 8; ++i) Shoot(g, e, 40 * i + 40, 60, 7);
}

void HaloSpiral(Game& g, te& e) {
    for (i32 i = 0; i <= 36; ++i) Shoot(g, e, 10 * i + 2 * Age(e), 60, 5);
}
// The rays are 40 degrees apart, so a turn of 50 looks like one of 10, and the pattern repeats
// every four frames.
void HaloSpinner(Game& g, te& e) {
    for (i32 i = 0; i <= 8; ++i) Shoot(g, e, 40 * i + 50 * Age(e), 80, 6);
}
void HaloWheel(Game& g, te& e) {
    for (i32 i = 0; i <= 8; ++i) Shoot(g, e, 40 * i + Age(e), 60, 7);
}

// v grows from 0 to 29, so the cross starts on the diagonals and turns one degree a frame with its
// arms 90 degrees apart.
void MaskCross(Game& g, te& e) {
    const i32 v = Age(e) - 31;
    for (i32 a : {v - 135, v - 45, v + 45, v + 135}) Shoot(g, e, a, 40, 11);
}
// Nine parallel shots start across 16 units, and their common angle swings from 30 at age 91 to
// 146 at age 120.
void MaskSheet(Game& g, te& e) {
    const i32 v = Age(e) - 91;
    for (i32 i = 0; i <= 8; ++i)
        ShootFrom(g, e[EnemyField::x] + 8 - 2 * i, e[EnemyField::y], 4 * v + 30, 5, 5);
}
void MaskColumn(Game& g, te& e) {
    for (i32 i = 0; i <= 8; ++i)
        ShootFrom(g, e[EnemyField::x] + 4 - i, e[EnemyField::y], 90, 60, 7);
}

// The downward step shrinks from 15 to 1, so the enemy drops in fast and eases to a stop at age
// 30, just before it fires.
constexpr auto kHawkSwoop = std::to_array<Row>({
    {2, 5, Sway(0, 15), kNoFire},
    {6, 9, Sway(kHalfDx, 9), kNoFire},
    {10, 15, Sway(kDx, 6), kNoFire},
    {16, 20, Sway(kDx, 3), kNoFire},
    {21, 25, Sway(kDx, 2), kNoFire},
    {26, 30, Sway(kHalfDx, 1), kNoFire},
});

// Kinds 21 and 31 swoop in alike.
constexpr auto kHaloSwoop = std::to_array<Row>({
    {2, 5, Sway(0, 13), kNoFire},
    {6, 9, Sway(k2Dx, 9), kNoFire},
    {10, 15, Sway(kDx, 4), kNoFire},
    {16, 20, Sway(kHalfDx, 3), kNoFire},
    {21, 25, Sway(0, 2), kNoFire},
    {26, 30, Sway(0, 1), kNoFire},
});

// The three fire tables use the same age ranges, which must keep to the gaps in the shared hover
// rows.
constexpr auto kHawkFire = std::to_array<Row>({
    {31, 60, kStill, HawkDrop},
    {91, 120, kStill, HawkStar},
    {156, 190, kStill, HawkWheel},
});
constexpr auto kHaloFire = std::to_array<Row>({
    {31, 60, kStill, HaloSpiral},
    {91, 120, kStill, HaloSpinner},
    {156, 190, kStill, HaloWheel},
});
constexpr auto kMaskFire = std::to_array<Row>({
    {31, 60, kStill, MaskCross},
    {91, 120, kStill, MaskSheet},
    {156, 190, kStill, MaskColumn},
});

constexpr Script kBronzeHawk{{kHawkSwoop, kHawkFire, kCommonRows}, 191, 1, nullptr};
constexpr Script kHaloGuardian{{kHaloSwoop, kHaloFire, kCommonRows}, 191, 1, nullptr};
constexpr Script kHornedMask{{kHaloSwoop, kMaskFire, kCommonRows}, 191, 1, nullptr};

}  // namespace hover

// Kind 33, the winged orb, an elite: it fires by its own ranges, which straddle the moves.
namespace winged_orb {

// The two angles always sum to 175, so they swing apart almost as mirror images: 107 and 68 at age
// 31, 165 and 10 at age 60.
void CrossingStreams(Game& g, te& e) {
    Shoot(g, e, 2 * Age(e) + 45, 10, 5);
    Shoot(g, e, 130 - 2 * Age(e), 10, 5);
}
void Wheel(Game& g, te& e) {
    for (i32 i = 0; i <= 8; ++i) Shoot(g, e, 40 * i + 40, 60, 5);
}

// One wheel from the centre, then four faster ones from points around it.
void FiveWheels(Game& g, te& e, i32 turn) {
    // Each call fires 45 shots: nine at speed 40 from the centre and nine at speed 50 from each of
    // four points ten units away.
    const i32 x = e[EnemyField::x];
    const i32 y = e[EnemyField::y];
    for (i32 i = 0; i <= 8; ++i) ShootFrom(g, x, y, 40 * i + turn, 40, 5);
    const std::array<std::array<i32, 2>, 4> around{
        {{x, y - 10}, {x, y + 10}, {x - 10, y}, {x + 10, y}}};
    for (const auto& p : around) {
        for (i32 i = 0; i <= 8; ++i) ShootFrom(g, p[0], p[1], 40 * i + turn, 50, 5);
    }
}
void StillWheels(Game& g, te& e) { FiveWheels(g, e, 0); }
// The turn is counted from 101, where StillWheels starts, so it jumps to 25 degrees when this row
// takes over at 126 and reaches 49 at age 150.
void TurningWheels(Game& g, te& e) { FiveWheels(g, e, Age(e) - 101); }

constexpr auto kMoves = std::to_array<Row>({
    {2, 5, Sway(0, 15), kNoFire},           {6, 9, Sway(kHalfDx, 9), kNoFire},
    {10, 15, Sway(kDx, 6), kNoFire},        {16, 20, Sway(kDx, 3), kNoFire},
    {21, 25, Sway(kDx, 2), kNoFire},        {26, 30, Sway(kHalfDx, 1), kNoFire},
    {61, 65, Sway(-kHalfDx, 1), kNoFire},   {66, 70, Sway(-kDx, 0), kNoFire},
    {71, 75, Sway(-kDx, -1), kNoFire},      {76, 79, Sway(-k2Dx, -2), kNoFire},
    {80, 84, Sway(-kDx, -3), kNoFire},      {85, 90, Sway(-kHalfDx, -2), kNoFire},
    {121, 125, Sway(kHalfDx, 1), kNoFire},  {126, 130, Sway(kDx, 0), kNoFire},
    {131, 135, Sway(kDx, -1), kNoFire},     {136, 139, Sway(k2Dx, -3), kNoFire},
    {140, 144, Sway(kDx, -5), kNoFire},     {145, 150, Sway(kHalfDx, -3), kNoFire},
    {151, 155, Sway(kHalfDx, -1), kNoFire},
});

// Unlike the other two-table scripts, these ages overlap the moves: at age 63 the orb both sways
// and fires Wheel. The kStill here adds no movement of its own.
constexpr auto kFires = std::to_array<Row>({
    {31, 60, kStill, CrossingStreams},
    {61, 100, kStill, Wheel},
    {101, 125, kStill, StillWheels},
    {126, 150, kStill, TurningWheels},
});

constexpr Script kScript{{kMoves, kFires}, 156, 1, nullptr};

}  // namespace winged_orb

// Kind 34, the twin-laser machine, an elite.
namespace twin_laser {

void Fans(Game& g, te& e) {
    // Six frames in ten fire, while the turn keeps counting through the gaps and reaches 118
    // degrees at age 90.
    if (Age(e) % 10 <= 5) TwinFans(g, e, 2 * (Age(e) - 31), 5, 5, false);
}
void SparkWall(Game& g, te& e) {
    for (i32 i = 0; i <= 8; ++i)
        ShootFrom(g, e[EnemyField::x] - 40 + 10 * i, e[EnemyField::y], 90, 50, 15);
}
void SideLasers(Game& g, te& e) {
    // Each side gets nine rays within 40 degrees of level, -40 to 40 and 140 to 220, which leaves
    // the space directly above and below the machine open.
    for (i32 i = -4; i <= 4; ++i) {
        Shoot(g, e, 10 * i, 30, 16);
        Shoot(g, e, 10 * i + 180, 30, 16);
    }
}

constexpr auto kRows = std::to_array<Row>({
    {2, 5, Sway(k3Dx, 15), kNoFire},
    {6, 9, Sway(k2Dx, 9), kNoFire},
    {10, 15, Sway(kDx, 6), kNoFire},
    {16, 20, Sway(kHalfDx, 3), kNoFire},
    {21, 25, Sway(0, 2), kNoFire},
    {26, 30, Sway(0, 1), kNoFire},
    {31, 90, kStill, Fans},
    {91, 95, Sway(-kHalfDx, 1), kNoFire},
    {96, 100, Sway(-kDx, 0), kNoFire},
    {101, 105, Sway(-kDx, -1), kNoFire},
    {106, 109, Sway(-k2Dx, -2), kNoFire},
    {110, 114, Sway(-kDx, -3), kNoFire},
    {115, 120, Sway(-kHalfDx, -2), kNoFire},
    {121, 150, kStill, SparkWall},
    {151, 155, Sway(kHalfDx, 1), kNoFire},
    {156, 160, Sway(kDx, 0), kNoFire},
    {161, 163, Sway(kDx, -1), kNoFire},
    {164, 166, Sway(k2Dx, -3), kNoFire},
    {167, 169, Sway(kDx, -5), kNoFire},
    {170, 172, Sway(kHalfDx, -3), kNoFire},
    {173, 175, Sway(kHalfDx, -1), kNoFire},
    {176, 230, kStill, SideLasers},
});
constexpr Script kScript{{kRows}, 231, 1, nullptr};

}  // namespace twin_laser

}  // namespace

// Most scripts are called kScript inside their own namespaces; these definitions give each a
// distinct name outside the unnamed namespace.
constexpr Script kStatue = statue::kScript;
constexpr Script kGreatBird = great_bird::kScript;
constexpr Script kRuinEngine = ruin_engine::kScript;
constexpr Script kIronSpider = iron_spider::kScript;
constexpr Script kMole = mole::kScript;
constexpr Script kJadeSerpent = jade_serpent::kScript;
constexpr Script kStarCore = star_core::kScript;
constexpr Script kBronzeHawk = hover::kBronzeHawk;
constexpr Script kHaloGuardian = hover::kHaloGuardian;
constexpr Script kHornedMask = hover::kHornedMask;
constexpr Script kWingedOrb = winged_orb::kScript;
constexpr Script kTwinLaser = twin_laser::kScript;

}  // namespace karnea::boss_script
