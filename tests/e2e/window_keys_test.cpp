// window_keys_test.cpp -- the window's own keys under Xvfb: screenshots, volumes, mute, scale and
// fullscreen, and that none of them reaches the game's key handler.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/sdl_gamepad.hpp"
#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

bool HaveX() {
    return std::system(
               "command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") == 0;
}

// Runs the game in a window on a fresh X server while xdotool types `keys` into it.
RunResult TypeIntoWindow(const GameFolder& folder, const std::string& keys) {
    const fs::path script = folder.Write("window.txt", "tick 3\npress Enter\ntick 110\nclose\n");
    const fs::path driver = folder.Write("drive.sh", R"sh(#!/bin/sh
"$1" --root "$2" --script "$3" &
game=$!
for i in $(seq 1 100); do
  [ -n "$(xdotool search --class karnea6 2>/dev/null)" ] && break
  sleep 0.1
done
xdotool mousemove 800 600
sleep 1
xdotool key --delay 120 )sh" + keys + R"sh(
wait $game
)sh");
    fs::permissions(driver, fs::perms::owner_all, fs::perm_options::add);
    std::string cmd = "cd '" + folder.path().string() +
                      "' && ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1600x1200x24' '" +
                      driver.string() + "' '" + KARNEA_EXECUTABLE + "' '" + folder.path().string() +
                      "' '" + script.string() + "' 2>&1";
    return RunShell(cmd);
}

// The key lines of a replay ("key down 90"), without their ticks.
std::vector<std::string> KeyEvents(const std::string& replay) {
    std::vector<std::string> keys;
    std::istringstream in(replay);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t at = line.find(" key ");
        if (at != std::string::npos) keys.push_back(line.substr(at + 1));
    }
    return keys;
}

// "karnea6-YYYYMMDD-HHMMSS.png"
bool IsScreenshotName(const std::string& name) {
    const std::string head = "karnea6-";
    if (name.size() != head.size() + 8 + 1 + 6 + 4 || !name.starts_with(head) ||
        !name.ends_with(".png") || name[head.size() + 8] != '-') {
        return false;
    }
    for (std::size_t i = head.size(); i < name.size() - 4; ++i) {
        if (i != head.size() + 8 && (name[i] < '0' || name[i] > '9')) return false;
    }
    return true;
}

TEST(WindowKeys, TheWindowsOwnKeysActAndNeverReachTheGame) {
    if (!HaveX()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    GameFolder folder;
    // z and x are game keys, typed first and last: they show the typing reached the game.
    const RunResult r = TypeIntoWindow(
        folder, "z F12 F7 F7 shift+F8 shift+F7 shift+F7 m F9 F11 F11 alt+Return alt+Return F10 x");
    ASSERT_EQ(r.status, 0) << r.output;

    const std::string last = ReadFile(folder / "replays" / "last.rpy");
    const std::vector<std::string> expected = {"key down 13", "key up 13",   "key down 90",
                                               "key up 90",   "key down 88", "key up 88"};
    EXPECT_EQ(KeyEvents(last), expected) << last;

    const std::string settings = ReadFile(folder / "settings.txt");
    EXPECT_NE(settings.find("\nmusic 80\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\neffects 80\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\nmute 1\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\nfullscreen 0\n"), std::string::npos) << settings;
    // 1600 x 1200 fits scale 2; F9 steps down to 1 and F10 back up to 2.
    EXPECT_NE(settings.find("\nscale 2\n"), std::string::npos) << settings;

    std::vector<fs::path> shots;
    for (const auto& e : fs::directory_iterator(folder / "screenshots")) shots.push_back(e.path());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(IsScreenshotName(shots[0].filename().string())) << shots[0];
    const auto shot = ReadPng(shots[0]);
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->width, 481);
    EXPECT_EQ(shot->height, 446);

    // What the game saw plays back to the same states: the extra keys changed nothing.
    const RunResult again = RunGame({"--headless", "--root", folder.path().string(), "--replay",
                                     (folder / "replays" / "last.rpy").string()});
    EXPECT_EQ(again.status, 0) << again.output;
}

TEST(WindowKeys, TheSavedSettingsAreTakenUpAtTheNextStart) {
    if (!HaveX()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    GameFolder folder;
    folder.Write("settings.txt", "music 30\neffects 40\nmute 0\nscale 1\nfullscreen 0\n");
    const RunResult r = TypeIntoWindow(folder, "F8 shift+F7 F10");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string settings = ReadFile(folder / "settings.txt");
    EXPECT_NE(settings.find("\nmusic 40\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\neffects 30\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\nscale 2\n"), std::string::npos) << settings;
}

using Pad = std::vector<PadKeyEvent>;

TEST(Gamepad, TheDpadAndTheStickAreOneArrowKeyReleasedWhenBothLetGo) {
    PadKeys pad;
    Pad out;
    pad.Set(PadKey::kLeft, PadKeys::kButton, true, out);
    pad.Axis(true, -30000, out);  // the stick joins the held d-pad: no second press
    EXPECT_EQ(out, (Pad{{true, PadKey::kLeft}}));
    out.clear();
    pad.Set(PadKey::kLeft, PadKeys::kButton, false, out);
    EXPECT_TRUE(out.empty()) << "the stick still holds Left";
    pad.Axis(true, 0, out);
    EXPECT_EQ(out, (Pad{{false, PadKey::kLeft}}));
}

TEST(Gamepad, TheStickPressesPastItsThresholdAndLetsGoBelowHalfOfIt) {
    PadKeys pad;
    Pad out;
    pad.Axis(false, PadKeys::kStickOn, out);
    EXPECT_TRUE(out.empty()) << "at the threshold is not past it";
    pad.Axis(false, PadKeys::kStickOn + 1, out);
    EXPECT_EQ(out, (Pad{{true, PadKey::kDown}}));
    out.clear();
    pad.Axis(false, PadKeys::kStickOff + 1, out);  // resting near the threshold: still held
    EXPECT_TRUE(out.empty());
    pad.Axis(false, -32768, out);  // straight across: Down lets go, Up presses
    EXPECT_EQ(out, (Pad{{false, PadKey::kDown}, {true, PadKey::kUp}}));
}

TEST(Gamepad, UnpluggingReleasesEverythingHeld) {
    PadKeys pad;
    Pad out;
    pad.Set(PadKey::kZ, PadKeys::kButton, true, out);
    pad.Axis(true, 32767, out);
    out.clear();
    pad.ReleaseAll(out);
    EXPECT_EQ(out, (Pad{{false, PadKey::kRight}, {false, PadKey::kZ}}));
    out.clear();
    pad.ReleaseAll(out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace karnea::testing
