// status_panel.cpp -- texts of state_l, combo_l2, lv_bonus_l and lv_l2, and their gauges.
#include "core/status_panel.hpp"

namespace karnea {

namespace {

constexpr char kCr = '\r';

std::string Num(i32 v) { return std::to_string(v); }

}  // namespace

std::string StatusText(const GameState& st) {
    const tmy& my = st.my;
    std::string stars;
    for (i32 i = 0; i < my.energy; ++i) stars += "★";
    std::string t;
    t += "名前" + my.name + kCr + kCr;
    t += "HP:" + Num(my.hp) + kCr + kCr;
    t += "エナジー:" + stars + kCr + kCr;
    t += "弾:" + Num(my.shot_count) + kCr + kCr;
    t += "STAGE:" + Num(my.stage + 1) + kCr;
    t += "距離:" + Num(my.km) + "Km" + kCr + kCr;
    t += "スコア:" + Num(my.score) + "pt." + kCr;
    t += "(Hi-score:" + Num(my.hi_score) + "pt.)";
    return t;
}

void RefreshStatusText(Game& g) { g.ui[Ctl::state_l].text = StatusText(g.st); }

void DecayCombo(Game& g) {
    GameState& st = g.st;
    st.combo_time -= 2;
    if (st.combo_time <= 0) {
        st.combo_time = 0;
        st.combo = 1;
    }
    g.ui[Ctl::combo_l2].text =
        "コンボ:" + Num(st.combo) + kCr + "(最大コンボ:" + Num(st.max_combo) + ")";
    g.ui.SetGaugePosition(Ctl::combo_l, st.combo_time);
}

void DecayLevelBonus(Game& g) {
    GameState& st = g.st;
    st.lv_bonus_time -= 1;
    if (st.lv_bonus_time <= 0) {
        st.lv_bonus_time = 0;
        st.lv_bonus = 1;
    }
    g.ui[Ctl::lv_bonus_l].text = "LV BONUS: x" + Num(st.lv_bonus);
    g.ui.SetGaugePosition(Ctl::lv_bonus_l2, st.lv_bonus_time);
}

void RefreshLevelText(Game& g) {
    const tmy& my = g.st.my;
    const i32 next = my.lv * my.lv_rate + 10;
    g.ui[Ctl::lv_l2].text = "LV:" + Num(my.lv) + kCr + "Exp.:" + Num(my.exp) + "/" + Num(next);
    g.ui.SetGaugePosition(Ctl::lv_l, my.exp);
    g.ui.SetGaugeMax(Ctl::lv_l, next);
}

}  // namespace karnea
