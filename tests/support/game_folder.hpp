// game_folder.hpp -- a scratch game folder with copies of the runtime folder's pictures, sounds
// and music and the first records of a fresh game, removed afterwards. The runtime folder's own
// records are the player's (the game there may have been played): they are never read.
// Header-only: every test program has KARNEA_RUNTIME_DIR and KARNEA_TEST_RECORDS_DIR.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace karnea::testing {

class GameFolder {
public:
    // runtime: the folder whose dat/ and cg/ are copied; records: the folder of the first
    // my.dat and name.dat.
    explicit GameFolder(const std::filesystem::path& runtime = KARNEA_RUNTIME_DIR,
                        const std::filesystem::path& records = KARNEA_TEST_RECORDS_DIR) {
        namespace fs = std::filesystem;
        std::random_device rd;
        path_ = fs::temp_directory_path() /
                ("karnea-e2e-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_ / "dat");
        fs::copy(runtime / "cg", path_ / "cg", fs::copy_options::recursive);
        // The assets of dat/ only: the sounds and the music.
        for (const fs::directory_entry& e : fs::directory_iterator(runtime / "dat")) {
            const std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".wav" || ext == ".mid")) {
                fs::copy_file(e.path(), path_ / "dat" / e.path().filename());
            }
        }
        for (const char* file : {"my.dat", "name.dat"}) {
            fs::copy_file(records / file, path_ / "dat" / file);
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
