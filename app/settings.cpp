// settings.cpp -- reading and writing settings.txt.
#include "app/settings.hpp"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "platform/files.hpp"
#include "ui/language.hpp"

namespace karnea {

namespace {

// Converts between the text of settings.txt and a Settings value. Loading reads the whole file and
// parses it line by line over the defaults; saving builds the text afresh from the values and
// replaces the file. The language travels outside the Settings value here: saving picks it out of
// the old file just before that file is replaced, so the order of those two steps matters.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

bool ReadText(const std::filesystem::path& file, std::string& text) {
    std::string error;
    return ReadWholeFile(file.string(), kMaxSettingsBytes, text, error);
}

}  // namespace

Settings ParseSettings(std::string_view text) {
    Settings s;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        // Without a final newline the rest of the text is the last line, and removing all of it
        // ends the loop.
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) continue;
        const std::string_view name = line.substr(0, space);
        long long v = 0;
        const char* first = line.data() + space + 1;
        const char* last = line.data() + line.size();
        const auto [end, ec] = std::from_chars(first, last, v);
        // The number must reach the end of the line: "music 80x" or a value too big for long long
        // is skipped, and the field keeps what it had.
        if (ec != std::errc() || end != last) continue;
        // Clamps while the value is still a long long, so "music 3000000000" becomes 100 instead
        // of being cut down to an int first.
        const auto clamped = [v](int lo, int hi) {
            return static_cast<int>(std::clamp<long long>(v, lo, hi));
        };
        if (name == "music") {
            s.music = clamped(0, 100);
        } else if (name == "effects") {
            s.effects = clamped(0, 100);
        } else if (name == "mute") {
            s.muted = v != 0;
        } else if (name == "scale") {
            s.scale = clamped(0, kMaxSavedScale);
        } else if (name == "fullscreen") {
            s.fullscreen = v != 0;
        }
    }
    return s;
}

Settings LoadSettings(const std::filesystem::path& file) {
    std::string text;
    return ReadText(file, text) ? ParseSettings(text) : Settings{};
}

// Clamps again because the fields are plain ints that a caller can set to anything. Parsing skips
// the heading, since the text after its first space is not a number.
std::string SettingsText(const Settings& s) {
    std::ostringstream out;
    out << "# karnea6 settings: volumes in percent, scale 0 = the largest that fits\n"
        << "music " << std::clamp(s.music, 0, 100) << "\neffects " << std::clamp(s.effects, 0, 100)
        << "\nmute " << (s.muted ? 1 : 0) << "\nscale " << std::clamp(s.scale, 0, kMaxSavedScale)
        << "\nfullscreen " << (s.fullscreen ? 1 : 0) << "\n";
    return out.str();
}

std::string LoadSettingsLanguage(const std::filesystem::path& file) {
    std::string text;
    if (!ReadText(file, text)) return "";
    std::istringstream in(text);
    std::string line;
    std::string lang;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A later valid line replaces an earlier one, while an invalid name leaves the earlier one
        // standing. The 5 is the length of "lang " with its space.
        if (line.rfind("lang ", 0) == 0 && ValidLanguageName(line.substr(5))) lang = line.substr(5);
    }
    return lang;
}

bool SaveSettings(const std::filesystem::path& file, const Settings& s, std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // The language line is the player's own: kept as it was.
    const std::string lang = LoadSettingsLanguage(file);
    std::string text = SettingsText(s);
    if (!lang.empty()) text += "lang " + lang + "\n";
    return ReplaceWholeFile(file.string(), text, error);
}

bool LoadAndTidySettings(const std::filesystem::path& file, Settings& out, std::string& error) {
    std::string text;
    // With no text to read, the defaults count as success and nothing is written.
    if (!ReadText(file, text)) {
        out = Settings{};
        return true;
    }
    out = ParseSettings(text);
    // Compares byte for byte, so "music 250", read as 100, causes a write, as do CRLF line ends.
    return text == SettingsText(out) || SaveSettings(file, out, error);
}

int StepVolume(int percent, int direction) {
    // From 95, a step with direction 1 gives 105, held to 100; the next one down gives 90.
    return std::clamp(percent + direction * kVolumeStep, 0, 100);
}

}  // namespace karnea
