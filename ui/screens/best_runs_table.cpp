// best_runs_table.cpp -- the table's screen: a cat's rows, the keys and clicks, the watch.
#include "ui/screens/best_runs_table.hpp"

#include <algorithm>
#include <utility>

#include "core/cat_table.hpp"
#include "ui/actions.hpp"
#include "ui/screens/screen_look.hpp"

namespace karnea {

namespace {

// Lists one cat's best runs at a time and turns keys, clicks and wheel steps into cursor moves or
// an Action. Open stores the rows and callbacks, then SelectCat filters the rows and builds a
// parallel list of which of them can be watched, so both share one index. Key and Click without a
// FrontEnd change only this object and report an Action; the FrontEnd handlers pass it to Act,
// which closes the screen or calls the watch callback.
std::string StageText(int stage) { return stage >= 8 ? "ALL" : std::to_string(stage); }

}  // namespace

void BestRunsScreen::Open(std::vector<BestRun> rows, int cat, std::string report,
                          std::function<bool(const std::string&)> has_replay,
                          std::function<bool(int)> shown) {
    rows_ = std::move(rows);
    note_ = std::move(report);
    // What the last run's end had to say about the file is newer than what its reading says.
    if (std::string unseen = TakeUnseenBestRunsNote(); !unseen.empty()) note_ = std::move(unseen);
    has_replay_ = std::move(has_replay);
    shown_ = std::move(shown);
    // Comes last because SelectCat reads rows_ and has_replay_. A cat out of range is clamped to
    // the nearest end here, while the arrow keys wrap.
    SelectCat(std::clamp(cat, 0, kCats - 1));
}

void BestRunsScreen::SelectCat(int cat) {
    // Adding kCats keeps the left side of % from going negative: Left from cat 0 passes -1 and
    // gives kCats - 1.
    cat_ = (cat + kCats) % kCats;
    shown_rows_ = RowsOfCat(rows_, cat_);
    watchable_.clear();
    for (const BestRun& r : shown_rows_) {
        // A replay of "-" or a missing has_replay_ makes the row unwatchable. The answer is kept
        // until the next SelectCat, so Draw need not ask again.
        watchable_.push_back(r.replay != "-" && has_replay_ && has_replay_(r.replay));
    }
    row_ = 0;
}

BestRunsScreen::Action BestRunsScreen::Key(int key) {
    switch (key) {
        case kKeyLeft: SelectCat(cat_ - 1); break;
        case kKeyRight: SelectCat(cat_ + 1); break;
        case kKeyUp: row_ = std::max(0, row_ - 1); break;
        // With no rows the upper bound is max(0, -1) = 0, so row_ stays 0; with three rows it
        // stops at 2.
        case kKeyDown: row_ = std::clamp(row_ + 1, 0, std::max(0, row_count() - 1)); break;
        case kKeyEnter:
        case kKeyZ:
            // The count is tested first because row_ is 0 even when the table is empty and
            // watchable_ has no element.
            if (row_ < row_count() && watchable_[static_cast<std::size_t>(row_)]) {
                return Action::kWatch;
            }
            if (row_ < row_count()) note_ = "この記録のリプレイは残っていません";
            break;
        case kKeyEscape:
        case kKeyX: return Action::kBack;
        default: break;
    }
    return Action::kNone;
}

BestRunsScreen::Action BestRunsScreen::Click(int x, int y) {
    if (kPrevCatButton.Has(x, y)) return Key(kKeyLeft);
    if (kNextCatButton.Has(x, y)) return Key(kKeyRight);
    if (kPageWatchButton.Has(x, y)) return Key(kKeyEnter);
    if (kPageBackButton.Has(x, y)) return Action::kBack;
    // The y test must precede the division, which truncates toward zero and would take a point
    // just above the table for row 0.
    if (x >= kPageRowLeft && x < kPageRowRight && y >= kTableRowTop) {
        const int row = (y - kTableRowTop) / kTableRowHeight;
        if (row < row_count()) {
            // A click on the chosen row watches it; on another row chooses that one.
            if (row == row_) return Key(kKeyEnter);
            row_ = row;
        }
    }
    return Action::kNone;
}

void BestRunsScreen::Wheel(int steps) {
    // Positive steps move the cursor up; it stops at both ends.
    row_ = std::clamp(row_ - steps, 0, std::max(0, row_count() - 1));
}

std::string BestRunsScreen::ChosenReplay() const {
    // Empty when there are no rows. Act asks for it only on kWatch, which Key returns only for a
    // watchable row.
    return row_ < row_count() ? shown_rows_[static_cast<std::size_t>(row_)].replay : "";
}

void BestRunsScreen::Draw(Canvas& c) const {
    ScreenPage(c);
    // Without a shown_ callback every cat's name is shown.
    const bool known = !shown_ || shown_(cat_);
    const std::string name =
        known ? std::string(CatTable[static_cast<std::size_t>(cat_)].name) : "？？？";
    ScreenText(c, 76, 18, "BEST RUNS", kLime, 18);
    ScreenText(c, 200, 20, name, kChosenYellow, 16);
    ScreenButton(c, kPrevCatButton, "◀", 14);
    ScreenButton(c, kNextCatButton, "▶", 14);
    const int cols[] = {28, 60, 170, 228, 296};
    ScreenText(c, cols[0], 54, "#", kDimGreen, 12);
    ScreenText(c, cols[1], 54, "SCORE", kDimGreen, 12);
    ScreenText(c, cols[2], 54, "STAGE", kDimGreen, 12);
    ScreenText(c, cols[3], 54, "COMBO", kDimGreen, 12);
    ScreenText(c, cols[4], 54, "DATE", kDimGreen, 12);
    if (shown_rows_.empty())
        ScreenText(c, 60, kTableRowTop + 4, "まだ記録がありません", kDimGreen, 14);
    for (std::size_t i = 0; i < shown_rows_.size(); ++i) {
        const BestRun& r = shown_rows_[i];
        const int y = kTableRowTop + static_cast<int>(i) * kTableRowHeight;
        const bool chosen = static_cast<int>(i) == row_;
        if (chosen) ChosenRow(c, y, kTableRowHeight);
        const Color colour = chosen ? kChosenYellow : kLime;
        ScreenText(c, cols[0], y + 4, std::to_string(i + 1), colour, 14);
        ScreenText(c, cols[1], y + 4, std::to_string(r.score) + "pt.", colour, 14);
        ScreenText(c, cols[2] + 12, y + 4, StageText(r.stage), colour, 14);
        ScreenText(c, cols[3], y + 4, std::to_string(r.max_combo), colour, 14);
        // At most the first 16 characters; substr returns a shorter date whole.
        ScreenText(c, cols[4], y + 5, r.date.substr(0, 16), colour, 12, false);
        if (watchable_[i]) ScreenText(c, 436, y + 4, "▶", colour, 12);
    }
    if (!note_.empty())
        ScreenText(c, kPageTextLeft, kTableNoteTop, note_, kChosenYellow, 12, false);
    ScreenText(c, kPageTextLeft, kPageHintTop, "←→ 猫  ↑↓ 選ぶ", kDimGreen, 12);
    ScreenButton(c, kPageWatchButton, "▶ 再生 Enter", 13);
    ScreenButton(c, kPageBackButton, "BACK  Esc", 13);
}

bool BestRunsScreen::Key(FrontEnd& fe, int key) {
    Act(fe, Key(key));
    return true;
}

bool BestRunsScreen::MouseDown(FrontEnd& fe, int x, int y) {
    Act(fe, Click(x, y));
    return true;
}

void BestRunsScreen::Act(FrontEnd& fe, Action action) {
    switch (action) {
        case Action::kBack: Close(); break;
        case Action::kWatch: {
            std::string why;
            // The note is replaced only when the watch fails, with the reason it gave.
            if (watch_ && !watch_(fe, ChosenReplay(), why)) note_ = why;
            break;
        }
        case Action::kNone: break;
    }
}

}  // namespace karnea
