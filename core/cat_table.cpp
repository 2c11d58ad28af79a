// cat_table.cpp -- StartGame: the chosen row, its awakened form, then ResetRun.
#include "core/cat_table.hpp"

#include "core/run.hpp"

namespace karnea {

// Starts a run from a cat's table row. StartGame copies the row into the player record, lays the
// awakened form over it when the flag found by AwakeFlag is 1, and calls ResetRun last. The flag
// pointer points into the given my, so it lives no longer than that record.
const i32* AwakeFlag(const tmy& my, int cat) {
    const CatRow* row = CatRowOf(cat);
    if (row == nullptr || row->awake_flag == nullptr) return nullptr;
    return &(my.*row->awake_flag);
}

namespace {

// A 0 keeps the row's value: awakened cat 2 goes from lv_rate 25 to 2 but keeps shot_speed 12.
void Override(i32& field, i32 value) {
    if (value != 0) field = value;
}

void Awaken(tmy& my, const AwakenedForm& form) {
    my.name = form.name;
    Override(my.energy_max, form.energy_max);
    Override(my.lv_rate, form.lv_rate);
    Override(my.shot_speed, form.shot_speed);
    Override(my.combo_grace, form.combo_grace);
    Override(my.score_rate, form.score_rate);
}

}  // namespace

void StartGame(Game& g, int index) {
    // Checked before anything is written, and it keeps CatRowOf below from returning nullptr.
    if (index < 0 || index >= kCats) return;
    GameState& st = g.st;
    tmy& my = st.my;
    const CatRow& row = *CatRowOf(index);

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
    if (flag != nullptr && *flag == 1) Awaken(my, row.awakened);

    ResetRun(g);
}

}  // namespace karnea
