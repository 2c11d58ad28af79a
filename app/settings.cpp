// settings.cpp -- reading and writing settings.txt.
#include "app/settings.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>

namespace karnea {

Settings LoadSettings(const std::filesystem::path& file) {
    Settings s;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string name = line.substr(0, space);
        int v = 0;
        const char* first = line.data() + space + 1;
        const char* last = line.data() + line.size();
        const auto [end, ec] = std::from_chars(first, last, v);
        if (ec != std::errc() || end != last) continue;
        if (name == "music") {
            s.music = std::clamp(v, 0, 100);
        } else if (name == "effects") {
            s.effects = std::clamp(v, 0, 100);
        } else if (name == "mute") {
            s.muted = v != 0;
        } else if (name == "scale") {
            s.scale = std::max(v, 0);
        } else if (name == "fullscreen") {
            s.fullscreen = v != 0;
        }
    }
    return s;
}

bool SaveSettings(const std::filesystem::path& file, const Settings& s) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << "# karnea6 settings: volumes in percent, scale 0 = the largest that fits\n"
        << "music " << s.music << "\neffects " << s.effects << "\nmute " << (s.muted ? 1 : 0)
        << "\nscale " << s.scale << "\nfullscreen " << (s.fullscreen ? 1 : 0) << "\n";
    return static_cast<bool>(out.flush());
}

int StepVolume(int percent, int direction) {
    return std::clamp(percent + direction * kVolumeStep, 0, 100);
}

}  // namespace karnea
