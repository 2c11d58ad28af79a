// best_runs_table.hpp -- the screen of the table of best runs: one cat's ten best, each row's
// kept replay watched from it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/canvas.hpp"
#include "ui/best_runs.hpp"
#include "ui/screens/window_screen.hpp"

namespace karnea {

// The screen of the table: Left/Right change the cat, Up/Down the row, Enter (or Z) watches
// the row's replay, Escape (or X) goes back.
class BestRunsScreen final : public WindowScreen {
public:
    enum class Action { kNone, kBack, kWatch };
    // Opens the watch of a row's replay on top of the stack; false, with why for the player,
    // when it cannot be watched.
    using Watch = std::function<bool(FrontEnd&, const std::string& file, std::string& why)>;
    explicit BestRunsScreen(Watch watch = nullptr) : watch_(std::move(watch)) {}

    // has_replay: whether a kept replay of that file name exists; shown: whether cat i is
    // unlocked (a locked cat's name stays hidden).
    void Open(std::vector<BestRun> rows, int cat, std::string report,
              std::function<bool(const std::string&)> has_replay, std::function<bool(int)> shown);
    Action Key(int key);
    Action Click(int x, int y);
    void Wheel(int steps);
    void Draw(Canvas& c) const;
    // The replay file of the row under the cursor (kWatch).
    std::string ChosenReplay() const;
    int cat() const { return cat_; }
    int row() const { return row_; }
    int row_count() const { return static_cast<int>(shown_rows_.size()); }
    void SetNote(std::string note) { note_ = std::move(note); }

    // On the stack: over the whole window, beside the game.
    bool BesideGame() const override { return true; }
    bool Covers() const override { return true; }
    bool Key(FrontEnd& fe, int key) override;
    bool MouseDown(FrontEnd& fe, int x, int y) override;
    bool Wheel(FrontEnd&, int steps) override {
        Wheel(steps);
        return true;
    }
    void Draw(FrontEnd&, Canvas& c) override { Draw(c); }

private:
    void Act(FrontEnd& fe, Action action);
    Watch watch_;
    void SelectCat(int cat);
    std::vector<BestRun> rows_;
    std::vector<BestRun> shown_rows_;
    std::vector<bool> watchable_;
    std::function<bool(const std::string&)> has_replay_;
    std::function<bool(int)> shown_;
    int cat_ = 0;
    int row_ = 0;
    std::string note_;  // the damaged-lines report, or why a replay could not be watched
};

}  // namespace karnea
