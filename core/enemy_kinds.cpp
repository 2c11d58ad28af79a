// enemy_kinds.cpp -- the enemy kinds' table, and the ordinary kinds' scripts: movement by age,
// then firing.
#include <array>
#include <limits>
#include <span>

#include "core/bosses.hpp"
#include "core/bullets.hpp"
#include "core/enemies.hpp"

namespace karnea {

namespace {

// The horizontal move of an age row, in terms of the record's dx.
enum class XMove { kStay, kHalf, kFull, kDouble, kBackHalf, kBack, kBackDouble };

// Upper bound of a script's last row, so that move goes on until the enemy is destroyed or leaves
// the field.
constexpr i32 kOnward = std::numeric_limits<i32>::max();
// Zero can mean "no change" because no row could use it as a real age: the age is also the
// record's alive mark, and 0 would free the enemy.
constexpr i32 kKeepAge = 0;

// One inclusive range of ages (seen after the per-frame +1): its move, and the age to set
// afterwards when the script loops.
struct AgeRow {
    // Tables begin at 2 because the age is raised before the lookup: a record at age 1 is seen as
    // 2 on its next frame.
    i32 from;
    i32 to;
    i32 dy;
    XMove x;
    // Looping scripts set 1 here, not 2, since the next frame's increment comes before the lookup.
    i32 next_age = kKeepAge;
};

using enum XMove;

constexpr std::array<AgeRow, 3> kSatelliteSwerve{
    {{2, 40, 5, kStay}, {41, 70, -2, kFull}, {71, kOnward, 5, kStay}}};

constexpr std::array<AgeRow, 5> kScarabPatrol{{{2, 20, 4, kStay},
                                               {21, 80, 0, kFull},
                                               {81, 100, 2, kStay},
                                               {101, 130, 0, kBack},
                                               {131, kOnward, 4, kStay}}};

constexpr std::array<AgeRow, 3> kMarkXPath{
    {{2, 40, 2, kStay}, {41, 70, -1, kFull}, {71, kOnward, 4, kBack}}};

constexpr std::array<AgeRow, 8> kParentSatellitePath{{{2, 20, 3, kStay},
                                                      {21, 40, 0, kStay},
                                                      {41, 70, 0, kFull},
                                                      {71, 100, 0, kBack},
                                                      {101, 130, 0, kStay},
                                                      {131, 160, 1, kFull},
                                                      {161, 190, 1, kBack},
                                                      {191, kOnward, 8, kStay}}};

constexpr std::array<AgeRow, 9> kDartSwoop{{{2, 15, 4, kHalf},
                                            {16, 30, 3, kFull},
                                            {31, 40, 2, kFull},
                                            {41, 50, 1, kHalf},
                                            {51, 60, 1, kStay},
                                            {61, 70, 2, kBackHalf},
                                            {71, 80, 4, kBack},
                                            {81, 90, 6, kBack},
                                            {91, kOnward, 8, kBackHalf}}};

constexpr std::array<AgeRow, 7> kSpinnerPath{{{2, 15, 3, kFull},
                                              {16, 30, 1, kHalf},
                                              {31, 60, 0, kStay},
                                              {61, 70, 1, kBackHalf},
                                              {71, 80, 3, kBack},
                                              {81, 110, 0, kStay},
                                              {111, 111, 0, kStay, 1}}};

constexpr std::array<AgeRow, 3> kBatPath{
    {{2, 40, 3, kFull}, {41, 79, 2, kBackHalf}, {80, 80, 3, kHalf, 1}}};

constexpr std::array<AgeRow, 7> kGunPodPath{{{2, 15, 3, kStay},
                                             {16, 30, 1, kStay},
                                             {31, 60, 0, kStay},
                                             {61, 70, 1, kHalf},
                                             {71, 80, 3, kFull},
                                             {81, 110, 0, kStay},
                                             {111, 111, 0, kStay, 1}}};

// Kinds 27 and 28; the script adds one more pixel downwards on every frame.
constexpr std::array<AgeRow, 6> kWeave{{{2, 40, 1, kDouble},
                                        {41, 79, 0, kStay},
                                        {80, 119, 1, kBackDouble},
                                        {120, 159, 0, kStay},
                                        {160, 200, -5, kFull},
                                        {201, 201, 0, kStay, 1}}};

// Halves round toward zero, so with a dx of 1 the half steps stand still.
i32 XStep(i32 dx, XMove m) {
    switch (m) {
        case kStay: return 0;
        case kHalf: return dx / 2;
        case kFull: return dx;
        case kDouble: return 2 * dx;
        case kBackHalf: return -(dx / 2);
        case kBack: return -dx;
        case kBackDouble: return -2 * dx;
    }
    return 0;
}

// The alive field doubles as the age counter: nonzero means in use, and StepEnemies skips a record
// at 0. A script must therefore not leave 0 here.
i32& Age(te& e) { return e.alive(); }

// The age +1 of every timed script, then the row that holds the new age.
void MoveByAge(te& e, std::span<const AgeRow> rows) {
    const i32 age = ++Age(e);
    for (const AgeRow& r : rows) {
        if (age < r.from || age > r.to) continue;
        e[EnemyField::y] += r.dy;
        e[EnemyField::x] += XStep(e[EnemyField::dx], r.x);
        if (r.next_age != kKeepAge) Age(e) = r.next_age;
        return;
    }
}

// A sideways jitter of up to |dx| - 1 pixels in dx's direction.
void WanderX(GameState& st, te& e) {
    const i32 dx = e[EnemyField::dx];
    if (dx > 0) {
        e[EnemyField::x] += st.rand(dx);
    } else {
        e[EnemyField::x] -= st.rand(-dx);
    }
}

// Turns back at the side walls.
void BounceX(te& e) {
    e[EnemyField::x] += e[EnemyField::dx];
    if (e[EnemyField::x] > 280 || e[EnemyField::x] < 20) e[EnemyField::dx] = -e[EnemyField::dx];
}

void Fire(Game& g, const te& e, i32 angle, i32 speed, i32 kind) {
    SpawnBullet(g, e[EnemyField::x], e[EnemyField::y], angle, speed, kind);
}

// Bullet kinds that ignore angle and speed.
void Drop(Game& g, const te& e, i32 kind) { Fire(g, e, 0, 0, kind); }

// Kind 0, the single cell: falls fast with a sideways jitter, now and then dropping a pellet.
void DriftingCell(Game& g, te& e) {
    e[EnemyField::y] += 5 + g.st.rand(5);
    e[EnemyField::x] += 3 - g.st.rand(7);
    if (g.st.rand(30) == 0) Drop(g, e, 0);
}

// Kind 1, the ceiling satellite: down, back up while swerving sideways, then down again.
void SwervingSatellite(Game& g, te& e) {
    MoveByAge(e, kSatelliteSwerve);
    if (g.st.rand(40) == 0) Drop(g, e, 0);
}

// Kind 2, the scout eye: sinks slowly sideways and scatters stepped aimed shots.
void AimingScoutEye(Game& g, te& e) {
    const i32 age = ++Age(e);
    e[EnemyField::y] += 1;
    e[EnemyField::x] += e[EnemyField::dx];
    // rand(5) is drawn only on the frames that pass the first test.
    if (age % 60 > 30 && g.st.rand(5) == 0 && age > 30) {
        const i32 bx = e[EnemyField::x] - 10 + g.st.rand(21);
        const i32 by = e[EnemyField::y] + g.st.rand(10);
        const i32 angle = AimStepped(g.st, e);
        SpawnBullet(g, bx, by, angle, 6, 10);
    }
}

// Kind 6, the falling white cat: tumbles down, dropping bursts of pellets that drift toward
// the player.
void TumblingCat(Game& g, te& e) {
    const i32 age = ++Age(e);
    e[EnemyField::y] += 4;
    e[EnemyField::x] += 1 - g.st.rand(3);
    if (age % 50 < 15 && age % 4 == 0) Drop(g, e, 1);
}

// Kind 7, the scarab drone: a patrol path, and no fire.
void PatrollingScarab(Game&, te& e) { MoveByAge(e, kScarabPatrol); }

// Kind 11, the mark-X machine: two streams that open and close, downwards above y 150 and
// sideways below 160.
void StreamingMarkX(Game& g, te& e) {
    MoveByAge(e, kMarkXPath);
    const i32 age = Age(e);
    const i32 m = age % 60;
    const i32 t = 2 * (age % 10);
    const i32 y = e[EnemyField::y];
    if (m >= 20 || (y >= 150 && y <= 160)) return;
    const bool opening = m < 10;
    i32 a = 0;
    i32 b = 0;
    if (y < 150) {
        a = opening ? 90 - t : 70 + t;
        b = opening ? 90 + t : 110 - t;
    } else {
        a = opening ? 180 - t : 160 + t;
        b = opening ? t : 20 - t;
    }
    Fire(g, e, a, 30, 5);
    Fire(g, e, b, 30, 5);
}

// Kind 12, the parent satellite: four columns of pellets on every third frame.
void FourColumnSatellite(Game& g, te& e) {
    MoveByAge(e, kParentSatellitePath);
    if (g.st.frame_no % 3 != 0) return;
    for (const i32 ox : {-10, 10, -20, 20})
        SpawnBullet(g, e[EnemyField::x] + ox, e[EnemyField::y], 0, 0, 3);
}

// Kind 15, the bronze dart: a fixed swoop, aimed shots, and on the third stage a sideways fan.
void SwoopingDart(Game& g, te& e) {
    MoveByAge(e, kDartSwoop);
    if (g.st.rand(10) == 0) Fire(g, e, AimStepped(g.st, e), 10, 5);
    const i32 age = Age(e);
    if (g.st.my.stage != 2 || age < 40 || age > 70) return;
    for (i32 i = -4; i <= 4; ++i) {
        Fire(g, e, 10 * i, 30, 16);
        Fire(g, e, 10 * i + 180, 30, 16);
    }
}

// The ring is even only if count times step is 360, as in the calls here: 10 x 36, 18 x 20 and 12
// x 30.
void Ring(Game& g, const te& e, i32 count, i32 step, i32 speed, i32 kind) {
    for (i32 i = 0; i < count; ++i) Fire(g, e, step * i, speed, kind);
}

bool Between(i32 v, i32 from, i32 to) { return v >= from && v <= to; }

// Kind 16, the ring spinner: rings of ten while it stands still.
void RingSpinner(Game& g, te& e) {
    MoveByAge(e, kSpinnerPath);
    const i32 age = Age(e);
    const bool still = Between(age, 31, 60) || Between(age, 81, 110);
    if (still && g.st.frame_no % 2 == 0) Ring(g, e, 10, 36, 20, 5);
}

// Kind 17, the cave bat: an aimed fan of seven at the ends of its two swoops.
void FanningBat(Game& g, te& e) {
    MoveByAge(e, kBatPath);
    const i32 age = Age(e);
    if (age != 39 && age != 79) return;
    const i32 a = AimLinear(g.st, e);
    for (i32 i = 0; i <= 6; ++i) Fire(g, e, a - 5 * i, 5, 5);
}

// Kind 18, the cross gun pod: a stream downwards, then four diagonal ones.
void CrossGunPod(Game& g, te& e) {
    MoveByAge(e, kGunPodPath);
    const i32 age = Age(e);
    if (g.st.frame_no % 2 != 0) return;
    if (Between(age, 31, 60)) Fire(g, e, 90, 60, 6);
    if (Between(age, 81, 110)) {
        for (const i32 a : {45, 135, 225, 315}) Fire(g, e, a, 60, 6);
    }
}

// Kind 20, the spore pod: drifts down and spits aimed triples of seeds.
void SeedingSporePod(Game& g, te& e) {
    e[EnemyField::y] += 2 + g.st.rand(2);
    WanderX(g.st, e);
    if (g.st.rand(10) != 0) return;
    const i32 aim = AimLinear(g.st, e);
    const i32 a = aim + g.st.rand(10);
    for (int n = 0; n < 3; ++n) {
        const i32 bx = e[EnemyField::x] - 10 + g.st.rand(21);
        const i32 by = e[EnemyField::y] + g.st.rand(10);
        SpawnBullet(g, bx, by, a, 15, 6);
    }
}

// Kind 22, the ruin crab: wanders down, throwing shots that stair-step across the field.
void ThrowingCrab(Game& g, te& e) {
    const i32 age = ++Age(e);
    e[EnemyField::y] += 1 + g.st.rand(2);
    WanderX(g.st, e);
    if (age % 60 < 30 && age > 30) Drop(g, e, 8);
}

// Kind 25, the shell beetle: zigzags wall to wall firing downward fans.
void ZigzagBeetle(Game& g, te& e) {
    const i32 age = ++Age(e);
    e[EnemyField::y] += 1 + g.st.rand(2);
    BounceX(e);
    if (age % 40 < 20 && age % 5 == 0 && age > 20) {
        for (i32 i = 2; i <= 10; ++i) Fire(g, e, 15 * i, 6, 9);
    }
}

// Kind 26, the stone lotus: a turning ring of eighteen, its angle following the age.
void TurningLotus(Game& g, te& e) {
    const i32 age = ++Age(e);
    e[EnemyField::y] += 1;
    if (age < 10) e[EnemyField::y] += 2;
    if (age % 65 > 55 && age > 30) {
        for (i32 i = 0; i <= 17; ++i) Fire(g, e, 20 * i + 2 * age, 8, 10);
    }
}

// The weave of kinds 27 and 28.
void Weave(te& e) {
    MoveByAge(e, kWeave);
    e[EnemyField::y] += 1;
}

// Kind 27, the ruin moth: weaves; two diagonal streams, then rings of eighteen.
void WeavingMoth(Game& g, te& e) {
    Weave(e);
    const i32 age = Age(e);
    if (Between(age, 41, 79)) {
        Fire(g, e, 45, 23, 11);
        Fire(g, e, 135, 23, 11);
    }
    if (Between(age, 120, 159)) Ring(g, e, 18, 20, 46, 11);
}

// Kind 28, the stone mask: the moth's weave with slower, sparser fire.
void WeavingMask(Game& g, te& e) {
    Weave(e);
    const i32 age = Age(e);
    if (Between(age, 41, 69)) {
        Fire(g, e, 45, 7, 12);
        Fire(g, e, 135, 7, 12);
    }
    if (Between(age, 120, 149)) Ring(g, e, 12, 30, 7, 12);
}

// Kind 29, the mass-produced robot: wanders down firing aimed streams from its left.
void AimingRobot(Game& g, te& e) {
    const i32 age = ++Age(e);
    e[EnemyField::y] += 2 + g.st.rand(2);
    WanderX(g.st, e);
    if (age % 60 > 40) {
        SpawnBullet(g, e[EnemyField::x] - 10, e[EnemyField::y], AimLinearFrom(g.st, e, 85), 7, 13);
    }
}

// Kind 30, the spiked mine: bounces wall to wall and drops slow orbs.
void BouncingMine(Game& g, te& e) {
    const i32 age = ++Age(e);
    e[EnemyField::y] += 1 + g.st.rand(2);
    BounceX(e);
    if (age % 50 < 3 && age > 20) {
        for (int n = 0; n < 3; ++n) {
            const i32 bx = e[EnemyField::x] - 11 + g.st.rand(5);
            SpawnBullet(g, bx, e[EnemyField::y], 90, 1, 14);
        }
    }
}

using enum SpawnDx::Rule;
using boss_script::kBronzeHawk, boss_script::kHaloGuardian, boss_script::kHornedMask;
using boss_script::kMole, boss_script::kJadeSerpent, boss_script::kStarCore;
using boss_script::kStatue, boss_script::kGreatBird, boss_script::kRuinEngine,
    boss_script::kIronSpider;
using boss_script::kWingedOrb, boss_script::kTwinLaser;

// Kinds 9, 10, 23 and 24 have no script and keep what the record held.
constexpr std::array<EnemyKind, kEnemyKinds> kEnemyKindRows{{
    /*  0 */ {.hp = 2, .size = 10, .script = DriftingCell},
    /*  1 */ {.hp = 2, .size = 10, .dx = {kTowardMiddle, 4}, .script = SwervingSatellite},
    /*  2 */ {.hp = 2, .size = 10, .dx = {kTowardCat, 2}, .script = AimingScoutEye},
    /*  3 */ {.hp = 80, .size = 30, .boss = 1, .timed = &kStatue},
    /*  4 */ {.hp = 150, .size = 30, .boss = 1, .timed = &kGreatBird},
    /*  5 */ {.hp = 300, .size = 30, .boss = 1, .timed = &kRuinEngine},
    /*  6 */ {.hp = 3, .size = 10, .script = TumblingCat},
    /*  7 */ {.hp = 10, .size = 10, .dx = {kTowardMiddle, 4}, .script = PatrollingScarab},
    /*  8 */ {.hp = 400, .size = 30, .boss = 1, .timed = &kIronSpider},
    /*  9 */ {.keeps_body = true},
    /* 10 */ {.keeps_body = true},
    /* 11 */
    {.hp = 18, .size = 15, .dx = {kTowardMiddleOr0, 2}, .tough = 1, .script = StreamingMarkX},
    /* 12 */ {.hp = 20, .size = 20, .dx = {kTowardMiddle, 2}, .script = FourColumnSatellite},
    /* 13 */ {.hp = 500, .size = 30, .boss = 1, .timed = &kMole},
    /* 14 */ {.hp = 600, .size = 30, .boss = 1, .timed = &kJadeSerpent},
    /* 15 */ {.hp = 2, .size = 10, .dx = {kTowardMiddle, 4}, .script = SwoopingDart},
    /* 16 */ {.hp = 6, .size = 10, .dx = {kTowardMiddle, 4}, .script = RingSpinner},
    /* 17 */ {.hp = 4, .size = 10, .dx = {kTowardMiddle, 4}, .script = FanningBat},
    /* 18 */ {.hp = 5, .size = 10, .dx = {kTowardMiddle, 4}, .script = CrossGunPod},
    /* 19 */ {.hp = 10, .size = 15, .dx = {kTowardMiddle, 2}, .tough = 1, .timed = &kBronzeHawk},
    /* 20 */ {.hp = 2, .size = 10, .dx = {kTowardMiddle, 2}, .script = SeedingSporePod},
    /* 21 */ {.hp = 10, .size = 15, .dx = {kTowardMiddle, 2}, .timed = &kHaloGuardian},
    /* 22 */ {.hp = 6, .size = 10, .dx = {kTowardMiddle, 2}, .script = ThrowingCrab},
    /* 23 */ {.keeps_body = true},
    /* 24 */ {.keeps_body = true},
    /* 25 */ {.hp = 16, .size = 15, .dx = {kTowardMiddle, 1}, .tough = 1, .script = ZigzagBeetle},
    /* 26 */ {.hp = 6, .size = 15, .dx = {kTowardMiddle, 1}, .script = TurningLotus},
    /* 27 */ {.hp = 9, .size = 15, .dx = {kTowardMiddle, 1}, .tough = 1, .script = WeavingMoth},
    /* 28 */ {.hp = 11, .size = 10, .dx = {kTowardMiddle, 1}, .tough = 1, .script = WeavingMask},
    /* 29 */ {.hp = 10, .size = 10, .dx = {kTowardMiddle, 2}, .script = AimingRobot},
    /* 30 */ {.hp = 1, .size = 10, .dx = {kTowardMiddle, 1}, .script = BouncingMine},
    /* 31 */ {.hp = 20, .size = 15, .dx = {kTowardMiddle, 2}, .tough = 1, .timed = &kHornedMask},
    /* 32 */ {.hp = 1000, .size = 30, .boss = 1, .timed = &kStarCore},
    /* 33 */ {.hp = 21, .size = 15, .dx = {kTowardMiddle, 1}, .tough = 1, .timed = &kWingedOrb},
    /* 34 */ {.hp = 21, .size = 15, .dx = {kTowardMiddle, 2}, .tough = 1, .timed = &kTwinLaser},
}};

}  // namespace

// The kind number is the index, so the table's rows must stay in order. A row missing at the end
// would still compile and give a kind with hp and size 0. The pointer refers to the constant table
// and stays valid for the whole run. On nullptr, SpawnEnemy falls back to kUnknown and RunScript
// does nothing.
const EnemyKind* EnemyKindOf(i32 kind) {
    if (kind < 0 || kind >= kEnemyKinds) return nullptr;
    return &kEnemyKindRows[static_cast<std::size_t>(kind)];
}

}  // namespace karnea
