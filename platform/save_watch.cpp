// save_watch.cpp -- one lock held by each save, which a process about to end takes for good.
#include "platform/save_watch.hpp"

#include <time.h>

#include <atomic>
#include <mutex>

namespace karnea {
namespace {

// Recursive: a save may, in turn, write a file (a byte copy of a damaged one) through a save.
std::recursive_mutex& SaveLock() {
    static std::recursive_mutex lock;
    return lock;
}

std::atomic<int> g_under_way{0};
std::atomic<long long> g_last_activity{0};

struct EndedSave {
    SavedFile file;
    long long at = 0;
};
// The last saves ended, oldest first; read and written under SaveLock.
constexpr std::size_t kEndedKept = 32;
std::vector<EndedSave>& Ended() {
    static std::vector<EndedSave> ended;
    return ended;
}

}  // namespace

long long SteadyMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

SaveUnderWay::SaveUnderWay(std::string path) : path_(std::move(path)) {
    SaveLock().lock();
    g_under_way.fetch_add(1);
    g_last_activity.store(SteadyMs());
}

SaveUnderWay::~SaveUnderWay() {
    const long long now = SteadyMs();
    std::vector<EndedSave>& ended = Ended();
    if (ended.size() == kEndedKept) ended.erase(ended.begin());
    ended.push_back({{path_, ok_}, now});
    g_last_activity.store(now);
    g_under_way.fetch_sub(1);
    SaveLock().unlock();
}

long long LastSaveActivityMs() { return g_last_activity.load(); }

bool AnySaveUnderWay() { return g_under_way.load() > 0; }

std::vector<SavedFile> StopSaves(long long since_ms) {
    SaveLock().lock();  // never let go: the process ends next
    std::vector<SavedFile> out;
    for (const EndedSave& e : Ended()) {
        if (e.at >= since_ms) out.push_back(e.file);
    }
    return out;
}

}  // namespace karnea
