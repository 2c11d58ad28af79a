// soundfont.cpp -- reads a soundfont's chunk headers in place to tell whether it is whole.
#include "platform/soundfont.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace karnea {
namespace {

// Walks the RIFF chunk headers of a file to decide whether it is a complete "sfbk" container,
// skipping chunk bodies except for a list's four-byte kind. LooksLikeSoundfont owns the
// descriptor, Check tests the file's type and size before its content, and HeaderReader fetches a
// few bytes at given offsets. A refusal leaves its reason in the caller's string, which success
// clears.
class HeaderReader {
public:
    explicit HeaderReader(int fd) : fd_(fd) {}
    // The four-byte tag and little-endian size of the chunk at `at`.
    bool Chunk(std::uint64_t at, char tag[4], std::uint32_t& size) const {
        unsigned char b[8];
        if (!Read(at, b, sizeof b)) return false;
        std::memcpy(tag, b, 4);
        // The top byte is widened before its shift, since 128 or more moved up 24 bits would not
        // fit an int. Bytes 10 01 00 00 (hex) give 272.
        size = b[4] | b[5] << 8 | b[6] << 16 | static_cast<std::uint32_t>(b[7]) << 24;
        return true;
    }
    bool Read(std::uint64_t at, void* out, std::size_t n) const {
        const ssize_t got = ::pread(fd_, out, n, static_cast<off_t>(at));
        return got == static_cast<ssize_t>(n);
    }

private:
    int fd_;
};

bool Check(int fd, std::string& error) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "not a regular file";
        return false;
    }
    const auto file_size = static_cast<std::uint64_t>(st.st_size);
    if (file_size > kMaxSoundfontBytes) {
        error = "too large for a soundfont";
        return false;
    }
    // Set ahead of the structural checks, so each of them can simply return false.
    error = "not a whole SoundFont 2 file";
    const HeaderReader in(fd);
    char tag[4];
    char form[4];
    std::uint32_t riff_size = 0;
    if (file_size < 12 || !in.Chunk(0, tag, riff_size) || std::memcmp(tag, "RIFF", 4) != 0 ||
        std::uint64_t{riff_size} + 8 != file_size || !in.Read(8, form, 4) ||
        std::memcmp(form, "sfbk", 4) != 0) {
        return false;
    }
    bool info = false, sdta = false, pdta = false;
    for (std::uint64_t pos = 12; pos < file_size;) {
        std::uint32_t size = 0;
        if (pos + 8 > file_size || !in.Chunk(pos, tag, size)) return false;
        // The sum is 64-bit, so a size near 4 GiB cannot wrap round and pass.
        if (pos + 8 + size > file_size) return false;
        char kind[4];
        if (std::memcmp(tag, "LIST", 4) == 0 && size >= 4) {
            if (!in.Read(pos + 8, kind, 4)) return false;
            info |= std::memcmp(kind, "INFO", 4) == 0;
            sdta |= std::memcmp(kind, "sdta", 4) == 0;
            pdta |= std::memcmp(kind, "pdta", 4) == 0;
        }
        // The size leaves out the pad byte after an odd-sized chunk: size 5 at 12 leads to 26. If
        // the last chunk lacks its pad, pos lands one past the end and the loop still stops.
        pos += 8 + std::uint64_t{size} + (size & 1u);
    }
    return info && sdta && pdta;
}

}  // namespace

bool LooksLikeSoundfont(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const bool ok = Check(fd, error);
    ::close(fd);
    if (ok) error.clear();
    return ok;
}

}  // namespace karnea
