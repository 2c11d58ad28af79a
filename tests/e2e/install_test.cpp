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

// Installs the build into a throwaway folder, checks what landed there, then takes away write
// permission and plays the installed game to see its records go to the XDG data folder. The steps
// depend on their order: the installed records are checked before anything is played, the playback
// comes before the first scripted run because it must leave no records folder, and the second run
// counts on from the first. The other test installs nothing and compares the metainfo's image
// entries with the pictures in the build folder.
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
        // Deleting an entry needs write permission on the folder holding it, which MakeReadOnly
        // takes away, so the owner's permissions come back first. Each folder is visited before
        // its contents, so it is opened up before the walk enters it.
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

// Clears only the write bits, so the program can still be read and executed. Links are skipped
// because fs::permissions follows them and would change the target, which may lie outside the
// tree.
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

// Where a folder of the configured layout lands in a DESTDIR tree installed with the prefix.
fs::path Installed(const fs::path& dest, const fs::path& prefix, const fs::path& dir) {
    // With the prefix /opt/karnea, "bin" becomes dest/opt/karnea/bin, while an absolute
    // "/usr/share" ignores the prefix and becomes dest/usr/share. relative_path() drops the
    // leading slash; joining an absolute path with / would throw dest away.
    return dir.is_absolute() ? dest / dir.relative_path() : dest / prefix.relative_path() / dir;
}

// The fourth line of my.dat: the play count.
std::string PlayCount(const fs::path& my_dat) {
    const std::string text = ReadFile(my_dat);
    std::size_t at = 0;
    // Each turn steps past one newline, so three turns reach the start of line four. In
    // "a\nb\nc\n7\r\n" the position goes 2, 4, 6 and the result is "7". A text with fewer than
    // three newlines gives an empty string.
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
    // cmake --install works from the build folder, taken here as the parent of KARNEA_RUNTIME_DIR.
    // DESTDIR goes in front of the prefix, so the real /opt/karnea is not touched.
    const fs::path build = fs::path(KARNEA_RUNTIME_DIR).parent_path();
    const RunResult install = Shell("DESTDIR=" + ShellQuote(dest.string()) + " cmake --install " +
                                    ShellQuote(build.string()) + " --prefix /opt/karnea");
    ASSERT_EQ(install.status, 0) << install.output;
    const fs::path bin = Installed(dest, "/opt/karnea", KARNEA_INSTALL_BINDIR);
    const fs::path share = Installed(dest, "/opt/karnea", KARNEA_INSTALL_DATADIR) / "karnea6";
    const fs::path data_root = Installed(dest, "/opt/karnea", KARNEA_INSTALL_DATAROOTDIR);
    const fs::path doc = Installed(dest, "/opt/karnea", KARNEA_INSTALL_DOCDIR);
    ASSERT_TRUE(fs::exists(bin / "karnea6"));
    EXPECT_TRUE(fs::exists(share / "cg" / "my.bmp"));
    EXPECT_FALSE(fs::exists(share / "fonts")) << "the system's fonts are used, not copies";
    EXPECT_FALSE(fs::exists(share / "soundfont"));
    EXPECT_EQ(PlayCount(share / "dat" / "my.dat"), "0") << "the installed records are fresh";
    const std::string id = "io.github.karnea6.karnea6";
    const std::string desktop = ReadFile(data_root / "applications" / (id + ".desktop"));
    // The newlines on both sides make this match a whole line, so an extra category or a changed
    // order fails.
    EXPECT_NE(desktop.find("\nCategories=Game;ArcadeGame;\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nExec=karnea6\n"), std::string::npos);
    EXPECT_NE(desktop.find("\nIcon=" + id + "\n"), std::string::npos);
    EXPECT_NE(desktop.find("\nStartupWMClass=karnea6\n"), std::string::npos) << desktop;
    const std::string metainfo = ReadFile(data_root / "metainfo" / (id + ".metainfo.xml"));
    EXPECT_NE(metainfo.find("<id>" + id + "</id>"), std::string::npos);
    EXPECT_EQ(metainfo.find('@'), std::string::npos) << "every @VARIABLE@ filled in";
    const std::string svg =
        ReadFile(data_root / "icons" / "hicolor" / "scalable" / "apps" / (id + ".svg"));
    EXPECT_TRUE(svg.starts_with("<?xml")) << "a scalable icon";
    EXPECT_NE(svg.find("<rect "), std::string::npos);
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        const auto icon =
            ReadPngWithAlpha(data_root / "icons" / "hicolor" / dir / "apps" / (id + ".png"));
        ASSERT_TRUE(icon.has_value());
        EXPECT_EQ(icon->width, size);
        EXPECT_EQ(icon->height, size);
        // Alpha is the top byte of a pixel, so the shift by 24 leaves 0 for fully transparent and
        // 255 for opaque.
        EXPECT_EQ(icon->at(0, 0) >> 24, 0u) << "a see-through corner";
        EXPECT_EQ(icon->at(size / 2, size / 2) >> 24, 255u) << "an opaque cat";
    }
    EXPECT_TRUE(fs::exists(Installed(dest, "/opt/karnea", KARNEA_INSTALL_MANDIR) / "man6" /
                           "karnea6.6.gz"));
    EXPECT_NE(ReadFile(doc / "LICENSE").find("MIT"), std::string::npos);
    EXPECT_NE(ReadFile(doc / "CREDITS").find("GNU General Public License, version 2"),
              std::string::npos);
    // A distribution's changelog and copyright are its packaging's to install.
    EXPECT_FALSE(fs::exists(doc / "copyright"));
    EXPECT_FALSE(fs::exists(doc / "changelog.gz"));

    // From here on the records have to go somewhere other than beside the program.
    MakeReadOnly(dest);
    const fs::path xdg = scratch.path() / "xdg";
    // The stream written below is a temporary that closes at its semicolon, so the script is
    // complete on disk before the game reads it.
    const fs::path script = scratch.path() / "run.txt";
    { std::ofstream(script) << "tick 3\npress Enter\ntick 2\npress Enter\ntick 5\nclose\n"; }
    // Both XDG variables point into the scratch folder, which keeps the tester's own records and
    // settings out of the test. The same command is used for both scripted runs.
    const std::string run = "cd " + ShellQuote(scratch.path().string()) +
                            " && XDG_DATA_HOME=" + ShellQuote(xdg.string()) +
                            " XDG_CONFIG_HOME=" + ShellQuote((scratch.path() / "config").string()) +
                            " " + ProgramWords(bin / "karnea6") + " --headless --seed 5 --script " +
                            ShellQuote(script.string());
    // A playback on a fresh account sets up none of the player's folders.
    const fs::path reference =
        fs::path(KARNEA_SOURCE_DIR) / "tests" / "e2e" / "data" / "stage1.rpy";
    const RunResult played = Shell(
        "cd " + ShellQuote(scratch.path().string()) +
        " && XDG_DATA_HOME=" + ShellQuote(xdg.string()) +
        " XDG_CONFIG_HOME=" + ShellQuote((scratch.path() / "config").string()) + " " +
        ProgramWords(bin / "karnea6") + " --headless --replay " + ShellQuote(reference.string()));
    EXPECT_EQ(played.status, 0) << played.output;
    EXPECT_FALSE(fs::exists(xdg)) << "a playback makes no records folder";
    EXPECT_FALSE(fs::exists(scratch.path() / "config"));

    const RunResult first = Shell(run);
    ASSERT_EQ(first.status, 0) << first.output;
    const fs::path mine = xdg / "karnea6";
    EXPECT_EQ(PlayCount(mine / "dat" / "my.dat"), "1");
    EXPECT_TRUE(fs::exists(mine / "記録.txt"));
    EXPECT_TRUE(fs::exists(mine / "replays" / "last.rpy"));
    EXPECT_FALSE(fs::exists(share / "記録.txt"));
    // The installed table still reads 0, so the play was counted only in the player's copy.
    EXPECT_EQ(PlayCount(share / "dat" / "my.dat"), "0");

    const RunResult second = Shell(run);
    ASSERT_EQ(second.status, 0) << second.output;
    // A start that ignored the saved file would count from 0 again and leave 1 here.
    EXPECT_EQ(PlayCount(mine / "dat" / "my.dat"), "2")
        << "the second start read the first's records";
}

// Every screenshot the metainfo names is one the build took, at the size the metainfo gives.
TEST(Install, TheMetainfosScreenshotsAreTheOnesTheBuildTookAtTheirSizes) {
    const fs::path build = fs::path(KARNEA_RUNTIME_DIR).parent_path();
    if (!fs::is_directory(build / "screenshots")) {
        GTEST_SKIP() << "a build without KARNEA_SCREENSHOTS takes no screenshots";
    }
    const std::string metainfo = ReadFile(build / "io.github.karnea6.karnea6.metainfo.xml");
    ASSERT_FALSE(metainfo.empty());
    int images = 0;
    // Searching from at + 1 moves past the tag just handled; from at it would find the same one
    // forever.
    for (std::size_t at = metainfo.find("<image "); at != std::string::npos;
         at = metainfo.find("<image ", at + 1)) {
        int width = 0;
        int height = 0;
        // Room for the 255 characters the scan below allows, plus the terminating null.
        char url[256] = {};
        // The result counts the converted fields, so 3 means width, height and address were all
        // read. The attributes must stand in exactly this order.
        ASSERT_EQ(std::sscanf(metainfo.c_str() + at,
                              "<image type=\"source\" width=\"%d\" height=\"%d\">%255[^<]", &width,
                              &height, url),
                  3)
            << metainfo.substr(at, 120);
        const std::string address = url;
        EXPECT_TRUE(address.starts_with(std::string(KARNEA_HOMEPAGE) + "/")) << address;
        // The part after the last slash is the file name: an address ending in /shots/title.png is
        // looked up as screenshots/title.png.
        const fs::path shot = build / "screenshots" / address.substr(address.rfind('/') + 1);
        const auto picture = ReadPng(shot);
        ASSERT_TRUE(picture.has_value()) << shot;
        EXPECT_EQ(picture->width, width) << shot;
        EXPECT_EQ(picture->height, height) << shot;
        ++images;
    }
    // Without this, a metainfo with no matching image tag would pass, since the loop would check
    // nothing.
    EXPECT_GE(images, 1);
}

}  // namespace
}  // namespace karnea::testing
