// settings.hpp -- the player's own settings beside the records: volumes, mute, scale, fullscreen.
#pragma once

#include <filesystem>

namespace karnea {

struct Settings {
    int music = 100;    // percent
    int effects = 100;  // percent
    bool muted = false;
    int scale = 0;  // the window's integer scale; 0: the largest that fits
    bool fullscreen = false;
};

constexpr int kVolumeStep = 10;

// Reads "NAME VALUE" lines; a missing file or line keeps the default, a bad value is skipped.
Settings LoadSettings(const std::filesystem::path& file);
bool SaveSettings(const std::filesystem::path& file, const Settings& s);

// One volume step up or down, kept within 0..100.
int StepVolume(int percent, int direction);

}  // namespace karnea
