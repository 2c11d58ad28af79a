// full_load.hpp -- stages the heaviest frame the game draws and keeps it staged between frames.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "core/bullets.hpp"
#include "core/cat_table.hpp"
#include "core/frame.hpp"
#include "core/pools.hpp"
#include "core/run.hpp"
#include "core/stars.hpp"
#include "platform/font.hpp"
#include "tests/support/fakes.hpp"

namespace karnea::bench {

struct Shot {
    i32 kind;
    i32 angle;
    i32 speed;
    int weight;  // how often the boss scripts fire this kind
};

// Every kind the enemies fire, weighted roughly as the boss scripts fire them: the lasers
// (7 and 16, six-pixel lines) and the rays, some of which draw straight onto cg.
// clang-format off
constexpr std::array<Shot, 16> kShots{{
    {0, 0, 0, 1},    {1, 0, 0, 1},     {2, 0, 0, 6},     {3, 0, 0, 1},
    {5, 80, 10, 13}, {6, 90, 60, 7},   {7, 90, 40, 17},  {8, 0, 0, 1},
    {9, 60, 6, 1},   {10, 90, 8, 5},   {11, 135, 23, 5}, {12, 45, 7, 4},
    {13, 100, 7, 4}, {14, 90, 1, 5},   {15, 200, 30, 1}, {16, 70, 30, 3},
}};
// clang-format on

// The kind of bullet record i: the weights laid out as one repeating sequence.
inline const Shot& ShotFor(int i) {
    static const auto table = [] {
        std::array<int, 128> t{};
        int total = 0;
        for (const Shot& s : kShots) total += s.weight;
        int n = 0;
        for (std::size_t k = 0; k < kShots.size(); ++k) {
            for (int w = 0; w < kShots[k].weight && n < total; ++w)
                t[static_cast<std::size_t>(n++)] = static_cast<int>(k);
        }
        return std::pair{t, total};
    }();
    // Interleave so that neighbouring records differ in kind.
    const int slot = (i * 37) % table.second;
    return kShots[static_cast<std::size_t>(table.first[static_cast<std::size_t>(slot)])];
}

inline void StageBullet(Game& g, int i) {
    const Shot& s = ShotFor(i);
    g.st.bullet_slot = i == 0 ? kLastBullet : i - 1;
    SpawnBullet(g, 20 + (i * 37) % 260, 10 + (i * 53) % 250, s.angle + (i % 7) * 10, s.speed,
                s.kind);
}

// Small walkers (kind 7, which never fires) and large still ones (kind 9, no script).
inline void StageEnemy(GameState& st, int i) {
    te& e = st.EnemyPool[i];
    const bool large = i % 5 == 0;
    e.alive() = 1;
    e[EnemyField::kind] = large ? 9 : 7;
    e[EnemyField::x] = 30 + (i * 47) % 240;
    e[EnemyField::y] = 20 + (i * 29) % 220;
    e[EnemyField::size] = large ? 30 : 10;
    e[EnemyField::dx] = e[EnemyField::x] < 150 ? 4 : -4;
    e[EnemyField::hp] = 1000;
    e[EnemyField::tough] = 0;
    e[EnemyField::boss] = 0;
}

inline void StageShot(GameState& st, int i) {
    te& s = st.ShotPool[i];
    s.alive() = 1;
    s.x() = 10 + (i * 29) % 280;
    s.y() = 40 + (i * 61) % 340;
    s[ShotField::power] = 1 + i % 5;
}

inline void StageSubShot(GameState& st, int i) {
    te& s = st.SubShotPool[i];
    s.alive() = 1;
    s.x() = 10 + (i * 41) % 280;
    s.y() = 40 + (i * 67) % 340;
    s[ShotField::power] = 1 + i % 3;
}

// Effect kinds that only draw (no bomb, no zoom wipe), each with its life span.
struct FxLook {
    i32 kind;
    i32 life;
    const char* text;
};
// clang-format off
constexpr std::array<FxLook, 12> kFx{{
    {2, 30, ""},      {3, 40, ""},       {4, 450, "LEVEL UP!"}, {5, 30, "1200"},
    {10, 25, ""},     {11, 15, ""},      {13, 15, ""},          {14, 40, ""},
    {9, 14, ""},      {5, 30, "x12 COMBO"}, {4, 450, "BONUS"},  {15, 30, ""},
}};
// clang-format on

inline void StageEffect(GameState& st, int i) {
    const FxLook& f = kFx[static_cast<std::size_t>(i) % kFx.size()];
    st.fx_index = i == 0 ? kRingEntries - 1 : i - 1;
    SpawnEffect(st, 20 + (i * 31) % 260, 20 + (i * 43) % 360, f.text, f.kind);
    // Spread the ages so that every stage of every effect is drawn in one frame.
    st.fx.fx_age[i] = 1 + (i / static_cast<int>(kFx.size())) % (f.life - 1);
}

inline void Sprite(Bitmap& b, int side, Color color) {
    b.Resize(side, side, color);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if ((x - side / 2) * (x - side / 2) + (y - side / 2) * (y - side / 2) >
                side * side / 4) {
                b.pixels[static_cast<std::size_t>(y * side + x)] = 0x000000;
            }
        }
    }
    b.transparent = true;
    b.transparent_color = 0x000000;
}

inline FontLibrary& Fonts() {
    static FontLibrary fonts(std::string(KARNEA_FONT_DIR) + "/ipagp.ttf",
                             std::string(KARNEA_FONT_DIR) + "/ipag.ttf");
    return fonts;
}

// A game holding the full load: 700 bullets, 50 enemies, 500 effects, 100 + 51 shots.
class FullLoad {
public:
    explicit FullLoad(int bullets = kLastBullet + 1, int effects = kRingEntries, bool shots = true,
                      bool enemies = true)
        : bullets_(bullets), effects_(effects), shots_(shots), enemies_(enemies) {
        Game& g = t_.g();
        GameState& st = t_.st();
        InitSurfaces(g.sf, &Fonts());
        st.rng.Seed(1);
        PlaceStars(st);
        StartGame(g, 0);  // hides start_box and puts the cat in play
        Sprite(st.bmp[7], 20, 0x60A030);
        Sprite(st.bmp[9], 60, 0xA04080);
        Sprite(st.bmp[kCatSlot], 30, 0xF0E0D0);
        for (int i = 0; i < effects_; ++i) StageEffect(st, i);
        Restage();
    }

    Game& g() { return t_.g(); }
    GameState& st() { return t_.st(); }

    // Puts back whatever left or retired during the last frame; returns how many records.
    int Restage() {
        Game& g = t_.g();
        GameState& st = t_.st();
        int n = 0;
        for (int i = 0; i < bullets_; ++i) {
            if (st.BulletPool[i].alive() == 0) StageBullet(g, i), ++n;
        }
        if (enemies_) {
            for (int i = 0; i <= kLastEnemy; ++i) {
                if (st.EnemyPool[i].alive() == 0) StageEnemy(st, i), ++n;
            }
        }
        if (shots_) {
            for (int i = 0; i <= kLastShot; ++i) {
                if (st.ShotPool[i].alive() == 0) StageShot(st, i), ++n;
            }
            for (int i = 0; i <= kLastSubShot; ++i) {
                if (st.SubShotPool[i].alive() == 0) StageSubShot(st, i), ++n;
            }
        }
        for (int i = 0; i < effects_; ++i) {
            if (st.fx.fx_age[i] == 0) StageEffect(st, i), ++n;
        }
        st.my.hp = 9;  // bullets keep hitting the cat: keep it in play
        st.my.invuln = 100000;
        st.my.km = 70;  // stage 0 spawns nothing between distances 51 and 100
        st.fire_z = 0;
        return n;
    }

    void Frame() { GameTick(t_.g()); }

private:
    testing::TestGame t_;
    int bullets_, effects_;
    bool shots_, enemies_;
};

}  // namespace karnea::bench
