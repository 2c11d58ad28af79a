// best_runs.cpp -- highscores.txt read, ordered and written; the screen of one cat's table.
#include "ui/best_runs.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <utility>

#include "core/cat_table.hpp"
#include "platform/files.hpp"
#include "ui/front_end.hpp"
#include "ui/text_scan.hpp"

namespace karnea {

namespace {

constexpr std::size_t kMaxFileBytes = 1 << 20;

template <typename T>
bool Number(std::string_view s, T& v) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) return out;
        start = tab + 1;
    }
}

bool ReadRun(std::string_view line, BestRun& run) {
    const std::vector<std::string_view> f = Fields(line);
    if (f.size() != 6) return false;
    if (!Number(f[0], run.cat) || run.cat < 0 || run.cat >= kCats) return false;
    if (!Number(f[1], run.score) || run.score < 0) return false;
    if (!Number(f[2], run.stage) || run.stage < 1 || run.stage > 8) return false;
    if (!Number(f[3], run.max_combo) || run.max_combo < 0) return false;
    if (f[4].empty() || f[5].empty()) return false;
    // A date or a file name holds no control character (a CR would be lost on writing).
    for (const std::string_view text : {f[4], f[5]}) {
        for (const char c : text) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
        }
    }
    run.date = std::string(f[4]);
    run.replay = std::string(f[5]);
    return true;
}

// Better first: the higher score, then the earlier date.
bool Better(const BestRun& a, const BestRun& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.date < b.date;
}

std::string StageText(int stage) { return stage >= 8 ? "ALL" : std::to_string(stage); }

// The screen's places.
constexpr int kRowTop = 76;
constexpr int kRowHeight = 26;
constexpr ScreenBox kPrevCat{24, 18, 64, 40};
constexpr ScreenBox kNextCat{410, 18, 450, 40};
constexpr ScreenBox kWatchButton{164, 396, 304, 414};
constexpr ScreenBox kBackButton{316, 396, 452, 414};

}  // namespace

BestRunsText ParseBestRuns(std::string_view text) {
    BestRunsText out;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int number = 0;
    TextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        number = lines.number();
        BestRun run;
        if (ReadRun(line, run)) {
            out.rows.push_back(run);
        } else if (out.damaged++ == 0) {
            out.first_bad = number;
        }
    }
    return out;
}

std::string FormatBestRuns(const std::vector<BestRun>& rows) {
    std::string t = "# karnea6 best runs, one a line: cat\tscore\tstage\tmax combo\tdate\treplay\n";
    for (const BestRun& r : rows) {
        t += std::to_string(r.cat) + '\t' + std::to_string(r.score) + '\t' +
             std::to_string(r.stage) + '\t' + std::to_string(r.max_combo) + '\t' + r.date + '\t' +
             r.replay + '\n';
    }
    return t;
}

int InsertBestRun(std::vector<BestRun>& rows, const BestRun& run) {
    rows.push_back(run);
    std::stable_sort(rows.begin(), rows.end(), [](const BestRun& a, const BestRun& b) {
        if (a.cat != b.cat) return a.cat < b.cat;
        return Better(a, b);
    });
    int rank = 0;
    int kept = 0;
    std::vector<BestRun> out;
    for (const BestRun& r : rows) {
        kept = !out.empty() && out.back().cat == r.cat ? kept + 1 : 1;
        if (kept > kBestRunsPerCat) continue;
        if (r == run && rank == 0) rank = kept;
        out.push_back(r);
    }
    rows = std::move(out);
    return rank;
}

std::vector<BestRun> RowsOfCat(const std::vector<BestRun>& rows, int cat) {
    std::vector<BestRun> out;
    for (const BestRun& r : rows) {
        if (r.cat == cat) out.push_back(r);
    }
    std::stable_sort(out.begin(), out.end(), Better);
    if (out.size() > static_cast<std::size_t>(kBestRunsPerCat)) out.resize(kBestRunsPerCat);
    return out;
}

BestRunsLoad ReadBestRuns(FileOps& io, const std::string& path) {
    BestRunsLoad load;
    std::string error;
    if (!io.ReadAll(path, kMaxFileBytes, load.bytes, error)) {
        load.bytes.clear();
        if (io.Exists(path)) {
            load.may_save = false;
            load.report = std::string(kBestRunsFile) + ": " + error +
                          "; it is left as it is, and no run is added to it";
        }
        return load;
    }
    BestRunsText parsed = ParseBestRuns(load.bytes);
    load.damaged = parsed.damaged;
    if (parsed.damaged > 0) {
        load.report = std::string(kBestRunsFile) + ": " + std::to_string(parsed.damaged) +
                      " damaged line(s) skipped (the first is line " +
                      std::to_string(parsed.first_bad) + ")";
    }
    load.rows = std::move(parsed.rows);
    return load;
}

std::vector<BestRun> LoadBestRuns(const std::string& path, std::string& report) {
    BestRunsLoad load = ReadBestRuns(SystemFileOps(), path);
    report = std::move(load.report);
    return std::move(load.rows);
}

bool SaveBestRuns(const std::string& path, const std::vector<BestRun>& rows, std::string& error) {
    return ReplaceWholeFile(path, FormatBestRuns(rows), error);
}

namespace {

// Set by a run's end, taken by the table's screen: both on the main thread.
std::string unseen_note;

// AddBestRunToFile; `screen` is the note made short for the table's screen.
bool AddRun(FileOps& io, const std::string& folder, const BestRun& run, std::string& note,
            std::string& screen) {
    note.clear();
    const std::string path = folder + "/" + kBestRunsFile;
    BestRunsLoad load = ReadBestRuns(io, path);
    if (!load.may_save) {
        note = load.report;
        screen = std::string(kBestRunsFile) + " cannot be read: no run is added to it";
        return false;
    }
    if (load.damaged > 0) {
        const std::string copy = KeepCopy(io, folder, kBestRunsFile, load.bytes, kMaxFileBytes);
        if (copy.empty()) {
            note = load.report + "; no copy of it could be kept, so it is left as it is and " +
                   "the run is not added to it";
            screen = "damaged table left as it is: no copy of it could be kept";
            return false;
        }
        note = load.report + "; the file as it was is kept in " + copy;
        screen = "damaged lines dropped; a copy is in " + copy;
    }
    InsertBestRun(load.rows, run);
    std::string error;
    if (!ReplaceFile(io, path, FormatBestRuns(load.rows), error)) {
        const std::string why = std::string("cannot write ") + kBestRunsFile + ": " + error;
        note += (note.empty() ? "" : "; ") + why;
        screen = why;
        return false;
    }
    return true;
}

}  // namespace

std::string TakeUnseenBestRunsNote() { return std::exchange(unseen_note, std::string()); }

bool AddBestRunToFile(FileOps& io, const std::string& folder, const BestRun& run,
                      std::string& note) {
    std::string screen;
    const bool added = AddRun(io, folder, run, note, screen);
    if (!screen.empty()) unseen_note = screen;
    return added;
}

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
    ScreenPage(c);
    const bool known = !shown_ || shown_(cat_);
    const std::string name =
        known ? std::string(CatTable[static_cast<std::size_t>(cat_)].name) : "？？？";
    ScreenText(c, 76, 18, "BEST RUNS", kLime, 18);
    ScreenText(c, 200, 20, name, kChosenYellow, 16);
    ScreenButton(c, kPrevCat, "◀", 14);
    ScreenButton(c, kNextCat, "▶", 14);
    const int cols[] = {28, 60, 170, 228, 296};
    ScreenText(c, cols[0], 54, "#", kDimGreen, 12);
    ScreenText(c, cols[1], 54, "SCORE", kDimGreen, 12);
    ScreenText(c, cols[2], 54, "STAGE", kDimGreen, 12);
    ScreenText(c, cols[3], 54, "COMBO", kDimGreen, 12);
    ScreenText(c, cols[4], 54, "DATE", kDimGreen, 12);
    if (shown_rows_.empty()) ScreenText(c, 60, kRowTop + 4, "まだ記録がありません", kDimGreen, 14);
    for (std::size_t i = 0; i < shown_rows_.size(); ++i) {
        const BestRun& r = shown_rows_[i];
        const int y = kRowTop + static_cast<int>(i) * kRowHeight;
        const bool chosen = static_cast<int>(i) == row_;
        if (chosen) {
            c.SetBrushStyle(BrushStyle::kSolid);
            c.SetBrushColor(0x004600);
            c.FillRect(24, y, 452, y + kRowHeight - 2);
        }
        const Color colour = chosen ? kChosenYellow : kLime;
        ScreenText(c, cols[0], y + 4, std::to_string(i + 1), colour, 14);
        ScreenText(c, cols[1], y + 4, std::to_string(r.score) + "pt.", colour, 14);
        ScreenText(c, cols[2] + 12, y + 4, StageText(r.stage), colour, 14);
        ScreenText(c, cols[3], y + 4, std::to_string(r.max_combo), colour, 14);
        ScreenText(c, cols[4], y + 5, r.date.substr(0, 16), colour, 12, false);
        if (watchable_[i]) ScreenText(c, 436, y + 4, "▶", colour, 12);
    }
    if (!note_.empty()) ScreenText(c, 28, 370, note_, kChosenYellow, 12, false);
    ScreenText(c, 28, 398, "←→ 猫  ↑↓ 選ぶ", kDimGreen, 12);
    ScreenButton(c, kWatchButton, "▶ 再生 Enter", 13);
    ScreenButton(c, kBackButton, "BACK  Esc", 13);
}

}  // namespace karnea
