// scoring.cpp -- AwardKill, GainExp, the level-up and the level blast.
#include "core/scoring.hpp"

#include <array>
#include <charconv>
#include <string_view>

#include "core/pools.hpp"

namespace karnea {

namespace {

constexpr i32 kLevelBonusFrames = 150;
constexpr i32 kPopUpEffect = 5;
constexpr i32 kLightningEffect = 7;
constexpr i32 kPlainExplosion = 2;

// What a level-up sounds like and which burst its blast leaves, by the new level bonus.
struct BlastTier {
    i32 from;
    i32 to;
    std::string_view sound;
    int channel;
    i32 burst;
};

constexpr std::array<BlastTier, 7> kBlastTiers{{
    {1, 3, "bom.wav", 0, kPlainExplosion},
    {4, 5, "bom4.wav", 1, 15},
    {6, 7, "bom3.wav", 2, 16},
    {8, 9, "bom2.wav", 0, 17},
    {10, 11, "bom5.wav", 1, 18},
    {12, 19, "bom6.wav", 0, 19},
    {20, 999, "bom7.wav", 0, 20},
}};

// From 1000 on a level-up is silent and its blast leaves only the lightning.
const BlastTier* TierOf(i32 lv_bonus) {
    for (const BlastTier& tier : kBlastTiers) {
        if (lv_bonus >= tier.from && lv_bonus <= tier.to) return &tier;
    }
    return nullptr;
}

// Every target takes one extra combo step before its own award, so the combo climbs by two.
void BlastEnemies(Game& g, const BlastTier* tier) {
    GameState& st = g.st;
    for (int i = 0; i <= kLastEnemy; ++i) {
        te& e = st.EnemyPool[i];
        if (e.alive() == 0 || e[EnemyField::hp] < 1 || e[EnemyField::boss] == 1 ||
            e[EnemyField::y] <= -10)
            continue;
        const i32 x = e[EnemyField::x];
        const i32 y = e[EnemyField::y];
        st.combo += 1;
        AwardKill(g, x, y, 2);
        if (e[EnemyField::tough] == 1) {
            e[EnemyField::hp] -= 6;
            if (e[EnemyField::hp] < 0) e[EnemyField::hp] = 0;
        } else {
            e.alive() = 0;
            e[EnemyField::hp] = 0;
        }
        SpawnEffect(st, x, y, "", kLightningEffect);
        if (tier != nullptr) SpawnEffect(st, x, y, "", tier->burst);
    }
}

// Bullets pay the smallest kill value; at the plainest tier each one explodes only on a coin
// toss.
void BlastBullets(Game& g, const BlastTier* tier) {
    GameState& st = g.st;
    for (int i = 0; i <= kLastBullet; ++i) {
        te& b = st.BulletPool[i];
        if (b.alive() == 0) continue;
        const i32 x = b[BulletField::x];
        const i32 y = b[BulletField::y];
        st.combo += 1;
        AwardKill(g, x, y, 1);
        b.alive() = 0;
        SpawnEffect(st, x, y, "", kLightningEffect);
        if (tier == nullptr) continue;
        if (tier->burst != kPlainExplosion || st.rand(2) == 0) {
            SpawnEffect(st, x, y, "", tier->burst);
        }
    }
}

void LevelUp(Game& g) {
    GameState& st = g.st;
    tmy& my = st.my;
    st.lv_bonus += 1;
    st.lv_bonus_time = kLevelBonusFrames;
    g.ui.SetGaugeMax(Ctl::lv_bonus_gauge, kLevelBonusFrames);
    if (my.best_lv_bonus < st.lv_bonus) my.best_lv_bonus = st.lv_bonus;
    const BlastTier* tier = TierOf(st.lv_bonus);
    if (tier != nullptr) g.media.PlaySound(tier->channel, tier->sound);
    my.exp = 0;
    my.lv += 1;
    my.energy += 1;  // GameTick caps it at energy_max on the next frame
    BlastEnemies(g, tier);
    BlastBullets(g, tier);
}

}  // namespace

void AwardKill(Game& g, i32 x, i32 y, i32 kill_value) {
    GameState& st = g.st;
    tmy& my = st.my;
    st.combo_time = my.combo_grace;
    // 32-bit and wrapping, as the game's fields are; the division comes before the bonus.
    i32 points = (kill_value * st.combo * my.score_rate + my.stage * 100) / 50 * st.lv_bonus;
    if (points < 1) points = 1;

    char text[16];
    char* end = std::to_chars(text, text + 12, points).ptr;
    *end++ = 'p';
    *end++ = '.';
    const i32 dx = st.rand(20);
    const i32 dy = st.rand(20);
    SpawnEffect(st, x + 10 + dx, y - 10 - dy,
                std::string_view(text, static_cast<std::size_t>(end - text)), kPopUpEffect);

    my.score += points;
    st.combo += 1;
    if (st.max_combo < st.combo) st.max_combo = st.combo;
    if (my.score > my.hi_score) my.hi_score = my.score;
    if (my.best_combo < st.combo) my.best_combo = st.combo;
}

void GainExp(Game& g) {
    tmy& my = g.st.my;
    my.exp += 1;
    if (my.exp <= my.lv * my.lv_rate + 10) return;
    LevelUp(g);
}

}  // namespace karnea
