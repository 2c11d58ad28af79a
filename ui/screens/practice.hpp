// practice.hpp -- stage practice from the select screen: one stage flown from its start, which
// leaves the records as they were and ends at the stage's tally, back on the select screen.
#pragma once

#include "core/game.hpp"
#include "ui/screens/screen_look.hpp"
#include "ui/screens/window_screen.hpp"

namespace karnea {

constexpr int kPracticeStages = 7;

// Always on the front end's stack, under the boxes: it acts only on the select screen and in a
// practice run.
class Practice final : public WindowScreen {
public:
    // Practice chosen on the select screen (P): the next start is a practice run. And the
    // stage chosen, 1..MaxStage.
    bool chosen() const { return chosen_; }
    int stage() const { return stage_; }
    // A practice run is under way.
    bool running() const { return running_; }
    // The records as they were when the practice run started (what a close must save).
    const tmy& saved() const { return saved_; }
    // The last stage that may be practised: the best stage reached, at most the seventh.
    static int MaxStage(const tmy& my);

    // A key before the game's handler; true when practice took it.
    bool TakeKey(Game& g, int key);
    // A mouse press before the game's handler (the practice line, a portrait in practice).
    bool TakeClick(Game& g, Ctl control, int x, int y);
    // At the start of a tick: a practice run ends when its stage's tally is over.
    void BeforeTick(Game& g);
    // The practice line under the portraits, while the select screen shows.
    void DrawLine(const Game& g, Canvas& c) const;

    // On the stack: the same for the front end's game.
    bool Key(FrontEnd& fe, int key) override;
    bool MouseDown(FrontEnd& fe, int x, int y) override;
    void Tick(FrontEnd& fe) override;
    void Draw(FrontEnd& fe, Canvas& c) override;

    // Starts a practice run of stage() with this cat (public for tests).
    void Start(Game& g, int cat);

private:
    void End(Game& g);
    bool OnSelectScreen(const Game& g) const;
    void StepStage(Game& g, int step);
    bool chosen_ = false;
    bool stage_line_ = false;  // Left/Right pick the stage instead of the cat
    int stage_ = 1;
    bool running_ = false;
    tmy saved_;
};

}  // namespace karnea
