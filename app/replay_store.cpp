// replay_store.cpp -- dated replays saved, listed and pruned; a run's end noticed and kept.
#include "app/replay_store.hpp"

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/files.hpp"

namespace karnea {

namespace fs = std::filesystem;

namespace {

// Keeps finished runs as dated replay files and limits how many stay. RunKeeper passes input
// events to the recorder and checks after each tick whether a run is on. When a run ends it has
// KeepReplay write the replay under a free dated name, then lists the folder again and deletes
// what PruneList names. A run that was not practice also gets a row in the best-runs file. Order
// comes from the date and number in the file name, and scores come from the replay's header.
bool Digits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "YYYYMMDD-HHMMSS" or "YYYYMMDD-HHMMSS-N" and ".rpy": the stamp and N (1 without it).
bool ReadName(const std::string& name, std::string& stamp, int& number) {
    // The shortest name is 15 characters of stamp plus ".rpy", 19 in all, so the fixed positions
    // read below exist.
    if (name.size() < 19 || !name.ends_with(".rpy")) return false;
    const std::string base = name.substr(0, name.size() - 4);
    if (!Digits(base.substr(0, 8)) || base[8] != '-' || !Digits(base.substr(9, 6))) return false;
    stamp = base.substr(0, 15);
    number = 1;
    if (base.size() == 15) return true;
    // A base of at most 20 characters leaves at most four digits after the second dash, so stoi
    // cannot overflow. "20240501-123456-2.rpy" gives the stamp "20240501-123456" and number 2.
    if (base[15] != '-' || !Digits(base.substr(16)) || base.size() > 20) return false;
    number = std::stoi(base.substr(16));
    return true;
}

// Newer first.
bool Newer(const KeptReplay& a, const KeptReplay& b) {
    if (a.stamp != b.stamp) return a.stamp > b.stamp;
    // Compared as numbers, so "-10" counts as newer than "-9", which text order would reverse.
    if (a.number != b.number) return a.number > b.number;
    return a.file > b.file;
}

}  // namespace

// Beyond the header, the records and the name table that come before a replay's first event.
constexpr std::size_t kReplayHeadBytes = std::size_t{1} << 20;

std::vector<KeptReplay> ListKeptReplays(const fs::path& dir) {
    std::vector<KeptReplay> out;
    std::error_code ec;
    // A folder that is missing or cannot be opened sets ec, and the result is an empty list rather
    // than an exception.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.ends_with(".rpy") || name == "last.rpy") continue;
        KeptReplay k;
        k.file = name;
        // A name without a date keeps its entry but gets an empty stamp, which sorts after every
        // dated one as the oldest.
        if (!ReadName(name, k.stamp, k.number)) k.stamp.clear();
        std::string text;
        std::string error;
        // The header sits at the top, before the first event: the rest is not read.
        if (!ReadFileStart((dir / name).string(), kReplayHeadBytes, text, error)) {
            k.problem = error;
        } else if (ReadReplayInfo(text, k.info, error)) {
            k.readable = true;
        } else {
            k.problem = error;
        }
        out.push_back(std::move(k));
    }
    std::sort(out.begin(), out.end(), Newer);
    return out;
}

std::vector<std::string> PruneList(const std::vector<KeptReplay>& kept, int best, int latest) {
    std::vector<const KeptReplay*> by_date;
    for (const KeptReplay& k : kept) by_date.push_back(&k);
    std::sort(by_date.begin(), by_date.end(),
              [](const KeptReplay* a, const KeptReplay* b) { return Newer(*a, *b); });
    std::vector<const KeptReplay*> by_score = by_date;
    // A readable header without a score counts as 0, so it still ranks above an unreadable file at
    // -1.
    const auto score = [](const KeptReplay* k) { return k->readable ? k->info.score : -1; };
    std::stable_sort(by_score.begin(), by_score.end(),
                     [&](const KeptReplay* a, const KeptReplay* b) {
                         if (score(a) != score(b)) return score(a) > score(b);
                         return Newer(*b, *a);  // an equal score: the earlier first
                     });
    // The two choices are joined: a file that is both among the best and among the latest fills a
    // place in each, so fewer than best + latest files may stay.
    std::set<const KeptReplay*> keep;
    for (int i = 0; i < best && i < static_cast<int>(by_score.size()); ++i)
        keep.insert(by_score[i]);
    for (int i = 0; i < latest && i < static_cast<int>(by_date.size()); ++i)
        keep.insert(by_date[i]);
    std::vector<std::string> drop;
    for (auto it = by_date.rbegin(); it != by_date.rend(); ++it) {
        if (!keep.contains(*it)) drop.push_back((*it)->file);
    }
    return drop;
}

std::string FileStamp(const std::tm& t) {
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &t);
    return buf;
}

std::string DateText(const std::tm& t) {
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &t);
    return buf;
}

std::string KeepReplay(const fs::path& dir, const std::string& stamp, const std::string& text,
                       std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string name = stamp + ".rpy";
    for (int n = 2; fs::exists(dir / name, ec) && n < 1000; ++n) {
        name = stamp + "-" + std::to_string(n) + ".rpy";
    }
    if (!ReplaceWholeFile((dir / name).string(), text, error)) return {};
    for (const std::string& old : PruneList(ListKeptReplays(dir), kKeepBest, kKeepLatest)) {
        fs::remove(dir / old, ec);
    }
    return name;
}

bool WriteReplay(const fs::path& path, const std::string& text, std::string& error) {
    const bool ok = ReplaceWholeFile(path.string(), text, error);
    // The fixed-name temporary file of earlier versions, left where a save failed.
    std::error_code ec;
    // Usually there is nothing to remove. The result is ignored, so it does not change what the
    // save returned.
    fs::remove(path.string() + ".tmp", ec);
    return ok;
}

void RunKeeper::AfterTick() {
    // The recorder handles the tick first, so tick() and EndedNow are read after it.
    recorder_.AfterTick();
    const GameState& st = fe_.game().st;
    const bool in_run = !fe_.screen().Visible(Ctl::start_box);
    if (in_run && !in_run_) {
        in_run_ = true;
        run_ = ReplayInfo();
        run_.present = true;
        run_.practice = fe_.practice().running();
        // The key that started the run came before this tick.
        run_.run_start = std::max(0LL, recorder_.tick() - 1);
        // Starting from the current number means that only later changes of frame_no count as
        // frames of this run.
        last_frame_no_ = st.frame_no;
    }
    if (!in_run_) return;
    // The tick that ends a run does not update the figures, so the values of the last tick inside
    // the run are kept.
    if (!in_run) {
        EndRun();
        return;
    }
    run_.cat = st.cat;
    run_.score = st.my.score;
    // my.stage counts from 0: 0 becomes stage 1, 6 becomes 7, and 7 or more becomes 8, the ending.
    run_.stage = std::clamp(static_cast<int>(st.my.stage) + 1, 1, 8);
    run_.max_combo = std::max<long long>(run_.max_combo, st.max_combo);
    if (st.frame_no != last_frame_no_) ++run_.frames;
    last_frame_no_ = st.frame_no;
}

void RunKeeper::OnClose() {
    // The replay is kept before the recorder hears of the close, so the kept copy holds no close
    // event.
    EndRun();
    recorder_.OnClose();
}

void RunKeeper::EndRun() {
    if (!in_run_) return;
    // Cleared first, so Finish after OnClose finds no run and does not keep it twice.
    in_run_ = false;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    run_.game_version = kGameVersion;
    run_.date = DateText(local);
    std::string error;
    const std::string file =
        KeepReplay(data_dir_ / "replays", FileStamp(local), recorder_.EndedNow(run_), error);
    if (file.empty()) {
        std::fprintf(stderr, "karnea6: cannot keep the run's replay: %s\n", error.c_str());
    }
    if (run_.practice) return;
    const std::string path = (data_dir_ / kBestRunsFile).string();
    std::string report;
    std::vector<BestRun> rows = LoadBestRuns(path, report);
    // The run enters the table even if its replay could not be saved; "-" then takes the place of
    // the file name.
    BestRun row{run_.cat,       run_.score, run_.stage,
                run_.max_combo, run_.date,  file.empty() ? "-" : file};
    InsertBestRun(rows, row);
    if (!SaveBestRuns(path, rows, error)) {
        std::fprintf(stderr, "karnea6: cannot write %s: %s\n", path.c_str(), error.c_str());
    }
}

}  // namespace karnea
