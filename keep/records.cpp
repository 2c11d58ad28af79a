// records.cpp -- reading and writing my.dat and name.dat, and the records reset.
#include "keep/records.hpp"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>

#include "keep/record_sheet.hpp"
#include "platform/text_codec.hpp"

namespace karnea {

namespace {

constexpr const char* kRecordsFile = "dat/my.dat";
constexpr const char* kNamesFile = "dat/name.dat";
// Far beyond any real file (my.dat is under 300 bytes, name.dat a few KB), small enough that a
// link to an endless device or a huge file is refused at once.
constexpr std::size_t kMaxRecordsBytes = 64 * 1024;
constexpr std::size_t kMaxNamesBytes = 256 * 1024;
constexpr std::size_t kMaxToken = 32;

// my.dat's lines in order; nullptr marks the name line.
// clang-format off
constexpr std::array<i32 tmy::*, kRecordLines> kLines{
    &tmy::kept_1,        &tmy::kept_2,     nullptr,          &tmy::play_count,
    &tmy::exp,           &tmy::best_combo, &tmy::best_stage, &tmy::power,
    &tmy::kept_3,        &tmy::kept_4,     &tmy::kept_5,     &tmy::kept_6,
    &tmy::kept_7,        &tmy::kept_8,     &tmy::energy_max, &tmy::kept_9,
    &tmy::energy,        &tmy::awake_cat0, &tmy::awake_cat1, &tmy::awake_cat2,
    &tmy::best_lv_bonus, &tmy::kept_10,    &tmy::kept_11,    &tmy::hi_score,
};
// clang-format on

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// A decimal integer with an optional sign that fits 32 bits.
std::optional<i32> ParseDecimal(std::string_view token) {
    std::size_t i = 0;
    const bool negative = !token.empty() && token[0] == '-';
    if (!token.empty() && (token[0] == '-' || token[0] == '+')) i = 1;
    if (i == token.size()) return std::nullopt;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<i32>::max()} + 1;
    std::int64_t value = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return std::nullopt;
        value = value * 10 + (token[i] - '0');
        if (value > kLimit) return std::nullopt;
    }
    if (negative) return static_cast<i32>(-value);
    if (value == kLimit) return std::nullopt;
    return static_cast<i32>(value);
}

// Reads values off a text the way the records were always read: an integer after any
// blanks, tabs and line breaks, a text up to the line break, then the rest of the line.
// A line break is CR LF, CR or LF.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    enum class Got { kValue, kEnd, kBad };

    Got ReadInteger(i32& value, std::string_view& token) {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ' ' || c == '\t') {
                ++pos_;
            } else if (IsBreak(c)) {
                TakeBreak();
            } else {
                break;
            }
        }
        if (pos_ == text_.size()) return Got::kEnd;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && (pos_ - start) < kMaxToken &&
               static_cast<unsigned char>(text_[pos_]) > ' ') {
            ++pos_;
        }
        token = text_.substr(start, pos_ - start);
        const std::optional<i32> parsed = ParseDecimal(token);
        if (!parsed) return Got::kBad;
        value = *parsed;
        return Got::kValue;
    }

    std::string_view ReadText() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !IsBreak(text_[pos_])) ++pos_;
        return text_.substr(start, pos_ - start);
    }

    void SkipLine() {
        ReadText();
        if (pos_ < text_.size()) TakeBreak();
    }

    int line() const { return line_; }

private:
    void TakeBreak() {
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// Byte length of the UTF-8 sequence that starts with c (1 for a stray byte).
std::size_t SequenceLength(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

// A file saved by another editor may start with UTF-8's byte order mark.
std::string_view WithoutUtf8Mark(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

// The name of the UTF-16 form a text is in, by its byte order mark (`marked`) or, for a text
// that failed to read, by the zero byte that an ASCII digit has beside it; or nullptr.
const char* Utf16Name(std::string_view text, bool marked) {
    if (text.substr(0, 2) == "\xFF\xFE") return "UTF-16 (little-endian)";
    if (text.substr(0, 2) == "\xFE\xFF") return "UTF-16 (big-endian)";
    if (marked || text.size() < 2) return nullptr;
    if (text[0] != '\0' && text[1] == '\0') return "UTF-16 (little-endian)";
    if (text[0] == '\0' && text[1] != '\0') return "UTF-16 (big-endian)";
    return nullptr;
}

// Why a records file saved as UTF-16 is refused, and how to mend it.
std::string Utf16FileMessage(const char* encoding) {
    return std::string("the file is ") + encoding +
           " text; save it as Shift-JIS (CP932) text for the game to read it";
}

}  // namespace

bool ParseRecords(std::string_view cp932, tmy& my, std::string& error) {
    if (const char* encoding = Utf16Name(cp932, true)) {
        error = Utf16FileMessage(encoding);
        return false;
    }
    LineReader in(WithoutUtf8Mark(cp932));
    for (i32 tmy::*field : kLines) {
        if (field == nullptr) {
            my.name = Cp932ToUtf8(in.ReadText());
            in.SkipLine();
            continue;
        }
        i32 value = 0;
        std::string_view token;
        switch (in.ReadInteger(value, token)) {
            case LineReader::Got::kEnd: my.*field = 0; break;
            case LineReader::Got::kBad:
                if (const char* encoding = Utf16Name(cp932, false)) {
                    error = Utf16FileMessage(encoding);
                } else {
                    error = "line " + std::to_string(in.line()) + ": \"" + Cp932ToUtf8(token) +
                            "\" is not a decimal integer";
                }
                return false;
            case LineReader::Got::kValue:
                my.*field = value;
                in.SkipLine();
                break;
        }
    }
    return true;
}

void ParseNames(std::string_view cp932, NameTable& names) {
    LineReader in(WithoutUtf8Mark(cp932));
    for (int i = 0; i < kNameLines; ++i) {
        names[static_cast<std::size_t>(i)] = Cp932ToUtf8(in.ReadText());
        in.SkipLine();
    }
}

std::string EncodeCp932(std::string_view utf8) {
    if (std::optional<std::string> whole = Utf8ToCp932(utf8)) return *whole;
    std::string out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t n =
            std::min(SequenceLength(static_cast<unsigned char>(utf8[pos])), utf8.size() - pos);
        const std::optional<std::string> one = Utf8ToCp932(utf8.substr(pos, n));
        out += one ? *one : "?";
        pos += n;
    }
    return out;
}

std::string FormatRecords(const tmy& my) {
    std::string out;
    for (i32 tmy::*field : kLines) {
        if (field == nullptr) {
            // A line break inside the name would shift every later line of the file.
            std::string name;
            for (const char c : my.name) {
                if (!IsBreak(c)) name += c;
            }
            out += EncodeCp932(name);
        } else {
            out += std::to_string(my.*field);
        }
        out += "\r\n";
    }
    return out;
}

RecordsLoad ReadRecordsFiles(tmy& my, NameTable& names, const std::string& root, FileOps& io) {
    RecordsLoad load;
    std::string bytes;
    std::string why;
    const std::string path = root + "/" + kRecordsFile;
    if (!io.ReadAll(path, kMaxRecordsBytes, bytes, why)) {
        load.message = std::string(kRecordsFile) + ": I/O error: " + why;
        if (io.Exists(path)) {
            // There, but not readable (no permission, not a plain file, too large): nothing
            // this run knows may replace it.
            load.may_save = false;
            load.why_unreadable = why;
            load.message += std::string("\r(the records in ") + kRecordsFile +
                            " are left as they are; this run will not save over them)";
        }
        return load;
    }
    // A file of fewer lines is whole as it is (the values after its end are 0): only a token
    // that is no number where one is due is damage.
    if (!ParseRecords(bytes, my, why)) {
        load.message = std::string(kRecordsFile) + ": I/O error: " + why;
        // The close writes zeros over every value not read: keep the file as it was, so that
        // the player can still mend it by hand. If no copy can be kept, the close keeps the
        // file itself.
        const std::string copy = KeepCopy(io, root, kRecordsFile, bytes, kMaxRecordsBytes);
        if (!copy.empty()) {
            load.message += "\r(the file is kept as " + copy + ")";
        } else {
            load.may_save = false;
            load.why_unreadable = why + ", and no copy of it could be kept";
            load.message += std::string(
                                "\r(no copy of it could be kept, so this run will "
                                "not save over ") +
                            kRecordsFile + ")";
        }
        return load;
    }
    if (!io.ReadAll(root + "/" + kNamesFile, kMaxNamesBytes, bytes, why)) {
        if (!load.message.empty()) load.message += "\r";
        load.message += std::string(kNamesFile) + ": I/O error: " + why;
        return load;
    }
    ParseNames(bytes, names);
    load.read = true;
    return load;
}

bool LoadRecords(tmy& my, NameTable& names, const std::string& root, FileOps& io,
                 std::string& error) {
    const RecordsLoad load = ReadRecordsFiles(my, names, root, io);
    if (!load.read) error = load.message;
    return load.read;
}

bool SaveRecords(const tmy& my, const std::string& root, FileOps& io, std::string& error) {
    std::string why;
    if (!ReplaceFile(io, root + "/" + kRecordsFile, FormatRecords(my), why)) {
        error = std::string(kRecordsFile) + ": I/O error: " + why;
        return false;
    }
    return WriteRecordSheet(my, root, io, error);
}

bool WriteFirstRecords(FileOps& io, const std::filesystem::path& from,
                       const std::filesystem::path& to, const std::string& name,
                       std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(to / name, ec)) return true;
    std::string text;
    std::string read_error;
    if (!io.ReadAll((from / name).string(), 1 << 16, text, read_error)) {
        text.clear();
        if (name == "my.dat") {
            for (int line = 1; line <= kRecordLines; ++line) text += line == 3 ? "\r\n" : "0\r\n";
        } else {
            for (int line = 1; line <= kNameLines; ++line) text += "\r\n";
        }
    }
    return ReplaceFile(io, (to / name).string(), text, error);
}

void ResetRecords(tmy& my) {
    my.best_stage = 0;
    my.best_combo = 0;
    my.kept_9 = 0;
    my.hi_score = 0;
    my.play_count = 0;
    my.best_lv_bonus = 0;
    my.awake_cat0 = 0;
    my.awake_cat1 = 0;
    my.awake_cat2 = 0;
}

}  // namespace karnea
