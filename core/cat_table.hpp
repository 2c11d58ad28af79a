// cat_table.hpp -- the nine cats' start values, their awakened forms, and StartGame.
#pragma once

#include <array>
#include <string_view>

#include "core/game.hpp"

namespace karnea {

struct CatRow {
    std::string_view name;
    std::string_view music;
    i32 hp, energy, energy_max, lv_rate, friction, speed_max, shot_speed, combo_grace, barrier,
        score_rate;
};

constexpr int kCats = 9;

constexpr std::array<CatRow, kCats> CatTable{{
    {"ティオ", "1.mid", 3, 2, 5, 10, 2, 6, 15, 90, 1, 1},
    {"アルマ", "end.mid", 3, 3, 6, 6, 0, 5, 19, 120, 4, 1},
    {"ロビン", "2.mid", 2, 0, 4, 25, 4, 10, 12, 80, 2, 2},
    {"ヘルプ！！！", "help.mid", 3, 3, 4, 6, 0, 5, 16, 100, 8, 3},
    {"ＶＩＣＴＯＲＹ", "victory.mid", 5, 1, 8, 10, 2, 7, 23, 80, 0, 8},
    {"あんこくねこ", "eyeslazer.mid", 3, 1, 5, 5, 0, 6, 19, 130, 4, 4},
    {"交響曲12番", "1.mid", 5, 0, 6, 4, 0, 9, 9, 180, 11, 5},
    {"Ｃ・ステフ", "2.mid", 5, 0, 1, 4, 4, 10, 20, 190, 13, 5},
    {"ぺるちゃん", "1.mid", 3, 1, 3, 5, 0, 6, 18, 150, 13, 1},
}};

constexpr std::string_view kAwakenedTio = "覚醒せしティオ";
constexpr std::string_view kAwakenedAlma = "覚醒せしアルマ";
constexpr std::string_view kAwakenedRobin = "覚醒せしロビン";

// The awakened flag of cats 0..2 (my.awake_cat0, 1, 2); nullptr for the others.
const i32* AwakeFlag(const tmy& my, int cat);

// Begins a run with cat 0..8; any other index changes nothing.
void StartGame(Game& g, int index);

}  // namespace karnea
