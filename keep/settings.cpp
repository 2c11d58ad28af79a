// settings.cpp -- reading and writing settings.txt.
#include "keep/settings.hpp"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace karnea {

namespace {

constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

bool ReadText(FileOps& io, const std::filesystem::path& file, std::string& text) {
    std::string error;
    return io.ReadAll(file.string(), kMaxSettingsBytes, text, error);
}

}  // namespace

Settings ParseSettings(std::string_view text) {
    Settings s;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) continue;
        const std::string_view name = line.substr(0, space);
        long long v = 0;
        const char* first = line.data() + space + 1;
        const char* last = line.data() + line.size();
        const auto [end, ec] = std::from_chars(first, last, v);
        if (ec != std::errc() || end != last) continue;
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

Settings LoadSettings(FileOps& io, const std::filesystem::path& file) {
    std::string text;
    return ReadText(io, file, text) ? ParseSettings(text) : Settings{};
}

std::string SettingsText(const Settings& s) {
    std::ostringstream out;
    out << "# karnea6 settings: volumes in percent, scale 0 = the largest that fits\n"
        << "music " << std::clamp(s.music, 0, 100) << "\neffects " << std::clamp(s.effects, 0, 100)
        << "\nmute " << (s.muted ? 1 : 0) << "\nscale " << std::clamp(s.scale, 0, kMaxSavedScale)
        << "\nfullscreen " << (s.fullscreen ? 1 : 0) << "\n";
    return out.str();
}

std::string LoadSettingsLanguage(FileOps& io, const std::filesystem::path& file) {
    std::string text;
    if (!ReadText(io, file, text)) return "";
    std::istringstream in(text);
    std::string line;
    std::string lang;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("lang ", 0) == 0 && ValidLanguageName(line.substr(5))) lang = line.substr(5);
    }
    return lang;
}

bool SaveSettings(FileOps& io, const std::filesystem::path& file, const Settings& s,
                  std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // The language line is the player's own: kept as it was.
    const std::string lang = LoadSettingsLanguage(io, file);
    std::string text = SettingsText(s);
    if (!lang.empty()) text += "lang " + lang + "\n";
    return ReplaceFile(io, file.string(), text, error);
}

bool LoadAndTidySettings(FileOps& io, const std::filesystem::path& file, Settings& out,
                         std::string& error) {
    std::string text;
    if (!ReadText(io, file, text)) {
        out = Settings{};
        return true;
    }
    out = ParseSettings(text);
    return text == SettingsText(out) || SaveSettings(io, file, out, error);
}

bool ValidLanguageName(std::string_view name) {
    const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    const std::size_t sep = name.find('_');
    const std::string_view code = name.substr(0, sep);
    if (code.size() < 2 || code.size() > 3 || !std::all_of(code.begin(), code.end(), lower)) {
        return false;
    }
    if (sep == std::string_view::npos) return true;
    const std::string_view region = name.substr(sep + 1);
    return region.size() == 2 && std::all_of(region.begin(), region.end(), upper);
}

int StepVolume(int percent, int direction) {
    return std::clamp(percent + direction * kVolumeStep, 0, 100);
}

}  // namespace karnea
