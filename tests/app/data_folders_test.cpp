// data_folders_test.cpp -- the data folder found from the program; the player's folders apart
// from it; the fonts from the data folder's copies.
#include "app/data_folders.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "keep/settings.hpp"
#include "tests/app/scratch.hpp"

namespace karnea {
namespace {

namespace fs = std::filesystem;
using testing::Scratch;
using testing::Slurp;

// Sets environment variables for one test and puts them back.
class Env {
public:
    void Set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        // The old value is copied before setenv, which may make getenv's pointer stale. The flag
        // tells an unset variable from an empty one, as both are stored as an empty string.
        saved_.push_back({name, old != nullptr, old != nullptr ? old : ""});
        setenv(name, value.c_str(), 1);
    }
    ~Env() {
        // Undone newest first, so that a variable set twice ends with its value from before the
        // first Set.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->had) {
                setenv(it->name, it->value.c_str(), 1);
            } else {
                unsetenv(it->name);
            }
        }
    }

private:
    struct Saved {
        // Only the pointer is kept, so the name has to outlive the Env; the tests pass string
        // literals.
        const char* name;
        bool had;
        std::string value;
    };
    std::vector<Saved> saved_;
};

TEST(DataFolder, IsBesideTheProgramOrWhereTheInstallLayoutPutsIt) {
    struct Case {
        const char* what;
        const char* cg;      // where cg/ is made, below the scratch folder
        const char* expect;  // the data folder found, below the scratch folder; "" for none
    };
    const Case cases[] = {
        {"runtime folder", "game/cg", "game"},
        {"share/games layout", "usr/share/games/karnea6/cg", "usr/share/games/karnea6"},
        {"share layout is not this build's", "usr/share/karnea6/cg", ""},
        {"nothing", "elsewhere/cg", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch dir;
        fs::create_directories(dir / c.cg);
        // The first case runs from game, with cg right beside the program. The others run from
        // usr/games, where nothing is beside it and only the relative path can lead to the data.
        const fs::path exe_dir =
            std::string(c.cg).starts_with("game") ? dir / "game" : dir / "usr/games";
        fs::create_directories(exe_dir);
        std::string error;
        // From usr/games the relative path leads to usr/share/games/karnea6, so a cg in
        // usr/share/karnea6 must not be found.
        const fs::path found = FindDataFolder(exe_dir, "../share/games/karnea6", error);
        if (c.expect[0] != '\0') {
            // Paths compare by their text, so a result that still had ".." in it would not match.
            EXPECT_EQ(found, dir / c.expect);
            EXPECT_TRUE(error.empty()) << error;
        } else {
            EXPECT_TRUE(found.empty()) << found;
            // The message has to name both places that were tried, so the player can see where the
            // folder was expected.
            EXPECT_NE(error.find((exe_dir / "cg").string()), std::string::npos) << error;
            EXPECT_NE(error.find((dir / "usr/share/games/karnea6/cg").string()), std::string::npos)
                << error;
        }
    }
}

// With false for the installed flag, both the player's folder and the settings file come out of
// the program's folder, so no XDG variable has to be set.
TEST(PlayerFolders, ARuntimeFolderKeepsEverythingBesideTheProgram) {
    Scratch dir;
    Folders f;
    std::string error;
    ASSERT_TRUE(PlayerFolders(dir.path(), false, f, error));
    EXPECT_EQ(f.player, dir.path());
    EXPECT_EQ(f.settings, dir / "settings.txt");
}

// PlayerFolders runs twice on the same folders. The first run has to make the player's folder and
// fill it with the fresh records; the second finds played records and an old link, and may remove
// only the link.
TEST(PlayerFolders, AnInstalledGameUsesTheXdgFoldersWithFreshRecordsAndNeverItsData) {
    Scratch dir;
    const fs::path data = dir / "share/karnea6";
    const std::string fresh_my = "fresh my.dat\r\n";
    dir.Write("share/karnea6/dat/my.dat", fresh_my);
    dir.Write("share/karnea6/dat/name.dat", "fresh name.dat\r\n");
    Env env;
    env.Set("XDG_DATA_HOME", (dir / "data").string());
    env.Set("XDG_CONFIG_HOME", (dir / "config").string());
    Folders f;
    std::string error;
    ASSERT_TRUE(PlayerFolders(data, true, f, error)) << error;
    EXPECT_EQ(f.player, dir / "data/karnea6");
    EXPECT_EQ(f.settings, dir / "config/karnea6/settings.txt");
    EXPECT_EQ(Slurp(f.player / "dat/my.dat"), fresh_my);
    EXPECT_FALSE(fs::exists(f.player / "cg")) << "no link into the data folder";

    // Records already there stay as they are; the link to the pictures an earlier version
    // made goes.
    dir.Write("data/karnea6/dat/my.dat", "played\r\n");
    // The link's target does not exist, so the link dangles.
    fs::create_directory_symlink(dir / "old-prefix/share/karnea6/cg", f.player / "cg");
    ASSERT_TRUE(PlayerFolders(data, true, f, error)) << error;
    EXPECT_EQ(Slurp(f.player / "dat/my.dat"), "played\r\n");
    // exists() follows links and would be false for a dangling one even if it were still there;
    // is_symlink looks at the link itself.
    EXPECT_FALSE(fs::is_symlink(f.player / "cg"));
}

// Both XDG variables are set but relative, so they have to be passed over rather than taken from
// the working folder. HOME points into the scratch folder, which keeps the fallback folders inside
// it too.
TEST(PlayerFolders, RelativeXdgPathsAreIgnoredForTheHomeFolder) {
    Scratch dir;
    dir.Write("share/dat/my.dat", "x\r\n");
    Env env;
    env.Set("XDG_DATA_HOME", "relative/data");
    env.Set("XDG_CONFIG_HOME", "relative/config");
    env.Set("HOME", dir.path().string());
    Folders f;
    std::string error;
    ASSERT_TRUE(PlayerFolders(dir / "share", true, f, error)) << error;
    // The data folder here is just "share", so the karnea6 in the result does not come from its
    // name.
    EXPECT_EQ(f.player, dir / ".local/share/karnea6");
    EXPECT_EQ(f.settings, dir / ".config/karnea6/settings.txt");
}

// The old settings file lies in the player's data folder and has to move to the config folder.
// Music 30 comes through as it is, while effects 400 reads back as 100.
TEST(PlayerFolders, ASettingsFileBesideTheRecordsIsTakenOverOnceClamped) {
    Scratch dir;
    Env env;
    env.Set("XDG_DATA_HOME", (dir / "data").string());
    env.Set("XDG_CONFIG_HOME", (dir / "config").string());
    dir.Write("data/karnea6/settings.txt", "music 30\neffects 400\n");
    Folders f;
    std::string error;
    // Nothing was written under share, so the call has to succeed without fresh records to copy.
    ASSERT_TRUE(PlayerFolders(dir / "share", true, f, error)) << error;
    EXPECT_FALSE(fs::exists(dir / "data/karnea6/settings.txt"));
    const Settings moved = LoadSettings(SystemFileOps(), f.settings);
    EXPECT_EQ(moved.music, 30);
    EXPECT_EQ(moved.effects, 100);

    // A newer settings file is never overwritten by an old one.
    dir.Write("data/karnea6/settings.txt", "music 0\n");
    ASSERT_TRUE(PlayerFolders(dir / "share", true, f, error)) << error;
    // Still 30 from the first move, not the 0 of the file written since.
    EXPECT_EQ(LoadSettings(SystemFileOps(), f.settings).music, 30);
}

TEST(PlayerFolders, AFolderThatCannotBeMadeIsNamed) {
    Scratch dir;
    // A plain file in the way makes creating a folder below it fail for any user, even one whom
    // permissions would not stop.
    dir.Write("data", "a file where the folder should be");
    Env env;
    env.Set("XDG_DATA_HOME", (dir / "data").string());
    env.Set("XDG_CONFIG_HOME", (dir / "config").string());
    Folders f;
    std::string error;
    EXPECT_FALSE(PlayerFolders(dir / "share", true, f, error));
    // The error has to name the folder that was wanted, down to dat, and not just the file that
    // blocks it.
    EXPECT_NE(error.find((dir / "data/karnea6/dat").string()), std::string::npos) << error;
}

// One letter in each file is enough, so the copies are expected to be taken by name without being
// read as fonts.
TEST(Fonts, TheDataFoldersCopiesComeFirst) {
    Scratch dir;
    dir.Write("fonts/ipagp.ttf", "p");
    dir.Write("fonts/ipag.ttf", "g");
    GameFonts fonts;
    std::string error;
    ASSERT_TRUE(FindFonts(dir.path(), fonts, error)) << error;
    EXPECT_EQ(fonts.proportional, dir / "fonts/ipagp.ttf");
    EXPECT_EQ(fonts.fixed, dir / "fonts/ipag.ttf");
}

// The copies count only as a pair: with ipagp.ttf absent, the proportional font has to come from
// outside the data folder. The test therefore needs a system where both fonts can be found.
TEST(Fonts, WithoutCopiesTheSystemsAreFoundThroughFontconfig) {
    Scratch dir;
    dir.Write("fonts/ipag.ttf", "only one of the two copies");
    GameFonts fonts;
    std::string error;
    ASSERT_TRUE(FindFonts(dir.path(), fonts, error)) << error;  // fonts-ipafont-gothic
    EXPECT_NE(fonts.proportional.parent_path(), dir / "fonts");
    EXPECT_TRUE(fs::is_regular_file(fonts.proportional)) << fonts.proportional;
    EXPECT_TRUE(fs::is_regular_file(fonts.fixed)) << fonts.fixed;
    // Fontconfig answers with the nearest font it has, so two requests could end at the same file;
    // the game needs two different ones.
    EXPECT_NE(fonts.proportional, fonts.fixed);
}

}  // namespace
}  // namespace karnea
