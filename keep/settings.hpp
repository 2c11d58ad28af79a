// settings.hpp -- the player's own settings: volumes, mute, scale, fullscreen.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files.hpp"

namespace karnea {

struct Settings {
    int music = 100;    // percent
    int effects = 100;  // percent
    bool muted = false;
    int scale = 0;  // the window's integer scale; 0: the largest that fits
    bool fullscreen = false;
    bool operator==(const Settings&) const = default;
};

constexpr int kVolumeStep = 10;
constexpr int kMaxSavedScale = 16;

// Reads "NAME VALUE" lines; a missing line keeps the default, a bad value is skipped and a value
// out of range is clamped (volumes 0..100, scale 0..kMaxSavedScale).
Settings ParseSettings(std::string_view text);
// ParseSettings of the file's text; a missing or unreadable file gives the defaults.
Settings LoadSettings(FileOps& io, const std::filesystem::path& file);
// The file's text for these settings.
std::string SettingsText(const Settings& s);
// The "lang LANG" line of settings.txt (the texts' language), or empty; a save keeps it.
std::string LoadSettingsLanguage(FileOps& io, const std::filesystem::path& file);
// A name given by --lang or settings.txt: a language code of two or three small letters, with
// an optional region ("pt_BR"); false for anything else.
bool ValidLanguageName(std::string_view name);
// Replaces the file whole (through a temp file and a rename), making its folder first.
bool SaveSettings(FileOps& io, const std::filesystem::path& file, const Settings& s,
                  std::string& error);
// LoadSettings, then an existing file that does not read back as it would be written (a value
// clamped, a line bad or missing) is written back as read. False with the reason when that
// write fails; the settings read are in `out` either way.
bool LoadAndTidySettings(FileOps& io, const std::filesystem::path& file, Settings& out,
                         std::string& error);

// One volume step up or down, kept within 0..100.
int StepVolume(int percent, int direction);

}  // namespace karnea
