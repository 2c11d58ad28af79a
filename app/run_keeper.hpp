// run_keeper.hpp -- the keeper that notices a recorded run end and keeps it: its replay in
// replays/ and, for a normal run, its row in highscores.txt.
#pragma once

#include <filesystem>
#include <string>

#include "app/replay.hpp"
#include "keep/highscores.hpp"
#include "keep/kept_replays.hpp"

namespace karnea {

// Watches the recorded run through the recorder's reports: when a run ends (back to the title
// or the select screen, or the window closes) its replay is kept, and a normal run goes into
// highscores.txt. `data_dir` is the folder of the record sheet.
class RunKeeper final : public InputObserver {
public:
    RunKeeper(FrontEnd& fe, ReplayRecorder& recorder, std::filesystem::path data_dir,
              FileOps& io = SystemFileOps())
        : fe_(fe), recorder_(recorder), data_dir_(std::move(data_dir)), io_(io) {}
    // The program ends: a run under way ends with it.
    void Finish() { EndRun(); }
    // This copy of the game does not hold the records lock: its runs are kept nowhere, neither
    // in replays/ nor in highscores.txt.
    void KeepNothing() { keep_ = false; }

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
    FileOps& io_;
    bool in_run_ = false;
    ReplayInfo run_;
    i32 last_frame_no_ = 0;
    bool keep_ = true;
    std::string told_table_;  // what highscores.txt needs said is said once
};

}  // namespace karnea
