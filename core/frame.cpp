// frame.cpp -- the frame gate, GameTick and the fourteen steps of StepFrame, in order.
#include "core/frame.hpp"

#include "core/bullets.hpp"
#include "core/cat.hpp"
#include "core/effects.hpp"
#include "core/enemies.hpp"
#include "core/stage.hpp"
#include "core/stars.hpp"
#include "core/status_panel.hpp"
#include "platform/exact_double.hpp"

namespace karnea {

namespace {

void ClearSurface(Canvas& c) {
    c.SetBrushColor(0x000000);
    c.SetPenColor(0x000000);
    c.FillRect(0, 0, kFieldWidth, kFieldHeight);
}

// Text on bak: no background, 12 pt, white or lime for the whole frame.
void SetupLayerText(GameState& st, Canvas& bak) {
    bak.SetBrushStyle(BrushStyle::kClear);
    bak.SetFontSize(12);
    bak.SetFontColor(st.rand(2) == 0 ? 0xFFFFFF : 0x00FF00);
}

}  // namespace

void InitSurfaces(Surfaces& sf, FontLibrary* fonts) {
    for (Canvas* c : {&sf.cg, &sf.bak, &sf.bak2}) {
        c->Resize(kFieldWidth, kFieldHeight);
        c->SetFontLibrary(fonts);
    }
}

// The next deadline is counted from the present time, not from the old deadline, so a late tick
// pushes back the frames after it and missed ones are not made up. next_frame_at starts at 0,
// which lets the first tick through.
void RunFrameGate(Game& g) {
    if (g.clock.NowDays() > g.st.next_frame_at) {
        g.st.next_frame_at = ExactSum(g.clock.NowDays(), kFrameGateDays);
        if (!g.st.paused) GameTick(g);
    }
}

void GameTick(Game& g) {
    GameState& st = g.st;
    tmy& my = st.my;
    if (g.ui.Visible(Ctl::start_box)) return;

    st.frame_no += 1;
    // The schedule takes frame_no modulo a row's period, so a period that does not divide 1000
    // loses its beat here: Every(60) fires at 960 and again at 0, only 40 frames later.
    if (st.frame_no > 999) st.frame_no = 0;

    my.km += 1;
    // From 999 the distance goes to 1000, and then each 1001 is put back. Only a value set past
    // 1009 counts on.
    if (my.km >= 1000 && my.km <= 1009) my.km = 1000;  // the distance waits for the boss

    if (my.stage > my.best_stage) my.best_stage = my.stage;

    // Clamped ahead of the frame's steps, so a pickup in StepItems can leave hp at 10 until the
    // next tick.
    if (my.energy > my.energy_max) my.energy = my.energy_max;
    if (my.hp > 9) my.hp = 9;

    RefreshStatusText(g);
    DecayCombo(g);
    DecayLevelBonus(g);
    RefreshLevelText(g);

    StepFrame(g);
}

void StepFrame(Game& g) {
    GameState& st = g.st;
    Surfaces& sf = g.sf;

    ClearSurface(sf.cg);
    ClearSurface(sf.bak);
    ClearSurface(sf.bak2);
    StepStars(st, sf.cg);
    SetupLayerText(st, sf.bak);
    DrawTallyTexts(g);
    StepCat(g);
    StepShots(g);
    StepSchedule(g);
    StepItems(g);
    StepEnemies(g);
    StepEffects(g);
    sf.cg.OrCopy(sf.bak);
    StepBullets(g);
    sf.cg.OrCopy(sf.bak2);
    // Tested after the last layer is merged, so a stage change never falls between two steps of
    // one frame.
    if (st.my.km == kStageEndKm) NextStage(g);
}

}  // namespace karnea
