// best_runs.hpp -- the table of best runs: highscores.txt (the ten best normal runs of each
// cat). Its screen is ui/screens/best_runs_table.hpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.hpp"

namespace karnea {

constexpr int kBestRunsPerCat = 10;
constexpr const char* kBestRunsFile = "highscores.txt";

struct BestRun {
    int cat = 0;
    long long score = 0;
    int stage = 1;  // stage reached, 1..7 (8: the ending)
    long long max_combo = 0;
    std::string date;    // "2024-05-01 12:34:56"
    std::string replay;  // the kept replay's file name in replays/, or "-"
    bool operator==(const BestRun&) const = default;
};

struct BestRunsText {
    std::vector<BestRun> rows;
    int damaged = 0;    // lines skipped
    int first_bad = 0;  // the number of the first of them
};

// One run a line, tab-separated: cat, score, stage, max combo, date, replay; '#' starts a
// comment line. A line that does not read as a run is skipped and counted. A UTF-8 byte order
// mark at the start is passed over.
BestRunsText ParseBestRuns(std::string_view text);
std::string FormatBestRuns(const std::vector<BestRun>& rows);
// Puts a run into the table in its place: score first, an equal score after the earlier
// runs; each cat keeps its ten best. The run's rank 1..10 in its cat, or 0 when it fell out.
int InsertBestRun(std::vector<BestRun>& rows, const BestRun& run);
// The rows of one cat, best first.
std::vector<BestRun> RowsOfCat(const std::vector<BestRun>& rows, int cat);

// The file as read: a missing one is an empty table.
struct BestRunsLoad {
    std::vector<BestRun> rows;
    // False when the file is there but cannot be read (no permission, too large, not a regular
    // file): nothing may be written over it.
    bool may_save = true;
    int damaged = 0;     // lines that do not read as runs, which a write would drop
    std::string bytes;   // the file's bytes, for the copy kept before such a write
    std::string report;  // for the player: why it cannot be read, or its damaged lines; else empty
};
BestRunsLoad ReadBestRuns(FileOps& io, const std::string& path);
// The same on the real file system, the rows and the report only.
std::vector<BestRun> LoadBestRuns(const std::string& path, std::string& report);
bool SaveBestRuns(const std::string& path, const std::vector<BestRun>& rows, std::string& error);
// Puts a run into folder/highscores.txt: read, changed and written whole. A file that cannot be
// read is left as it is (false); a damaged one is first copied byte for byte to
// highscores.txt.bad (.bad2 ...), and when no copy can be kept it is not written (false).
// `note` says what the player should know (a copy kept, or why the run is not in the table).
// Call only while holding the records lock: it is a read-modify-write.
bool AddBestRunToFile(FileOps& io, const std::string& folder, const BestRun& run,
                      std::string& note);
// The note of the last AddBestRunToFile that had one, until the table's screen has shown it:
// the window's player learns of a copy kept or a run left out the next time the table opens.
std::string TakeUnseenBestRunsNote();

}  // namespace karnea
