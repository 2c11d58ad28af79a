// data_folders.hpp -- where the game reads its data, where it keeps the player's files, and the
// fonts and soundfont it plays with.
#pragma once

#include <filesystem>
#include <string>

namespace karnea {

struct Folders {
    // Read in place, never written: cg/, dat/ (sounds, music, the first records), and in the
    // build tree or a self-contained install the fonts and the soundfont.
    std::filesystem::path data;
    // The records, the record sheet, replays/ and screenshots/.
    std::filesystem::path player;
    // settings.txt.
    std::filesystem::path settings;
    // False for a runtime folder (the build's game/ or a copy of it): everything beside the
    // program.
    bool installed = false;
};

// The data folder of a program in exe_dir: exe_dir itself when it holds cg/ (a runtime folder),
// else exe_dir/data_from_bin (an installed program; the relative path from the programs' folder
// to the data folder, fixed when the build is configured). Empty, with one sentence naming what
// is missing and where it looked, when neither holds cg/.
std::filesystem::path FindDataFolder(const std::filesystem::path& exe_dir,
                                     const std::filesystem::path& data_from_bin,
                                     std::string& error);

// The relative path this build installs with (from its programs' folder to its data folder).
std::filesystem::path InstalledDataFromBin();

// The player's folders for a data folder. A runtime folder keeps everything beside the program.
// An installed game uses $XDG_DATA_HOME/karnea6/ (by default ~/.local/share/karnea6/), set up
// with the first records when new, and $XDG_CONFIG_HOME/karnea6/settings.txt (by default
// ~/.config/karnea6/), taking over a settings.txt left in the player's data folder. False with
// the reason when the player's folder cannot be made. With set_up false only the paths are
// found: nothing is made, copied or taken over (a playback writes nothing).
bool PlayerFolders(const std::filesystem::path& data, bool installed, Folders& out,
                   std::string& error, bool set_up = true);

struct GameFonts {
    std::filesystem::path proportional;  // IPA P Gothic
    std::filesystem::path fixed;         // IPA Gothic
};

// The copies in data/fonts/ when both are there, else the system's as fontconfig knows them.
// False with one sentence naming what is missing and where it looked.
bool FindFonts(const std::filesystem::path& data, GameFonts& out, std::string& error);

// The copy in data/soundfont/; for an installed game without one, the system's. A soundfont
// that is nowhere leaves the game without music (the path returned is then the copy's).
std::filesystem::path FindSoundfont(const std::filesystem::path& data, bool installed);

// The folders and fonts of one run, as the modes use them.
struct RunFolders {
    Folders found;
    GameFonts fonts;
    std::string assets;  // pictures, sounds and music: the data folder, or the --root folder
    std::string root;    // the records and the player's other files: the player's, or --root
};

// All of the above for a program in exe_dir, before anything opens. root: the folder given with
// --root, used as it is for the player's files (empty: none given); the data folder is then
// looked for as always, and the root stands for it when there is none; the root must hold the
// pictures (cg/), read from there. False with one sentence naming what is missing (or what
// could not be made) and where it looked. set_up: as for PlayerFolders.
bool SetUpFolders(const std::filesystem::path& exe_dir, const std::filesystem::path& root,
                  Folders& folders, GameFonts& fonts, std::string& error, bool set_up = true);

}  // namespace karnea
