// enemies.cpp -- enemies: spawning, the enemy section, hit tests, destruction and aiming.
#include "core/enemies.hpp"

#include <array>
#include <cstdint>

#include "core/bosses.hpp"
#include "core/bullets.hpp"
#include "core/cat.hpp"
#include "core/cat_table.hpp"
#include "core/pools.hpp"
#include "core/scoring.hpp"

namespace karnea {

namespace {

// Unknown kinds keep the record's hp, size and dx.
constexpr EnemyKind kUnknown{.keeps_body = true};

constexpr i32 kMiddle = 150;

// Entering enemies drift toward the middle of the field.
i32 DxAtSpawn(SpawnDx dx, i32 x, i32 old_dx, i32 cat_x) {
    const i32 step = dx.step;
    switch (dx.rule) {
        case SpawnDx::Rule::kKeep: return old_dx;
        case SpawnDx::Rule::kTowardMiddle: return x < kMiddle ? step : -step;
        case SpawnDx::Rule::kTowardCat: return x < cat_x ? step : -step;
        case SpawnDx::Rule::kTowardMiddleOr0: return x < kMiddle ? step : x > kMiddle ? -step : 0;
    }
    return old_dx;
}

void ApplySpawnValues(te& e, const EnemyKind& v, i32 cat_x) {
    e[EnemyField::tough] = v.tough;
    e[EnemyField::boss] = v.boss;
    if (v.keeps_body) return;
    e[EnemyField::hp] = v.hp;
    e[EnemyField::size] = v.size;
    e[EnemyField::dx] = DxAtSpawn(v.dx, e[EnemyField::x], e[EnemyField::dx], cat_x);
}

// Hit boxes, compared with strict inequalities on all four sides.
struct Box {
    i32 left, top, right, bottom;
};

bool Overlaps(const Box& a, const Box& b) {
    return a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
}

Box BodyBox(const te& e) {
    const i32 x = e[EnemyField::x];
    const i32 y = e[EnemyField::y];
    const i32 s = e[EnemyField::size];
    return {x - s, y - s, x + s, y + s};
}

Box MainShotBox(const te& shot) {
    const i32 x = shot[ShotField::x];
    const i32 y = shot[ShotField::y];
    const i32 p = shot[ShotField::power];
    return {x - p, y - p - 4, x + p, y + p + 4};
}

// A beam reaches far above its record's point.
Box BeamBox(const te& shot) {
    const i32 x = shot[ShotField::x];
    const i32 y = shot[ShotField::y];
    const i32 p = shot[ShotField::power];
    return {x - p, y - 60 * p, x + p, y + p - 20};
}

Box BallBox(const te& shot) {
    const i32 x = shot[ShotField::x];
    const i32 y = shot[ShotField::y];
    const i32 r = 10 * shot[ShotField::power];
    return {x - r, y - r, x + r, y + r};
}

Box CatBox(const tmy& my) { return {my.x - 10, my.y - 10, my.x + 10, my.y + 10}; }

void RunScript(Game& g, te& e) {
    const EnemyKind* kind = EnemyKindOf(e[EnemyField::kind]);
    if (kind == nullptr) return;
    if (kind->timed != nullptr) {
        RunTimedScript(g, e, *kind->timed);
    } else if (kind->script != nullptr) {
        kind->script(g, e);
    }
}

// A sprite whose corner is off the top or left is drawn with black transparent; elsewhere it
// is ORed in, which leaves the field as it is under the sprite's black.
void DrawEnemy(Game& g, const te& e) {
    const i32 kind = e[EnemyField::kind];
    if (kind < 0 || kind >= kEnemyKinds) return;
    const Bitmap& sprite = g.st.bmp[static_cast<std::size_t>(kind)];
    const i32 left = e[EnemyField::x] - e[EnemyField::size];
    const i32 top = e[EnemyField::y] - e[EnemyField::size];
    if (left < 0 || top < 0) {
        g.sf.cg.Draw(left, top, sprite);
    } else {
        g.sf.cg.OrDraw(left, top, sprite);
    }
}

// What every shot hit does besides the damage: experience, the combo kept alive, a spark.
void RewardShotHit(Game& g, const te& e) {
    GainExp(g);
    g.st.combo_time = g.st.my.combo_grace;
    SpawnEffect(g.st, e[EnemyField::x], e[EnemyField::y], "", 3);
}

void TestMainShot(Game& g, te& e, te& shot) {
    if (shot.alive() != 1 || e.alive() == 0) return;
    if (!Overlaps(MainShotBox(shot), BodyBox(e))) return;
    shot.alive() = 0;
    // A scratching main shot does not hurt ordinary enemies: it counts as a hit all the same.
    const CatRow* cat = CatRowOf(g.st.cat);
    const bool scratch = cat != nullptr && cat->scratching_main_shot && e[EnemyField::boss] == 0 &&
                         e[EnemyField::tough] == 0;
    if (!scratch) e[EnemyField::hp] -= 1;
    RewardShotHit(g, e);
    // Only hp is looked at: a level blast inside GainExp may already have freed the enemy.
    if (e[EnemyField::hp] <= 0) DestroyEnemy(g, e, 1, true);
}

// Sub shots stay in flight and hurt on every frame of overlap.
void TestSubShot(Game& g, te& e, const te& shot) {
    if (shot.alive() == 0 || e.alive() == 0) return;
    const Box box = SubShotIsBall(g.st.cat) ? BallBox(shot) : BeamBox(shot);
    if (!Overlaps(box, BodyBox(e))) return;
    e[EnemyField::hp] -= 1;
    RewardShotHit(g, e);
    if (e[EnemyField::boss] != 0 && g.st.rand(2) == 0) e[EnemyField::hp] += 1;
    if (e[EnemyField::hp] <= 0) DestroyEnemy(g, e, 3, false);
}

bool SameBox(const Box& a, const Box& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The hit boxes of every shot record, worked out once for the enemy section: nothing in it
// moves a shot (only the cat's section does), so each enemy's tests can first pick out, all
// at once, the records whose boxes meet its body. Whether a record is in flight is still
// asked at each test, in the same order as ever.
struct ShotBoxes {
    static constexpr std::size_t kCount = kLastShot + 1;
    std::array<i32, kCount> left, top, right, bottom;          // main shots
    std::array<i32, kCount> s_left, s_top, s_right, s_bottom;  // sub shots

    explicit ShotBoxes(const GameState& st) {
        const bool ball = SubShotIsBall(st.cat);
        for (std::size_t i = 0; i < kCount; ++i) {
            const Box m = MainShotBox(st.ShotPool[i]);
            const Box s = ball ? BallBox(st.SubShotPool[i]) : BeamBox(st.SubShotPool[i]);
            left[i] = m.left, top[i] = m.top, right[i] = m.right, bottom[i] = m.bottom;
            s_left[i] = s.left, s_top[i] = s.top, s_right[i] = s.right, s_bottom[i] = s.bottom;
        }
    }
};

void TestShots(Game& g, te& e, const ShotBoxes& boxes) {
    const Box body = BodyBox(e);
    std::array<std::uint8_t, ShotBoxes::kCount> main_meets, sub_meets;
    // Overlaps() without its branches, so that the loop runs many records at a time.
    const auto meets = [&body](i32 left, i32 top, i32 right, i32 bottom) {
        return static_cast<std::uint8_t>(
            static_cast<int>(left < body.right) & static_cast<int>(right > body.left) &
            static_cast<int>(top < body.bottom) & static_cast<int>(bottom > body.top));
    };
    for (std::size_t i = 0; i < ShotBoxes::kCount; ++i) {
        main_meets[i] = meets(boxes.left[i], boxes.top[i], boxes.right[i], boxes.bottom[i]);
        sub_meets[i] = meets(boxes.s_left[i], boxes.s_top[i], boxes.s_right[i], boxes.s_bottom[i]);
    }
    // A hit can destroy the enemy, and its record could then be taken by a new one: when the
    // body is no longer the one the boxes were picked out for, the rest are tested one by one.
    const auto test_all_from = [&](std::size_t first) {
        for (std::size_t j = first; j < ShotBoxes::kCount; ++j) {
            TestMainShot(g, e, g.st.ShotPool[j]);
            TestSubShot(g, e, g.st.SubShotPool[j]);
        }
    };
    for (std::size_t i = 0; i < ShotBoxes::kCount; ++i) {
        if (main_meets[i] != 0) {
            TestMainShot(g, e, g.st.ShotPool[i]);
            if (!SameBox(BodyBox(e), body)) {
                TestSubShot(g, e, g.st.SubShotPool[i]);
                test_all_from(i + 1);
                return;
            }
        }
        if (sub_meets[i] != 0) {
            TestSubShot(g, e, g.st.SubShotPool[i]);
            if (!SameBox(BodyBox(e), body)) {
                test_all_from(i + 1);
                return;
            }
        }
    }
}

// Touching an enemy costs both sides one point; only an unprotected cat can be touched.
void TestBodyContact(Game& g, te& e) {
    tmy& my = g.st.my;
    if (my.invuln != 1 || e.alive() == 0) return;
    if (!Overlaps(BodyBox(e), CatBox(my))) return;
    e[EnemyField::hp] -= 1;
    SpawnEffect(g.st, e[EnemyField::x], e[EnemyField::y], "", 3);
    my.invuln = 15;
    if (e[EnemyField::hp] <= 0) DestroyEnemy(g, e, 1, false);
    HurtCat(g, 0);
}

bool OutsideField(const te& e) {
    const i32 x = e[EnemyField::x];
    const i32 y = e[EnemyField::y];
    return y > 430 || y < -150 || x > 330 || x < -30;
}

void RemoveOutsideField(Game& g, te& e) {
    if (!OutsideField(e)) return;
    // The distance waits at 1000 for the boss; one that wanders off must not stall the stage.
    if (e.alive() != 0 && e[EnemyField::boss] != 0 && g.st.my.km == 1000) {
        StageBossEscaped(g, e);
        return;
    }
    e.alive() = 0;
}

// Five bullets of kind 15 in each of 18 directions, at these speeds in turn.
void Burst(Game& g, const te& e, const std::array<i32, 5>& speeds) {
    for (i32 i = 0; i <= 17; ++i) {
        for (const i32 speed : speeds)
            SpawnBullet(g, e[EnemyField::x], e[EnemyField::y], 20 * i, speed, 15);
    }
}

void ClearBullets(GameState& st) {
    for (int i = 0; i <= kLastBullet; ++i) {
        te& b = st.BulletPool[i];
        if (b.alive() == 0) continue;
        b.alive() = 0;
        SpawnEffect(st, b[BulletField::x], b[BulletField::y], "", 2);
    }
}

}  // namespace

void SpawnEnemy(Game& g, i32 x, i32 kind) {
    const int i = TakeEnemyRecord(g.st);
    if (i == kNoRecord) return;
    te& e = g.st.EnemyPool[i];
    e[EnemyField::x] = x;
    e[EnemyField::y] = -30;
    e[EnemyField::kind] = kind;
    const EnemyKind* row = EnemyKindOf(kind);
    ApplySpawnValues(e, row != nullptr ? *row : kUnknown, g.st.my.x);
}

void StepEnemies(Game& g) {
    const ShotBoxes boxes(g.st);
    for (int i = 0; i <= kLastEnemy; ++i) {
        te& e = g.st.EnemyPool[i];
        if (e.alive() == 0) continue;
        RunScript(g, e);
        DrawEnemy(g, e);
        TestShots(g, e, boxes);
        TestBodyContact(g, e);
        RemoveOutsideField(g, e);
    }
}

i32 AimStepped(GameState& st, const te& enemy) {
    const i32 x = enemy[EnemyField::x];
    const i32 cat_x = st.my.x;
    i32 angle = 85 + st.rand(11);
    if (x + 30 < cat_x) angle = 80;
    if (x - 30 > cat_x) angle = 100;
    if (x + 70 < cat_x) angle = 60;
    if (x - 70 > cat_x) angle = 120;
    if (x + 110 < cat_x) angle = 45;
    if (x - 110 > cat_x) angle = 135;
    return angle;
}

i32 AimLinear(GameState& st, const te& enemy) {
    const i32 start = 85 + st.rand(11);
    return AimLinearFrom(st, enemy, start);
}

i32 AimLinearFrom(GameState& st, const te& enemy, i32 start) {
    const i32 x = enemy[EnemyField::x];
    const i32 cat_x = st.my.x;
    i32 angle = start;
    if (x < cat_x) angle = 90 - (cat_x - x);
    if (x > cat_x) angle = 90 + (x - cat_x);
    // Far to the right of an enemy above the cat the aim snaps to 30, not to 0.
    if (st.my.y > enemy[EnemyField::y]) {
        if (angle < 0) angle = 30;
        if (angle > 180) angle = 180;
    }
    return angle;
}

void DestroyEnemy(Game& g, te& enemy, i32 kill_value, bool by_main_shot) {
    enemy[EnemyField::hp] = 0;
    enemy.alive() = 0;
    SpawnEffect(g.st, enemy[EnemyField::x], enemy[EnemyField::y], "", 2);
    if (by_main_shot) {
        if (enemy[EnemyField::kind] == 30) Burst(g, enemy, {30, 40, 70, 60, 50});
        const CatRow* cat = CatRowOf(g.st.cat);
        if (cat != nullptr && cat->needle_bursts) Burst(g, enemy, {10, 20, 30, 40, 50});
    }
    if (enemy[EnemyField::boss] != 0 && g.st.my.km == 1000) {
        StageBossDown(g, enemy);
    } else {
        AwardKill(g, enemy[EnemyField::x], enemy[EnemyField::y], kill_value);
    }
}

void StageBossDown(Game& g, te& boss) {
    ClearBullets(g.st);
    SpawnEffect(g.st, boss[EnemyField::x], boss[EnemyField::y], "", 14);
    g.media.PlaySound(3, "piano.wav");
    g.media.PlayMusic("not");
    AwardKill(g, boss[EnemyField::x], boss[EnemyField::y], 50);
    g.st.my.km = 1010;
}

void StageBossEscaped(Game& g, te& boss) {
    boss.alive() = 0;
    ClearBullets(g.st);
    g.media.PlayMusic("not");
    g.st.my.km = 1010;
}

}  // namespace karnea
