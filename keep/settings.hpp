// settings.hpp -- the player's own settings: volumes, mute, scale, fullscreen, language, and the
// "bind" lines that keep the keys and buttons of the table of actions.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.hpp"

namespace karnea {

// A "bind" line as read. Its meaning is the window's (app/binding_lines.hpp reads and writes
// it); the file keeps it in its place. Where it was read is not part of the setting.
struct BindLine {
    std::string text;
    int number = 0;  // its line in the file, for a report; 0 when written by the game
    bool operator==(const BindLine& o) const { return text == o.text; }
};

struct Settings {
    int music = 100;    // percent
    int effects = 100;  // percent
    bool muted = false;
    int scale = 0;  // the window's integer scale; 0: the largest that fits
    bool fullscreen = false;
    std::string lang{};             // the texts' language ("en"); empty: the environment's
    std::vector<BindLine> binds{};  // the "bind" lines, in their order
    bool operator==(const Settings&) const = default;
};

constexpr int kVolumeStep = 10;
constexpr int kMaxSavedScale = 16;

// Reads "NAME VALUE" lines; a missing line keeps the default, a bad value is skipped and a value
// out of range is clamped (volumes 0..100, scale 0..kMaxSavedScale). A line of a known name
// that cannot be read is described in `damaged` ("line 3: music abc: not a number"). "bind"
// lines are kept as they stand for the window to read.
Settings ParseSettings(std::string_view text, std::vector<std::string>* damaged = nullptr);
// ParseSettings of the file's text; a missing or unreadable file gives the defaults.
Settings LoadSettings(FileOps& io, const std::filesystem::path& file);
// The file's text for these settings: the game's own lines, in their order.
std::string SettingsText(const Settings& s);
// SettingsText, then the lines of `old_text` that are not the game's: comments and lines of
// names it does not know, in their order.
std::string SettingsTextKeeping(const Settings& s, std::string_view old_text);
// The "lang LANG" line of settings.txt (the texts' language), or empty.
std::string LoadSettingsLanguage(FileOps& io, const std::filesystem::path& file);
// A name given by --lang or settings.txt: a language code of two or three small letters, with
// an optional region ("pt_BR"); false for anything else.
bool ValidLanguageName(std::string_view name);
// Replaces the file whole (through a temp file and a rename), making its folder first; the
// file's comments and unknown lines are kept.
bool SaveSettings(FileOps& io, const std::filesystem::path& file, const Settings& s,
                  std::string& error);
// Settles what was read before the tidy-up: the window reads the "bind" lines, leaves out and
// describes in `damaged` those it cannot read, and writes the rest as it would save them.
using SettleSettings = std::function<void(Settings&, std::vector<std::string>* damaged)>;
// LoadSettings (and `settle`), then an existing file that does not read back as it would be
// written (a value clamped, a line bad or missing) is written back as read. False with the
// reason when that write fails; the settings read are in `out` either way, and the damaged
// lines skipped in `damaged` (when given).
bool LoadAndTidySettings(FileOps& io, const std::filesystem::path& file, Settings& out,
                         std::string& error, std::vector<std::string>* damaged = nullptr,
                         const SettleSettings& settle = {});

// One volume step up or down, kept within 0..100.
int StepVolume(int percent, int direction);

}  // namespace karnea
