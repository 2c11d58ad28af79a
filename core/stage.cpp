// stage.cpp -- the stage tally with its awards, and NextStage: zoom wipe, next stage, game clear.
#include "core/stage.hpp"

#include <array>
#include <string>
#include <string_view>

#include "core/pools.hpp"
#include "core/schedule.hpp"

namespace karnea {

namespace {

std::string Num(i32 v) { return std::to_string(v); }

bool Always(const GameState&) { return true; }
bool ComboOf500(const GameState& st) { return st.max_combo >= 500; }
bool NoMiss(const GameState& st) { return st.my.miss_count == 0; }

std::string ClearBonusText(const GameState&) { return "<<CLEAR BONUS>> HP+1 エナジー+1"; }
std::string MaxComboText(const GameState& st) {
    return "最大コンボ数：" + Num(st.max_combo) + "Combo";
}
std::string ComboBonusText(const GameState&) { return "<<COMBO BONUS>> HP+1 エナジー+1"; }
std::string ShotCountText(const GameState& st) {
    return "出弾総数：" + Num(st.my.shot_count) + "発";
}
std::string PenaltyText(const GameState& st) {
    return "　　減点：－" + Num(st.my.shot_count * 100) + "点";
}
std::string NoMissText(const GameState&) { return "<<NoMiss BONUS>> エナジー+1"; }

void HpAndEnergy(GameState& st) {
    st.my.energy += 1;
    st.my.hp += 1;
}
// The penalty may take the score below zero.
void ShotPenalty(GameState& st) { st.my.score -= st.my.shot_count * 100; }
void Energy(GameState& st) { st.my.energy += 1; }

// One line of the tally: drawn on every frame from its distance on while it is shown; its
// award once, on the frame at award_at.
struct TallyLine {
    i32 from;
    i32 y;
    bool (*shown)(const GameState&);
    std::string (*text)(const GameState&);
    i32 award_at;
    void (*award)(GameState&);
};

constexpr std::array<TallyLine, 6> kTally{{
    {1010, 30, Always, ClearBonusText, 1015, HpAndEnergy},
    {1020, 50, Always, MaxComboText, 0, nullptr},
    {1030, 70, ComboOf500, ComboBonusText, 1030, HpAndEnergy},
    {1040, 90, Always, ShotCountText, 0, nullptr},
    {1050, 110, Always, PenaltyText, 1050, ShotPenalty},
    {1060, 130, NoMiss, NoMissText, 1060, Energy},
}};

constexpr std::array<std::string_view, 5> kStageMusic{"1.mid", "newpower.mid", "trueearth.mid",
                                                      "hito.mid", "hosi.mid"};

constexpr int kWipeSteps = 61;

// The field zooms in on itself, shown after every step; this blocks the frame.
void ZoomWipe(Game& g) {
    Canvas& cg = g.sf.cg;
    for (int i = 0; i < kWipeSteps; ++i) {
        cg.StretchCopy(0, 0, kFieldWidth, kFieldHeight, cg.image(), 10, 10, 290, 390);
        g.host.Sleep(1);
        g.host.Repaint();
    }
}

void StartNextStage(Game& g) {
    GameState& st = g.st;
    tmy& my = st.my;
    my.stage += 1;
    my.km = 0;
    my.miss_count = 0;
    my.shot_count = 0;
    st.combo = 0;
    st.lv_bonus = 0;
    st.max_combo = 0;
    SpawnEffect(st, my.x, my.y, "", 12);
    g.media.PlaySound(1, "start.wav");
    PlayStageMusic(g);
}

void EnterEnding(Game& g) {
    GameState& st = g.st;
    st.my.stage = kEndingStage;
    st.my.km = 0;
    st.game_over = true;
    st.ending = true;
    st.my.hp = 0;
    st.my.invuln = 0;
    g.media.PlayMusic("end.mid");
}

}  // namespace

void PlayStageMusic(Game& g) {
    g.media.PlayMusic(kStageMusic[static_cast<std::size_t>(g.st.rand(5))]);
}

void DrawTallyTexts(Game& g) {
    GameState& st = g.st;
    const i32 km = st.my.km;
    // The frame has just set bak's clear brush, 12 pt font and this frame's flicker colour.
    for (const TallyLine& line : kTally) {
        if (km < line.from || !line.shown(st)) continue;
        if (line.award != nullptr && km == line.award_at) line.award(st);
        g.sf.bak.TextOut(10, line.y, line.text(st));
    }
}

void NextStage(Game& g) {
    ZoomWipe(g);
    if (g.st.my.stage < 6) {
        StartNextStage(g);
        return;
    }
    // Frames go on under the box, the distance counting on past 1080; the ending starts when
    // it is closed.
    g.host.ShowMessage("GAME CLEAR!!", MessageButtons::kOk,
                       [&g](MessageAnswer) { EnterEnding(g); });
}

}  // namespace karnea
