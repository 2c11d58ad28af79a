// text_codec.cpp -- CP932 <-> UTF-8 through glibc iconv, with per-thread cached descriptors.
#include "platform/text_codec.hpp"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

namespace karnea {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// One pair of descriptors per thread: iconv_t is not safe to share between threads.
class Converters {
public:
    Converters()
        : to_utf8_(iconv_open("UTF-8", "CP932")), to_cp932_(iconv_open("CP932", "UTF-8")) {}
    ~Converters() {
        if (to_utf8_ != kBad) iconv_close(to_utf8_);
        if (to_cp932_ != kBad) iconv_close(to_cp932_);
    }
    Converters(const Converters&) = delete;
    Converters& operator=(const Converters&) = delete;

    iconv_t to_utf8() const { return to_utf8_; }
    iconv_t to_cp932() const { return to_cp932_; }
    static bool usable(iconv_t cd) { return cd != kBad; }

private:
    static inline const iconv_t kBad = reinterpret_cast<iconv_t>(-1);
    iconv_t to_utf8_;
    iconv_t to_cp932_;
};

Converters& ThreadConverters() {
    thread_local Converters converters;
    return converters;
}

enum class Stop { kDone, kBadInput, kIncomplete, kFailed };

// Converts as much of `in` as possible, appending to out. On a stop other than kDone,
// `in` is left at the offending byte.
Stop Convert(iconv_t cd, std::string_view& in, std::string& out) {
    char buffer[1024];
    // glibc's iconv takes a non-const input pointer but does not write through it.
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    Stop stop = Stop::kDone;
    while (src_left > 0) {
        char* dst = buffer;
        std::size_t dst_left = sizeof buffer;
        const std::size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (rc != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        stop = errno == EILSEQ   ? Stop::kBadInput
               : errno == EINVAL ? Stop::kIncomplete
                                 : Stop::kFailed;
        break;
    }
    in = std::string_view(src, src_left);
    return stop;
}

// Byte length of the UTF-8 sequence starting with lead byte c (1 for a stray byte).
std::size_t Utf8SequenceLength(unsigned char c) {
    if (c < 0xC0) return 1;
    if (c < 0xE0) return 2;
    if (c < 0xF0) return 3;
    if (c < 0xF8) return 4;
    return 1;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    std::string out;
    out.reserve(cp932.size() * 3 / 2);
    const iconv_t cd = ThreadConverters().to_utf8();
    if (!Converters::usable(cd)) {
        // No converter at all: keep ASCII, replace the rest.
        for (const char c : cp932) {
            if (static_cast<unsigned char>(c) < 0x80)
                out += c;
            else
                out += kReplacement;
        }
        return out;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string_view rest = cp932;
    while (!rest.empty()) {
        const Stop stop = Convert(cd, rest, out);
        if (stop == Stop::kDone) break;
        out += kReplacement;
        if (stop == Stop::kIncomplete) break;  // a lead byte at the very end
        // Skip one byte only: a lead byte followed by a bad trail byte keeps the trail byte,
        // so "\x81A" decodes as U+FFFD then "A".
        rest.remove_prefix(1);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
    const iconv_t cd = ThreadConverters().to_cp932();
    if (!Converters::usable(cd)) return std::nullopt;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.reserve(utf8.size());
    std::string_view rest = utf8;
    if (Convert(cd, rest, out) != Stop::kDone) return std::nullopt;
    return out;
}

int Cp932Length(std::string_view utf8) {
    // ASCII is one byte a character in CP932 as in UTF-8: score pop-ups, every frame, need
    // no conversion.
    if (std::all_of(utf8.begin(), utf8.end(), [](char ch) { return (ch & 0x80) == 0; })) {
        return static_cast<int>(utf8.size());
    }
    if (const auto whole = Utf8ToCp932(utf8)) return static_cast<int>(whole->size());
    // Something has no CP932 form: count character by character, two bytes for each of those.
    int length = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t n = Utf8SequenceLength(static_cast<unsigned char>(utf8[i]));
        if (i + n > utf8.size()) n = utf8.size() - i;
        const auto one = Utf8ToCp932(utf8.substr(i, n));
        length += one ? static_cast<int>(one->size()) : 2;
        i += n;
    }
    return length;
}

}  // namespace karnea
