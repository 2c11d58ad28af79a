// game_folder.hpp -- a scratch game folder with copies of the runtime folder's dat/ and cg/,
// removed afterwards. Header-only: every test program has KARNEA_RUNTIME_DIR.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace karnea::testing {

class GameFolder {
public:
    GameFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("karnea-e2e-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
        const std::filesystem::path runtime = KARNEA_RUNTIME_DIR;
        for (const char* dir : {"dat", "cg"}) {
            std::filesystem::copy(runtime / dir, path_ / dir,
                                  std::filesystem::copy_options::recursive);
        }
    }
    ~GameFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Writes a text file into the folder and returns its path.
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path p = path_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

private:
    std::filesystem::path path_;
};

}  // namespace karnea::testing
