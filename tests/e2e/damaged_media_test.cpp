// damaged_media_test.cpp -- the real program with special or damaged media in place of its own:
// none hangs or aborts it; and a quit signal saves and closes a window within 2 s.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

RunResult Shell(const std::string& cmd) { return RunShell(cmd + " 2>&1"); }

bool HaveX() {
    return std::system(
               "command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") == 0;
}

// A copy of the program beside its fonts and the real soundfont, so that music plays.
struct PlayingCopy {
    GameFolder folder;
    PlayingCopy() {
        const fs::path runtime = KARNEA_RUNTIME_DIR;
        CopyProgram(folder / "karnea6");
        fs::copy(runtime / "fonts", folder / "fonts", fs::copy_options::recursive);
        fs::copy(runtime / "soundfont", folder / "soundfont", fs::copy_options::recursive);
    }
    // The title with its music, Enter (the first sound), a run with its music and a close;
    // killed after 30 s, when it reports status 124 or 137. Headless, or in a window on a
    // fresh X server, where the ticks take real time and the synthesiser plays meanwhile.
    RunResult Run(bool window = false) const {
        const fs::path script =
            folder.Write("play.txt",
                         "tick 3\npress Enter\ntick 2\npress Enter\nkey down Z\n"
                         "tick 40\nclose\n");
        return Shell("cd '" + folder.path().string() +
                     "' && ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " +
                     (window ? "xvfb-run -a -s '-screen 0 1024x768x24' timeout -k 2 30 ./karnea6"
                             : "timeout -k 2 30 ./karnea6 --headless") +
                     " --seed 3 --script '" + script.string() + "'");
    }
};

// A time-code division (one flipped bit of the title song) made the synthesiser spin with the
// audio lock held, and the game hung at the first sound.
TEST(DamagedMedia, ATimeCodeDivisionInTheTitleSongDoesNotHangTheGame) {
    if (!HaveX()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    PlayingCopy program;
    std::string song = ReadFile(program.folder / "dat/tio.mid");
    ASSERT_GT(song.size(), 13u);
    song[12] = static_cast<char>(song[12] ^ 0x80);
    program.folder.Write("dat/tio.mid", song);
    const RunResult r = program.Run(true);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "");
    EXPECT_TRUE(fs::exists(program.folder / "記録.txt")) << "the run closed normally";
}

// A FIFO with no writer, /dev/zero or a folder in place of the soundfont, a wave or a song:
// the play goes on without it, quietly.
TEST(DamagedMedia, SpecialFilesInPlaceOfSoundsMusicAndTheSoundfontAreSilence) {
    const std::function<void(const fs::path&)> kinds[] = {
        [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
        [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
        [](const fs::path& p) { fs::create_directory(p); },
    };
    const char* const names[] = {"a FIFO", "/dev/zero", "a folder"};
    for (const char* file : {"soundfont/TimGM6mb.sf2", "dat/sel.wav", "dat/tio.mid", "dat/1.mid"}) {
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(std::string(file) + " is " + names[k]);
            PlayingCopy program;
            fs::remove(program.folder / file);
            kinds[k](program.folder / file);
            const RunResult r = program.Run();
            EXPECT_EQ(r.status, 0) << r.output;
            EXPECT_EQ(r.output, "");
        }
    }
}

// A folder in place of a title picture threw out of the loader and aborted the game; now its
// box names the file once, with the reason.
TEST(DamagedMedia, AFolderInPlaceOfATitlePictureOpensItsBox) {
    GameFolder folder;
    fs::remove(folder / "cg/r1.jpg");
    fs::create_directory(folder / "cg/r1.jpg");
    const RunResult r = RunScript(folder, "tick 1\ndump boxed.json\nanswer ok\ntick 1\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "");
    const auto boxed = ReadJson(folder / "boxed.json");
    ASSERT_TRUE(boxed.has_value());
    EXPECT_EQ((*boxed)["dialog"]["text"].text, "cg/r1.jpg: is a folder, not a file");
}

// The game in a window, sent SIGTERM once it shows; the driver prints the exit status and the
// milliseconds from the signal to the exit.
TEST(DamagedMedia, SigtermSavesAndClosesAWindowWithin2Seconds) {
    if (!HaveX()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    for (const char* signal : {"TERM", "INT", "HUP"}) {
        SCOPED_TRACE(signal);
        GameFolder folder;
        ASSERT_FALSE(fs::exists(folder / "記録.txt"));
        // Job control: a background command of a plain script starts with SIGINT ignored, and
        // the game leaves an ignored signal ignored.
        const fs::path driver = folder.Write("drive.sh", std::string(R"sh(#!/bin/bash
set -m
"$1" --root "$2" &
game=$!
for i in $(seq 1 100); do
  [ -n "$(xdotool search --class karnea6 2>/dev/null)" ] && break
  sleep 0.1
done
sleep 1
start=$(date +%s%N)
kill -)sh") + signal + R"sh( $game
wait $game
status=$?
end=$(date +%s%N)
echo "status $status ms $(( (end - start) / 1000000 ))"
)sh");
        fs::permissions(driver, fs::perms::owner_all, fs::perm_options::add);
        const RunResult r = Shell("cd '" + folder.path().string() +
                                  "' && ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy "
                                  "timeout -k 2 60 xvfb-run -a -s '-screen 0 1024x768x24' '" +
                                  driver.string() + "' '" + KARNEA_EXECUTABLE + "' '" +
                                  folder.path().string() + "'");
        int status = -1, ms = -1;
        const std::size_t at = r.output.rfind("status ");
        ASSERT_NE(at, std::string::npos) << r.output;
        ASSERT_EQ(std::sscanf(r.output.c_str() + at, "status %d ms %d", &status, &ms), 2)
            << r.output;
        EXPECT_EQ(status, 0) << r.output;
        EXPECT_LT(ms, 2000) << r.output;
        EXPECT_TRUE(fs::exists(folder / "記録.txt")) << "the close saved the records";
    }
}

}  // namespace
}  // namespace karnea::testing
