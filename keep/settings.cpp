// settings.cpp -- reading and writing settings.txt.
#include "keep/settings.hpp"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace karnea {

namespace {

// Reads the settings file into a Settings and writes it back without losing lines it does not
// know. ParseSettings does all the parsing and keeps going past bad lines, which leave their field
// as it was. SettingsTextKeeping joins the game's own freshly written lines with the unknown ones
// of the old text, and both SaveSettings and LoadAndTidySettings write that result through
// ReplaceFile.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// SettingsTextKeeping also matches old lines against this text. If the wording changes, the former
// header lines in existing files no longer match and are carried along as if the player had
// written them.
constexpr std::string_view kHeader =
    "# karnea6 settings: volumes in percent, scale 0 = the largest that fits\n"
    "# bind ACTION KEY [KEY] [pad BUTTON]: the keys and controller button of an action\n";

// The reason for a failure is dropped, so this suits only callers that fall back to defaults;
// SaveSettings needs the reason and reads for itself.
bool ReadText(FileOps& io, const std::filesystem::path& file, std::string& text) {
    std::string error;
    return io.ReadAll(file.string(), kMaxSettingsBytes, text, error);
}

// Calls each(line) for every line, without its line break.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
    // "a\r\nb" gives "a" and "b": a last line without a line break still counts, and one carriage
    // return is taken off. An empty text makes no call.
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        each(line);
    }
}

// A name listed here is treated as the game's own, so SettingsTextKeeping drops its old line. It
// therefore also needs a branch in ParseSettings and a line in SettingsText, or its value is lost
// on the next write.
constexpr std::string_view kNumberNames[] = {"music", "effects", "mute", "scale", "fullscreen"};

// The first word of a line the game writes itself.
bool GameLine(std::string_view line) {
    const std::string_view name = line.substr(0, line.find_first_of(" \t"));
    for (const std::string_view n : kNumberNames) {
        if (name == n) return true;
    }
    return name == "lang" || name == "bind";
}

}  // namespace

// When a setting is repeated the last usable line wins, while bind lines add up in file order.
// damaged may be null, and then bad lines go unreported.
Settings ParseSettings(std::string_view text, std::vector<std::string>* damaged) {
    Settings s;
    int number = 0;
    const auto bad = [&](std::string_view line, const std::string& why) {
        if (damaged != nullptr) {
            damaged->push_back("line " + std::to_string(number) + ": " + std::string(line) + ": " +
                               why);
        }
    };
    ForEachLine(text, [&](std::string_view line) {
        ++number;
        if (line == "bind" || line.starts_with("bind ") || line.starts_with("bind\t")) {
            // Written back with one line break, so no carriage return of its own stays on it.
            std::string_view kept = line;
            while (!kept.empty() && kept.back() == '\r') kept.remove_suffix(1);
            // Binds are kept as raw text with their line number and are not checked here.
            s.binds.push_back({std::string(kept), number});
            return;
        }
        // Comments, blank lines and unknown names are passed over without being reported as
        // damage.
        if (!GameLine(line)) return;
        const std::size_t space = line.find(' ');
        const std::string_view name = line.substr(0, space);
        const std::string_view value =
            space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        if (name == "lang") {
            if (ValidLanguageName(value)) {
                s.lang = std::string(value);
            } else {
                bad(line, "not a language code");
            }
            return;
        }
        long long v = 0;
        // from_chars takes no leading blank or plus sign, and the end check refuses anything after
        // the digits, so "+80" and "80%" are both reported.
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (value.empty() || (ec != std::errc() && ec != std::errc::result_out_of_range) ||
            end != value.data() + value.size()) {
            bad(line, "not a number");
            return;
        }
        if (ec == std::errc::result_out_of_range) v = value[0] == '-' ? -1 : 1LL << 40;
        // Clamping happens in long long before the cast, so a value too big for int cannot wrap:
        // "music 4294967296" gives 100, not 0.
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
    });
    return s;
}

Settings LoadSettings(FileOps& io, const std::filesystem::path& file) {
    std::string text;
    return ReadText(io, file, text) ? ParseSettings(text) : Settings{};
}

std::string SettingsText(const Settings& s) {
    std::ostringstream out;
    // Values are clamped again here because a Settings need not have come from ParseSettings.
    out << kHeader << "music " << std::clamp(s.music, 0, 100) << "\neffects "
        << std::clamp(s.effects, 0, 100) << "\nmute " << (s.muted ? 1 : 0) << "\nscale "
        << std::clamp(s.scale, 0, kMaxSavedScale) << "\nfullscreen " << (s.fullscreen ? 1 : 0)
        << "\n";
    // A language that fails the check is left out, since the reader would report such a line as
    // damaged.
    if (ValidLanguageName(s.lang)) out << "lang " << s.lang << "\n";
    for (const BindLine& b : s.binds) out << b.text << "\n";
    return out.str();
}

std::string SettingsTextKeeping(const Settings& s, std::string_view old_text) {
    std::string text = SettingsText(s);
    const std::string_view ours = kHeader;
    ForEachLine(old_text, [&](std::string_view line) {
        // The game's lines are already in text with their current values, so old ones are dropped,
        // damaged ones included. With music now 50, an old "music 30" followed by "foo 1" leaves
        // "music 50" above and "foo 1" at the end.
        if (GameLine(line) || line.empty()) return;
        // The header's lines are written anew above.
        if (line.starts_with('#') && ours.find(std::string(line) + "\n") != std::string::npos) {
            return;
        }
        text.append(line);
        text += '\n';
    });
    return text;
}

std::string LoadSettingsLanguage(FileOps& io, const std::filesystem::path& file) {
    std::string text;
    if (!ReadText(io, file, text)) return "";
    return ParseSettings(text).lang;
}

bool SaveSettings(FileOps& io, const std::filesystem::path& file, const Settings& s,
                  std::string& error) {
    std::error_code ec;
    // ec is not looked at: if the folder cannot be made, the write below fails and gives the
    // reason.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // A file that is there but cannot be read is left as it is: its own lines could not be kept.
    std::string old;
    std::string why;
    if (!io.ReadAll(file.string(), kMaxSettingsBytes, old, why)) {
        if (io.Exists(file.string())) {
            error = why + "; it is left as it is";
            return false;
        }
        // Clears whatever the failed read may have left, so only the game's own lines are written.
        old.clear();
    }
    return ReplaceFile(io, file.string(), SettingsTextKeeping(s, old), error);
}

bool LoadAndTidySettings(FileOps& io, const std::filesystem::path& file, Settings& out,
                         std::string& error, std::vector<std::string>* damaged,
                         const SettleSettings& settle) {
    std::string text;
    if (!ReadText(io, file, text)) {
        // A file that is missing or unreadable counts as success with default settings, and
        // nothing is written in its place.
        out = Settings{};
        if (settle) settle(out, damaged);
        return true;
    }
    out = ParseSettings(text, damaged);
    // settle must run before the tidy text is built, so that what it changes in out reaches the
    // file.
    if (settle) settle(out, damaged);
    const std::string tidy = SettingsTextKeeping(out, text);
    // A file that is already tidy is not rewritten. One with CR LF line breaks differs from the
    // tidy text and is. When the write fails, out still holds the settings.
    return text == tidy || ReplaceFile(io, file.string(), tidy, error);
}

// Accepts two or three lower-case letters, alone or followed by an underscore and two capitals:
// "de" and "pt_BR" pass, "DE", "pt_br" and "de_" do not.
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
    // The clamp makes a step at either end stop there: going up from 100 stays at 100.
    return std::clamp(percent + direction * kVolumeStep, 0, 100);
}

}  // namespace karnea
