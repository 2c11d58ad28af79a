// settings_test.cpp -- settings.txt read clamped, tidied back, saved whole; a failed save told
// once.
#include "keep/settings.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "app/window_controls.hpp"
#include "platform/clock.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "tests/app/scratch.hpp"
#include "tests/support/fakes.hpp"
#include "tests/support/null_window.hpp"
#include "ui/front_end.hpp"

namespace karnea {
namespace {

using testing::RecordingMedia;
using testing::Scratch;
using testing::Slurp;

// Checks how the settings file is read, tidied, replaced and left alone, and how the window's keys
// report a save that fails. Text goes through ParseSettings into a Settings value and back through
// SettingsText; LoadAndTidySettings loads the file and writes it again if its text was not in that
// form. A save puts a new file in place of the old one, so the cases compare inode numbers: the
// same number means the file was left alone, another that it was replaced. Inode gives 0 when stat
// fails.
ino_t Inode(const std::filesystem::path& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(Settings, ValuesOutOfRangeAreClampedAndWrittenBackClamped) {
    struct Case {
        const char* text;
        Settings expected;
    };
    // Expected values are in the order music, effects, muted, scale, fullscreen. A number too long
    // for an integer is clamped like any other large one, while text that is not wholly a number,
    // such as 5x, leaves the default; {} stands for those defaults. The order of the lines and a
    // carriage return at their end make no difference.
    const Case cases[] = {
        {"music 150\neffects -20\nmute 1\nscale 99\nfullscreen 1\n",
         {100, 0, true, kMaxSavedScale, true}},
        {"music 99999999999999999999\nscale -3\n", {100, 100, false, 0, false}},
        {"music abc\neffects 5x\nscale\n", {}},
        {"effects 30\r\nmusic 70\r\n", {70, 30, false, 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Scratch dir;
        const auto file = dir.Write("settings.txt", c.text);
        Settings s;
        std::string error;
        ASSERT_TRUE(LoadAndTidySettings(SystemFileOps(), file, s, error)) << error;
        EXPECT_EQ(s.music, c.expected.music);
        EXPECT_EQ(s.effects, c.expected.effects);
        EXPECT_EQ(s.muted, c.expected.muted);
        EXPECT_EQ(s.scale, c.expected.scale);
        EXPECT_EQ(s.fullscreen, c.expected.fullscreen);
        EXPECT_EQ(Slurp(file), SettingsText(c.expected)) << "written back as read";
    }
}

// A bind line is kept as it stands for the window to read, and reads back as written: one with
// carriage returns of its own (a file saved with "\r\r\n") lost them only at the second reading,
// so the tidy-up would have rewritten it at every start.
TEST(Settings, ABindLineReadsBackAsWrittenWhateverItsLineEnd) {
    for (const char* text :
         {"bind shot C\n", "bind shot C\r\n", "bind shot C\r\r\n", "bind q\x1d\r\r", "bind\n"}) {
        SCOPED_TRACE(text);
        const Settings s = ParseSettings(text);
        // Even the bare word bind, with nothing after it, is kept as one entry.
        ASSERT_EQ(s.binds.size(), 1u);
        const std::string written = SettingsText(s);
        const Settings back = ParseSettings(written);
        EXPECT_EQ(back, s);
        EXPECT_EQ(SettingsText(back), written);
    }
}

TEST(Settings, AFileAlreadyInItsOwnFormIsLeftAloneAndAMissingOneIsNotMade) {
    Scratch dir;
    const Settings mine{40, 60, true, 2, false};
    const auto file = dir.Write("settings.txt", SettingsText(mine));
    const ino_t before = Inode(file);
    Settings s;
    std::string error;
    ASSERT_TRUE(LoadAndTidySettings(SystemFileOps(), file, s, error));
    EXPECT_EQ(s.music, 40);
    EXPECT_EQ(s.scale, 2);
    EXPECT_EQ(Inode(file), before) << "not rewritten";

    // s still holds the values just loaded, so music at 100 below shows that a missing file sets
    // it back to the defaults. It also counts as success.
    ASSERT_TRUE(LoadAndTidySettings(SystemFileOps(), dir / "none.txt", s, error));
    EXPECT_EQ(s.music, 100);
    EXPECT_FALSE(std::filesystem::exists(dir / "none.txt"));
}

TEST(Settings, ASaveReplacesTheFileWholeAndMakesItsFolder) {
    Scratch dir;
    // Neither config nor karnea6 exists yet, so the save has to make both levels.
    const auto file = dir / "config/karnea6/settings.txt";
    std::string error;
    ASSERT_TRUE(SaveSettings(SystemFileOps(), file, {10, 20, false, 3, true}, error)) << error;
    const Settings back = LoadSettings(SystemFileOps(), file);
    EXPECT_EQ(back.music, 10);
    EXPECT_EQ(back.effects, 20);
    EXPECT_EQ(back.scale, 3);
    EXPECT_TRUE(back.fullscreen);
    const ino_t first = Inode(file);
    ASSERT_TRUE(SaveSettings(SystemFileOps(), file, {}, error));
    // The new file is written while the old one still exists, so the two cannot share an inode.
    EXPECT_NE(Inode(file), first) << "a new file renamed over the old";
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path())) {
        EXPECT_EQ(e.path().filename(), "settings.txt") << "no temp file left";
    }
}

TEST(Settings, ASaveThatCannotWriteSaysWhy) {
    Scratch dir;
    dir.Write("config", "a file where the folder should be");
    std::string error;
    EXPECT_FALSE(SaveSettings(SystemFileOps(), dir / "config/settings.txt", {}, error));
    EXPECT_FALSE(error.empty());
}

// A settings file that is there but cannot be read (over the size cap, a FIFO) is never written
// over: its comments and unknown lines could not be kept. A missing one is made.
TEST(Settings, AFileThatCannotBeReadIsLeftAsItIs) {
    Scratch dir;
    const std::string big = "# " + std::string(70 * 1024, 'x') + "\n";
    const auto file = dir.Write("settings.txt", big);
    const auto fifo = dir / "fifo.txt";
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a save that
    // opened it like a plain file would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(SaveSettings(SystemFileOps(), file, {}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Slurp(file), big);
    EXPECT_FALSE(SaveSettings(SystemFileOps(), fifo, {}, error));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(SaveSettings(SystemFileOps(), dir / "new.txt", {}, error)) << error;
}

// The window's keys save the settings: a save that fails is told once on stderr, not at
// every key.
TEST(Settings, TheWindowTellsAFailedSaveOnce) {
    // The final 0 keeps a driver already set in the environment; otherwise the dummy drivers let
    // the case run without a display or a sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    std::string error;
    auto window = SdlWindow::Open("settings test", kWindowWidth, kWindowHeight, error);
    if (!window) {
        // GTEST_SKIP returns from the test, so SDL has to be shut down first.
        SDL_Quit();
        GTEST_SKIP() << "no window: " << error;
    }
    {
        // The block ends the audio and the front end before the window is reset and SDL_Quit runs.
        SdlAudio audio(2, "", MusicLoading::kInBackground);
        Scratch dir;
        dir.Write("config", "a file where the folder should be");
        RecordingMedia media;
        VirtualClock clock;
        testing::NullWindow port;
        FrontEnd fe(dir.path().string(), media, clock, nullptr, port);
        ::testing::internal::CaptureStderr();
        {
            // An inner block destroys the controls before the captured text is read, so anything
            // written on their way out is counted too.
            WindowControls controls(*window, audio, dir.path(),
                                    dir / "config/karnea6/settings.txt");
            controls.Apply();
            controls.Do(WindowKey::kMute, fe);
            controls.Do(WindowKey::kMusicDown, fe);
            controls.Do(WindowKey::kMute, fe);
        }
        const std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find("cannot save the settings"), std::string::npos) << told;
        // Three keys follow Apply, so a message for each save would give several newlines here.
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    }
    window.reset();
    SDL_Quit();
}

}  // namespace
}  // namespace karnea
