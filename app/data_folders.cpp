// data_folders.cpp -- the game folder beside or above the program; the player's own folder.
#include "app/data_folders.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace karnea {

namespace fs = std::filesystem;

namespace {

// Root may write anywhere, so for root the folder's own write bits decide: a game folder made
// read-only is read-only for everyone.
bool Writable(const fs::path& dir) {
    if (access(dir.c_str(), W_OK | X_OK) != 0) return false;
    if (geteuid() != 0) return true;
    struct stat st {};
    return stat(dir.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

fs::path UserDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr && home[0] != '\0' ? home : ".") / ".local" / "share";
}

// The first records of a fresh folder: the game's own fresh copy, or written here as the build
// writes them (my.dat: 24 lines of 0 but the empty name line 3; name.dat: 255 empty lines).
bool FirstRecords(const fs::path& from, const fs::path& to, const std::string& name) {
    std::error_code ec;
    if (fs::exists(to / name, ec)) return true;
    if (fs::copy_file(from / name, to / name, ec)) {
        fs::permissions(to / name, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add, ec);
        return true;
    }
    std::string text;
    if (name == "my.dat") {
        for (int line = 1; line <= 24; ++line) text += line == 3 ? "\r\n" : "0\r\n";
    } else {
        for (int line = 1; line <= 255; ++line) text += "\r\n";
    }
    std::ofstream out(to / name, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

}  // namespace

fs::path GameFolder(const fs::path& exe_dir) {
    std::error_code ec;
    if (fs::is_directory(exe_dir / "dat", ec)) return exe_dir;
    const fs::path shared = exe_dir.parent_path() / "share" / "karnea6";
    if (fs::is_directory(shared / "dat", ec)) return shared;
    return exe_dir;
}

fs::path PlayerFolder(const fs::path& game, std::string& error) {
    if (Writable(game) && Writable(game / "dat")) return game;
    const fs::path mine = UserDataHome() / "karnea6";
    std::error_code ec;
    fs::create_directories(mine / "dat", ec);
    if (ec) {
        error = "cannot make " + (mine / "dat").string() + ": " + ec.message();
        return {};
    }
    if (!FirstRecords(game / "dat", mine / "dat", "my.dat") ||
        !FirstRecords(game / "dat", mine / "dat", "name.dat")) {
        error = "cannot write the first records in " + (mine / "dat").string();
        return {};
    }
    // The title pictures are read beside the records: a link to the game's own.
    if (!fs::exists(mine / "cg", ec)) {
        fs::create_directory_symlink(fs::absolute(game / "cg", ec), mine / "cg", ec);
        if (ec) fs::copy(game / "cg", mine / "cg", fs::copy_options::recursive, ec);
    }
    return mine;
}

}  // namespace karnea
