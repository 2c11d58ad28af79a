// file_ops.cpp -- POSIX file access and the write-beside-then-rename replacement.
#include "records/file_ops.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace karnea {

namespace {

// Reads whole files and replaces them through a temporary, turning errno into text for the caller.
// ReplaceFile drives any FileOps through Create, Write, Flush, Close and Rename in that order, and
// removes the temporary if a step after Create fails. PosixFileOps keeps the file being written in
// one descriptor shared by those steps, so two replacements through the same object must not
// overlap. Reading uses its own descriptor and leaves that one alone.
std::string ErrnoText() { return std::strerror(errno); }

class PosixFileOps final : public FileOps {
public:
    ~PosixFileOps() override {
        if (fd_ >= 0) ::close(fd_);
    }

    bool ReadAll(const std::string& path, std::string& bytes, std::string& error) override {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            error = ErrnoText();
            return false;
        }
        bytes.clear();
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                // The text is taken before close, which may overwrite errno.
                error = ErrnoText();
                ::close(fd);
                return false;
            }
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
        return true;
    }

    bool Create(const std::string& path, std::string& error) override {
        // A file left open by an earlier sequence that never reached Close would otherwise leak
        // its descriptor.
        if (fd_ >= 0) ::close(fd_);
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            error = ErrnoText();
            return false;
        }
        return true;
    }

    bool Write(std::string_view bytes, std::string& error) override {
        // write may accept only part of the bytes, so the view shrinks by what was taken and the
        // rest goes round again. Empty input succeeds without a call.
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
        // Forgotten before the close, even one that fails, so that neither the destructor nor the
        // next Create closes the same number again.
        fd_ = -1;
        if (::close(fd) != 0) {
            error = ErrnoText();
            return false;
        }
        return true;
    }

    bool Rename(const std::string& from, const std::string& to, std::string& error) override {
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            error = ErrnoText();
            return false;
        }
        SyncFolderOf(to);
        return true;
    }

    void Remove(const std::string& path) override { ::unlink(path.c_str()); }

private:
    // Makes the rename itself durable. Either name is whole already, so a failure here
    // costs nothing but durability and is not reported.
    static void SyncFolderOf(const std::string& path) {
        const std::size_t slash = path.rfind('/');
        // The slash is kept so that a file in the root gives "/" and not an empty path;
        // "dat/my.dat" gives "dat/", and a bare name gives the current folder.
        const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        ::fsync(fd);
        ::close(fd);
    }

    int fd_ = -1;
};

}  // namespace

FileOps& SystemFileOps() {
    // Built on first use and shared by every caller, along with its single write descriptor.
    static PosixFileOps ops;
    return ops;
}

bool ReplaceFile(FileOps& io, const std::string& path, std::string_view bytes,
                 std::string& error) {
    // Being in the same folder keeps both names on one file system, which rename needs.
    const std::string temp = path + ".new";
    if (!io.Create(temp, error)) return false;
    if (!io.Write(bytes, error) || !io.Flush(error)) {
        std::string ignored;
        // The Close error goes to a separate string so that the caller sees why the write or flush
        // failed.
        io.Close(ignored);
        io.Remove(temp);
        return false;
    }
    if (!io.Close(error) || !io.Rename(temp, path, error)) {
        io.Remove(temp);
        return false;
    }
    return true;
}

}  // namespace karnea
