// save_watch.hpp -- the whole-file saves as the quit watchdog sees them: it may end the process
// between two saves, never in the middle of one.
#pragma once

#include <string>
#include <vector>

namespace karnea {

// Marks one save (from its temporary file to its rename) for its whole length. Counts as
// failed unless Succeeded() is called before it goes.
class SaveUnderWay {
public:
    explicit SaveUnderWay(std::string path);
    ~SaveUnderWay();
    SaveUnderWay(const SaveUnderWay&) = delete;
    SaveUnderWay& operator=(const SaveUnderWay&) = delete;
    void Succeeded() { ok_ = true; }

private:
    std::string path_;
    bool ok_ = false;
};

struct SavedFile {
    std::string path;
    bool ok = false;
};

// A steady clock in milliseconds (CLOCK_MONOTONIC): it never jumps with the time of day.
long long SteadyMs();
// When a save last started or ended (SteadyMs), or 0 before the first; whether one is under way.
long long LastSaveActivityMs();
bool AnySaveUnderWay();
// Waits for a save under way to end and keeps every later one from starting: for a process
// about to end. Then the saves that ended at or after `since_ms`, in order.
std::vector<SavedFile> StopSaves(long long since_ms);

}  // namespace karnea
