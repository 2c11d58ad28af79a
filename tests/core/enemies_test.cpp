// enemies_test.cpp -- spawning, the enemy section's hit tests and contact, bosses, aims, scripts.
#include "core/enemies.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/support/fakes.hpp"

namespace karnea {
namespace {

using testing::RecordingMedia;
using testing::TestGame;

constexpr i32 kStill = 9;  // kind 9 has no script: a target that stays where it is put

// Tests write records straight into the pools with the helpers, run StepEnemies through Frame(),
// then read the records, the effect ring and the recorded media. Contact takes place at invuln 1,
// so the 0 set here keeps the cat out of it.
class EnemiesTest : public ::testing::Test {
protected:
    EnemiesTest() {
        st().rng.Seed(5);
        st().my.lv_rate = 10;  // a high level threshold: no level blast in these tests
        st().my.lv = 5;
        st().my.combo_grace = 90;
        st().my.x = 150;
        st().my.y = 380;
        st().my.invuln = 0;  // out of reach unless a test says otherwise
    }
    GameState& st() { return t.st(); }
    te& Enemy(int i) { return st().EnemyPool[i]; }
    te& Bullet(int i) { return st().BulletPool[i]; }

    // Clears the record first, so nothing from an earlier case stays: boss, tough and dx are 0
    // unless the test sets them afterwards. The alive field doubles as the script's age, and the
    // next frame runs the script at age + 1.
    te& Place(int i, i32 kind, i32 x, i32 y, i32 hp, i32 size = 10, i32 age = 1) {
        te& e = Enemy(i);
        e = te{};
        e[EnemyField::kind] = kind;
        e[EnemyField::x] = x;
        e[EnemyField::y] = y;
        e[EnemyField::hp] = hp;
        e[EnemyField::size] = size;
        e.alive() = age;
        return e;
    }
    // A main shot hits only while its alive value is exactly 1. Its power is both the damage and
    // the half-width of its box.
    te& MainShot(int i, i32 x, i32 y, i32 power = 1) {
        te& s = st().ShotPool[i];
        s.x() = x;
        s.y() = y;
        s[ShotField::power] = power;
        s.alive() = 1;
        return s;
    }
    // The 3 is deliberate for these records: unlike a main shot, a sub shot also hits at alive
    // values other than 1.
    te& SubShot(int i, i32 x, i32 y, i32 power = 1) {
        te& s = st().SubShotPool[i];
        s.x() = x;
        s.y() = y;
        s[ShotField::power] = power;
        s.alive() = 3;
        return s;
    }
    // The counter moves before the step, and scripts that fire on certain frames depend on it, so
    // a test starting from 0 runs its first step as frame 1.
    void Frame() {
        st().frame_no = (st().frame_no + 1) % 1000;
        StepEnemies(t.g());
    }
    // A negative kind counts all live bullets.
    int LiveBullets(i32 kind = -1) {
        int n = 0;
        for (int i = 0; i <= kLastBullet; ++i) {
            const te& b = Bullet(i);
            n += b.alive() != 0 && (kind < 0 || b[BulletField::kind] == kind);
        }
        return n;
    }
    // The ring's kinds in spawn order, without the score pop-ups (kind 5).
    std::vector<i32> EffectKinds() {
        std::vector<i32> kinds;
        // The first spawn goes into entry 1, so this order holds only until the ring wraps. The
        // age is not tested, so an effect that has already ended is still listed.
        for (int i = 1; i <= st().fx_index; ++i) {
            const i32 k = st().fx.fx_kind[i];
            if (k != 5) kinds.push_back(k);
        }
        return kinds;
    }
    int EffectsAt(i32 kind, i32 x, i32 y) {
        int n = 0;
        for (int i = 1; i <= st().fx_index; ++i) {
            n += st().fx.fx_kind[i] == kind && st().fx.fx_x[i] == x && st().fx.fx_y[i] == y;
        }
        return n;
    }
    TestGame t;
};

// --- SpawnEnemy ---

struct SpawnCase {
    i32 kind;
    i32 x;
    // A kOld in the table means that the spawn leaves this field alone.
    i32 hp, size, dx, tough, boss;
};

TEST_F(EnemiesTest, SpawnSetsTheKindsValuesAndDriftsTowardTheMiddle) {
    constexpr i32 kOld = 77;  // what the record held: kept where the table sets nothing
    // The cat stands away from the middle so that the two rules can be told apart. Kind 1 turns at
    // the field's middle, 149 giving 4 and 150 giving -4; kind 2 turns at the cat, 99 giving 2 and
    // 100 giving -2.
    st().my.x = 100;
    const SpawnCase cases[] = {
        {1, 149, 2, 10, 4, 0, 0},         {1, 150, 2, 10, -4, 0, 0},
        {11, 149, 18, 15, 2, 1, 0},       {11, 150, 18, 15, 0, 1, 0},
        {11, 151, 18, 15, -2, 1, 0},      {2, 99, 2, 10, 2, 0, 0},
        {2, 100, 2, 10, -2, 0, 0},        {0, 30, 2, 10, kOld, 0, 0},
        {3, 150, 80, 30, kOld, 0, 1},     {32, 150, 1000, 30, kOld, 0, 1},
        {33, 30, 21, 15, 1, 1, 0},        {34, 270, 21, 15, -2, 1, 0},
        {30, 200, 1, 10, -1, 0, 0},       {12, 100, 20, 20, 2, 0, 0},
        {9, 100, kOld, kOld, kOld, 0, 0}, {24, 200, kOld, kOld, kOld, 0, 0},
    };
    for (const SpawnCase& c : cases) {
        // The cursor moves on before the record is written, so 6 sends the spawn to record 7.
        st().enemy_slot = 6;
        te& e = Enemy(7);
        e = te{};
        for (int s : {EnemyField::hp, EnemyField::size, EnemyField::dx, EnemyField::tough,
                      EnemyField::boss})
            e[s] = kOld;
        SpawnEnemy(t.g(), c.x, c.kind);
        EXPECT_EQ(e.alive(), 1);
        EXPECT_EQ(e[EnemyField::kind], c.kind);
        EXPECT_EQ(e[EnemyField::x], c.x);
        EXPECT_EQ(e[EnemyField::y], -30);
        EXPECT_EQ(e[EnemyField::hp], c.hp) << "kind " << c.kind;
        EXPECT_EQ(e[EnemyField::size], c.size) << "kind " << c.kind;
        EXPECT_EQ(e[EnemyField::dx], c.dx) << "kind " << c.kind << " at " << c.x;
        EXPECT_EQ(e[EnemyField::tough], c.tough) << "kind " << c.kind;
        EXPECT_EQ(e[EnemyField::boss], c.boss) << "kind " << c.kind;
    }
}

TEST_F(EnemiesTest, TheFiftyFirstSpawnLandsOnTheFirstAndIsLost) {
    SpawnEnemy(t.g(), 40, 0);
    // Together with the first spawn this makes 50, which fills the pool: records 1 to 49, then 0.
    for (int n = 0; n < 49; ++n) SpawnEnemy(t.g(), 100, 6);
    // The cursor moves on to record 1 all the same, but the enemy there is live, so nothing is
    // written and the new one is dropped.
    SpawnEnemy(t.g(), 200, 7);
    EXPECT_EQ(st().enemy_slot, 1);
    EXPECT_EQ(Enemy(1)[EnemyField::kind], 0);
    EXPECT_EQ(Enemy(1)[EnemyField::x], 40);
    int live = 0;
    int sevens = 0;
    for (int i = 0; i <= kLastEnemy; ++i) {
        live += Enemy(i).alive() != 0;
        sevens += Enemy(i)[EnemyField::kind] == 7;
    }
    EXPECT_EQ(live, 50);
    EXPECT_EQ(sevens, 0);
}

// --- Drawing ---

TEST_F(EnemiesTest, ASpriteOffTheLeftIsDrawnTransparentElseOred) {
    st().bmp[kStill].Resize(20, 20, 0xFF0000);
    st().bmp[kStill].transparent = true;
    struct Case {
        i32 x;
        Color seen;
    };
    for (const Case c : {Case{9, 0xFF0000}, Case{10, 0xFF00FF}}) {  // x - size = -1, 0
        Canvas& cg = t.g().sf.cg;
        // The blue ground shows which way the sprite was drawn: ORing red onto it gives #FF00FF,
        // while a transparent copy leaves plain #FF0000.
        cg.SetBrushColor(0x0000FF);
        cg.FillRect(0, 0, 300, 400);
        Place(0, kStill, c.x, 200, 5);
        Frame();
        EXPECT_EQ(cg.Pixel(5, 200), c.seen) << "x " << c.x;
    }
}

TEST_F(EnemiesTest, ADestroyedEnemyIsStillDrawnInItsLastFrame) {
    st().bmp[kStill].Resize(20, 20, 0x00FF00);
    t.g().sf.cg.SetBrushColor(0);
    t.g().sf.cg.FillRect(0, 0, 300, 400);
    Place(0, kStill, 100, 200, 1);
    // The shot takes the only hit point, so the record is already free when the frame ends, yet
    // the sprite must be on the field.
    MainShot(0, 100, 200);
    Frame();
    EXPECT_EQ(Enemy(0).alive(), 0);
    EXPECT_EQ(t.g().sf.cg.Pixel(100, 200), 0x00FF00u);
}

// --- Shot hit tests ---

struct BoxCase {
    i32 shot_x, shot_y;
    bool hit;
};

// The enemy's box is 90 < x < 110, 190 < y < 210 in these tables; every edge is strict.
TEST_F(EnemiesTest, MainShotBoxIsThePowerWidenedByFourUpAndDown) {
    // With power 1 the shot reaches 1 to each side and 5 up and down. At x 110 it spans 109 to 111
    // and overlaps the box; at 111 it starts at 110 and only touches. At y 214 it begins at 209
    // and hits, at 215 at 210 and misses.
    const BoxCase cases[] = {{110, 200, true}, {111, 200, false}, {90, 200, true},
                             {89, 200, false}, {100, 214, true},  {100, 215, false},
                             {100, 186, true}, {100, 185, false}};
    for (const BoxCase& c : cases) {
        te& e = Place(0, kStill, 100, 200, 5);
        te& s = MainShot(3, c.shot_x, c.shot_y);
        Frame();
        EXPECT_EQ(e[EnemyField::hp], c.hit ? 4 : 5) << c.shot_x << "," << c.shot_y;
        EXPECT_EQ(s.alive(), c.hit ? 0 : 1);
        s.alive() = 0;
    }
}

struct SubBoxCase {
    i32 cat;
    i32 shot_x, shot_y;
    bool hit;
};

TEST_F(EnemiesTest, SubShotBoxesAreABeamAboveTheShotOrABall) {
    // A beam at y 210 spans 150 to 191 and passes the box's upper edge at 190; at 209 it ends on
    // 190 and misses. At 269 it starts at 209 and hits, at 270 on 210 and misses. A ball at x 119
    // starts at 109 and hits, at 120 on 110 and misses.
    const SubBoxCase cases[] = {
        // beam: x +- 1, from y - 60 down to y - 19
        {0, 110, 230, true},
        {0, 111, 230, false},
        {0, 100, 210, true},
        {0, 100, 209, false},
        {0, 100, 269, true},
        {0, 100, 270, false},
        {8, 100, 269, true},
        // ball: +- 10 on every side
        {1, 119, 200, true},
        {1, 120, 200, false},
        {1, 100, 180, false},
        {1, 100, 181, true},
        {2, 100, 219, true},
        {5, 100, 220, false},
        {5, 81, 200, true},
    };
    for (const SubBoxCase& c : cases) {
        Place(0, kStill, 100, 200, 5);
        st().cat = c.cat;
        te& s = SubShot(0, c.shot_x, c.shot_y);
        Frame();
        EXPECT_EQ(Enemy(0)[EnemyField::hp], c.hit ? 4 : 5)
            << "cat " << c.cat << " at " << c.shot_x << "," << c.shot_y;
        EXPECT_NE(s.alive(), 0) << "a sub shot is never used up";
    }
}

TEST_F(EnemiesTest, AMainShotHitsOnceAndReloadsTheCombo) {
    Place(0, kStill, 100, 200, 5);
    // Same place as the first, so only the order of the records decides which of them the shot
    // hits.
    Place(1, kStill, 100, 200, 5);
    te& s = MainShot(0, 100, 200);
    Frame();
    EXPECT_EQ(Enemy(0)[EnemyField::hp], 4);
    EXPECT_EQ(Enemy(1)[EnemyField::hp], 5) << "the shot was used up on the first enemy";
    EXPECT_EQ(s.alive(), 0);
    EXPECT_EQ(st().combo_time, 90);
    EXPECT_EQ(EffectsAt(3, 100, 200), 1);
}

TEST_F(EnemiesTest, OnlyAShotOfAliveOneIsAMainShotHit) {
    Place(0, kStill, 100, 200, 5);
    te& s = MainShot(0, 100, 200);
    // A shot with any other nonzero value passes through the enemy and is not used up.
    s.alive() = 2;
    Frame();
    EXPECT_EQ(Enemy(0)[EnemyField::hp], 5);
    EXPECT_EQ(s.alive(), 2);
}

TEST_F(EnemiesTest, CatFoursMainShotOnlyHurtsBossesAndToughEnemies) {
    struct Case {
        i32 cat, boss, tough, hp_after;
    };
    for (const Case c : {Case{4, 0, 0, 5}, Case{4, 1, 0, 4}, Case{4, 0, 1, 4}, Case{3, 0, 0, 4}}) {
        st().cat = c.cat;
        te& e = Place(0, kStill, 100, 200, 5);
        e[EnemyField::boss] = c.boss;
        e[EnemyField::tough] = c.tough;
        // Cleared for each case, so the 90 below can only come from this hit.
        st().combo_time = 0;
        te& s = MainShot(0, 100, 200);
        Frame();
        EXPECT_EQ(e[EnemyField::hp], c.hp_after) << "cat " << c.cat << " boss " << c.boss;
        EXPECT_EQ(s.alive(), 0) << "the shot is used up all the same";
        EXPECT_EQ(st().combo_time, 90) << "and counts as a hit";
    }
}

TEST_F(EnemiesTest, CatFoursSubShotHurtsOrdinaryEnemies) {
    st().cat = 4;
    Place(0, kStill, 100, 200, 5);
    // This hit also shows that cat 4's sub shot is a beam: from y 230 a beam covers 170 to 211,
    // while a ball would cover 220 to 240 and miss the box.
    SubShot(0, 100, 230);
    Frame();
    EXPECT_EQ(Enemy(0)[EnemyField::hp], 4);
}

TEST_F(EnemiesTest, ABeamOverlappingForTenFramesTakesTenPoints) {
    Place(0, kStill, 100, 200, 20);
    SubShot(0, 100, 230);
    // A sub shot stays live after a hit and StepEnemies does not move it, so it takes one point in
    // each of the ten frames.
    for (int n = 0; n < 10; ++n) Frame();
    EXPECT_EQ(Enemy(0)[EnemyField::hp], 10);
}

TEST_F(EnemiesTest, ABossLosesAboutHalfAPointPerSubHit) {
    te& boss = Place(0, kStill, 100, 200, 1000, 30);
    boss[EnemyField::boss] = 1;
    SubShot(0, 100, 250);
    // If half the hits take a point, 400 hits take 200 with a standard deviation of 10. The bounds
    // lie five deviations away on each side, so a different random sequence should still pass.
    for (int n = 0; n < 400; ++n) Frame();
    const i32 lost = 1000 - boss[EnemyField::hp];
    EXPECT_GT(lost, 150);
    EXPECT_LT(lost, 250);
}

// --- Destruction ---

TEST_F(EnemiesTest, KillingAnEnemyFreesItWithAnExplosion) {
    Place(0, kStill, 100, 200, 1);
    MainShot(0, 100, 200);
    Frame();
    EXPECT_EQ(Enemy(0).alive(), 0);
    EXPECT_EQ(Enemy(0)[EnemyField::hp], 0);
    // Kind 3 comes from the hit and kind 2 from the destruction; the score pop-up is left out of
    // this list.
    EXPECT_EQ(EffectKinds(), (std::vector<i32>{3, 2}));
    EXPECT_EQ(EffectsAt(2, 100, 200), 1);
    EXPECT_EQ(LiveBullets(), 0) << "no burst for an ordinary kill";
}

TEST_F(EnemiesTest, AHitWhoseLevelBlastFreedTheEnemyStillDestroysItAndPays) {
    st().my.lv = 0;
    st().my.exp = 10;  // this hit levels up
    // With 5 hit points the enemy would survive this shot alone. The level-up blast runs inside
    // the hit and frees it, and the hit then carries on without asking whether the enemy is still
    // live. A check added there would change both counts below.
    Place(0, kStill, 100, 200, 5);
    MainShot(0, 100, 200);
    Frame();
    ASSERT_EQ(st().my.lv, 1);
    EXPECT_EQ(Enemy(0).alive(), 0);
    EXPECT_EQ(EffectsAt(2, 100, 200), 2) << "the blast's explosion, then the hit's own";
    int pop_ups = 0;
    for (int i = 1; i <= st().fx_index; ++i) pop_ups += st().fx.fx_kind[i] == 5;
    EXPECT_EQ(pop_ups, 2) << "the blast's award and the hit's";
}

TEST_F(EnemiesTest, KindThirtyBurstsOnlyWhenAMainShotKillsIt) {
    struct Case {
        i32 cat;
        bool main_shot;
        int bullets;
    };
    // The two bursts are separate and add up: 90 for a kind 30 enemy and 90 more for cat 8, giving
    // 180. A sub shot's kill sets off neither.
    for (const Case c :
         {Case{0, true, 90}, Case{0, false, 0}, Case{8, true, 180}, Case{8, false, 0}}) {
        TestGame g;
        g.st().rng.Seed(3);
        g.st().my.lv_rate = 10;
        g.st().cat = c.cat;
        te& e = g.st().EnemyPool[0];
        e[EnemyField::kind] = 30;
        e[EnemyField::x] = 100;
        e[EnemyField::y] = 200;
        e[EnemyField::dx] = 1;
        e[EnemyField::size] = 10;
        e[EnemyField::hp] = 1;
        e.alive() = 4;  // no fire of its own this frame
        te& s = c.main_shot ? g.st().ShotPool[0] : g.st().SubShotPool[0];
        s.x() = 100;
        // The beam lies above its shot, so the sub shot has to stand lower: from 230 it covers 170
        // to 211 and crosses the enemy, where a beam from 200 would end at 181.
        s.y() = c.main_shot ? 200 : 230;
        s[ShotField::power] = c.main_shot ? 10 : 1;
        s.alive() = 1;
        StepEnemies(g.g());
        ASSERT_EQ(e.alive(), 0);
        int n = 0;
        for (int i = 0; i <= kLastBullet; ++i) {
            const te& b = g.st().BulletPool[i];
            if (b.alive() == 0) continue;
            ++n;
            EXPECT_EQ(b[BulletField::kind], 15);
        }
        EXPECT_EQ(n, c.bullets) << "cat " << c.cat << (c.main_shot ? " main" : " sub");
    }
}

TEST_F(EnemiesTest, TheBurstGoesRoundInEighteenDirectionsOfFiveSpeeds) {
    te& e = Place(0, 30, 100, 200, 1, 10, 4);
    e[EnemyField::dx] = 1;
    MainShot(0, 100, 200, 10);
    Frame();
    // The cursor starts at 0, so the burst fills records 1..90 in order.
    std::vector<i32> speeds;
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(Bullet(i)[BulletField::angle], 0);
        speeds.push_back(Bullet(i)[BulletField::speed]);
    }
    EXPECT_EQ(speeds, (std::vector<i32>{30, 40, 70, 60, 50}));
    // Five bullets share each direction, so record 6 opens the second one at 20 degrees and record
    // 90 lies in the eighteenth, at 17 * 20 = 340.
    EXPECT_EQ(Bullet(6)[BulletField::angle], 20);
    EXPECT_EQ(Bullet(90)[BulletField::angle], 340);
}

TEST_F(EnemiesTest, CatEightsMainShotKillsBurstFromAnyEnemy) {
    st().cat = 8;
    Place(0, kStill, 100, 200, 1);
    MainShot(0, 100, 200);
    Frame();
    EXPECT_EQ(LiveBullets(15), 90);
    std::vector<i32> speeds;
    // The speeds rise evenly here, unlike those of kind 30's burst, so the order in the records
    // tells which burst fired.
    for (int i = 1; i <= 5; ++i) speeds.push_back(Bullet(i)[BulletField::speed]);
    EXPECT_EQ(speeds, (std::vector<i32>{10, 20, 30, 40, 50}));
}

// --- The stage boss ---

class StageBossTest : public EnemiesTest {
protected:
    te& PlaceBoss(i32 x, i32 y, i32 hp) {
        te& boss = Place(0, kStill, x, y, hp, 30);
        boss[EnemyField::boss] = 1;
        // Three bullets spread over the pool show whether the stage's end clears all of it. Each
        // has its own x, so its explosion can be found by place.
        for (int i : {10, 11, 400}) {
            Bullet(i).alive() = 1;
            Bullet(i)[BulletField::x] = i;
            Bullet(i)[BulletField::y] = 7;
        }
        return boss;
    }
};

TEST_F(StageBossTest, FallingAtTheBossDistanceEndsTheStage) {
    // A boss's fall ends the stage at exactly 1000. The end moves the distance on to 1010, where
    // another boss falling only pays, so the ending cannot run twice.
    st().my.km = 1000;
    te& boss = PlaceBoss(150, 100, 1);
    MainShot(0, 150, 100);
    Frame();
    EXPECT_EQ(boss.alive(), 0);
    EXPECT_EQ(LiveBullets(), 0);
    // Each cleared bullet turns into an explosion at its own position.
    EXPECT_EQ(EffectsAt(2, 10, 7) + EffectsAt(2, 11, 7) + EffectsAt(2, 400, 7), 3);
    EXPECT_EQ(EffectsAt(14, 150, 100), 1);
    EXPECT_EQ(t.media.sounds, (std::vector<RecordingMedia::Sound>{{3, "piano.wav"}}));
    EXPECT_EQ(t.media.music, (std::vector<std::string>{"not"}));
    EXPECT_EQ(st().my.km, 1010);
}

TEST_F(StageBossTest, FallingAtAnyOtherDistanceOnlyPays) {
    // One step before the boss distance, and the value that the end of a stage leaves behind.
    for (const i32 km : {999, 1010}) {
        st().my.km = km;
        t.media.sounds.clear();
        t.media.music.clear();
        te& boss = PlaceBoss(150, 100, 1);
        MainShot(0, 150, 100);
        Frame();
        EXPECT_EQ(boss.alive(), 0);
        EXPECT_EQ(LiveBullets(), 3) << "km " << km;
        EXPECT_TRUE(t.media.sounds.empty());
        EXPECT_TRUE(t.media.music.empty());
        EXPECT_EQ(st().my.km, km);
    }
}

TEST_F(StageBossTest, BodyContactCanEndTheStageToo) {
    st().my.km = 1000;
    st().my.x = 150;
    st().my.y = 110;
    // Contact needs exactly this value. The cat's box, 140 to 160 by 100 to 120, lies within the
    // boss's, 120 to 180 by 70 to 130.
    st().my.invuln = 1;
    st().my.hp = 3;
    PlaceBoss(150, 100, 1);
    Frame();
    EXPECT_EQ(st().my.km, 1010);
    EXPECT_EQ(LiveBullets(), 0);
    // The piano comes first: the enemy's side of the contact, with the end of the stage, is
    // finished before the cat is hurt.
    EXPECT_EQ(t.media.sounds,
              (std::vector<RecordingMedia::Sound>{{3, "piano.wav"}, {0, "damage.wav"}}));
    EXPECT_EQ(st().my.hp, 2);
}

TEST_F(StageBossTest, ABossThatLeavesTheFieldAtTheBossDistanceEndsTheStageUnpaid) {
    st().my.km = 1000;
    // One pixel past the right bound of 330, so the first frame removes the boss.
    te& boss = PlaceBoss(331, 100, 300);
    Frame();
    EXPECT_EQ(boss.alive(), 0);
    // The hit points are untouched, so this is a removal and not a kill. The stage ends all the
    // same, or the run would stay at 1000 with no boss left to fall.
    EXPECT_EQ(boss[EnemyField::hp], 300);
    EXPECT_EQ(LiveBullets(), 0);
    EXPECT_EQ(EffectsAt(14, 331, 100), 0) << "no shock wave";
    EXPECT_TRUE(t.media.sounds.empty()) << "no piano";
    EXPECT_EQ(t.media.music, (std::vector<std::string>{"not"}));
    EXPECT_EQ(st().my.km, 1010);
}

TEST_F(StageBossTest, LeavingTheFieldElseIsAPlainRemoval) {
    struct Case {
        i32 km, boss;
    };
    // Both conditions are needed: a boss at another distance, and an ordinary enemy at 1000, are
    // removed with no effect on the stage.
    for (const Case c : {Case{999, 1}, Case{1010, 1}, Case{1000, 0}}) {
        st().my.km = c.km;
        t.media.music.clear();
        te& e = PlaceBoss(100, 431, 300);
        e[EnemyField::boss] = c.boss;
        Frame();
        EXPECT_EQ(e.alive(), 0);
        EXPECT_EQ(LiveBullets(), 3) << "km " << c.km << " boss " << c.boss;
        EXPECT_TRUE(t.media.music.empty());
        EXPECT_EQ(st().my.km, c.km);
    }
}

// The first three bosses drift a little on every cycle of their scripts; left alone they
// leave the field in these frames, and the stage must go on without them.
TEST_F(StageBossTest, LeftAloneTheDriftingBossesLeaveAndTheTallyStarts) {
    struct Case {
        i32 kind;
        int frame;
    };
    // The frame counts are exact, so a change to a script's steps or to the bounds shows up here
    // even if the boss still leaves.
    for (const Case c : {Case{5, 2137}, Case{4, 2359}, Case{3, 10039}}) {
        TestGame g;
        g.st().my.km = 1000;
        SpawnEnemy(g.g(), 150, c.kind);
        const te& boss = g.st().EnemyPool[1];
        int frames = 0;
        // The limit is about twice the longest run, so a boss that stays on the field fails the
        // test instead of hanging it.
        while (boss.alive() != 0 && frames < 20000) {
            g.st().frame_no = (g.st().frame_no + 1) % 1000;
            StepEnemies(g.g());
            ++frames;
            // Keep the bullet pool from filling up; the bullets play no part here.
            for (te& b : g.st().BulletPool) b.alive() = 0;
        }
        EXPECT_EQ(frames, c.frame) << "kind " << c.kind;
        EXPECT_EQ(g.st().my.km, 1010) << "kind " << c.kind;
        EXPECT_EQ(g.media.music, (std::vector<std::string>{"not"}));
    }
}

// --- Body contact ---

TEST_F(EnemiesTest, BodyContactHurtsBothSidesInOrder) {
    st().my.x = 100;
    st().my.y = 215;  // boxes 90..110 / 205..225 and 90..110 / 190..210
    st().my.invuln = 1;
    st().my.hp = 3;
    st().combo_time = 40;
    te& e = Place(0, kStill, 100, 200, 3);
    Frame();
    EXPECT_EQ(e[EnemyField::hp], 2);
    EXPECT_EQ(e.alive(), 1);
    EXPECT_EQ(st().my.hp, 2);
    EXPECT_EQ(st().my.miss_count, 1);
    // The hit raises the value from 1 to 15, which shields the cat from a second contact straight
    // away.
    EXPECT_EQ(st().my.invuln, 15);
    EXPECT_EQ(st().combo_time, 40) << "contact is no hit of a shot";
    EXPECT_EQ(EffectKinds(), (std::vector<i32>{3, 10}));
    EXPECT_EQ(t.media.sounds, (std::vector<RecordingMedia::Sound>{{0, "damage.wav"}}));
}

TEST_F(EnemiesTest, ALastContactDestroysTheEnemyBeforeTheCatGoesDown) {
    st().my.x = 100;
    st().my.y = 200;
    st().my.invuln = 1;
    st().my.hp = 1;
    // Kind 30 is the one that bursts when a main shot kills it, so the lack of bullets says
    // something about contact. At age 4 it does not fire by itself.
    te& e = Place(0, 30, 100, 200, 1, 10, 4);
    e[EnemyField::dx] = 0;
    Frame();
    EXPECT_EQ(e.alive(), 0);
    EXPECT_EQ(LiveBullets(), 0) << "no burst from a contact kill";
    // Kinds 3 and 2 are the enemy's hit and explosion, 10 and 11 the cat's hit and fall. The order
    // shows that the enemy is settled first.
    EXPECT_EQ(EffectKinds(), (std::vector<i32>{3, 2, 10, 11}));
    EXPECT_EQ(st().my.hp, 0);
    EXPECT_TRUE(st().game_over);
}

TEST_F(EnemiesTest, OnlyAnUnprotectedCatIsTouchedAndOnlyOnce) {
    st().my.x = 100;
    st().my.y = 200;
    st().my.hp = 5;
    Place(0, kStill, 100, 200, 3);
    // Overlaps the cat just as the first does, so only the protection gained from record 0 can
    // keep it from a hit.
    Place(1, kStill, 100, 200, 3);
    st().my.invuln = 2;
    Frame();
    EXPECT_EQ(Enemy(0)[EnemyField::hp], 3) << "the enemy passes through a protected cat";
    EXPECT_EQ(st().my.hp, 5);
    st().my.invuln = 1;
    Frame();
    EXPECT_EQ(Enemy(0)[EnemyField::hp], 2);
    EXPECT_EQ(Enemy(1)[EnemyField::hp], 3) << "the first contact protected the cat";
    EXPECT_EQ(st().my.hp, 4);
}

TEST_F(EnemiesTest, ContactBoxesAreStrict) {
    struct Case {
        i32 cat_x, cat_y;
        bool touch;
    };
    // Enemy box 90..110 by 190..210, the cat's 20 x 20 around its centre.
    for (const Case c :
         {Case{119, 200, true}, Case{120, 200, false}, Case{81, 200, true}, Case{80, 200, false},
          Case{100, 219, true}, Case{100, 220, false}, Case{100, 180, false}}) {
        // At x 119 the cat spans 109 to 129 and overlaps the enemy by one pixel; at 120 it starts
        // at 110, and shared edges do not count.
        st().my.x = c.cat_x;
        st().my.y = c.cat_y;
        st().my.invuln = 1;
        st().my.hp = 5;
        Place(0, kStill, 100, 200, 3);
        Frame();
        EXPECT_EQ(st().my.hp, c.touch ? 4 : 5) << c.cat_x << "," << c.cat_y;
    }
}

// --- Removal ---

TEST_F(EnemiesTest, EnemiesAreRemovedPastTheFieldsBounds) {
    struct Case {
        i32 x, y;
        bool stays;
    };
    for (const Case c : {Case{330, 200, true}, Case{331, 200, false}, Case{-30, 200, true},
                         Case{-31, 200, false}, Case{100, 430, true}, Case{100, 431, false},
                         Case{100, -150, true}, Case{100, -151, false}}) {
        // Kind 9 does not move, so the position tested is the one placed. The bounds themselves
        // still belong to the field: x from -30 to 330, y from -150 to 430.
        te& e = Place(0, kStill, c.x, c.y, 3);
        Frame();
        EXPECT_EQ(e.alive() != 0, c.stays) << c.x << "," << c.y;
    }
}

// --- Aiming ---

TEST_F(EnemiesTest, AimSteppedTurnsInStepsTowardTheCat) {
    struct Case {
        i32 cat_x;
        i32 angle;  // 0: the random 85..95
    };
    te& e = Place(0, kStill, 150, 100, 1);
    // The enemy is at 150 and 90 degrees points straight down, with smaller angles to the right.
    // Up to 30 pixels aside gives the random spread, 31 to 70 gives 80 or 100, 71 to 110 gives 60
    // or 120, and anything further 45 or 135.
    for (const Case c : {Case{150, 0}, Case{180, 0}, Case{120, 0}, Case{181, 80}, Case{119, 100},
                         Case{220, 80}, Case{221, 60}, Case{79, 120}, Case{260, 60}, Case{261, 45},
                         Case{39, 135}, Case{400, 45}}) {
        st().my.x = c.cat_x;
        const i32 a = AimStepped(st(), e);
        // Here 0 is only a mark for the random range; no case expects it as an angle.
        if (c.angle == 0) {
            EXPECT_GE(a, 85) << c.cat_x;
            EXPECT_LE(a, 95) << c.cat_x;
        } else {
            EXPECT_EQ(a, c.angle) << c.cat_x;
        }
    }
}

TEST_F(EnemiesTest, AimLinearTurnsADegreePerPixelAndSnapsOnlyAboveTheCat) {
    struct Case {
        i32 enemy_x, cat_x, cat_y;
        i32 angle;
    };
    te& e = Place(0, kStill, 0, 100, 1);
    // The angle is 90 + enemy x - cat x: 150 against 200 gives 40, and against 240 gives 0. At 241
    // it would be -1, which becomes 30 while the cat is lower than the enemy but stays -1 at the
    // same height. On the other side 181 becomes 180 in the same way.
    for (const Case c : {Case{150, 200, 300, 40}, Case{150, 100, 300, 140}, Case{150, 240, 300, 0},
                         Case{150, 241, 300, 30}, Case{150, 241, 100, -1}, Case{150, 60, 300, 180},
                         Case{150, 59, 300, 180}, Case{150, 59, 50, 181}}) {
        e[EnemyField::x] = c.enemy_x;
        st().my.x = c.cat_x;
        st().my.y = c.cat_y;
        EXPECT_EQ(AimLinear(st(), e), c.angle) << c.cat_x << "," << c.cat_y;
    }
    st().my.x = 150;
    st().my.y = 300;
    e[EnemyField::x] = 150;
    const i32 below = AimLinear(st(), e);
    EXPECT_GE(below, 85);
    EXPECT_LE(below, 95);
    // The generator's state is compared because an extra draw would shift every random number that
    // follows, even with the angle right.
    const auto rng = st().rng.state();
    EXPECT_EQ(AimLinearFrom(st(), e, 85), 85);
    EXPECT_EQ(st().rng.state(), rng) << "a fixed start draws nothing";
}

// --- Scripts ---

struct AgePoint {
    // The value of alive, which scripts use as their clock and may set back to 1.
    i32 age;
    i32 x, y;
};

class ScriptTest : public EnemiesTest {
protected:
    // Runs the frames until each age of the table and checks where the enemy is then.
    void ExpectPath(te& e, const std::vector<AgePoint>& points) {
        // The frames only run forward, so the ages have to be listed in the order the script
        // reaches them, and each must be one it does reach. A failed ASSERT leaves only this
        // helper, not the calling test.
        for (const AgePoint& p : points) {
            while (e.alive() != p.age && e.alive() != 0) Frame();
            ASSERT_NE(e.alive(), 0) << "left the field before age " << p.age;
            EXPECT_EQ(e[EnemyField::x], p.x) << "age " << p.age;
            EXPECT_EQ(e[EnemyField::y], p.y) << "age " << p.age;
        }
    }
};

TEST_F(ScriptTest, KindOneDivesBacksOffSidewaysThenDivesAgain) {
    // Spawned left of the middle, so dx is 4. It falls 5 a frame for 39 frames, from -30 to 165 at
    // age 40; then 30 frames of 4 right and 2 up lead to (220, 105), and it falls by 5 again.
    SpawnEnemy(t.g(), 100, 1);
    ExpectPath(Enemy(1), {{2, 100, -25},
                          {40, 100, 165},
                          {41, 104, 163},
                          {70, 220, 105},
                          {71, 220, 110},
                          {80, 220, 155}});
}

TEST_F(ScriptTest, KindSevenGoesOutAndBackAndNeverFires) {
    te& e = Place(0, 7, 100, -30, 10, 10, 1);
    e[EnemyField::dx] = 1;
    // Down 4 a frame for 19 frames gives -30 + 76 = 46. Then come 60 pixels out by age 80, 40 down
    // by age 100 and 30 back by age 130, before it falls by 4 again.
    ExpectPath(e, {{20, 100, 46}, {80, 160, 46}, {100, 160, 86}, {130, 130, 86}, {131, 130, 90}});
    EXPECT_EQ(LiveBullets(), 0);
}

TEST_F(ScriptTest, KindTwelveFiresFourBulletsEveryThirdFrame) {
    SpawnEnemy(t.g(), 100, 12);
    te& e = Enemy(1);
    // With the counter at 0 the six frames are numbered 1 to 6, so the volleys fall on 3 and 6.
    st().frame_no = 0;
    std::vector<int> per_frame;
    for (int n = 0; n < 6; ++n) {
        const int before = LiveBullets();
        Frame();
        per_frame.push_back(LiveBullets() - before);
    }
    EXPECT_EQ(per_frame, (std::vector<int>{0, 0, 4, 0, 0, 4}));
    EXPECT_EQ(LiveBullets(3), 8);
    // The last four, from (x - 10, y), (x + 10, y), (x - 20, y), (x + 20, y); kind 3 may
    // jitter its start by up to 5 pixels.
    const i32 offsets[] = {-10, 10, -20, 20};
    for (int i = 0; i < 4; ++i) {
        // The bullet cursor starts before record 1, so the first volley fills records 1 to 4 and
        // the second 5 to 8.
        const te& b = Bullet(5 + i);
        EXPECT_LE(std::abs(b[BulletField::x] - (e[EnemyField::x] + offsets[i])), 5) << i;
        EXPECT_LE(std::abs(b[BulletField::y] - e[EnemyField::y]), 5) << i;
    }
    // It sinks 3 a frame to y 27 and rests until age 40. From there it goes 60 pixels out and back
    // at 2 a frame, rests until 130, and swings out and back once more while sinking 1 a frame.
    // From age 191 it drops by 8.
    ExpectPath(e, {{20, 100, 27},
                   {40, 100, 27},
                   {70, 160, 27},
                   {100, 100, 27},
                   {130, 100, 27},
                   {160, 160, 57},
                   {190, 100, 87},
                   {191, 100, 95}});
}

TEST_F(ScriptTest, KindFifteenFansOutOnlyOnStageTwo) {
    for (const i32 stage : {1, 2}) {
        TestGame g;
        g.st().my.lv_rate = 10;
        g.st().my.stage = stage;
        SpawnEnemy(g.g(), 30, 15);
        te& e = g.st().EnemyPool[1];
        std::vector<i32> fan_angles;
        int fan_frames = 0;
        while (e.alive() != 0 && e.alive() < 80) {
            int before = 0;
            for (int i = 0; i <= kLastBullet; ++i)
                before += g.st().BulletPool[i][BulletField::kind] == 16;
            StepEnemies(g.g());
            int after = 0;
            for (int i = 0; i <= kLastBullet; ++i)
                after += g.st().BulletPool[i][BulletField::kind] == 16;
            // The fan is recognised by new kind 16 records appearing within one step, so the
            // enemy's other bullets do not count.
            if (after > before) {
                ++fan_frames;
                EXPECT_EQ(after - before, 18);
                EXPECT_GE(e.alive(), 40);
                EXPECT_LE(e.alive(), 70);
            }
        }
        // Ages 40 to 70, both included, make 31 frames with one fan in each.
        EXPECT_EQ(fan_frames, stage == 2 ? 31 : 0) << "stage " << stage;
    }
}

TEST_F(ScriptTest, KindFifteensFanPairsEachAngleWithItsOpposite) {
    st().my.stage = 2;
    // Age 39 makes the next frame 40, the first that fires a fan; dx 0 keeps the enemy in its
    // column.
    te& e = Place(0, 15, 100, 100, 2, 10, 39);
    e[EnemyField::dx] = 0;
    Frame();
    std::vector<i32> angles;
    for (int i = 0; i <= kLastBullet; ++i) {
        if (Bullet(i).alive() != 0 && Bullet(i)[BulletField::kind] == 16) {
            angles.push_back(Bullet(i)[BulletField::angle]);
        }
    }
    // Nine angles from -40 to 40 in steps of 10, each followed by the same angle plus 180, make
    // the 18 bullets. Negative angles are stored as they are.
    EXPECT_EQ(angles, (std::vector<i32>{-40, 140, -30, 150, -20, 160, -10, 170, 0, 180, 10, 190, 20,
                                        200, 30, 210, 40, 220}));
}

TEST_F(ScriptTest, KindSixteenLoopsAtAgeOneHundredEleven) {
    SpawnEnemy(t.g(), 100, 16);
    te& e = Enemy(1);
    ExpectPath(e, {{15, 156, 12},
                   {30, 186, 27},
                   {60, 186, 27},
                   {70, 166, 37},
                   {80, 126, 67},
                   {110, 126, 67}});
    // The rests run over ages 31 to 60 and 81 to 110. Each has 15 even frames, so there are 30
    // rings of ten bullets.
    EXPECT_EQ(LiveBullets(5), 30 * 10) << "a ring on every even frame of its two rests";
    // The frame that would be age 111 only sets the age back to 1 and does not move the enemy. The
    // next one starts the script again from where it stands, with its first step of (4, 3).
    Frame();
    EXPECT_EQ(e.alive(), 1);
    EXPECT_EQ(e[EnemyField::x], 126);
    EXPECT_EQ(e[EnemyField::y], 67);
    Frame();
    EXPECT_EQ(e.alive(), 2);
    EXPECT_EQ(e[EnemyField::x], 130);
    EXPECT_EQ(e[EnemyField::y], 70);
}

TEST_F(ScriptTest, KindSeventeenFiresItsFanAtThirtyNineAndSeventyNineThenLoops) {
    st().my.x = 400;  // far to the right of the enemy, and below it
    st().my.y = 390;
    SpawnEnemy(t.g(), 100, 17);
    te& e = Enemy(1);
    ExpectPath(e, {{38, 248, 81}});
    EXPECT_EQ(LiveBullets(), 0);
    Frame();  // age 39 at x 252: aimed 90 - 148 = -58, snapped to 30
    EXPECT_EQ(LiveBullets(5), 7);
    // The fan starts at the aimed 30 degrees and goes down by 5 for each bullet, so the seventh
    // flies at 0.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Bullet(1 + i)[BulletField::angle], 30 - 5 * i);
    // Between these ages lie 39 frames of 2 left and 2 down: 256 - 78 = 178 and 87 + 78 = 165.
    ExpectPath(e, {{40, 256, 87}, {79, 178, 165}});
    EXPECT_EQ(LiveBullets(5), 14);
    // Unlike kind 16, the frame that sets the age back to 1 also moves the enemy, here by (2, 3).
    Frame();
    EXPECT_EQ(e.alive(), 1);
    EXPECT_EQ(e[EnemyField::x], 180);
    EXPECT_EQ(e[EnemyField::y], 168);
}

TEST_F(ScriptTest, KindElevenOpensDownwardsHighAndSidewaysLow) {
    struct Case {
        i32 age_before, y_before;
        std::vector<i32> angles;
    };
    // High on the field the pair opens around straight down, at 90 - t and 90 + t; low down it
    // leaves the horizontal, at 180 - t and t. At y 150 and 160, between the two zones, nothing is
    // fired.
    const Case cases[] = {
        {1, -30, {86, 94}},    // age 2 at y -28: m 2, t 4
        {14, 0, {80, 100}},    // age 15: the streams close again
        {21, 0, {}},           // m 22: no fire
        {71, 196, {164, 16}},  // age 72 at y 200
        {61, 171, {176, 4}},   // age 62 at y 170
        {75, 146, {}},         // y 150
        {61, 161, {}},         // y 160
    };
    for (const Case& c : cases) {
        TestGame g;
        te& e = g.st().EnemyPool[0];
        e[EnemyField::kind] = 11;
        e[EnemyField::x] = 150;
        e[EnemyField::y] = c.y_before;
        e[EnemyField::dx] = 0;
        e[EnemyField::size] = 15;
        e[EnemyField::hp] = 18;
        // The step adds one before the script runs, so the record gets the age before the one
        // under test, and y one step earlier too.
        e.alive() = c.age_before;
        StepEnemies(g.g());
        std::vector<i32> angles;
        for (int i = 0; i <= kLastBullet; ++i) {
            const te& b = g.st().BulletPool[i];
            if (b.alive() == 0) continue;
            EXPECT_EQ(b[BulletField::kind], 5);
            EXPECT_EQ(b[BulletField::speed], 30);
            angles.push_back(b[BulletField::angle]);
        }
        EXPECT_EQ(angles, c.angles) << "age " << c.age_before + 1;
    }
}

TEST_F(ScriptTest, KindTwentySevenSwoopsRestsAndLoopsSinkingAPixelAFrame) {
    SpawnEnemy(t.g(), 100, 27);
    te& e = Enemy(1);
    // Both axes move 2 a frame for the 39 frames to age 40, which gives (178, 48). Then x stays
    // and y sinks by 1 a frame, 39 pixels by age 79.
    ExpectPath(e, {{2, 102, -28}, {40, 178, 48}, {79, 178, 87}});
    EXPECT_EQ(LiveBullets(11), 2 * 39);
    // Back left and down at 2 a frame for 40 frames, without a shot: the count below is the same
    // as before.
    ExpectPath(e, {{119, 98, 167}});
    EXPECT_EQ(LiveBullets(11), 2 * 39);
    // Age 120 opens the second rest, and its first frame adds 18 bullets at once.
    Frame();
    EXPECT_EQ(LiveBullets(11), 2 * 39 + 18);
    // After 40 more frames of sinking by 1 it climbs: 41 frames of 1 right and 4 up. The frame
    // after age 200 starts again at age 1 and already sinks by 1.
    ExpectPath(e, {{159, 98, 207}, {200, 139, 207 - 4 * 41}});
    Frame();
    EXPECT_EQ(e.alive(), 1);
    EXPECT_EQ(e[EnemyField::y], 207 - 4 * 41 + 1);
}

TEST_F(ScriptTest, KindTwentyEightMovesLikeTwentySevenAndFiresShorter) {
    SpawnEnemy(t.g(), 200, 28);
    te& e = Enemy(1);
    // Spawned right of the middle, it mirrors kind 27: x falls by 2 a frame over 39 frames, while
    // y takes the same values.
    ExpectPath(e, {{40, 200 - 78, 48}, {79, 122, 87}});
    // Two bullets a frame again, but in only 29 of the rest's 39 frames.
    EXPECT_EQ(LiveBullets(12), 2 * 29);
    ExpectPath(e, {{159, 202, 207}});
    EXPECT_EQ(LiveBullets(12), 2 * 29 + 12 * 30);
}

TEST_F(ScriptTest, ZigzaggersTurnBackAtTheSideWalls) {
    for (const i32 kind : {25, 30}) {
        te& e = Place(0, kind, 280, 100, 5, 15, 1);
        e[EnemyField::dx] = 1;
        // The turn is tested after the move: the enemy gets to 281, past 280, and only its
        // direction changes in this frame. The way back begins with the next one.
        Frame();
        EXPECT_EQ(e[EnemyField::x], 281);
        EXPECT_EQ(e[EnemyField::dx], -1) << "kind " << kind;
        Frame();
        EXPECT_EQ(e[EnemyField::x], 280);
        EXPECT_EQ(e[EnemyField::dx], -1);
    }
}

TEST_F(ScriptTest, KindTwentySixTurnsItsRingWithItsAge) {
    te& e = Place(0, 26, 150, 100, 6, 15, 55);
    Frame();  // age 56: 56 mod 65 > 55
    std::vector<i32> angles;
    for (int i = 0; i <= kLastBullet; ++i) {
        if (Bullet(i).alive() != 0) angles.push_back(Bullet(i)[BulletField::angle]);
    }
    ASSERT_EQ(angles.size(), 18u);
    // The first angle is twice the age, 2 * 56 = 112, which is what turns the ring. The other
    // bullets follow 20 degrees apart without being brought back under 360, so the last has 452,
    // the same direction as 92.
    EXPECT_EQ(angles.front(), 112);
    EXPECT_EQ(angles.back(), 20 * 17 + 112);
    EXPECT_EQ(e[EnemyField::y], 101);
}

}  // namespace
}  // namespace karnea
