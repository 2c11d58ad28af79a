// files.cpp -- POSIX file access and the write-beside-then-rename replacement.
#include "platform/files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "platform/save_watch.hpp"

namespace karnea {

namespace {

std::string ErrnoText() { return std::strerror(errno); }

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// Reads an open file: a regular file only, and at most max_bytes of it, each piece read handed to
// `piece` in order until it returns false. `whole`: a longer file is an error; otherwise its first
// max_bytes are read. `sized` hears the file's size before the first piece.
bool ReadOpen(int fd, std::size_t max_bytes, bool whole, const FilePiece& piece,
              const std::function<void(std::size_t)>& sized, std::string& error) {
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
        error = TooLargeText(max_bytes);
        return false;
    }
    if (sized) sized(std::min(static_cast<std::size_t>(st.st_size), max_bytes));
    char buffer[16384];
    std::size_t total = 0;
    for (;;) {
        const std::size_t room = whole ? sizeof buffer : std::min(sizeof buffer, max_bytes - total);
        if (room == 0) return true;
        const ssize_t n = ::read(fd, buffer, room);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            error = ErrnoText();
            return false;
        }
        total += static_cast<std::size_t>(n);
        if (total > max_bytes) {  // grew while read
            error = TooLargeText(max_bytes);
            return false;
        }
        if (!piece(std::string_view(buffer, static_cast<std::size_t>(n)))) return true;
    }
}

// Opens without blocking, so that a FIFO or a device is refused instead of waited on.
bool ReadFile(const std::string& path, std::size_t max_bytes, bool whole, const FilePiece& piece,
              const std::function<void(std::size_t)>& sized, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText();
        return false;
    }
    const bool ok = ReadOpen(fd, max_bytes, whole, piece, sized, error);
    ::close(fd);
    return ok;
}

// The same into one text.
bool ReadFile(const std::string& path, std::size_t max_bytes, bool whole, std::string& bytes,
              std::string& error) {
    bytes.clear();
    return ReadFile(
        path, max_bytes, whole,
        [&](std::string_view piece) {
            bytes.append(piece);
            return true;
        },
        [&](std::size_t size) { bytes.reserve(size); }, error);
}

class PosixFileOps final : public FileOps {
public:
    bool ReadAll(const std::string& path, std::size_t max_bytes, std::string& bytes,
                 std::string& error) override {
        return ReadFile(path, max_bytes, true, bytes, error);
    }

    bool ReadStart(const std::string& path, std::size_t max_bytes, std::string& bytes,
                   std::string& error) override {
        return ReadFile(path, max_bytes, false, bytes, error);
    }

    bool ReadPieces(const std::string& path, std::size_t max_bytes, const FilePiece& piece,
                    std::string& error) override {
        return ReadFile(path, max_bytes, true, piece, nullptr, error);
    }

    bool CreateNew(const std::string& path, NewFile& file, std::string& error) override {
        file.path = path;
        file.id = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (file.id < 0) {
            error = ErrnoText();
            return false;
        }
        return true;
    }

    bool Append(NewFile& file, std::string_view bytes, std::string& error) override {
        while (!bytes.empty()) {
            const ssize_t n = ::write(file.id, bytes.data(), bytes.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                error = ErrnoText();
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    bool Flush(NewFile& file, std::string& error) override {
        if (::fsync(file.id) != 0) {
            error = ErrnoText();
            return false;
        }
        return true;
    }

    bool Close(NewFile& file, std::string& error) override {
        const int fd = file.id;
        file.id = -1;
        if (fd < 0) return true;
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

    bool RenameNew(const std::string& from, const std::string& to, bool& taken,
                   std::string& error) override {
        taken = false;
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            SyncFolderOf(to);
            return true;
        }
        // A file system without the exclusive rename: a hard link is made only where the name
        // is free, then the temporary name goes.
        if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
            if (::link(from.c_str(), to.c_str()) == 0) {
                ::unlink(from.c_str());
                SyncFolderOf(to);
                return true;
            }
        }
        taken = errno == EEXIST;
        error = ErrnoText();
        return false;
    }

    void Remove(const std::string& path) override { ::unlink(path.c_str()); }

    std::vector<FolderEntry> List(const std::string& folder) override {
        std::vector<FolderEntry> out;
        DIR* dir = ::opendir(folder.c_str());
        if (dir == nullptr) return out;
        while (const dirent* e = ::readdir(dir)) {
            const std::string_view name = e->d_name;
            if (name == "." || name == "..") continue;
            FolderEntry entry;
            entry.name = std::string(name);
            struct stat st {};
            if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(st.st_mode)) {
                entry.regular = true;
                entry.inode = st.st_ino;
            }
            out.push_back(std::move(entry));
        }
        ::closedir(dir);
        return out;
    }

    bool RemoveIfSame(const std::string& path, unsigned long long inode) override {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_ino != inode) {
            return false;
        }
        return ::unlink(path.c_str()) == 0;
    }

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

std::string TooLargeText(std::size_t max_bytes) {
    return "too large for this kind of file (more than " + std::to_string(max_bytes) + " bytes)";
}

FileOps& SystemFileOps() {
    static PosixFileOps ops;
    return ops;
}

namespace {

// Writes `bytes` to a new temporary file beside `target`, synced and closed: its name, or empty
// (with nothing left behind) when a step fails.
std::string WriteTempBeside(FileOps& io, const std::string& target, std::string_view bytes,
                            std::string& error) {
    const std::string temp = TempNameBeside(target);
    NewFile file;
    if (!io.CreateNew(temp, file, error)) return "";
    if (!io.Append(file, bytes, error) || !io.Flush(file, error)) {
        std::string ignored;
        io.Close(file, ignored);
        io.Remove(temp);
        return "";
    }
    if (!io.Close(file, error)) {
        io.Remove(temp);
        return "";
    }
    return temp;
}

}  // namespace

bool ReplaceFile(FileOps& io, const std::string& path, std::string_view bytes, std::string& error) {
    // A quit signal's watchdog ends the process only between two saves.
    SaveUnderWay save(path);
    const std::string target = io.Resolve(path);
    const std::string temp = WriteTempBeside(io, target, bytes, error);
    if (temp.empty()) return false;
    if (!io.Rename(temp, target, error)) {
        io.Remove(temp);
        return false;
    }
    save.Succeeded();
    return true;
}

std::string WriteNewFile(FileOps& io, const std::function<std::string(int)>& name,
                         std::string_view bytes, std::string& error) {
    const std::string first = name(0);
    if (first.empty()) return error = "no name to write to", "";
    SaveUnderWay save(first);
    const std::string temp = WriteTempBeside(io, first, bytes, error);
    if (temp.empty()) return "";
    for (int attempt = 0;; ++attempt) {
        const std::string to = attempt == 0 ? first : name(attempt);
        if (to.empty()) {
            error = "every name for it is taken";
            break;
        }
        bool taken = false;
        if (io.RenameNew(temp, to, taken, error)) {
            save.Succeeded();
            return to;
        }
        if (!taken) break;
    }
    io.Remove(temp);
    return "";
}

std::string KeepCopy(FileOps& io, const std::string& root, const std::string& name,
                     std::string_view bytes, std::size_t max_bytes) {
    constexpr int kCopies = 9;
    const auto copy = [&](int n) { return name + ".bad" + (n == 1 ? "" : std::to_string(n)); };
    // A copy of the same bytes already there serves again.
    for (int n = 1; n <= kCopies; ++n) {
        std::string there;
        std::string ignored;
        if (io.ReadAll(root + "/" + copy(n), max_bytes, there, ignored) && there == bytes) {
            return copy(n);
        }
    }
    // A new one takes the first free name, made exclusively: whatever has a name already (a
    // file, a link, a dangling one) is neither replaced nor followed.
    std::string ignored;
    const std::string made = WriteNewFile(
        io, [&](int attempt) { return attempt < kCopies ? root + "/" + copy(attempt + 1) : ""; },
        bytes, ignored);
    return made.empty() ? "" : made.substr(root.size() + 1);
}

namespace {

bool AllOf(std::string_view s, std::string_view chars) {
    return !s.empty() && s.find_first_not_of(chars) == std::string_view::npos;
}

}  // namespace

bool ReadTempName(std::string_view file, std::string& base, long& pid) {
    constexpr std::string_view kDigits = "0123456789";
    if (!file.ends_with(".tmp")) return false;
    file.remove_suffix(4);
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    std::string_view tail = file.substr(dot + 1);
    const std::size_t dash1 = tail.find('-');
    const std::size_t dash2 = dash1 == std::string_view::npos ? dash1 : tail.find('-', dash1 + 1);
    if (dash2 == std::string_view::npos) return false;
    const std::string_view p = tail.substr(0, dash1);
    const std::string_view count = tail.substr(dash1 + 1, dash2 - dash1 - 1);
    const std::string_view salt = tail.substr(dash2 + 1);
    // As TempNameBeside prints them: %ld, %u and %llx.
    if (!AllOf(p, kDigits) || p.size() > 10 || (p.size() > 1 && p[0] == '0')) return false;
    if (!AllOf(count, kDigits) || count.size() > 10 || (count.size() > 1 && count[0] == '0'))
        return false;
    if (!AllOf(salt, "0123456789abcdef") || salt.size() > 16 || (salt.size() > 1 && salt[0] == '0'))
        return false;
    pid = std::stol(std::string(p));
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    base = std::string(file.substr(0, dot));
    return true;
}

int RemoveStaleTemps(const std::string& folder, const std::function<bool(std::string_view)>& ours) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    int removed = 0;
    const long self = static_cast<long>(::getpid());
    while (const dirent* e = ::readdir(dir)) {
        std::string base;
        long pid = 0;
        if (!ReadTempName(e->d_name, base, pid) || pid == self || !ours(base)) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode)) continue;
        // Gone: no process of that id. One that cannot be signalled (another user's) is there.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        if (::unlinkat(::dirfd(dir), e->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

bool ReadWholeFile(const std::string& path, std::size_t max_bytes, std::string& bytes,
                   std::string& error) {
    return SystemFileOps().ReadAll(path, max_bytes, bytes, error);
}

bool ReplaceWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    return ReplaceFile(SystemFileOps(), path, bytes, error);
}

}  // namespace karnea
