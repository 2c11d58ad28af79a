// practice.cpp -- the practice line of the select screen, a practice run's start and its end.
#include "ui/screens/practice.hpp"

#include <algorithm>
#include <string>

#include "core/cat_table.hpp"
#include "core/stage.hpp"
#include "ui/front_end.hpp"
#include "ui/select_screen.hpp"

namespace karnea {

namespace {

// The tally is over on the frame before the stage would change.
constexpr i32 kTallyOver = kStageEndKm - 1;

// Writes `cat` only when a portrait matches, so callers must check the result before using it.
bool IsPortrait(Ctl control, int& cat) {
    for (int i = 0; i < kCats; ++i) {
        if (control == PortraitOf(i)) {
            cat = i;
            return true;
        }
    }
    return false;
}

}  // namespace

// Allows one stage past the zero-based best_stage: 0 gives stage 1, 4 gives stage 5, and 7 or more
// stays at kPracticeStages. The lower bound keeps stage 1 open whatever the record holds.
int Practice::MaxStage(const tmy& my) {
    return std::clamp(static_cast<int>(my.best_stage) + 1, 1, kPracticeStages);
}

bool Practice::OnSelectScreen(const Game& g) const {
    return g.ui.Visible(Ctl::start_box) && g.ui.Visible(Ctl::start_box2);
}

void Practice::StepStage(Game& g, int step) {
    g.media.PlaySound(1, "sel.wav");
    stage_ = std::clamp(stage_ + step, 1, MaxStage(g.st.my));
}

// A false return leaves the key to the game's own handler, so each path here decides whether the
// game still sees it.
bool Practice::TakeKey(Game& g, int key) {
    GameState& st = g.st;
    // A practice run's game over leads back to the select screen, not the title.
    if (running_ && key == kKeyX && st.game_over && !st.paused) {
        End(g);
        return true;
    }
    if (!OnSelectScreen(g)) return false;
    // The choice outlives a visit to the select screen while the limit follows the records, so it
    // is brought back into range before a key uses it.
    stage_ = std::clamp(stage_, 1, MaxStage(st.my));
    if (key == kKeyP) {
        g.media.PlaySound(1, "sel.wav");
        chosen_ = !chosen_;
        // Switching practice on puts Left/Right on the stage line at once; switching it off hands
        // them back to the cats.
        stage_line_ = chosen_;
        return true;
    }
    if (!chosen_) return false;
    switch (key) {
        case kKeyUp: stage_line_ = false; return true;
        case kKeyDown: stage_line_ = true; return true;
        case kKeyLeft:
        case kKeyRight:
            // With the cats chosen, Left/Right pass through so that the game moves its own
            // selection.
            if (!stage_line_) return false;
            StepStage(g, key == kKeyLeft ? -1 : 1);
            return true;
        case kKeyEnter: Start(g, st.sel_cat); return true;
        default: return false;
    }
}

bool Practice::TakeClick(Game& g, Ctl control, int x, int y) {
    if (!OnSelectScreen(g)) return false;
    if (kPracticeToggle.Has(x, y)) return TakeKey(g, kKeyP);
    if (!chosen_) return false;
    if (kPracticeStageLine.Has(x, y)) {
        stage_line_ = true;
        // The outer thirds step down and up; the middle third only selects the line. The right
        // edge is measured from x2, so pixels lost in the division fall to the middle.
        const int third = (kPracticeStageLine.x2 - kPracticeStageLine.x1) / 3;
        if (x < kPracticeStageLine.x1 + third) StepStage(g, -1);
        if (x >= kPracticeStageLine.x2 - third) StepStage(g, 1);
        return true;
    }
    int cat = 0;
    if (!IsPortrait(control, cat)) return false;
    Start(g, cat);
    return true;
}

void Practice::Start(Game& g, int cat) {
    if (cat < 0 || cat >= kCats) return;
    GameState& st = g.st;
    // The records are copied before StartGame can change them; End puts this copy back.
    saved_ = st.my;
    running_ = true;
    StartGame(g, cat);
    if (stage_ > 1) {
        // The game counts stages from 0, so practice stage 3 is stored as 2. Stage 1 needs no
        // change after StartGame; a later one is set first, then its music is asked for.
        st.my.stage = stage_ - 1;
        PlayStageMusic(g);
    }
}

void Practice::End(Game& g) {
    GameState& st = g.st;
    running_ = false;
    // Restores the whole record, dropping whatever the run scored or reached, before the select
    // screen and the cat's profile are shown from it.
    st.my = saved_;
    // As after a game over: the game ignores the run's keys until the next start.
    st.game_over = true;
    st.fire_x = 0;
    g.ui.Show(Ctl::start_box);
    OpenSelectScreen(g);
    ShowCatProfile(g, st.sel_cat);
}

void Practice::BeforeTick(Game& g) {
    // Tests for the exact km, before the tick runs, so the run ends on this frame and never enters
    // the next stage.
    if (running_ && g.st.my.km == kTallyOver) End(g);
}

void Practice::DrawLine(const Game& g, Canvas& c) const {
    if (!g.ui.Showing(Ctl::start_box2)) return;
    ScreenButton(c, kPracticeToggle, chosen_ ? "P  ステージ練習 ON" : "P  ステージ練習", 13,
                 chosen_);
    if (!chosen_) return;
    const int top = MaxStage(g.st.my);
    // Drawing is const, so the choice is clamped in a local copy and stage_ stays as it was.
    const int stage = std::clamp(stage_, 1, top);
    // At either end of the range a full-width space stands in for the arrow, which keeps the text
    // from shifting as the stage changes.
    const std::string text = std::string(stage > 1 ? "◀" : "　") + "  STAGE " +
                             std::to_string(stage) + " / " + std::to_string(top) + "  " +
                             (stage < top ? "▶" : "　");
    ScreenButton(c, kPracticeStageLine, text, 13, stage_line_);
}

void Practice::Tick(FrontEnd& fe) { BeforeTick(fe.game()); }

void Practice::Draw(FrontEnd& fe, Canvas& c) { DrawLine(fe.game(), c); }

bool Practice::Key(FrontEnd& fe, int key) { return TakeKey(fe.game(), key); }

bool Practice::MouseDown(FrontEnd& fe, int x, int y) {
    return TakeClick(fe.game(), fe.HitTest(x, y), x, y);
}

}  // namespace karnea
