// data_folders.cpp -- the data folder found from the program, the player's folders, and the fonts
// and soundfont from the data folder or the system.
#include "app/data_folders.hpp"

#include <fontconfig/fontconfig.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "keep/records.hpp"
#include "keep/settings.hpp"

#ifndef KARNEA_DATA_FROM_BIN
#define KARNEA_DATA_FROM_BIN "../share/karnea6"
#endif
#ifndef KARNEA_SYSTEM_SOUNDFONT
#define KARNEA_SYSTEM_SOUNDFONT "/usr/share/sounds/sf2/TimGM6mb.sf2"
#endif

namespace karnea {

namespace fs = std::filesystem;

namespace {

bool IsDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

fs::path Home() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    const passwd* pw = getpwuid(geteuid());
    if (pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/') return pw->pw_dir;
    return {};
}

// An XDG base folder: the variable when it holds an absolute path (a relative one is ignored,
// as the base directory rules say), else the default under the home folder.
fs::path XdgHome(const char* variable, const char* below_home) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') return value;
    const fs::path home = Home();
    return home.empty() ? fs::path() : home / below_home;
}

// The file of a font family as fontconfig lists it: only that family, never a fallback.
fs::path FontconfigFile(FcConfig* config, const char* family) {
    fs::path found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    for (int i = 0; set != nullptr && i < set->nfont && found.empty(); ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
            IsFile(reinterpret_cast<const char*>(file))) {
            found = reinterpret_cast<const char*>(file);
        }
    }
    if (set != nullptr) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

fs::path InstalledDataFromBin() { return KARNEA_DATA_FROM_BIN; }

fs::path FindDataFolder(const fs::path& exe_dir, const fs::path& data_from_bin,
                        std::string& error) {
    if (IsDir(exe_dir / "cg")) return exe_dir;
    const fs::path installed = (exe_dir / data_from_bin).lexically_normal();
    if (IsDir(installed / "cg")) return installed;
    error = "the game's pictures (cg/) are missing: looked in " + (exe_dir / "cg").string() +
            " and " + (installed / "cg").string();
    return {};
}

bool PlayerFolders(const fs::path& data, bool installed, Folders& out, std::string& error,
                   bool set_up) {
    out.data = data;
    out.installed = installed;
    if (!installed) {
        out.player = data;
        out.settings = data / "settings.txt";
        return true;
    }
    const fs::path data_home = XdgHome("XDG_DATA_HOME", ".local/share");
    const fs::path config_home = XdgHome("XDG_CONFIG_HOME", ".config");
    if (data_home.empty() || config_home.empty()) {
        error = "neither XDG_DATA_HOME and XDG_CONFIG_HOME nor a home folder is set";
        return false;
    }
    out.player = data_home / "karnea6";
    out.settings = config_home / "karnea6" / "settings.txt";
    if (!set_up) return true;
    std::error_code ec;
    fs::create_directories(out.player / "dat", ec);
    if (ec) {
        error = "cannot make " + (out.player / "dat").string() + ": " + ec.message();
        return false;
    }
    if (!WriteFirstRecords(SystemFileOps(), data / "dat", out.player / "dat", "my.dat", error) ||
        !WriteFirstRecords(SystemFileOps(), data / "dat", out.player / "dat", "name.dat", error)) {
        return false;
    }
    // Earlier versions linked cg/ here to the data folder they were installed in: a link that
    // breaks when the installation moves, and the pictures are read in place now.
    if (fs::is_symlink(out.player / "cg", ec)) fs::remove(out.player / "cg", ec);
    // Earlier versions kept settings.txt beside the records: taken over once. A failed take-over
    // leaves the old file for the next start.
    const fs::path old_settings = out.player / "settings.txt";
    if (IsFile(old_settings) && !fs::exists(out.settings, ec)) {
        std::string move_error;
        if (SaveSettings(SystemFileOps(), out.settings, LoadSettings(SystemFileOps(), old_settings),
                         move_error)) {
            fs::remove(old_settings, ec);
        }
    }
    return true;
}

bool FindFonts(const fs::path& data, GameFonts& out, std::string& error) {
    const fs::path copies = data / "fonts";
    if (IsFile(copies / "ipagp.ttf") && IsFile(copies / "ipag.ttf")) {
        out.proportional = copies / "ipagp.ttf";
        out.fixed = copies / "ipag.ttf";
        return true;
    }
    // A configuration of its own, freed after: the game asks fontconfig nothing else.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config != nullptr) {
        out.proportional = FontconfigFile(config, "IPAPGothic");
        out.fixed = FontconfigFile(config, "IPAGothic");
        FcConfigDestroy(config);
    }
    if (!out.proportional.empty() && !out.fixed.empty()) return true;
    const std::string missing = out.proportional.empty() && out.fixed.empty()
                                    ? "IPAPGothic and IPAGothic"
                                    : (out.proportional.empty() ? "IPAPGothic" : "IPAGothic");
    error = "the fonts " + missing + " (package fonts-ipafont-gothic) are missing: looked for " +
            (copies / "ipagp.ttf").string() + " and " + (copies / "ipag.ttf").string() +
            ", then through fontconfig";
    return false;
}

fs::path FindSoundfont(const fs::path& data, bool installed) {
    const fs::path copy = data / "soundfont" / "TimGM6mb.sf2";
    if (IsFile(copy) || !installed) return copy;
    if (IsFile(KARNEA_SYSTEM_SOUNDFONT)) return KARNEA_SYSTEM_SOUNDFONT;
    return copy;
}

bool SetUpFolders(const fs::path& exe_dir, const fs::path& root, Folders& folders, GameFonts& fonts,
                  std::string& error, bool set_up) {
    const fs::path data = FindDataFolder(exe_dir, InstalledDataFromBin(), error);
    if (data.empty() && root.empty()) return false;
    error.clear();
    // The fonts first: a game that cannot start makes no folders.
    if (!FindFonts(data.empty() ? root : data, fonts, error)) return false;
    if (!root.empty()) {
        // The pictures, sounds and music are read from the root: without its cg/ the start
        // stops here, as an installed game's does, before anything is made there.
        const fs::path pictures = fs::absolute(root).lexically_normal() / "cg";
        if (!IsDir(pictures)) {
            error = "the game's pictures (cg/) are missing: looked in " + pictures.string();
            return false;
        }
        folders.data = data.empty() ? root : data;
        folders.player = root;
        folders.settings = root / "settings.txt";
        folders.installed = false;
        return true;
    }
    if (!PlayerFolders(data, data != exe_dir, folders, error, set_up)) {
        error = "no folder for the records: " + error;
        return false;
    }
    return true;
}

}  // namespace karnea
