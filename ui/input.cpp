// input.cpp -- key presses and releases, and the mouse on the front-end screens.
#include "ui/input.hpp"

#include "core/cat.hpp"
#include "core/cat_table.hpp"
#include "core/pools.hpp"
#include "ui/actions.hpp"
#include "ui/bestiary.hpp"
#include "ui/select_screen.hpp"
#include "ui/story.hpp"

namespace karnea {

namespace {

// Turns key codes and control hits into game calls. A key press is tested against the select page
// and the title first, then against a finished run, and only then steers, fires or pauses.
// GameState carries what must outlast a call: arrow flags, and the fire_z and fire_x latches that
// a press sets and a release clears, so a held key fires one shot.
bool IsArrow(int key) { return key >= kKeyLeft && key <= kKeyDown; }

// Null means not an arrow. FormKeyUp tests for it, while FormKeyDown dereferences unchecked, so
// IsArrow's range must hold no code but these four.
bool* ArrowFlag(GameState& st, int key) {
    switch (key) {
        case kKeyLeft: return &st.key_left;
        case kKeyUp: return &st.key_up;
        case kKeyRight: return &st.key_right;
        case kKeyDown: return &st.key_down;
        default: return nullptr;
    }
}

void BackToTitle(Game& g) {
    // FormKeyUp ignores releases while game_over is set, so it would not clear a latch left at 1.
    g.st.fire_x = 0;
    g.media.PlayMusic("not");
    g.ui.Show(Ctl::start_box);
}

}  // namespace

void FormKeyDown(Game& g, int key) {
    GameState& st = g.st;
    tmy& my = st.my;
    if (key == kKeyEnter && g.ui.Visible(Ctl::select_page)) {
        StartGame(g, st.sel_cat);
        return;
    }
    // Tested after select_page, so one Enter cannot both open that page and start a run.
    if (key == kKeyEnter && g.ui.Visible(Ctl::start_box)) OpenSelectScreen(g);  // and go on
    if ((key == kKeyLeft || key == kKeyRight) && g.ui.Visible(Ctl::select_page)) {
        MoveSelectCursor(g, key == kKeyLeft ? -1 : 1);
        return;
    }
    // During the ending X does nothing until km reaches 100: at 99 it falls through to the
    // game_over return.
    if (key == kKeyX && st.game_over && !st.paused && !(st.ending && my.km < 100)) {
        BackToTitle(g);
        return;
    }
    if (st.game_over) return;
    if (!st.paused && IsArrow(key)) *ArrowFlag(st, key) = true;
    if (key == kKeyZ && st.fire_z == 0 && !st.paused) {
        st.fire_z = 1;
        FireMainShot(g);
    }
    if (key == kKeyX && st.fire_x == 0 && my.energy == 0 && !st.paused) {
        st.fire_x = 1;
        FireSubShot(g);
    }
    // Sets no latch, so repeated key downs keep spending: with energy 2, two presses bring it to 0
    // and the third fires the sub shot.
    if (key == kKeyX && my.energy > 0 && !st.paused) {
        g.media.PlaySound(2, "up.wav");
        my.energy -= 1;
        SpawnEffect(st, my.x, my.y, "", 8);
    }
    if (key == kKeySpace) {
        g.media.PlaySound(2, "no.wav");
        st.paused = !st.paused;
    }
}

void FormKeyUp(Game& g, int key) {
    GameState& st = g.st;
    if (st.game_over) return;
    // Works while paused too, so an arrow let go during a pause does not keep steering afterwards.
    if (bool* flag = ArrowFlag(st, key)) *flag = false;
    if (key == kKeyZ) st.fire_z = 0;
    if (key == kKeyX) st.fire_x = 0;
}

void ControlMouseDown(Game& g, Ctl control) {
    // A portrait starts its own cat at once, whatever sel_cat holds.
    for (int i = 0; i < kCats; ++i) {
        if (control == PortraitOf(i)) {
            StartGame(g, i);
            return;
        }
    }
    switch (control) {
        case Ctl::message_button:
        case Ctl::mes_l: TurnStoryPage(g); break;
        case Ctl::score_l: OpenBestiary(g); break;
        case Ctl::pattern_a_text: ClosePatternPageA(g); break;
        case Ctl::pattern_b_text:
        case Ctl::pattern_c_text: ClosePatternPagesBAndC(g); break;
        default: break;
    }
}

void ControlClick(Game& g, Ctl control) {
    switch (control) {
        case Ctl::start_button: OpenSelectScreen(g); break;
        case Ctl::reset_button: AskToResetRecords(g); break;
        case Ctl::first_page_back: CloseBestiary(g); break;
        case Ctl::first_page_next: OpenNextBestiaryPage(g); break;
        case Ctl::next_page_back: CloseNextBestiaryPage(g); break;
        case Ctl::pattern_a_button: OpenPatternPageA(g); break;
        case Ctl::pattern_b_button: OpenPatternPageB(g); break;
        case Ctl::pattern_c_button: OpenPatternPageC(g); break;
        default: break;
    }
}

void ControlMouseMove(Game& g, Ctl control) {
    // Runs on every move over a portrait, not just on entering it.
    for (int i = 0; i < kCats; ++i) {
        if (control == PortraitOf(i)) ShowCatProfile(g, i);
    }
}

}  // namespace karnea
