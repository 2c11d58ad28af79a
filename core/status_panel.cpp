// status_panel.cpp -- texts of state_l, combo_text, lv_bonus_text and lv_text, and their gauges.
#include "core/status_panel.hpp"

#include <cstdio>
#include <string>
#include <string_view>

namespace karnea {

namespace {

// Builds the panel's label texts from the game state and sets the matching gauges. Compose empties
// a label's string and appends each piece through the Put overloads; ComposeStatusText serves both
// StatusText, which returns a new string, and RefreshStatusText, which writes into the label. The
// two Decay functions also count their timers down in the state, so an extra call shortens the
// bonus.
constexpr char kCr = '\r';

// The texts are rebuilt every tick into the labels' own strings, which keep their capacity:
// a tick then allocates only when a text outgrows every earlier one.
void Put(std::string& out, std::string_view piece) { out.append(piece); }
void Put(std::string& out, char c) { out.push_back(c); }
void Put(std::string& out, i32 v) {
    // The longest i32, -2147483648, takes 11 characters and a terminator, so nothing is cut and n
    // is the true length.
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%d", v);
    out.append(buf, static_cast<std::size_t>(n));
}
template <class... Pieces>
void Compose(std::string& out, const Pieces&... pieces) {
    // No piece may view out itself: its text is gone before the first append.
    out.clear();
    (Put(out, pieces), ...);
}

void ComposeStatusText(const GameState& st, std::string& t) {
    const tmy& my = st.my;
    Compose(t, "名前", std::string_view(my.name), kCr, kCr, "HP:", my.hp, kCr, kCr, "エナジー:");
    // One star per point; zero or less draws none.
    for (i32 i = 0; i < my.energy; ++i) t += "★";
    Put(t, kCr);
    Put(t, kCr);
    Put(t, "弾:");
    Put(t, my.shot_count);
    Put(t, kCr);
    Put(t, kCr);
    Put(t, "STAGE:");
    // Stages count from 0 in the state: stage 0 shows as 1.
    Put(t, my.stage + 1);
    Put(t, kCr);
    Put(t, "距離:");
    Put(t, my.km);
    Put(t, "Km");
    Put(t, kCr);
    Put(t, kCr);
    Put(t, "スコア:");
    Put(t, my.score);
    Put(t, "pt.");
    Put(t, kCr);
    Put(t, "(Hi-score:");
    Put(t, my.hi_score);
    Put(t, "pt.)");
}

}  // namespace

std::string StatusText(const GameState& st) {
    std::string t;
    ComposeStatusText(st, t);
    return t;
}

void RefreshStatusText(Game& g) { ComposeStatusText(g.st, g.ui[Ctl::state_l].text); }

void DecayCombo(Game& g) {
    GameState& st = g.st;
    st.combo_time -= 2;
    // An odd time steps past zero (1 becomes -1), hence the clamp. At 0 every call resets the
    // combo, so a raised combo outlasts the next call only with a time above 2.
    if (st.combo_time <= 0) {
        st.combo_time = 0;
        st.combo = 1;
    }
    Compose(g.ui[Ctl::combo_text].text, "コンボ:", st.combo, kCr, "(最大コンボ:", st.max_combo,
            ")");
    g.ui.SetGaugePosition(Ctl::combo_gauge, st.combo_time);
}

void DecayLevelBonus(Game& g) {
    GameState& st = g.st;
    st.lv_bonus_time -= 1;
    if (st.lv_bonus_time <= 0) {
        st.lv_bonus_time = 0;
        st.lv_bonus = 1;
    }
    Compose(g.ui[Ctl::lv_bonus_text].text, "LV BONUS: x", st.lv_bonus);
    g.ui.SetGaugePosition(Ctl::lv_bonus_gauge, st.lv_bonus_time);
}

void RefreshLevelText(Game& g) {
    const tmy& my = g.st.my;
    // Experience shown as the level's goal: lv 3 with lv_rate 5 gives 25.
    const i32 next = my.lv * my.lv_rate + 10;
    Compose(g.ui[Ctl::lv_text].text, "LV:", my.lv, kCr, "Exp.:", my.exp, "/", next);
    g.ui.SetGaugePosition(Ctl::lv_gauge, my.exp);
    g.ui.SetGaugeMax(Ctl::lv_gauge, next);
}

}  // namespace karnea
