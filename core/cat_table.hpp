// cat_table.hpp -- the nine cats: start values, sub volleys, awakened forms; and StartGame.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "core/game.hpp"

namespace karnea {

// One sub shot of a volley, at (my.x + dx, my.y + dy), scattered over `spread` pixels when
// spread > 0.
struct SubShotSpot {
    i32 spread;
    i32 dx;
    i32 dy;
};

// A sub volley: up to three shots, taken in order.
struct Volley {
    std::array<SubShotSpot, 3> shots{};
    int count = 0;

    constexpr Volley(std::initializer_list<SubShotSpot> list) {
        for (const SubShotSpot& s : list) shots[static_cast<std::size_t>(count++)] = s;
    }
};

// What awakening changes: the name, and each value that is not 0.
struct AwakenedForm {
    std::string_view name;
    i32 energy_max = 0;
    i32 lv_rate = 0;
    i32 shot_speed = 0;
    i32 combo_grace = 0;
    i32 score_rate = 0;
};

// Everything about a cat: its start values (copied into the player record), its sub volley,
// its awakened form and the rules that only it follows.
struct CatRow {
    std::string_view name;
    std::string_view music;
    i32 hp;
    i32 energy;
    i32 energy_max;
    i32 lv_rate;
    i32 friction;
    i32 speed_max;
    i32 shot_speed;
    i32 combo_grace;
    i32 barrier;
    i32 score_rate;
    bool ball_sub_shots;  // sub shots are balls, else beams
    Volley volley;
    i32 tmy::*awake_flag = nullptr;
    AwakenedForm awakened{};
    bool scratching_main_shot = false;  // its main shot does not hurt ordinary enemies
    bool needle_bursts = false;         // a main-shot kill bursts into needles its bomb spares
};

constexpr int kCats = 9;

constexpr std::string_view kAwakenedTio = "覚醒せしティオ";
constexpr std::string_view kAwakenedAlma = "覚醒せしアルマ";
constexpr std::string_view kAwakenedRobin = "覚醒せしロビン";

// A volley's shots are {spread, dx, dy}.
// clang-format off
constexpr std::array<CatRow, kCats> CatTable{{
    // 0
    {.name = "ティオ", .music = "1.mid",
     .hp = 3, .energy = 2, .energy_max = 5, .lv_rate = 10, .friction = 2,
     .speed_max = 6, .shot_speed = 15, .combo_grace = 90, .barrier = 1, .score_rate = 1,
     .ball_sub_shots = false, .volley = {{10, 0, 15}},
     .awake_flag = &tmy::awake_cat0,
     .awakened = {.name = kAwakenedTio, .shot_speed = 17, .score_rate = 2}},
    // 1
    {.name = "アルマ", .music = "end.mid",
     .hp = 3, .energy = 3, .energy_max = 6, .lv_rate = 6, .friction = 0,
     .speed_max = 5, .shot_speed = 19, .combo_grace = 120, .barrier = 4, .score_rate = 1,
     .ball_sub_shots = true, .volley = {{10, 0, -20}},
     .awake_flag = &tmy::awake_cat1,
     .awakened = {.name = kAwakenedAlma, .combo_grace = 190, .score_rate = 1}},
    // 2
    {.name = "ロビン", .music = "2.mid",
     .hp = 2, .energy = 0, .energy_max = 4, .lv_rate = 25, .friction = 4,
     .speed_max = 10, .shot_speed = 12, .combo_grace = 80, .barrier = 2, .score_rate = 2,
     .ball_sub_shots = true, .volley = {{20, 0, 15}, {10, 0, 15}},
     .awake_flag = &tmy::awake_cat2,
     .awakened = {.name = kAwakenedRobin, .energy_max = 3, .lv_rate = 2, .score_rate = 1}},
    // 3
    {.name = "ヘルプ！！！", .music = "help.mid",
     .hp = 3, .energy = 3, .energy_max = 4, .lv_rate = 6, .friction = 0,
     .speed_max = 5, .shot_speed = 16, .combo_grace = 100, .barrier = 8, .score_rate = 3,
     .ball_sub_shots = false, .volley = {{20, 0, 15}}},
    // 4
    {.name = "ＶＩＣＴＯＲＹ", .music = "victory.mid",
     .hp = 5, .energy = 1, .energy_max = 8, .lv_rate = 10, .friction = 2,
     .speed_max = 7, .shot_speed = 23, .combo_grace = 80, .barrier = 0, .score_rate = 8,
     .ball_sub_shots = false, .volley = {{10, 0, -20}, {10, 0, 15}},
     .scratching_main_shot = true},
    // 5
    {.name = "あんこくねこ", .music = "eyeslazer.mid",
     .hp = 3, .energy = 1, .energy_max = 5, .lv_rate = 5, .friction = 0,
     .speed_max = 6, .shot_speed = 19, .combo_grace = 130, .barrier = 4, .score_rate = 4,
     .ball_sub_shots = true, .volley = {{20, 0, -20}}},
    // 6
    {.name = "交響曲12番", .music = "1.mid",
     .hp = 5, .energy = 0, .energy_max = 6, .lv_rate = 4, .friction = 0,
     .speed_max = 9, .shot_speed = 9, .combo_grace = 180, .barrier = 11, .score_rate = 5,
     .ball_sub_shots = false, .volley = {{10, 0, 15}, {10, 0, 15}, {10, 0, 15}}},
    // 7
    {.name = "Ｃ・ステフ", .music = "2.mid",
     .hp = 5, .energy = 0, .energy_max = 1, .lv_rate = 4, .friction = 4,
     .speed_max = 10, .shot_speed = 20, .combo_grace = 190, .barrier = 13, .score_rate = 5,
     .ball_sub_shots = false, .volley = {{0, -5, 20}, {0, 5, 20}}},
    // 8
    {.name = "ぺるちゃん", .music = "1.mid",
     .hp = 3, .energy = 1, .energy_max = 3, .lv_rate = 5, .friction = 0,
     .speed_max = 6, .shot_speed = 18, .combo_grace = 150, .barrier = 13, .score_rate = 1,
     .ball_sub_shots = false, .volley = {{10, 0, 15}, {0, -5, 20}, {0, 5, 20}},
     .needle_bursts = true},
}};
// clang-format on

// The row of cat 0..8, or nullptr.
constexpr const CatRow* CatRowOf(int cat) {
    return cat >= 0 && cat < kCats ? &CatTable[static_cast<std::size_t>(cat)] : nullptr;
}

// The awakened flag of cats 0..2 (my.awake_cat0, 1, 2); nullptr for the others.
const i32* AwakeFlag(const tmy& my, int cat);

// Begins a run with cat 0..8; any other index changes nothing.
void StartGame(Game& g, int index);

}  // namespace karnea
