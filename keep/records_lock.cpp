// records_lock.cpp -- the records' lock file and its flock().
#include "keep/records_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace karnea {

RecordsLock::RecordsLock(const std::string& root) {
    const std::string path = root + "/dat/records.lock";
    // The file only carries the lock and is never written. Opened without following a link
    // or blocking on a FIFO; read-only when the folder or the file cannot be written.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    int why = errno;
    if (fd_ < 0 && (why == EACCES || why == EROFS || why == EPERM)) {
        fd_ = ::open(path.c_str(), O_RDONLY | kFlags);
        // No file to open read-only: the reason is the one it could not be made for.
        if (fd_ < 0 && errno != ENOENT) why = errno;
    }
    if (fd_ < 0) {
        error_ = path + ": " + std::strerror(why);
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = path + ": not a regular file";
        ::close(fd_);
        fd_ = -1;
        return;
    }
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            state_ = State::kBusy;
        } else {
            error_ = path + ": " + std::strerror(errno);
        }
        ::close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::kHeld;
}

RecordsLock::~RecordsLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace karnea
