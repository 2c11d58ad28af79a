// input.cpp -- key presses and releases, and the mouse on the front-end screens.
#include "ui/input.hpp"

#include "core/cat.hpp"
#include "core/cat_table.hpp"
#include "core/pools.hpp"
#include "ui/front_end.hpp"
#include "ui/select_screen.hpp"

namespace karnea {

namespace {

bool IsArrow(int key) { return key >= kKeyLeft && key <= kKeyDown; }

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
    g.st.fire_x = 0;
    g.media.PlayMusic("not");
    g.ui.Show(Ctl::start_box);
}

}  // namespace

void FormKeyDown(Game& g, int key) {
    GameState& st = g.st;
    tmy& my = st.my;
    if (key == kKeyEnter && g.ui.Visible(Ctl::start_box2)) {
        StartGame(g, st.sel_cat);
        return;
    }
    if (key == kKeyEnter && g.ui.Visible(Ctl::start_box)) OpenSelectScreen(g);  // and go on
    if ((key == kKeyLeft || key == kKeyRight) && g.ui.Visible(Ctl::start_box2)) {
        MoveSelectCursor(g, key == kKeyLeft ? -1 : 1);
        return;
    }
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
    if (bool* flag = ArrowFlag(st, key)) *flag = false;
    if (key == kKeyZ) st.fire_z = 0;
    if (key == kKeyX) st.fire_x = 0;
}

void ControlMouseDown(Game& g, Ctl control) {
    for (int i = 0; i < kCats; ++i) {
        if (control == PortraitOf(i)) {
            StartGame(g, i);
            return;
        }
    }
}

void ControlClick(Game& g, Ctl control) {
    if (control == Ctl::Label3) OpenSelectScreen(g);
}

void ControlMouseMove(Game& g, Ctl control) {
    for (int i = 0; i < kCats; ++i) {
        if (control == PortraitOf(i)) ShowCatProfile(g, i);
    }
}

}  // namespace karnea
