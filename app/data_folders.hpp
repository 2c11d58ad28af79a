// data_folders.hpp -- where the game finds its runtime, and where it keeps the player's files.
#pragma once

#include <filesystem>
#include <string>

namespace karnea {

// The folders of one run of the program.
struct Folders {
    std::filesystem::path game;  // the runtime: fonts and soundfont
    std::string assets;          // the pictures, sounds and music: the game folder, or --root
    std::string root;            // the records and the player's other files
};

// The folder holding dat/, cg/ and the fonts: beside the program, or ../share/karnea6/ of an
// installed program.
std::filesystem::path GameFolder(const std::filesystem::path& exe_dir);

// The folder for the records, the record sheet, replays, screenshots and settings: the game
// folder itself when the player may write there, else $XDG_DATA_HOME/karnea6/ (by default
// ~/.local/share/karnea6/), set up with fresh records and the game's pictures. Empty with the
// reason in error when neither can be used.
std::filesystem::path PlayerFolder(const std::filesystem::path& game, std::string& error);

}  // namespace karnea
