// games_layout_test.cpp -- the game built with the Debian layout (games/, share/games/) installed
// into a DESTDIR tree and run from there headless, as root and as an ordinary user: it reads its
// data in place, writes nothing under the tree, keeps the player's files in the XDG folders
// given, still runs when the tree is moved, and without its fonts or pictures says so and exits 1.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <tuple>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

RunResult Shell(const std::string& cmd) { return RunShell(cmd + " 2>&1"); }

// A scratch folder that everyone may enter and read (the ordinary user runs from it).
class Scratch {
public:
    Scratch() {
        std::random_device rd;
        path_ = fs::temp_directory_path() /
                ("karnea-layout-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
        fs::permissions(path_, fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// Installs the Debian-layout build into dest with prefix /usr.
void Install(const fs::path& dest) {
    const RunResult r = Shell("DESTDIR=" + ShellQuote(dest.string()) + " cmake --install " +
                              ShellQuote(KARNEA_GAMES_BUILD) + " --prefix /usr");
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(fs::is_regular_file(dest / "usr/games/karnea6"));
    ASSERT_TRUE(fs::is_directory(dest / "usr/share/games/karnea6/cg"));
}

// Every entry under a folder with its type, size, mode and modification time.
using Snapshot = std::map<std::string, std::tuple<int, long long, unsigned, long long>>;
Snapshot Take(const fs::path& root) {
    Snapshot s;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        struct stat st {};
        lstat(e.path().c_str(), &st);
        s[e.path().string()] = {static_cast<int>(st.st_mode & S_IFMT), st.st_size,
                                static_cast<unsigned>(st.st_mode & 07777),
                                st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
    }
    return s;
}

// The environment of a run: the XDG folders given, no other home; as nobody when asked.
std::string Prefix(const fs::path& home, bool as_nobody) {
    std::string env =
        "env -i PATH=/usr/bin:/bin HOME=/nonexistent SDL_AUDIODRIVER=dummy "
        "XDG_DATA_HOME=" +
        ShellQuote((home / "data").string()) +
        " XDG_CONFIG_HOME=" + ShellQuote((home / "config").string()) + " ";
    if (as_nobody) env = "setpriv --reuid nobody --regid nogroup --clear-groups " + env;
    return "cd " + ShellQuote(home.string()) + " && " + env;
}

// A short run: the title, the select screen, a few ticks, the state dumped, the window closed.
fs::path WriteScript(const fs::path& home) {
    const fs::path script = home / "run.txt";
    std::ofstream(script) << "tick 3\npress Enter\ntick 2\npress Enter\ntick 5\ndump "
                          << (home / "state.json").string() << "\nclose\n";
    return script;
}

// The ordinary user owns its home folder.
void GiveToNobody(const fs::path& home) {
    const RunResult r = Shell("chown -R nobody:nogroup " + ShellQuote(home.string()));
    ASSERT_EQ(r.status, 0) << r.output;
}

bool CanRunAsNobody() {
    return geteuid() == 0 &&
           Shell("setpriv --reuid nobody --regid nogroup --clear-groups true").status == 0;
}

TEST(GamesLayout, AsRootAndAsAnOrdinaryUserTheTreeIsOnlyReadAndTheRecordsGoToXdg) {
    Scratch scratch;
    const fs::path dest = scratch / "dest";
    Install(dest);
    const Snapshot installed = Take(dest);
    for (const bool as_nobody : {false, true}) {
        SCOPED_TRACE(as_nobody ? "nobody" : "the installing user");
        if (as_nobody && !CanRunAsNobody()) {
            std::printf("not run as nobody: needs root and setpriv\n");
            continue;
        }
        const fs::path home = scratch / (as_nobody ? "nobody" : "user");
        fs::create_directories(home);
        const fs::path script = WriteScript(home);
        if (as_nobody) GiveToNobody(home);
        const RunResult r =
            Shell(Prefix(home, as_nobody) + ProgramWords(dest / "usr/games/karnea6") +
                  " --headless --seed 5 --script " + ShellQuote(script.string()));
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(Take(dest), installed) << "nothing new or changed under the tree";

        const fs::path mine = home / "data/karnea6";
        EXPECT_TRUE(fs::is_regular_file(mine / "dat/my.dat"));
        EXPECT_TRUE(fs::is_regular_file(mine / "dat/name.dat"));
        EXPECT_TRUE(fs::is_regular_file(mine / "記録.txt"));
        EXPECT_TRUE(fs::is_regular_file(mine / "replays/last.rpy"));
        EXPECT_FALSE(fs::exists(mine / "cg")) << "no link into the tree";
        const auto state = ReadJson(home / "state.json");
        ASSERT_TRUE(state.has_value()) << r.output;
        EXPECT_TRUE((*state)["dialog"].is_null())
            << "the title pictures were found: " << (*state)["dialog"]["text"].text;
    }
}

TEST(GamesLayout, AMovedTreeStillFindsItsData) {
    Scratch scratch;
    Install(scratch / "first");
    fs::create_directories(scratch / "second/deeper");
    fs::rename(scratch / "first/usr", scratch / "second/deeper/usr");
    const fs::path home = scratch / "home";
    fs::create_directories(home);
    const RunResult r =
        Shell(Prefix(home, false) + ProgramWords(scratch / "second/deeper/usr/games/karnea6") +
              " --headless --seed 5 --script " + ShellQuote(WriteScript(home).string()));
    ASSERT_EQ(r.status, 0) << r.output;
    const auto state = ReadJson(home / "state.json");
    ASSERT_TRUE(state.has_value()) << r.output;
    EXPECT_TRUE((*state)["dialog"].is_null()) << (*state)["dialog"]["text"].text;
}

// The installed catalogues (share/locale/, beside share/games/) are found from the data folder,
// in a moved tree too: English asked for shows another picture than Japanese, and says nothing.
TEST(GamesLayout, AMovedTreeFindsItsEnglishCatalogue) {
    Scratch scratch;
    Install(scratch / "first");
    ASSERT_TRUE(fs::is_regular_file(scratch / "first/usr/share/locale/en/LC_MESSAGES/karnea6.mo"));
    fs::create_directories(scratch / "second");
    fs::rename(scratch / "first/usr", scratch / "second/usr");
    const fs::path home = scratch / "home";
    fs::create_directories(home);
    const fs::path script = home / "shot.txt";
    std::ofstream(script) << "tick 30\nscreenshot shot.png\n";
    std::map<std::string, std::string> shots;
    for (const std::string lang : {"ja", "en"}) {
        const RunResult r = Shell(
            Prefix(home, false) + ShellQuote((scratch / "second/usr/games/karnea6").string()) +
            " --headless --lang " + lang + " --script " + ShellQuote(script.string()));
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output, "") << lang;
        shots[lang] = ReadFile(home / "shot.png");
    }
    EXPECT_FALSE(shots["en"].empty());
    EXPECT_NE(shots["en"], shots["ja"]) << "the English texts were not shown";
}

// Without its fonts or its pictures the game says in one sentence what is missing and where it
// looked, exits 1, and makes no folder for the player.
TEST(GamesLayout, WithoutItsFontsOrPicturesItSaysWhatIsMissingAndExits1) {
    Scratch scratch;
    const fs::path dest = scratch / "dest";
    Install(dest);
    const fs::path data = dest / "usr/share/games/karnea6";
    {
        // fontconfig with no font folders: the system's fonts are out of reach.
        std::ofstream(scratch / "fonts.conf")
            << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    }
    struct Case {
        const char* what;
        std::string env;
        bool remove_cg;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"no fonts",
         "FONTCONFIG_FILE=" + ShellQuote((scratch / "fonts.conf").string()) + " ",
         false,
         {"IPAPGothic", "IPAGothic", (data / "fonts").string(), "fontconfig"}},
        {"no pictures",
         "",
         true,
         {"cg/", (dest / "usr/games/cg").string(), (data / "cg").string()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.remove_cg) fs::rename(data / "cg", scratch / "cg-away");
        const fs::path home = scratch / c.what;
        fs::create_directories(home);
        const std::string exe = ProgramWords(dest / "usr/games/karnea6");
        const RunResult r = Shell(Prefix(home, false) + c.env + exe + " --headless --script " +
                                  ShellQuote(WriteScript(home).string()));
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1)
            << "one sentence: " << r.output;
        EXPECT_TRUE(r.output.starts_with("karnea6: cannot start: ")) << r.output;
        for (const std::string& name : c.named)
            EXPECT_NE(r.output.find(name), std::string::npos) << name;
        EXPECT_FALSE(fs::exists(home / "data")) << "no player's folder made";
        EXPECT_FALSE(fs::exists(home / "state.json")) << "the run never started";
        if (c.remove_cg) fs::rename(scratch / "cg-away", data / "cg");
    }
}

TEST(GamesLayout, SettingsLiveInXdgConfigHomeTakenOverOnceFromTheOldPlace) {
    Scratch scratch;
    const fs::path dest = scratch / "dest";
    Install(dest);
    const fs::path home = scratch / "home";
    fs::create_directories(home / "data/karnea6");
    std::ofstream(home / "data/karnea6/settings.txt") << "music 300\neffects 40\nscale 2\n";
    const RunResult r = Shell(Prefix(home, false) + ProgramWords(dest / "usr/games/karnea6") +
                              " --headless --script " + ShellQuote(WriteScript(home).string()));
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string settings = ReadFile(home / "config/karnea6/settings.txt");
    EXPECT_NE(settings.find("\nmusic 100\n"), std::string::npos) << "clamped: " << settings;
    EXPECT_NE(settings.find("\neffects 40\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\nscale 2\n"), std::string::npos) << settings;
    EXPECT_FALSE(fs::exists(home / "data/karnea6/settings.txt")) << "taken over, not copied";
}

TEST(GamesLayout, HelpAndVersionExit0AndABadOptionIsNamed) {
    Scratch scratch;
    const fs::path dest = scratch / "dest";
    Install(dest);
    const std::string exe = ProgramWords(dest / "usr/games/karnea6");
    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        const RunResult r = Shell("{ " + exe + " " + help + " 2>/dev/null; }");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("--headless"), std::string::npos)
            << "usage on stdout: " << r.output;
    }
    // Where to report bugs and the home page close the help, as the GNU standards ask.
    const RunResult help = Shell("{ " + exe + " --help 2>/dev/null; }");
    const std::string homepage = KARNEA_HOMEPAGE;
    EXPECT_TRUE(help.output.ends_with("\nReport bugs to: " + homepage +
                                      "/issues\nkarnea6 home page: <" + homepage + ">\n"))
        << help.output;
    const RunResult version = Shell("{ " + exe + " --version 2>/dev/null; }");
    EXPECT_EQ(version.status, 0) << version.output;
    EXPECT_TRUE(version.output.starts_with("karnea6 1.2\nCopyright (C) ")) << version.output;
    for (const char* line : {"\nLicense MIT: <https://opensource.org/licenses/MIT>\n",
                             "\nThere is NO WARRANTY, to the extent permitted by law.\n"}) {
        EXPECT_NE(version.output.find(line), std::string::npos) << line;
    }
    const RunResult bogus = Shell(exe + " --bogus");
    EXPECT_EQ(bogus.status, 2) << bogus.output;
    EXPECT_NE(bogus.output.find("--bogus"), std::string::npos) << bogus.output;
}

}  // namespace
}  // namespace karnea::testing
