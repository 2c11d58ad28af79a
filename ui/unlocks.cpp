// unlocks.cpp -- what the stored hi-score unlocks, applied on every tick of the title screen.
#include "ui/unlocks.hpp"

#include "keep/record_sheet.hpp"
#include "ui/bestiary.hpp"
#include "ui/select_screen.hpp"

namespace karnea {

void RefreshUnlocks(Game& g) {
    const i32 hi = g.st.my.hi_score;
    Screen& s = g.ui;
    s[Ctl::score_l].text = ScoreLine(g.st.my);
    RefreshBestiaryEntries(g);
    s[Ctl::pattern_a_button].visible = hi > 700000;
    s[Ctl::pattern_b_button].visible = hi > 800000;
    // Portraits 3..6, then 7 and 8, each needing the one before; the pattern label C
    // depends on none of them, so setting it last changes nothing.
    RefreshPortraits(g);
    s[Ctl::pattern_c_button].visible = hi > 7000000;
}

}  // namespace karnea
