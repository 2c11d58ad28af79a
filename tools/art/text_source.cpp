// text_source.cpp -- reading our art sources: lines, words, colours, palettes and pixel rows.
#include "tools/art/text_source.hpp"

#include <charconv>

#include "platform/files.hpp"
#include "tools/art/art_error.hpp"

namespace karnea::art {

// Supplies the building blocks shared by the art parsers, from splitting text into numbered lines
// and words to reading numbers, colours, palette entries and pixel rows. Lines and words are views
// into the caller's text, so that text must outlive them. The parsing helpers for single values
// return an empty optional and leave the message to the caller, while the palette and row readers
// throw with file and line themselves. A palette has to be filled before the rows that use it,
// since each character is looked up as its row is read.
std::vector<SourceLine> SplitLines(std::string_view text) {
    std::vector<SourceLine> lines;
    int number = 1;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back({number++, line});
        // Without this exit, npos + 1 would wrap to 0, nothing would be removed and the loop would
        // repeat the last line forever. Text that ends in a line break leaves through the loop
        // condition instead and yields no extra empty line.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        // Trailing blanks leave an empty stretch at the end, which is not a word. Callers rely on
        // words having at least one character.
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

bool IsBlankOrComment(std::string_view s) {
    std::vector<std::string_view> words = Words(s);
    return words.empty() || words.front().front() == '#';
}

std::string ReadTextFile(const std::string& path) {
    constexpr std::size_t kMaxSourceBytes = 16 << 20;  // a picture source is a few KB
    std::string text;
    std::string why;
    if (!ReadWholeFile(path, kMaxSourceBytes, text, why)) Fail(path, 0, "cannot be read: " + why);
    return text;
}

std::optional<Color> ParseColour(std::string_view s) {
    if (s.size() != 7 || s[0] != '#') return std::nullopt;
    Color value = 0;
    for (char c : s.substr(1)) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        // Builds 0xRRGGBB one hex digit at a time, so red ends up in bits 16 to 23 and blue in the
        // low byte: "#FF8000" gives 0xFF8000.
        value = value * 16 + static_cast<Color>(digit);
    }
    return value;
}

std::optional<int> ParseNumber(std::string_view s, int lo, int hi) {
    int value = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    // The ptr test refuses trailing characters, as in "12x", and ec covers an empty word and a
    // value too large for int. A leading '-' is accepted, a '+' is not.
    if (ec != std::errc() || ptr != end || value < lo || value > hi) return std::nullopt;
    return value;
}

// '.' is known from the start, so a map may use it without listing it.
Palette::Palette() { colours_[static_cast<unsigned char>(kEmpty)] = Color{0x000000}; }

// Keeps '.' and black tied together in both directions. New entries and recolouring both pass
// through here, so a frame cannot turn a drawn character into empty either.
void Palette::CheckNotEmptyColour(const std::string& file, int line, char key, Color colour) const {
    if (key == kEmpty && colour != 0x000000) {
        Fail(file, line, "'.' is always the empty colour #000000");
    }
    if (key != kEmpty && colour == 0x000000) {
        Fail(file, line,
             Cat('\'', key, "' is #000000, the empty colour; use '.' for empty pixels"));
    }
}

void Palette::ReadEntry(const std::string& file, const SourceLine& line) {
    std::vector<std::string_view> words = Words(line.text);
    if (words.size() < 2 || words[0].size() != 1) {
        Fail(file, line.number, "a palette entry is one character and a colour #RRGGBB");
    }
    char key = words[0][0];
    // '#' would make a pixel row look like a comment, and blanks would be lost when rows are
    // trimmed. The upper limit also keeps the key inside the 128-entry table.
    if (key == '#' || static_cast<unsigned char>(key) < 0x21 ||
        static_cast<unsigned char>(key) > 0x7E) {
        Fail(file, line.number, "a palette character must be printable ASCII other than '#'");
    }
    std::optional<Color> colour = ParseColour(words[1]);
    if (!colour) Fail(file, line.number, Cat("'", words[1], "' is not a colour #RRGGBB"));
    CheckNotEmptyColour(file, line.number, key, *colour);
    auto& slot = colours_[static_cast<unsigned char>(key)];
    // Listing '.' again is harmless, because the check above has already held it to black.
    if (slot && key != kEmpty) {
        Fail(file, line.number, Cat('\'', key, "' is already in the palette"));
    }
    slot = colour;
}

void Palette::Recolour(const std::string& file, const SourceLine& line, char key, Color colour) {
    if (!Find(key)) Fail(file, line.number, Cat('\'', key, "' is not in the palette"));
    CheckNotEmptyColour(file, line.number, key, colour);
    colours_[static_cast<unsigned char>(key)] = colour;
}

std::optional<Color> Palette::Find(char key) const {
    unsigned char k = static_cast<unsigned char>(key);
    // A byte of 128 or more, such as part of a UTF-8 character, would index past the table.
    if (k >= colours_.size()) return std::nullopt;
    return colours_[k];
}

// The caller must pass a y inside the map; only the width is checked here.
void ReadPixelRow(const std::string& file, const SourceLine& line, const Palette& palette, int y,
                  Bitmap& out) {
    // Trimming cannot remove a pixel, since space and tab are not allowed as palette characters.
    std::string_view row = TrimRight(line.text);
    if (static_cast<int>(row.size()) != out.width) {
        Fail(file, line.number,
             Cat("row ", y + 1, " has ", row.size(), " pixels, the map is ", out.width, " wide"));
    }
    for (int x = 0; x < out.width; ++x) {
        std::optional<Color> colour = palette.Find(row[static_cast<std::size_t>(x)]);
        if (!colour) {
            Fail(file, line.number,
                 Cat("column ", x + 1, ": '", row[x], "' is not in the palette"));
        }
        out.pixels[static_cast<std::size_t>(y) * out.width + x] = *colour;
    }
}

}  // namespace karnea::art
