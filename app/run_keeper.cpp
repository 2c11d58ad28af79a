// run_keeper.cpp -- a recorded run's start and end noticed, and the run kept.
#include "app/run_keeper.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace karnea {

// A run counts as under way while the start box is hidden; comparing that with in_run_ finds its
// first and last tick.
void RunKeeper::AfterTick() {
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
        // Starting from the current number means the run's first tick adds no frame below.
        last_frame_no_ = st.frame_no;
    }
    if (!in_run_) return;
    if (!in_run) {
        EndRun();
        return;
    }
    // The tick that ends a run returns before this point, so EndRun keeps the values of the last
    // tick inside the run.
    run_.cat = st.cat;
    run_.score = st.my.score;
    // The stage counts from 0 in the state and from 1 here: 0 becomes 1, and 9 is held at 8.
    run_.stage = std::clamp(static_cast<int>(st.my.stage) + 1, 1, 8);
    run_.max_combo = std::max<long long>(run_.max_combo, st.max_combo);
    if (st.frame_no != last_frame_no_) ++run_.frames;
    last_frame_no_ = st.frame_no;
}

void RunKeeper::OnClose() {
    EndRun();
    recorder_.OnClose();
}

void RunKeeper::EndRun() {
    // OnClose and Finish may both come here; the flag lets a run be kept only once.
    if (!in_run_) return;
    in_run_ = false;
    if (!keep_) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    run_.game_version = kGameVersion;
    run_.date = DateText(local);
    std::string error;
    const std::string file =
        KeepReplay(io_, data_dir_ / "replays", FileStamp(local), recorder_.EndedNow(run_), error);
    if (file.empty()) {
        std::fprintf(stderr, "karnea6: cannot keep the run's replay: %s\n", error.c_str());
    }
    if (run_.practice) return;
    // A failed replay does not cost the run its row, which then carries "-" as file.
    const BestRun row{run_.cat,       run_.score, run_.stage,
                      run_.max_combo, run_.date,  file.empty() ? "-" : file};
    std::string note;
    AddBestRunToFile(io_, data_dir_.string(), row, note);
    if (!note.empty() && note != told_table_) {
        told_table_ = note;
        std::fprintf(stderr, "karnea6: %s\n", note.c_str());
    }
}

}  // namespace karnea
