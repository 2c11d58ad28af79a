// best_runs.hpp -- the screen that shows one cat's table of best runs (the file, highscores.txt,
// is keep/highscores.hpp's).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "keep/highscores.hpp"
#include "platform/canvas.hpp"
#include "ui/extra_draw.hpp"

namespace karnea {

// The screen of the table: Left/Right change the cat, Up/Down the row, Enter (or Z) watches
// the row's replay, Escape (or X) goes back.
class BestRunsScreen {
public:
    enum class Action { kNone, kBack, kWatch };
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

private:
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
