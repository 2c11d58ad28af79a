// settings.hpp -- the player's own settings: volumes, mute, scale, fullscreen, language and the
// keys and buttons of the table of actions.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ui/bindings.hpp"

namespace karnea {

struct Settings {
    int music = 100;    // percent
    int effects = 100;  // percent
    bool muted = false;
    int scale = 0;  // the window's integer scale; 0: the largest that fits
    bool fullscreen = false;
    std::string lang{};   // the texts' language ("en"); empty: the environment's
    Bindings bindings{};  // the "bind" lines
    bool operator==(const Settings&) const = default;
};

constexpr int kVolumeStep = 10;
constexpr int kMaxSavedScale = 16;

// Reads "NAME VALUE" lines; a missing line keeps the default, a bad value is skipped and a value
// out of range is clamped (volumes 0..100, scale 0..kMaxSavedScale). A line of a known name
// that cannot be read is described in `damaged` ("line 3: music abc: not a number").
Settings ParseSettings(std::string_view text, std::vector<std::string>* damaged = nullptr);
// ParseSettings of the file's text; a missing or unreadable file gives the defaults.
Settings LoadSettings(const std::filesystem::path& file);
// The file's text for these settings: the game's own lines, in their order.
std::string SettingsText(const Settings& s);
// SettingsText, then the lines of `old_text` that are not the game's: comments and lines of
// names it does not know, in their order.
std::string SettingsTextKeeping(const Settings& s, std::string_view old_text);
// The "lang LANG" line of settings.txt (the texts' language), or empty.
std::string LoadSettingsLanguage(const std::filesystem::path& file);
// Replaces the file whole (through a temp file and a rename), making its folder first; the
// file's comments and unknown lines are kept.
bool SaveSettings(const std::filesystem::path& file, const Settings& s, std::string& error);
// LoadSettings, then an existing file that does not read back as it would be written (a value
// clamped, a line bad or missing) is written back as read. False with the reason when that
// write fails; the settings read are in `out` either way, and the damaged lines skipped in
// `damaged` (when given).
bool LoadAndTidySettings(const std::filesystem::path& file, Settings& out, std::string& error,
                         std::vector<std::string>* damaged = nullptr);

// One volume step up or down, kept within 0..100.
int StepVolume(int percent, int direction);

}  // namespace karnea
