// player_record.hpp -- the player record and the name table: the game's state that the records
// files hold, in a header of its own so that the records files' code (keep/) needs nothing else.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace karnea {

using i32 = std::int32_t;

// The player record: the cat in play, the run in progress and the persistent records.
// Fields in their declared order.
struct tmy {
    std::string name;
    i32 score_rate = 0;
    i32 friction = 0;
    i32 best_stage = 0;
    i32 play_count = 0;
    i32 best_combo = 0;
    i32 miss_count = 0;
    i32 shot_count = 0;
    i32 exp = 0;
    i32 kept_8 = 0;
    i32 energy_max = 0;
    i32 hp = 0;
    i32 energy = 0;
    i32 power = 0;
    i32 kept_4 = 0;
    i32 kept_5 = 0;
    i32 kept_3 = 0;
    i32 kept_6 = 0;
    i32 kept_7 = 0;
    i32 kept_2 = 0;
    i32 kept_1 = 0;
    i32 best_lv_bonus = 0;
    i32 barrier = 0;
    i32 combo_grace = 0;
    i32 speed_max = 0;
    i32 shot_speed = 0;
    i32 lv_rate = 0;
    i32 lv = 0;
    i32 km = 0;
    i32 invuln = 0;
    i32 kept_9 = 0;
    i32 kept_10 = 0;
    i32 kept_11 = 0;
    i32 hi_score = 0;
    i32 score = 0;
    i32 stage = 0;
    i32 x = 0;
    i32 y = 0;
    i32 vx = 0;
    i32 vy = 0;
    i32 awake_cat0 = 0;
    i32 awake_cat2 = 0;
    i32 awake_cat1 = 0;
};

constexpr int kNameTable = 256;
using NameTable = std::array<std::string, kNameTable>;

}  // namespace karnea
