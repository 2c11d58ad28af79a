// files.cpp -- POSIX file access and the write-beside-then-rename replacement.
#include "platform/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/save_watch.hpp"

namespace karnea {

namespace {

std::string ErrnoText() { return std::strerror(errno); }

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

std::string TooLarge(std::size_t max_bytes) {
    return "too large for this kind of file (more than " + std::to_string(max_bytes) + " bytes)";
}

// Reads an open file: a regular file only, and at most max_bytes of it. `whole`: a longer file
// is an error; otherwise its first max_bytes are read.
bool ReadOpen(int fd, std::size_t max_bytes, bool whole, std::string& bytes, std::string& error) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = ErrnoText();
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "not a regular file";
        return false;
    }
    if (whole && static_cast<unsigned long long>(st.st_size) > max_bytes) {
        error = TooLarge(max_bytes);
        return false;
    }
    bytes.clear();
    bytes.reserve(std::min(static_cast<std::size_t>(st.st_size), max_bytes));
    char buffer[16384];
    for (;;) {
        const std::size_t room =
            whole ? sizeof buffer : std::min(sizeof buffer, max_bytes - bytes.size());
        if (room == 0) return true;
        const ssize_t n = ::read(fd, buffer, room);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            error = ErrnoText();
            return false;
        }
        if (bytes.size() + static_cast<std::size_t>(n) > max_bytes) {  // grew while read
            error = TooLarge(max_bytes);
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

// Opens without blocking, so that a FIFO or a device is refused instead of waited on.
bool ReadFile(const std::string& path, std::size_t max_bytes, bool whole, std::string& bytes,
              std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText();
        return false;
    }
    const bool ok = ReadOpen(fd, max_bytes, whole, bytes, error);
    ::close(fd);
    return ok;
}

class PosixFileOps final : public FileOps {
public:
    ~PosixFileOps() override {
        if (fd_ >= 0) ::close(fd_);
    }

    bool ReadAll(const std::string& path, std::size_t max_bytes, std::string& bytes,
                 std::string& error) override {
        return ReadFile(path, max_bytes, true, bytes, error);
    }

    bool CreateNew(const std::string& path, std::string& error) override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            error = ErrnoText();
            return false;
        }
        return true;
    }

    bool Write(std::string_view bytes, std::string& error) override {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                error = ErrnoText();
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    bool Flush(std::string& error) override {
        if (::fsync(fd_) != 0) {
            error = ErrnoText();
            return false;
        }
        return true;
    }

    bool Close(std::string& error) override {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            error = ErrnoText();
            return false;
        }
        return true;
    }

    bool Rename(const std::string& from, const std::string& to, std::string& error) override {
        // Only a file is replaced: a FIFO, a device or a folder (say, what a link to /dev/zero
        // leads to) stays what it is.
        struct stat st {};
        if (::lstat(to.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            error = S_ISDIR(st.st_mode) ? "not a regular file but a folder" : "not a regular file";
            return false;
        }
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            error = ErrnoText();
            return false;
        }
        SyncFolderOf(to);
        return true;
    }

    void Remove(const std::string& path) override { ::unlink(path.c_str()); }

    bool Exists(const std::string& path) override {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
    }

    std::string Resolve(const std::string& path) override {
        std::string at = path;
        for (int hops = 0; hops < 40; ++hops) {
            char target[4096];
            const ssize_t n = ::readlink(at.c_str(), target, sizeof target - 1);
            if (n < 0) return at;  // not a link (or gone): replace the name itself
            target[n] = '\0';
            at = target[0] == '/' ? std::string(target) : FolderOf(at) + target;
        }
        return at;  // a loop of links: the rename fails on it and reports why
    }

private:
    // Makes the rename itself durable. Either name is whole already, so a failure here
    // costs nothing but durability and is not reported.
    static void SyncFolderOf(const std::string& path) {
        const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        ::fsync(fd);
        ::close(fd);
    }

    int fd_ = -1;
};

// A name no other writer picks: the process id, a per-process count and a random part, so two
// copies of the game saving the same file never share (or truncate) one temporary file.
std::string TempNameBeside(const std::string& target) {
    static std::atomic<unsigned> count{0};
    static const unsigned long long salt = [] {
        std::random_device rd;
        return (static_cast<unsigned long long>(rd()) << 32) ^ rd();
    }();
    char suffix[80];
    std::snprintf(suffix, sizeof suffix, ".%ld-%u-%llx.tmp", static_cast<long>(::getpid()),
                  count.fetch_add(1), salt);
    return target + suffix;
}

}  // namespace

FileOps& SystemFileOps() {
    static PosixFileOps ops;
    return ops;
}

bool ReplaceFile(FileOps& io, const std::string& path, std::string_view bytes, std::string& error) {
    // A quit signal's watchdog ends the process only between two saves.
    SaveUnderWay save(path);
    const std::string target = io.Resolve(path);
    const std::string temp = TempNameBeside(target);
    if (!io.CreateNew(temp, error)) return false;
    if (!io.Write(bytes, error) || !io.Flush(error)) {
        std::string ignored;
        io.Close(ignored);
        io.Remove(temp);
        return false;
    }
    if (!io.Close(error) || !io.Rename(temp, target, error)) {
        io.Remove(temp);
        return false;
    }
    save.Succeeded();
    return true;
}

bool ReadWholeFile(const std::string& path, std::size_t max_bytes, std::string& bytes,
                   std::string& error) {
    return SystemFileOps().ReadAll(path, max_bytes, bytes, error);
}

bool ReadFileStart(const std::string& path, std::size_t max_bytes, std::string& bytes,
                   std::string& error) {
    return ReadFile(path, max_bytes, false, bytes, error);
}

bool ReplaceWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    return ReplaceFile(SystemFileOps(), path, bytes, error);
}

}  // namespace karnea
