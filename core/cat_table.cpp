// cat_table.cpp -- StartGame: the chosen row, its awakened overrides, then ResetRun.
#include "core/cat_table.hpp"

#include "core/run.hpp"

namespace karnea {

const i32* AwakeFlag(const tmy& my, int cat) {
    switch (cat) {
        case 0: return &my.awake_cat0;
        case 1: return &my.awake_cat1;
        case 2: return &my.awake_cat2;
        default: return nullptr;
    }
}

void StartGame(Game& g, int index) {
    if (index < 0 || index >= kCats) return;
    GameState& st = g.st;
    tmy& my = st.my;
    const CatRow& row = CatTable[static_cast<std::size_t>(index)];

    st.cat = index;
    my.name = row.name;
    g.media.PlayMusic(row.music);
    my.hp = row.hp;
    my.energy = row.energy;
    my.energy_max = row.energy_max;
    my.lv_rate = row.lv_rate;
    my.friction = row.friction;
    my.speed_max = row.speed_max;
    my.shot_speed = row.shot_speed;
    my.combo_grace = row.combo_grace;
    my.barrier = row.barrier;
    my.score_rate = row.score_rate;

    // Only a flag of exactly 1 awakens the cat (the profile shows any non-zero flag).
    const i32* flag = AwakeFlag(my, index);
    if (flag != nullptr && *flag == 1) {
        switch (index) {
            case 0:
                my.name = kAwakenedTio;
                my.shot_speed = 17;
                my.score_rate = 2;
                break;
            case 1:
                my.name = kAwakenedAlma;
                my.combo_grace = 190;
                my.score_rate = 1;
                break;
            case 2:
                my.name = kAwakenedRobin;
                my.lv_rate = 2;
                my.score_rate = 1;
                my.energy_max = 3;
                break;
            default: break;
        }
    }

    ResetRun(g);
}

}  // namespace karnea
