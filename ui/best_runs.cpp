// best_runs.cpp -- highscores.txt read, ordered and written.
#include "ui/best_runs.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <utility>

#include "core/cat_table.hpp"
#include "platform/files.hpp"
#include "ui/text_scan.hpp"

namespace karnea {

namespace {

// Keeps the best runs of each cat in a tab-separated text file that is read whole, changed in
// memory and written whole. Adding a run goes through ReadBestRuns, InsertBestRun and
// FormatBestRuns, and a file that exists but cannot be read is never overwritten on that path.
// Damaged lines are skipped and counted, and a copy of the old bytes must be kept before the file
// is replaced without them. A short note on trouble waits in unseen_note until the table's screen
// takes it.
constexpr std::size_t kMaxFileBytes = 1 << 20;

// The whole field must be the number: "12a" stops early and fails, as do "+5", " 5", an empty
// field and a value too large for T. A minus sign is accepted for signed types, so callers check
// the range.
template <typename T>
bool Number(std::string_view s, T& v) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// Empty fields are kept, so n tabs give n + 1 fields: "a", tab, tab, "b" gives three, the middle
// one empty. The views point into line and last only as long as its text.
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

// Expects the six fields in the order FormatBestRuns writes them. On false, run may be partly
// filled and must be dropped.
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
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and a
            // UTF-8 file name would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
        }
    }
    run.date = std::string(f[4]);
    run.replay = std::string(f[5]);
    return true;
}

// Better first: the higher score, then the earlier date.
bool Better(const BestRun& a, const BestRun& b) {
    // Dates are compared as text, so "earlier" holds only for a form whose text order is its time
    // order.
    if (a.score != b.score) return a.score > b.score;
    return a.date < b.date;
}

}  // namespace

// Rows come back in file order, neither sorted nor cut to the limit; InsertBestRun and RowsOfCat
// see to that.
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

// Nothing is escaped, so date and replay must hold no tab or line break, or ReadRun will refuse
// the line later.
std::string FormatBestRuns(const std::vector<BestRun>& rows) {
    std::string t = "# karnea6 best runs, one a line: cat\tscore\tstage\tmax combo\tdate\treplay\n";
    for (const BestRun& r : rows) {
        t += std::to_string(r.cat) + '\t' + std::to_string(r.score) + '\t' +
             std::to_string(r.stage) + '\t' + std::to_string(r.max_combo) + '\t' + r.date + '\t' +
             r.replay + '\n';
    }
    return t;
}

// Returns the run's place within its cat, counted from 1, or 0 if it fell past the limit. With a
// limit of 3, adding 800 to 900, 700 and 500 leaves 900, 800 and 700 and returns 2. The run must
// not be an element of rows, which push_back may move.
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
        // Counting restarts when the cat changes, which works because the rows are sorted by cat
        // first.
        kept = !out.empty() && out.back().cat == r.cat ? kept + 1 : 1;
        if (kept > kBestRunsPerCat) continue;
        // A row equal in every field may already be there; the first of them gives the rank.
        if (r == run && rank == 0) rank = kept;
        out.push_back(r);
    }
    rows = std::move(out);
    return rank;
}

// Sorts for itself, so rows may come straight from the file in any order.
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
        // A missing file is a normal empty table. One that exists but was not read must not be
        // saved over, or its runs would be lost.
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
    // The move is needed because a member of a local object would otherwise be copied on return.
    return std::move(load.rows);
}

// Writes the rows as given without looking at the file on disk, so the caller answers for anything
// there that it replaces.
bool SaveBestRuns(const std::string& path, const std::vector<BestRun>& rows, std::string& error) {
    return ReplaceWholeFile(path, FormatBestRuns(rows), error);
}

namespace {

// Set by a run's end, taken by the table's screen: both on the main thread.
std::string unseen_note;

// AddBestRunToFile; `screen` is the note made short for the table's screen.
bool AddRun(FileOps& io, const std::string& folder, const BestRun& run, std::string& note,
            std::string& screen) {
    // Cleared first so that an old text is not returned, and so that the joining of messages below
    // can test for empty.
    note.clear();
    const std::string path = folder + "/" + kBestRunsFile;
    BestRunsLoad load = ReadBestRuns(io, path);
    if (!load.may_save) {
        note = load.report;
        screen = std::string(kBestRunsFile) + " cannot be read: no run is added to it";
        return false;
    }
    if (load.damaged > 0) {
        // Uses the bytes already read, so the copy holds just what was parsed. It must come before
        // ReplaceFile, which drops the damaged lines for good.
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
    // The rank is not used: true from this function means the file was written, even if the run
    // fell past the limit.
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

// Taking the note also empties it, so it is shown once.
std::string TakeUnseenBestRunsNote() { return std::exchange(unseen_note, std::string()); }

bool AddBestRunToFile(FileOps& io, const std::string& folder, const BestRun& run,
                      std::string& note) {
    std::string screen;
    const bool added = AddRun(io, folder, run, note, screen);
    // An add without trouble leaves an earlier note in place, so a warning not yet seen is not
    // lost.
    if (!screen.empty()) unseen_note = screen;
    return added;
}

}  // namespace karnea
