// records_lock.hpp -- one writer of the records: a lock on dat/records.lock held while the game
// runs.
#pragma once

#include <string>

namespace karnea {

// flock() on root/dat/records.lock, taken at start-up and held until the object goes; the kernel
// drops it when the process ends, however it ends. Only the holder saves the records.
class RecordsLock {
public:
    enum class State {
        kHeld,         // this process is the records' one writer
        kBusy,         // another running copy of the game holds the lock
        kUnavailable,  // no lock could be made (say, a read-only folder): the save finds out
    };

    explicit RecordsLock(const std::string& root);
    ~RecordsLock();
    RecordsLock(const RecordsLock&) = delete;
    RecordsLock& operator=(const RecordsLock&) = delete;

    State state() const { return state_; }
    // Why the lock is not held, for kUnavailable.
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    State state_ = State::kUnavailable;
    std::string error_;
};

}  // namespace karnea
