// replay_store.hpp -- the kept replays: every run saved as replays/YYYYMMDD-HHMMSS.rpy with its
// header, the folder pruned to the best and the latest, and the keeper that notices runs end.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/replay.hpp"
#include "ui/best_runs.hpp"

namespace karnea {

constexpr int kKeepBest = 20;
constexpr int kKeepLatest = 20;

struct KeptReplay {
    std::string file;   // name in the folder
    std::string stamp;  // the date of its name, "YYYYMMDD-HHMMSS", and its number, for order
    int number = 0;     // the "-N" after the date of a second run in the same second
    bool readable = false;
    std::string problem;  // why its header cannot be read
    ReplayInfo info;
};

// The dated replays of the folder (not last.rpy), newest first; unreadable ones included.
std::vector<KeptReplay> ListKeptReplays(const std::filesystem::path& dir);
// The files to delete so that the `best` best by score (an equal score: the earlier first) and
// the `latest` newest stay; oldest first. An unreadable file counts as the lowest score.
std::vector<std::string> PruneList(const std::vector<KeptReplay>& kept, int best, int latest);

// "YYYYMMDD-HHMMSS" and "YYYY-MM-DD HH:MM:SS" of a local time.
std::string FileStamp(const std::tm& t);
std::string DateText(const std::tm& t);

// Writes the replay as dir/STAMP.rpy (STAMP-2.rpy and on when taken) and prunes the folder.
// The file's name, or empty with the reason.
std::string KeepReplay(const std::filesystem::path& dir, const std::string& stamp,
                       const std::string& text, std::string& error);

// Writes a replay to `path` through a temporary file beside it, so a cut-short write never
// leaves half a replay; false with the reason.
bool WriteReplay(const std::filesystem::path& path, const std::string& text, std::string& error);

// Watches the recorded run through the recorder's reports: when a run ends (back to the title
// or the select screen, or the window closes) its replay is kept, and a normal run goes into
// highscores.txt. `data_dir` is the folder of the record sheet.
class RunKeeper final : public InputObserver {
public:
    RunKeeper(FrontEnd& fe, ReplayRecorder& recorder, std::filesystem::path data_dir)
        : fe_(fe), recorder_(recorder), data_dir_(std::move(data_dir)) {}
    // The program ends: a run under way ends with it.
    void Finish() { EndRun(); }

    void OnKey(bool down, int key) override { recorder_.OnKey(down, key); }
    void OnMouse(Mouse what, int x, int y) override { recorder_.OnMouse(what, x, y); }
    void OnAnswer(MessageAnswer answer) override { recorder_.OnAnswer(answer); }
    void OnClose() override;
    void AfterTick() override;

private:
    void EndRun();
    FrontEnd& fe_;
    ReplayRecorder& recorder_;
    std::filesystem::path data_dir_;
    bool in_run_ = false;
    ReplayInfo run_;
    i32 last_frame_no_ = 0;
};

}  // namespace karnea
