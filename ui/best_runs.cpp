// best_runs.cpp -- the screen of one cat's table of best runs.
#include "ui/best_runs.hpp"

#include <algorithm>
#include <utility>

#include "core/cat_table.hpp"
#include "ui/front_end.hpp"

namespace karnea {

namespace {

std::string StageText(int stage) { return stage >= 8 ? "ALL" : std::to_string(stage); }

// The screen's places.
constexpr int kRowTop = 76;
constexpr int kRowHeight = 26;
constexpr ExtraBox kPrevCat{24, 18, 64, 40};
constexpr ExtraBox kNextCat{410, 18, 450, 40};
constexpr ExtraBox kWatchButton{164, 396, 304, 414};
constexpr ExtraBox kBackButton{316, 396, 452, 414};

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
    SelectCat(std::clamp(cat, 0, kCats - 1));
}

void BestRunsScreen::SelectCat(int cat) {
    cat_ = (cat + kCats) % kCats;
    shown_rows_ = RowsOfCat(rows_, cat_);
    watchable_.clear();
    for (const BestRun& r : shown_rows_) {
        watchable_.push_back(r.replay != "-" && has_replay_ && has_replay_(r.replay));
    }
    row_ = 0;
}

BestRunsScreen::Action BestRunsScreen::Key(int key) {
    switch (key) {
        case kKeyLeft: SelectCat(cat_ - 1); break;
        case kKeyRight: SelectCat(cat_ + 1); break;
        case kKeyUp: row_ = std::max(0, row_ - 1); break;
        case kKeyDown: row_ = std::clamp(row_ + 1, 0, std::max(0, row_count() - 1)); break;
        case kKeyEnter:
        case kKeyZ:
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
    if (kPrevCat.Has(x, y)) return Key(kKeyLeft);
    if (kNextCat.Has(x, y)) return Key(kKeyRight);
    if (kWatchButton.Has(x, y)) return Key(kKeyEnter);
    if (kBackButton.Has(x, y)) return Action::kBack;
    if (x >= 24 && x < 452 && y >= kRowTop) {
        const int row = (y - kRowTop) / kRowHeight;
        if (row < row_count()) {
            // A click on the chosen row watches it; on another row chooses that one.
            if (row == row_) return Key(kKeyEnter);
            row_ = row;
        }
    }
    return Action::kNone;
}

void BestRunsScreen::Wheel(int steps) {
    row_ = std::clamp(row_ - steps, 0, std::max(0, row_count() - 1));
}

std::string BestRunsScreen::ChosenReplay() const {
    return row_ < row_count() ? shown_rows_[static_cast<std::size_t>(row_)].replay : "";
}

void BestRunsScreen::Draw(Canvas& c) const {
    ExtraPage(c);
    const bool known = !shown_ || shown_(cat_);
    const std::string name =
        known ? std::string(CatTable[static_cast<std::size_t>(cat_)].name) : "？？？";
    ExtraText(c, 76, 18, "BEST RUNS", kExtraLime, 18);
    ExtraText(c, 200, 20, name, kExtraYellow, 16);
    ExtraButton(c, kPrevCat, "◀", 14);
    ExtraButton(c, kNextCat, "▶", 14);
    const int cols[] = {28, 60, 170, 228, 296};
    ExtraText(c, cols[0], 54, "#", kExtraDim, 12);
    ExtraText(c, cols[1], 54, "SCORE", kExtraDim, 12);
    ExtraText(c, cols[2], 54, "STAGE", kExtraDim, 12);
    ExtraText(c, cols[3], 54, "COMBO", kExtraDim, 12);
    ExtraText(c, cols[4], 54, "DATE", kExtraDim, 12);
    if (shown_rows_.empty()) ExtraText(c, 60, kRowTop + 4, "まだ記録がありません", kExtraDim, 14);
    for (std::size_t i = 0; i < shown_rows_.size(); ++i) {
        const BestRun& r = shown_rows_[i];
        const int y = kRowTop + static_cast<int>(i) * kRowHeight;
        const bool chosen = static_cast<int>(i) == row_;
        if (chosen) {
            c.SetBrushStyle(BrushStyle::kSolid);
            c.SetBrushColor(0x004600);
            c.FillRect(24, y, 452, y + kRowHeight - 2);
        }
        const Color colour = chosen ? kExtraYellow : kExtraLime;
        ExtraText(c, cols[0], y + 4, std::to_string(i + 1), colour, 14);
        ExtraText(c, cols[1], y + 4, std::to_string(r.score) + "pt.", colour, 14);
        ExtraText(c, cols[2] + 12, y + 4, StageText(r.stage), colour, 14);
        ExtraText(c, cols[3], y + 4, std::to_string(r.max_combo), colour, 14);
        ExtraText(c, cols[4], y + 5, r.date.substr(0, 16), colour, 12, false);
        if (watchable_[i]) ExtraText(c, 436, y + 4, "▶", colour, 12);
    }
    if (!note_.empty()) ExtraText(c, 28, 370, note_, kExtraYellow, 12, false);
    ExtraText(c, 28, 398, "←→ 猫  ↑↓ 選ぶ", kExtraDim, 12);
    ExtraButton(c, kWatchButton, "▶ 再生 Enter", 13);
    ExtraButton(c, kBackButton, "BACK  Esc", 13);
}

}  // namespace karnea
