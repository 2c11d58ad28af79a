// bullets_test.cpp -- SpawnBullet's values, each kind's motion and look, removal and the hit test.
#include "core/bullets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "tests/support/fakes.hpp"

namespace karnea {
namespace {

using testing::RecordingMedia;
using testing::TestGame;

// Bullets on a game whose cat sits at (0, 0) out of play (invuln 0) unless a test says so.
class Bullets {
public:
    // The fixed default seed makes the random choices (scatter, looks) come out the same on each
    // run, so expectations on random results do not flicker.
    explicit Bullets(std::uint64_t seed = 5) { st().rng.Seed(seed); }
    GameState& st() { return t.st(); }
    Surfaces& sf() { return t.g().sf; }
    // Relies on SpawnBullet leaving bullet_slot on the record it just took. When no record is
    // taken (kind 4, unknown kinds, full pool) the cursor says nothing about a new bullet, so
    // those tests call SpawnBullet directly.
    te& Fire(i32 x, i32 y, i32 angle, i32 speed, i32 kind) {
        SpawnBullet(t.g(), x, y, angle, speed, kind);
        return st().BulletPool[st().bullet_slot];
    }
    // One bullet section on fresh black layers, as StepFrame leaves them before it.
    void Frame() {
        // Wiping both layers first means that pixels read after the step belong to that step
        // alone. Black also serves as "nothing drawn" in the look tests.
        for (Canvas* c : {&sf().cg, &sf().bak2}) {
            c->SetBrushColor(0x000000);
            c->SetPenColor(0x000000);
            c->FillRect(0, 0, kFieldWidth, kFieldHeight);
        }
        StepBullets(t.g());
    }
    int Count(const Canvas& c, Color color) {
        return static_cast<int>(
            std::count(c.image().pixels.begin(), c.image().pixels.end(), color));
    }
    TestGame t;
};

// Kind 4 is absent because it takes no record, so Fire would have nothing new to return.
TEST(SpawnBullet, SetsTheKindsSizeOriginAndTarget) {
    struct Case {
        i32 kind;
        i32 size;
        bool ray;
        bool homing;
    };
    const Case cases[] = {
        {0, 2, false, false}, {1, 3, false, false}, {2, 3, false, false}, {3, 2, false, false},
        {5, 3, true, false},  {6, 4, true, false},  {7, 6, true, false},  {8, 4, false, false},
        {9, 4, true, false},  {10, 2, true, false}, {11, 3, true, false}, {12, 3, true, true},
        {13, 3, true, false}, {14, 3, true, false}, {15, 1, true, false}, {16, 3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Bullets b;
        // The cat must be placed before firing: homing kinds copy its position into tx, ty at the
        // moment of the spawn.
        b.st().my.x = 40;
        b.st().my.y = 350;
        te& r = b.Fire(100, 120, 33, 7, c.kind);
        EXPECT_EQ(r.alive(), 1);
        EXPECT_EQ(r[BulletField::kind], c.kind);
        EXPECT_EQ(r[BulletField::size], c.size);
        EXPECT_EQ(r[BulletField::angle], 33);
        EXPECT_EQ(r[BulletField::speed], 7);
        // The origin is checked only for ray kinds, whose later heads are measured from ox, oy.
        if (c.ray) {
            EXPECT_EQ(r[BulletField::ox], 100);
            EXPECT_EQ(r[BulletField::oy], 120);
        }
        // Homing kinds 12 and 16 aim at the cat. The others keep the spawn point as their target.
        EXPECT_EQ(r[BulletField::tx], c.homing ? 40 : 100);
        EXPECT_EQ(r[BulletField::ty], c.homing ? 350 : 120);
    }
}

TEST(SpawnBullet, PelletsScatterAroundTheSpawnPointButRememberIt) {
    for (const i32 kind : {0, 3}) {
        SCOPED_TRACE(kind);
        Bullets b;
        std::set<i32> xs;
        std::set<i32> ys;
        // Enough shots for both ends of the -5..5 scatter to turn up on each axis. The sets are
        // ordered, so their first and last elements are the smallest and largest offsets seen.
        for (int n = 0; n < 200; ++n) {
            const te& r = b.Fire(100, 120, 0, 0, kind);
            xs.insert(r[BulletField::x] - 100);
            ys.insert(r[BulletField::y] - 120);
            EXPECT_EQ(r[BulletField::tx], 100);
            EXPECT_EQ(r[BulletField::ty], 120);
        }
        EXPECT_EQ(*xs.begin(), -5);
        EXPECT_EQ(*xs.rbegin(), 5);
        EXPECT_EQ(*ys.begin(), -5);
        EXPECT_EQ(*ys.rbegin(), 5);
    }
}

TEST(SpawnBullet, SideStepsByKind) {
    struct Case {
        i32 kind;
        i32 x;
        i32 cat_x;
        i32 cursor;  // the record taken is the one after it
        i32 dx;
    };
    // A tie counts as the cat being to the left: at x 101 with the cat at 101, kind 1 gets -3. For
    // kind 2, cursor 9 leads to record 10, which is even and gives -2, while record 11 gives 2.
    // Kind 8 changes direction between 149 and 150.
    const Case cases[] = {
        {1, 100, 101, 0, 3}, {1, 101, 101, 0, -3},  // toward the cat's side
        {2, 100, 0, 9, -2},  {2, 100, 0, 10, 2},    // by the record's parity
        {8, 149, 0, 0, 10},  {8, 150, 0, 0, -10},   // across the field from its side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " at " + std::to_string(c.x));
        Bullets b;
        b.st().my.x = c.cat_x;
        // Set before firing, since the search for a free record starts just after the cursor and
        // kind 2 takes its direction from the record it lands on.
        b.st().bullet_slot = c.cursor;
        EXPECT_EQ(b.Fire(c.x, 50, 0, 0, c.kind)[BulletField::dx], c.dx);
    }
}

TEST(SpawnBullet, KindFourAndUnknownKindsTakeNoRecord) {
    Bullets b;
    // A nonzero cursor shows that it is left alone, not reset or advanced, when the kind takes no
    // record.
    b.st().bullet_slot = 40;
    for (const i32 kind : {4, 17, -1}) SpawnBullet(b.t.g(), 100, 100, 90, 5, kind);
    EXPECT_EQ(b.st().bullet_slot, 40);
    for (int i = 0; i <= kLastBullet; ++i) EXPECT_EQ(b.st().BulletPool[i].alive(), 0);
}

TEST(SpawnBullet, AFullPoolDropsTheBulletAndMovesTheCursorOnePastItsStart) {
    Bullets b;
    for (int i = 0; i <= kLastBullet; ++i) {
        // Alive 3 and kind 9 are markers that a fresh kind 5 bullet would overwrite, so the loop
        // at the end can tell whether any record was reused.
        b.st().BulletPool[i].alive() = 3;
        b.st().BulletPool[i][BulletField::kind] = 9;
    }
    // Starting at 699 also covers the wrap: one past the start is record 0, and the cursor stays
    // there after the failed search.
    b.st().bullet_slot = 699;
    SpawnBullet(b.t.g(), 100, 100, 90, 5, 5);
    EXPECT_EQ(b.st().bullet_slot, 0);
    for (int i = 0; i <= kLastBullet; ++i) {
        ASSERT_EQ(b.st().BulletPool[i].alive(), 3);
        ASSERT_EQ(b.st().BulletPool[i][BulletField::kind], 9);
    }
}

TEST(BulletMotion, PelletsFallAndDrift) {
    struct Case {
        i32 kind;
        i32 dx;
        i32 dy;
    };
    for (const Case c : {Case{0, 0, 5}, Case{1, -3, 7}, Case{2, 2, 5}, Case{3, 0, 12}}) {
        SCOPED_TRACE(c.kind);
        Bullets b;
        te& r = b.Fire(150, 20, 0, 0, c.kind);
        // Overwrites the random scatter and the side step chosen at spawn, so the end position
        // depends only on the step per frame. Kind 1, for example, goes from (150, 20) to (141,
        // 41) in three frames.
        r[BulletField::x] = 150;
        r[BulletField::y] = 20;
        r[BulletField::dx] = c.dx;
        for (int f = 0; f < 3; ++f) b.Frame();
        EXPECT_EQ(r[BulletField::x], 150 + 3 * c.dx);
        EXPECT_EQ(r[BulletField::y], 20 + 3 * c.dy);
        // Falling pellets keep alive at 1, unlike the rays, where it goes up with the frames and
        // feeds the distance.
        EXPECT_EQ(r.alive(), 1);
    }
}

TEST(BulletMotion, StraightRaysPutTheirHeadAheadOfTheDistanceTravelled) {
    struct Case {
        i32 kind;
        i32 lead;  // head minus r = alive x speed: L + 1 or L + 2, or 0 for the orb
    };
    // At angle 0 the whole distance goes into x. Kind 5 at speed 10 starts from 20, so its head is
    // at 20 + 10 + 4 = 34 after one frame and at 44 after two.
    const Case cases[] = {{5, 4}, {6, 8}, {7, 61}, {9, 0}, {10, 3}, {11, 8}, {13, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Bullets b;
        te& r = b.Fire(20, 200, 0, 10, c.kind);
        b.Frame();
        EXPECT_EQ(r[BulletField::x], 20 + 10 + c.lead);
        b.Frame();
        EXPECT_EQ(r[BulletField::x], 20 + 20 + c.lead);
        EXPECT_EQ(r[BulletField::y], 200);
        EXPECT_EQ(r.alive(), 3);
    }
}

TEST(BulletMotion, SparkSlowsDownToTwoPixelsAFrame) {
    Bullets b;
    te& r = b.Fire(0, 200, 0, 50, 15);
    std::vector<i32> travelled;
    b.Frame();
    i32 last = r[BulletField::x] - 3;  // the head is 3 ahead of the distance (L + 2, L = 1)
    EXPECT_EQ(last, 1) << "the first drawing is 1 pixel out";
    // Subtracting the lead of 3 leaves the distance alone, and the difference between frames is
    // the current speed. It drops by roughly a fifth a frame, cut to whole pixels, until it holds
    // at 2.
    for (int f = 0; f < 13; ++f) {
        b.Frame();
        travelled.push_back(r[BulletField::x] - 3 - last);
        last = r[BulletField::x] - 3;
    }
    EXPECT_EQ(travelled, (std::vector<i32>{50, 39, 31, 24, 19, 15, 11, 8, 6, 4, 3, 2, 2}));
    EXPECT_EQ(r[BulletField::speed], 2);
}

TEST(BulletMotion, OrbAcceleratesOnePixelPerFrameEveryFrame) {
    Bullets b;
    te& r = b.Fire(10, 200, 0, 1, 14);
    std::vector<i32> distance;
    for (int f = 0; f < 5; ++f) {
        b.Frame();
        distance.push_back(r[BulletField::x] - 10);
    }
    // The distance is the frame count times a speed that itself grows by 1 a frame: 1 x 1, 2 x 2,
    // 3 x 3 and so on. The steps between frames are therefore 1, 3, 5, 7, 9.
    EXPECT_EQ(distance, (std::vector<i32>{1, 4, 9, 16, 25}));
}

TEST(BulletMotion, StaircaseCycleGoesDownAndAcrossAndStartsOver) {
    Bullets b;
    // Starting on the left half gives dx 10. The height of -40 is still inside the upper margin of
    // -50, so the bullet is not removed before it enters.
    te& r = b.Fire(10, -40, 0, 0, 8);
    ASSERT_EQ(r[BulletField::dx], 10);
    // The first leg down lasts 9 frames at 10 pixels each. The loops below carry on the same
    // count, so their bounds are total frames since the spawn.
    for (int f = 0; f < 9; ++f) b.Frame();
    EXPECT_EQ(r[BulletField::y], -40 + 90);
    EXPECT_EQ(r[BulletField::x], 10);
    // Five legs of 10 frames: two down add 200 to y, and two across less one back leave x 100
    // further on.
    for (int f = 9; f < 59; ++f) b.Frame();  // across, down, across, down, back
    EXPECT_EQ(r[BulletField::x], 10 + 100);
    EXPECT_EQ(r[BulletField::y], -40 + 290);
    // Ten frames up take 100 off y, and the remaining 11 across add 110 to x. That closes the
    // cycle at 80 frames.
    for (int f = 59; f < 80; ++f) b.Frame();  // up, then across twice
    EXPECT_EQ(r[BulletField::x], 10 + 210);
    EXPECT_EQ(r[BulletField::y], -40 + 190);
    EXPECT_EQ(r.alive(), 1);
    b.Frame();
    EXPECT_EQ(r[BulletField::y], -40 + 200) << "the next cycle starts going down";
}

TEST(BulletMotion, SliverSwingsTowardTheCatsColumnWhileAboveIt) {
    struct Case {
        i32 ox;
        i32 oy;  // at speed 0 the head is P(3): 2 below, as sin(90 x 3.1415 / 180) < 1
        i32 turn;
    };
    // Angle 90 points down, so -1 swings the head to the right and 1 to the left. With the cat at
    // x 150, a head at 140 is both below 165 and above 135, and the two turns cancel. For the
    // height, the limit is 300 + 45 = 345: oy 342 puts the head at 344 and it turns, 343 puts it
    // at 345 and it does not.
    const Case cases[] = {
        {100, 100, -1}, {200, 100, 1},  // left and right of the column
        {140, 100, 0},  {164, 100, 0},  // within 15 pixels both rules apply and cancel
        {100, 342, -1}, {100, 343, 0},  // only above the cat's line plus 45
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ox) + "," + std::to_string(c.oy));
        Bullets b;
        b.st().my.x = 150;
        b.st().my.y = 300;
        te& r = b.Fire(c.ox, c.oy, 90, 0, 10);
        b.Frame();
        EXPECT_EQ(r[BulletField::y], c.oy + 2);
        EXPECT_EQ(r[BulletField::angle], 90 + c.turn);
        EXPECT_EQ(r[BulletField::ox], c.ox) << "the swing keeps the origin";
    }
}

TEST(BulletMotion, WallNeedleTurnsDownwardAtTheSideWalls) {
    struct Case {
        i32 x;
        i32 angle;
        i32 turned;  // 0: it leaves the field instead
    };
    // A turn mirrors the angle across the vertical, 180 - 135 = 45. The third needle flies up and
    // to the left, gets no turn and runs out past the margin.
    for (const Case c : {Case{20, 135, 45}, Case{280, 45, 135}, Case{20, 225, 0}}) {
        SCOPED_TRACE(c.angle);
        Bullets b;
        te& r = b.Fire(c.x, 100, c.angle, 10, 11);
        int f = 0;
        // The cap of 40 frames ends the loop if the needle neither turns nor leaves, and the
        // checks below then fail instead of the test hanging.
        while (r.alive() != 0 && r[BulletField::angle] == c.angle && f < 40) {
            b.Frame();
            ++f;
        }
        if (c.turned == 0) {
            EXPECT_EQ(r.alive(), 0);
            EXPECT_EQ(r[BulletField::angle], c.angle);
            continue;
        }
        ASSERT_EQ(r[BulletField::angle], c.turned);
        const i32 wall_x = r[BulletField::x];
        const i32 wall_y = r[BulletField::y];
        EXPECT_TRUE(wall_x < 0 || wall_x > 300);
        // The turn makes the wall point the new origin and sets alive back to 1, so the next head
        // is measured from the wall and not from the spawn point.
        EXPECT_EQ(r[BulletField::ox], wall_x);
        EXPECT_EQ(r[BulletField::oy], wall_y);
        EXPECT_EQ(r.alive(), 1);
        b.Frame();
        // The distance is 1 x 10 plus the lead of 8, and 18 x sin 45 is about 12.7, cut to 12.
        EXPECT_EQ(std::abs(r[BulletField::x] - wall_x), 12)
            << "P(10 + 8) at 45 degrees from the wall";
        EXPECT_EQ(r[BulletField::y] - wall_y, 12);
        EXPECT_NE(r.alive(), 0);
    }
}

TEST(BulletMotion, HomingKindsTurnByTheHeadsQuarterAroundTheTarget) {
    struct Case {
        i32 kind;
        i32 tx;
        i32 ty;
        i32 turn;
    };
    // From (100, 100) at angle 0 and speed 7 the head lands at x 112 (kind 12: 7 + 3 + 2)
    // or 138 (kind 16: 7 + 30 + 1).
    const Case cases[] = {
        {12, 200, 200, -5}, {12, 50, 200, 5},  {12, 50, 50, 5},  {12, 200, 50, -5},
        {12, 112, 200, 0},  {12, 112, 100, 0}, {12, 50, 100, 5}, {16, 200, 200, -5},
        {16, 138, 50, 0},   {16, 137, 50, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " to " + std::to_string(c.tx) + "," +
                     std::to_string(c.ty));
        Bullets b;
        b.st().my.x = c.tx;
        b.st().my.y = c.ty;
        te& r = b.Fire(100, 100, 0, 7, c.kind);
        b.Frame();
        EXPECT_EQ(r[BulletField::x], c.kind == 12 ? 112 : 138);
        EXPECT_EQ(r[BulletField::angle], c.turn);
        // Because the origin moves to the head, alive has to start over at 1. Otherwise the
        // distance already flown would be added again on the next frame.
        EXPECT_EQ(r.alive(), 1);
        EXPECT_EQ(r[BulletField::ox], r[BulletField::x]) << "the next ray starts at this head";
        EXPECT_EQ(r[BulletField::oy], r[BulletField::y]);
    }
}

TEST(BulletLook, NeedleColoursItsInnerLineByHeight) {
    constexpr Color kLeftOver = 0x123456;
    struct Case {
        i32 y;
        Color color;
    };
    // The pairs 50/51 and 200/201 sit on either side of a colour change. At -5 and 405 no inner
    // line is drawn, so the pen keeps the colour it had before.
    const Case cases[] = {{0, 0x0080FF},   {50, 0x0080FF},  {51, 0x00FFFF},  {175, 0xDFFF00},
                          {200, 0xFFBF00}, {201, 0xFB9204}, {365, 0x0080FF}, {395, 0xABFD02},
                          {-5, kLeftOver}, {405, kLeftOver}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        Bullets b;
        te& r = b.Fire(100, c.y, 0, 7, 12);
        b.sf().cg.SetPenColor(kLeftOver);
        // Calls StepBullets directly because Frame would set the pen to black and wipe out the
        // leftover colour this test looks for.
        StepBullets(b.t.g());
        EXPECT_EQ(r[BulletField::y], c.y);
        EXPECT_EQ(b.sf().cg.pen().color, c.color);
        EXPECT_EQ(b.sf().cg.pen().width, 1);
        // Pixels are counted only for rows well on the canvas. For the other heights the pen
        // colour is the only evidence.
        if (c.y >= 1 && c.y < 400) {
            EXPECT_GT(b.Count(b.sf().cg, c.color), 0);
            EXPECT_EQ(b.Count(b.sf().bak2, c.color), 0);
        }
    }
}

TEST(BulletLook, InnerLinesOfSomeKindsGoStraightOntoThePlayField) {
    struct Case {
        i32 kind;
        std::vector<Color> on_cg;
        std::vector<Color> on_bak2;
    };
    // The lists are the colours allowed on a layer, not ones that must all appear, as a single
    // frame may show only some of them. What is exact is whether cg stays untouched.
    const Case cases[] = {
        {5, {}, {0x2C6516, 0x3C8A1E, 0x00FF00, 0x00D540}},
        {6, {}, {0x2C6516, 0x007B69, 0x01FEA6, 0x01BA79}},
        {7, {}, {0x0CF37A, 0x00FFFF, 0x01FEA6, 0xFFFFFF}},
        {10, {}, {0x01FEA6, 0xB3FFEE}},
        {11, {0x80FF80, 0x00FF00}, {0x001080, 0x004080}},
        {13, {0xFFC671, 0xFEB572}, {0x800A00, 0xC60000}},
        {15, {0x80FF80, 0x00FF00}, {0x001080, 0x004080}},
        {16, {}, {0x0CF37A, 0x00FFFF, 0x01FEA6, 0xFFFFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Bullets b;
        b.Fire(100, 200, 0, 10, c.kind);
        b.Frame();
        std::set<Color> cg_seen(b.sf().cg.image().pixels.begin(), b.sf().cg.image().pixels.end());
        std::set<Color> bak2_seen(b.sf().bak2.image().pixels.begin(),
                                  b.sf().bak2.image().pixels.end());
        cg_seen.erase(0x000000);
        bak2_seen.erase(0x000000);
        for (const Color col : cg_seen) {
            EXPECT_NE(std::find(c.on_cg.begin(), c.on_cg.end(), col), c.on_cg.end()) << col;
        }
        for (const Color col : bak2_seen) {
            EXPECT_NE(std::find(c.on_bak2.begin(), c.on_bak2.end(), col), c.on_bak2.end()) << col;
        }
        EXPECT_EQ(cg_seen.empty(), c.on_cg.empty());
        EXPECT_FALSE(bak2_seen.empty());
        // Both pens must be back at width 1, or whatever is drawn next would inherit a thick line.
        EXPECT_EQ(b.sf().cg.pen().width, 1);
        EXPECT_EQ(b.sf().bak2.pen().width, 1);
    }
}

TEST(BulletLook, EachShapePicksOneOfItsTwoLooksEveryFrame) {
    struct Case {
        i32 kind;
        i32 speed;
        Color brush_a;
        Color brush_b;
    };
    const Case cases[] = {
        {3, 0, 0xDCFCF0, 0x17FF5C}, {8, 0, 0xDCFCF0, 0x17FF5C}, {14, 0, 0xCB97FF, 0xDDBBFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Bullets b;
        te& r = b.Fire(150, 0, 90, c.speed, c.kind);
        std::set<Color> centres;
        // Thirty frames give the random choice room to show both looks. The set must then hold
        // exactly these two colours, so a third one fails as well.
        for (int f = 0; f < 30; ++f) {
            r[BulletField::y] = 100;  // hold it in place: only the look is under test
            // Kind 14 computes its height from the origin, so setting y alone would not hold it.
            // Pulling oy back by the distance, alive times speed, cancels the flight. Sampling at
            // the record's own x and y allows for any sideways drift.
            r[BulletField::oy] = 100 - r.alive() * r[BulletField::speed];
            b.Frame();
            centres.insert(b.sf().bak2.Pixel(r[BulletField::x], r[BulletField::y]));
        }
        EXPECT_EQ(centres, (std::set<Color>{c.brush_a, c.brush_b}));
    }
}

// A kind-9 orb at speed 0 stays where it is put: a box of half side 4.
class BulletHit : public ::testing::Test {
protected:
    BulletHit() {
        b.st().my.x = 150;
        b.st().my.y = 300;
        b.st().my.hp = 3;
        // Invuln 1 is the state in which the cat can be hit. With the default 0 the bullets would
        // pass through.
        b.st().my.invuln = 1;
    }
    te& Orb(i32 x, i32 y) { return b.Fire(x, y, 0, 0, 9); }
    Bullets b;
};

TEST_F(BulletHit, BoxesMustOverlapStrictlyOnAllFourSides) {
    struct Case {
        i32 dx;
        i32 dy;
        bool hit;
    };
    // The orb's half side is 4 and the hits end between 8 and 9, which makes the cat's half side
    // 5. At 9 = 4 + 5 the boxes only touch, and that is no hit. {9, 8} shows that overlap on one
    // axis is not enough.
    const Case cases[] = {{-9, 0, false}, {-8, 0, true}, {9, 0, false}, {8, 0, true},
                          {0, -9, false}, {0, -8, true}, {0, 9, false}, {0, 8, true},
                          {8, 8, true},   {9, 8, false}, {0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        // A new game for each case, because a hit takes hp and changes invuln, which would spoil
        // the cases after it.
        Bullets fresh;
        fresh.st().my = b.st().my;
        te& r = fresh.Fire(150 + c.dx, 300 + c.dy, 0, 0, 9);
        fresh.Frame();
        EXPECT_EQ(r.alive() == 0, c.hit);
        EXPECT_EQ(fresh.st().my.hp, c.hit ? 2 : 3);
    }
}

TEST_F(BulletHit, AHitUsesTheBulletAndHurtsTheCatOnChannelOne) {
    te& r = Orb(150, 300);
    // This orb overlaps the cat too. It survives because the first hit has already raised invuln
    // from 1 to 15 within the same step.
    te& other = Orb(152, 302);
    b.Frame();
    EXPECT_EQ(r.alive(), 0);
    EXPECT_EQ(b.st().my.hp, 2);
    EXPECT_EQ(b.st().my.invuln, 15);
    EXPECT_EQ(b.st().my.miss_count, 1);
    EXPECT_EQ(b.t.media.sounds, (std::vector<RecordingMedia::Sound>{{1, "damage.wav"}}));
    EXPECT_NE(other.alive(), 0) << "the cat is protected once hit";
}

TEST_F(BulletHit, OnlyACatInNormalPlayCanBeHit) {
    // These are the values on either side of 1, so the test for normal play has to be an exact
    // match and not a threshold.
    for (const i32 invuln : {0, 2}) {
        b.st().my.invuln = invuln;
        te& r = Orb(150, 300);
        b.Frame();
        EXPECT_NE(r.alive(), 0) << invuln;
        EXPECT_EQ(b.st().my.hp, 3);
    }
    EXPECT_TRUE(b.t.media.sounds.empty());
}

TEST_F(BulletHit, ABulletLeavingTheFieldCannotHitInTheSameFrame) {
    b.st().my.x = 332;
    // The distance is 1 x 12 with no lead, so x becomes 332, beyond the right margin of 330. The
    // cat's hp staying at 3 shows that removal comes before the hit test.
    te& r = b.Fire(320, 300, 0, 12, 9);  // lands at x 332, on the cat but past the edge
    b.Frame();
    EXPECT_EQ(r[BulletField::x], 332);
    EXPECT_EQ(r.alive(), 0);
    EXPECT_EQ(b.st().my.hp, 3);
    EXPECT_TRUE(b.t.media.sounds.empty());
}

TEST(BulletRemoval, LeavesTheFieldOnlyPastItsMargins) {
    struct Case {
        i32 x;
        i32 y;
        bool removed;
    };
    // The margins themselves still count as inside: x from -30 to 330 and y from -50 to 430. One
    // pixel further removes the bullet. The cat is out of play here, so a hit cannot be the cause.
    const Case cases[] = {{150, 430, false}, {150, 431, true}, {150, -50, false}, {150, -51, true},
                          {330, 200, false}, {331, 200, true}, {-30, 200, false}, {-31, 200, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Bullets b;
        te& r = b.Fire(c.x, c.y, 0, 0, 9);
        b.Frame();
        EXPECT_EQ(r.alive() == 0, c.removed);
    }
}

}  // namespace
}  // namespace karnea
