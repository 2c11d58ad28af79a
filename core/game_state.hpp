// game_state.hpp -- the one process-wide state of the game: player record, pools, ring, counters.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/player_record.hpp"
#include "media/sprite_slots.hpp"
#include "platform/rng.hpp"

namespace karnea {

// A fixed array indexed by the game's i32 record and entry numbers, laid out as the plain
// array; debug builds assert that every index is in range.
template <class T, int N>
struct IndexedArray {
    std::array<T, static_cast<std::size_t>(N)> items{};

    T& operator[](i32 i) {
        assert(i >= 0 && i < N);
        return items[static_cast<std::size_t>(i)];
    }
    const T& operator[](i32 i) const {
        assert(i >= 0 && i < N);
        return items[static_cast<std::size_t>(i)];
    }
    static constexpr int size() { return N; }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
    void fill(const T& value) { items.fill(value); }
};

// A pool record: fourteen integer slots and a text slot. Slot 3 is x, 4 is y and 11 is
// alive (in use, and the age of timed scripts) in every pool.
struct te {
    std::array<i32, 14> slots{};
    std::string text;

    i32& operator[](int slot) { return slots[static_cast<std::size_t>(slot)]; }
    i32 operator[](int slot) const { return slots[static_cast<std::size_t>(slot)]; }
    i32& x() { return slots[3]; }
    i32& y() { return slots[4]; }
    i32& alive() { return slots[11]; }
    i32 alive() const { return slots[11]; }
};

// What each slot of a pool record holds, named per pool: `e[EnemyField::hp]`.
namespace EnemyField {  // EnemyPool
enum : int { tough = 0, boss = 1, kind = 2, x = 3, y = 4, dx = 5, size = 9, hp = 10, alive = 11 };
}
namespace ShotField {  // ShotPool and SubShotPool
enum : int { x = 3, y = 4, power = 9, alive = 11 };
}
// clang-format off
namespace BulletField {  // BulletPool
enum : int {
    kind = 2, x = 3, y = 4, dx = 5, ox = 5, oy = 6, tx = 7, ty = 8, size = 9, alive = 11,
    angle = 12, speed = 13
};
}
// clang-format on

constexpr int kPoolRecords = 701;
using Pool = IndexedArray<te, kPoolRecords>;

// Last index in use of each pool.
constexpr int kLastEnemy = 49;
constexpr int kLastShot = 99;
constexpr int kLastSubShot = 50;
constexpr int kLastBullet = 699;

constexpr int kRingArrays = 1000;
constexpr int kRingEntries = 500;

// The effect ring: parallel arrays of which entries 0..499 are used.
struct EffectRing {
    IndexedArray<std::string, kRingArrays> fx_text;
    IndexedArray<i32, kRingArrays> fx_bolt_x;
    IndexedArray<i32, kRingArrays> fx_bolt_y;
    IndexedArray<i32, kRingArrays> fx_age;
    IndexedArray<i32, kRingArrays> fx_x;
    IndexedArray<i32, kRingArrays> fx_y;
    IndexedArray<i32, kRingArrays> fx_kind;
};

constexpr int kStars = 20;

struct Item {
    i32 on = 0;
    i32 x = 0;
    i32 y = 0;
};

struct GameState {
    tmy my;  // the player record: the cat in play, the run and the kept records

    Pool EnemyPool;    // enemies, elites and bosses (EnemyField)
    Pool ShotPool;     // the cat's main shots (ShotField)
    Pool SubShotPool;  // the cat's second weapon's shots (ShotField)
    Pool BulletPool;   // the enemies' bullets (BulletField)

    EffectRing fx;
    i32 fx_index = 0;  // the ring entry written last

    // The scrolling stars behind the field.
    IndexedArray<i32, kStars> star_x;
    IndexedArray<i32, kStars> star_y;
    IndexedArray<i32, kStars> star_speed;

    // Input and screen state.
    bool key_up = false;
    bool key_down = false;
    bool key_left = false;
    bool key_right = false;
    i32 fire_z = 0;  // 1 while Z is held since it fired
    i32 fire_x = 0;  // 1 while X is held since it fired
    bool paused = false;
    bool game_over = false;
    bool ending = false;
    i32 sel_cat = 0;     // the cat under the select screen's cursor
    i32 cat = 0;         // the cat in play
    i32 story_page = 0;  // the title's story page shown

    // Counters and scoring state.
    double next_frame_at = 0.0;  // date-time in days
    i32 frame_no = 0;            // the run's frames, counted 0..999 round
    i32 title_tick = 0;
    i32 combo = 0;
    i32 combo_time = 0;  // what is left of the combo's time before it lapses
    i32 max_combo = 0;
    i32 lv_bonus = 0;
    i32 lv_bonus_time = 0;  // what is left of the level bonus's time
    // Each pool's spawn cursor: the record a spawn looked at last.
    i32 enemy_slot = 0;
    i32 bullet_slot = 0;
    i32 shot_slot = 0;
    i32 subshot_slot = 0;

    // Bonus items.
    Item item_energy;
    Item item_energy3;
    Item item_power;
    Item item_hp;
    Item item_lv;

    SpriteSlots bmp;       // the sprites, by slot (enemy kind n is slot n)
    NameTable name_table;  // the names that name.dat holds
    Random rng;

    // rand(n): uniform 0..n-1 from the game's one random source.
    i32 rand(i32 n) { return rng(n); }
};

}  // namespace karnea
