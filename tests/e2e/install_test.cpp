// install_test.cpp -- cmake --install into a DESTDIR: what it installs, and the installed game
// run from a read-only prefix keeping its records in the player's own folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

class Scratch {
public:
    Scratch() {
        std::random_device rd;
        path_ = fs::temp_directory_path() /
                ("karnea-install-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~Scratch() {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(path_, ec)) {
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Runs a shell command line; its exit status and its output.
RunResult Shell(const std::string& cmd) { return RunShell(cmd + " 2>&1"); }

void MakeReadOnly(const fs::path& dir) {
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_symlink()) {
            fs::permissions(
                e.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove);
        }
    }
    fs::permissions(dir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

// The fourth line of my.dat: the play count.
std::string PlayCount(const fs::path& my_dat) {
    const std::string text = ReadFile(my_dat);
    std::size_t at = 0;
    for (int line = 1; line < 4 && at != std::string::npos; ++line) {
        at = text.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) return {};
    return text.substr(at, text.find('\r', at) - at);
}

TEST(Install, AReadOnlyInstallKeepsTheRecordsInTheXdgFolderAndReadsThemBack) {
    Scratch scratch;
    const fs::path dest = scratch.path() / "dest";
    const fs::path build = fs::path(KARNEA_RUNTIME_DIR).parent_path();
    const RunResult install = Shell("DESTDIR=" + ShellQuote(dest.string()) + " cmake --install " +
                                    ShellQuote(build.string()) + " --prefix /opt/karnea");
    ASSERT_EQ(install.status, 0) << install.output;
    const fs::path prefix = dest / "opt" / "karnea";
    ASSERT_TRUE(fs::exists(prefix / "bin" / "karnea6"));
    const fs::path share = prefix / "share" / "karnea6";
    EXPECT_TRUE(fs::exists(share / "cg" / "my.bmp"));
    EXPECT_FALSE(fs::exists(share / "fonts")) << "the system's fonts are used, not copies";
    EXPECT_FALSE(fs::exists(share / "soundfont"));
    EXPECT_EQ(PlayCount(share / "dat" / "my.dat"), "0") << "the installed records are fresh";
    const std::string id = "io.github.karnea6.karnea6";
    const std::string desktop = ReadFile(prefix / "share" / "applications" / (id + ".desktop"));
    EXPECT_NE(desktop.find("\nCategories=Game;ArcadeGame;\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nExec=karnea6\n"), std::string::npos);
    EXPECT_NE(desktop.find("\nIcon=" + id + "\n"), std::string::npos);
    EXPECT_NE(ReadFile(prefix / "share" / "metainfo" / (id + ".metainfo.xml"))
                  .find("<id>" + id + "</id>"),
              std::string::npos);
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        const auto icon =
            ReadPngWithAlpha(prefix / "share" / "icons" / "hicolor" / dir / "apps" / (id + ".png"));
        ASSERT_TRUE(icon.has_value());
        EXPECT_EQ(icon->width, size);
        EXPECT_EQ(icon->height, size);
        EXPECT_EQ(icon->at(0, 0) >> 24, 0u) << "a see-through corner";
        EXPECT_EQ(icon->at(size / 2, size / 2) >> 24, 255u) << "an opaque cat";
    }
    EXPECT_TRUE(fs::exists(prefix / "share" / "man" / "man6" / "karnea6.6.gz"));
    EXPECT_NE(ReadFile(prefix / "share" / "doc" / "karnea6" / "LICENSE").find("MIT"),
              std::string::npos);
    EXPECT_NE(ReadFile(prefix / "share" / "doc" / "karnea6" / "CREDITS")
                  .find("GNU General Public License, version 2"),
              std::string::npos);

    MakeReadOnly(prefix);
    const fs::path xdg = scratch.path() / "xdg";
    const fs::path script = scratch.path() / "run.txt";
    { std::ofstream(script) << "tick 3\npress Enter\ntick 2\npress Enter\ntick 5\nclose\n"; }
    const std::string run = "cd " + ShellQuote(scratch.path().string()) +
                            " && XDG_DATA_HOME=" + ShellQuote(xdg.string()) +
                            " XDG_CONFIG_HOME=" + ShellQuote((scratch.path() / "config").string()) +
                            " " + ProgramWords(prefix / "bin" / "karnea6") +
                            " --headless --seed 5 --script " + ShellQuote(script.string());
    const RunResult first = Shell(run);
    ASSERT_EQ(first.status, 0) << first.output;
    const fs::path mine = xdg / "karnea6";
    EXPECT_EQ(PlayCount(mine / "dat" / "my.dat"), "1");
    EXPECT_TRUE(fs::exists(mine / "記録.txt"));
    EXPECT_TRUE(fs::exists(mine / "replays" / "last.rpy"));
    EXPECT_FALSE(fs::exists(share / "記録.txt"));
    EXPECT_EQ(PlayCount(share / "dat" / "my.dat"), "0");

    const RunResult second = Shell(run);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(PlayCount(mine / "dat" / "my.dat"), "2")
        << "the second start read the first's records";
}

}  // namespace
}  // namespace karnea::testing
