// guide_test.cpp -- what the window tells a newcomer: the notes over the field, the quit box,
// the help box, the gamepad's buttons, a black background, and the media in the dump.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kFieldW = 300;
constexpr int kFieldH = 400;
constexpr std::uint32_t kBandRim = 0x00A800;
// The band fills rows 168 to 231, both included. That is 64 rows in the middle of the 400-row
// field, with 168 rows above it and 168 below.
constexpr int kBandTop = 168;
constexpr int kBandBottom = 231;

// A run's state note draws a band with a rim line at its top and bottom across the field.
bool HasBand(const Picture& p) {
    for (int x = 0; x < kFieldW; ++x) {
        // One pixel of another colour in either row is enough to say no, so stars or sprites that
        // happen to be green are not taken for a band.
        if (p.at(x, kBandTop) != kBandRim || p.at(x, kBandBottom) != kBandRim) return false;
    }
    return true;
}

// The horizontal extent of the bright lime title of the band ("PAUSE", "GAME OVER"), 0 if none.
int TitleWidth(const Picture& p) {
    // The limits start outside the field on opposite sides, so the first matching pixel sets both,
    // and `right` staying at -1 means that nothing was found.
    int left = kFieldW;
    int right = -1;
    // Rows 172 to 203: below the upper rim line and above the hint row.
    for (int y = kBandTop + 4; y < kBandTop + 36; ++y) {
        for (int x = 0; x < kFieldW; ++x) {
            const std::uint32_t c = p.at(x, y);
            // Strong green with little red and blue. The rim's green is 168 and stays under the
            // limit of 200, and white fails on red and blue, so neither is measured as title.
            if (((c >> 8) & 0xFF) > 200 && ((c >> 16) & 0xFF) < 60 && (c & 0xFF) < 60) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // Both end columns belong to the title, hence the + 1: from column 100 to column 199 the width
    // is 100.
    return right < 0 ? 0 : right - left + 1;
}

// White pixels on the band's hint row ("Space で再開 / O で設定", "X でタイトルへ").
int HintPixels(const Picture& p) {
    int n = 0;
    // Rows 210 to 227, clear of the title above and the rim line at 231.
    for (int y = kBandBottom - 21; y < kBandBottom - 3; ++y) {
        for (int x = 0; x < kFieldW; ++x) n += p.at(x, y) == 0xFFFFFF;
    }
    return n;
}

// A screenshot that cannot be read is recorded as a failure, and an empty picture is returned, so
// the caller carries on. Check for pixels before reading any from the result if it may be empty.
Picture Shot(const GameFolder& folder, const std::string& name) {
    const auto p = ReadPng(folder / name);
    EXPECT_TRUE(p.has_value()) << name;
    return p.value_or(Picture{});
}

// Compares two runs of the same length in frames, one of which was paused at its start. Once the
// pause is lifted, the field must look as if the note had never been drawn.
TEST(StateNotes, ARunStartedPausedSaysSoAndTheNoteLeavesNothingBehind) {
    GameFolder paused;
    // Space is pressed on the title, before the two Enters, so the run begins paused. Its first 5
    // ticks move nothing and only the 5 after the second Space count, as many as in the plain run
    // below.
    ASSERT_EQ(RunScript(paused,
                        "tick 3\npress Space\npress Enter\npress Enter\ntick 5\n"
                        "screenshot paused.png\npress Space\ntick 5\nscreenshot on.png\n"
                        "dump on.json\n")
                  .status,
              0);
    const Picture note = Shot(paused, "paused.png");
    // The helpers below read pixels at fixed places, which an empty picture does not have.
    ASSERT_FALSE(note.pixels.empty());
    EXPECT_TRUE(HasBand(note));
    EXPECT_GT(TitleWidth(note), 40) << "PAUSE";
    EXPECT_GT(HintPixels(note), 30) << "Space で再開 / O で設定";

    // The same run without the pause, at the same frame count.
    GameFolder plain;
    ASSERT_EQ(RunScript(plain,
                        "tick 3\npress Enter\npress Enter\ntick 5\nscreenshot on.png\n"
                        "dump on.json\n")
                  .status,
              0);
    // Equal frame counts are the condition for comparing pixels: one frame more in either run
    // would move the stars and make the pictures differ.
    EXPECT_EQ(ReadJson(paused / "on.json").value()["frame_no"].number,
              ReadJson(plain / "on.json").value()["frame_no"].number);
    const Picture after = Shot(paused, "on.png");
    const Picture want = Shot(plain, "on.png");
    ASSERT_EQ(after.pixels.size(), want.pixels.size());
    EXPECT_FALSE(HasBand(after));
    int differ = 0;
    for (int y = 0; y < kFieldH; ++y) {
        for (int x = 0; x < kFieldW; ++x) differ += after.at(x, y) != want.at(x, y);
    }
    EXPECT_EQ(differ, 0) << "play-field pixels differ from the run started unpaused";
}

// A run whose cat takes a bullet with one heart left; `then` runs after the hit.
std::string BulletEnding(const std::string& then) {
    // The bullet is put on the cat's own place, 150, 300, with speed 0, so the single tick that
    // follows is enough for the hit that takes the last heart. hit.json is dumped directly after
    // it, before anything in `then` runs.
    return "press Enter\npress Enter\ntick 40\nset my.hp 1\nset my.invuln 1\nset my.x 150\n"
           "set my.y 300\nset BulletPool[0].x 150\nset BulletPool[0].y 300\n"
           "set BulletPool[0].size 5\nset BulletPool[0].kind 0\nset BulletPool[0].speed 0\n"
           "set BulletPool[0].alive 1\ntick 1\ndump hit.json\n" +
           then;
}

TEST(StateNotes, GameOverShowsAfterTheOverSoundAndXStillGoesBack) {
    GameFolder folder;
    // early.png is taken 4 ticks after the hit and over.png 19 ticks after it, with the note due
    // in between. Enter, Space and Z are then tried before X, to show that they do not leave the
    // screen.
    ASSERT_EQ(RunScript(folder, BulletEnding("tick 4\nscreenshot early.png\ntick 15\n"
                                             "screenshot over.png\npress Enter\npress Space\n"
                                             "press Z\ntick 1\ndump stays.json\npress X\ntick 1\n"
                                             "dump back.json\nscreenshot title.png\n"))
                  .status,
              0);
    // Without this the checks below could pass or fail for a run that had not ended at all.
    ASSERT_TRUE(ReadJson(folder / "hit.json").value()["game_over"].boolean);
    EXPECT_FALSE(HasBand(Shot(folder, "early.png"))) << "the over sound has its moment first";
    const Picture over = Shot(folder, "over.png");
    EXPECT_TRUE(HasBand(over));
    EXPECT_GT(TitleWidth(over), 120) << "GAME OVER is wider than PAUSE";
    EXPECT_GT(HintPixels(over), 30) << "X でタイトルへ";
    // The title panel is still hidden, so the three keys before X did not lead back to the title.
    EXPECT_FALSE(
        ReadJson(folder / "stays.json").value()["controls"]["start_box"]["visible"].boolean);
    EXPECT_TRUE(ReadJson(folder / "back.json").value()["controls"]["start_box"]["visible"].boolean);
    EXPECT_FALSE(HasBand(Shot(folder, "title.png")));
}

TEST(StateNotes, TheEndingSaysHowToLeaveFromItsHundredthKm) {
    GameFolder folder;
    // The ending is set up by hand through both flags, and km is put on either side of the limit,
    // with one tick each time so that the new value gets drawn.
    ASSERT_EQ(RunScript(folder,
                        "press Enter\npress Enter\ntick 2\nset ending true\n"
                        "set game_over true\nset my.km 90\ntick 1\nscreenshot before.png\n"
                        "set my.km 100\ntick 1\nscreenshot after.png\n")
                  .status,
              0);
    // The ending's note is low on the field: white text on a dark band between y 340 and 372.
    const auto white = [](const Picture& p) {
        int n = 0;
        for (int y = 340; y < 372; ++y) {
            for (int x = 0; x < kFieldW; ++x) n += p.at(x, y) == 0xFFFFFF;
        }
        return n;
    };
    const Picture before = Shot(folder, "before.png");
    const Picture after = Shot(folder, "after.png");
    // The pixel at 10, 340 lies on the note's upper rim line, so its colour tells whether the note
    // is drawn.
    EXPECT_EQ(after.at(10, 340), kBandRim);
    EXPECT_NE(before.at(10, 340), kBandRim);
    EXPECT_GT(white(after), white(before) + 30);
}

TEST(Background, EveryPixelOutsideTheRunScreensControlsIsBlack) {
    GameFolder folder;
    ASSERT_EQ(RunScript(folder,
                        "tick 3\npress Enter\ntick 2\nmove cat1\ntick 2\n"
                        "screenshot select.png\npress Enter\ntick 30\nscreenshot run.png\n")
                  .status,
              0);
    const Picture p = Shot(folder, "run.png");
    ASSERT_EQ(p.width, 481);
    // The field, the message panel and the two status panels (left, top, width, height).
    struct Box {
        int x, y, w, h;
    };
    // clang-format off
    constexpr Box kControls[] = {{0, 0, 300, 400}, {0, 401, 301, 45}, {304, 4, 173, 289},
                                 {304, 296, 173, 149}};
    // clang-format on
    int lit = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            bool inside = false;
            for (const Box& b : kControls) {
                // Right and lower edges are exclusive. The field covers rows 0 to 399 and the
                // message panel starts at 401, so row 400 is a gap that has to be black, as are
                // the columns between the field and the status panels.
                inside = inside || (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h);
            }
            if (!inside && p.at(x, y) != 0) {
                ++lit;
                // `lit` has already been raised, so the first four pixels are described one by one
                // and later ones are merely counted. Otherwise a coloured background would print
                // thousands of lines.
                if (lit < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << p.at(x, y);
            }
        }
    }
    EXPECT_EQ(lit, 0);
}

TEST(Quit, EscapeOnTheTitleAsksWithNoAsTheDefaultAndYesClosesLikeTheWindow) {
    GameFolder folder;
    // The sheet must be absent at the start, so that finding it at the end proves this close wrote
    // it.
    ASSERT_FALSE(fs::exists(folder / "記録.txt"));
    // The same question is answered twice: Enter takes the default No and the title goes on, then
    // Yes ends the program. The script's last dump comes after that and must never be written.
    const RunResult r = RunScript(folder,
                                  "tick 3\npress Escape\ndump asked.json\ntick 3\n"
                                  "dump held.json\npress Enter\ndump kept.json\n"
                                  "press CtrlQ\nanswer yes\ntick 3\ndump never.json\n");
    ASSERT_EQ(r.status, 0) << r.output;
    const Json asked = ReadJson(folder / "asked.json").value();
    EXPECT_EQ(asked["dialog"]["text"].text, "終了しますか？");
    // Three ticks passed between the two dumps, yet the title's count did not move.
    EXPECT_EQ(ReadJson(folder / "held.json").value()["title_tick"].number,
              asked["title_tick"].number)
        << "the title waits while the box shows";
    EXPECT_TRUE(ReadJson(folder / "kept.json").value()["dialog"].is_null()) << "Enter said No";
    EXPECT_FALSE(fs::exists(folder / "never.json")) << "Yes closed the window";
    EXPECT_TRUE(fs::exists(folder / "記録.txt")) << "the record sheet was written as at a close";
}

TEST(Quit, InARunEscapePausesAndCtrlQHoldsTheGameUntilAnswered) {
    GameFolder folder;
    // Escape pauses and, pressed again, resumes, so the run is moving when CtrlQ is pressed. The
    // quit box then has to hold it without help from the pause.
    const RunResult r = RunScript(folder,
                                  "press Enter\npress Enter\ntick 10\npress Escape\n"
                                  "tick 2\ndump paused.json\npress Escape\ntick 3\n"
                                  "press CtrlQ\ndump asked.json\ntick 5\ndump held.json\n"
                                  "answer no\ntick 5\ndump going.json\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(ReadJson(folder / "paused.json").value()["paused"].boolean);
    const Json asked = ReadJson(folder / "asked.json").value();
    EXPECT_FALSE(asked["paused"].boolean);
    EXPECT_EQ(asked["dialog"]["text"].text, "終了しますか？");
    // `paused` is false in the earlier dump, so it is the box alone that kept the frame count
    // still for 5 ticks.
    EXPECT_EQ(ReadJson(folder / "held.json").value()["frame_no"].number, asked["frame_no"].number);
    EXPECT_GT(ReadJson(folder / "going.json").value()["frame_no"].number, asked["frame_no"].number);
}

TEST(HelpBox, HoldsTheGameUntilClosedByF1EscapeOrEnter) {
    // Each closing key gets a folder and a run of its own, so a box left open by one key cannot
    // affect the next.
    for (const char* close : {"F1", "Escape", "Enter"}) {
        GameFolder folder;
        const RunResult r =
            RunScript(folder, std::string("press Enter\npress Enter\ntick 10\npress F1\n"
                                          "dump open.json\ntick 8\npress Z\npress Space\n"
                                          "dump held.json\npress ") +
                                  close + "\ntick 3\ndump closed.json\n");
        ASSERT_EQ(r.status, 0) << r.output;
        const Json open = ReadJson(folder / "open.json").value();
        const Json held = ReadJson(folder / "held.json").value();
        EXPECT_EQ(held["frame_no"].number, open["frame_no"].number) << close;
        // Space normally pauses a run. It was pressed while the help was open, so `paused` being
        // false shows that the key went no further.
        EXPECT_FALSE(held["paused"].boolean) << "keys under the help reach nothing";
        const Json closed = ReadJson(folder / "closed.json").value();
        EXPECT_GT(closed["frame_no"].number, open["frame_no"].number) << close;
        // Escape pauses a run when no box is open. The press that closes the help must be used up
        // by it and not pause the game as well.
        EXPECT_FALSE(closed["paused"].boolean) << close;
    }
}

// Walks one pad through the title, the cat selection, a run, a pause, the help and both answers of
// the quit box. The same button does different things depending on what is showing, so the order
// of the presses matters.
TEST(Gamepad, StartAAndBActByWhatTheWindowShows) {
    GameFolder folder;
    // Start goes from the title to the selection, then into the run, then pauses and resumes. Back
    // opens and closes the help. B answers No directly, but A presses the focused button, which is
    // No at first, so Left has to move the focus to Yes.
    const RunResult r = RunScript(folder,
                                  "tick 3\npad press Start\ndump select.json\n"
                                  "pad press Start\ntick 3\ndump run.json\n"
                                  "pad press Start\ntick 1\ndump paused.json\n"
                                  "pad press Start\npad press Back\ndump help.json\n"
                                  "pad press Back\npress CtrlQ\npad press B\n"
                                  "dump no.json\npress CtrlQ\npad press Left\npad press A\n"
                                  "tick 1\n"
                                  "dump never.json\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(
        ReadJson(folder / "select.json").value()["controls"]["start_box2"]["visible"].boolean);
    const Json run = ReadJson(folder / "run.json").value();
    EXPECT_FALSE(run["controls"]["start_box"]["visible"].boolean);
    EXPECT_FALSE(run["paused"].boolean) << "Start on the title no longer starts the run paused";
    EXPECT_TRUE(ReadJson(folder / "paused.json").value()["paused"].boolean);
    EXPECT_TRUE(ReadJson(folder / "no.json").value()["dialog"].is_null()) << "B answered No";
    EXPECT_FALSE(fs::exists(folder / "never.json")) << "A pressed Yes, focused by the d-pad";
    // The replay holds the pad's presses as the keys and answers they were turned into, so the
    // mapping can be checked in its text.
    const std::string replay = ReadFile(folder / "replays" / "last.rpy");
    EXPECT_NE(replay.find("key down 112"), std::string::npos) << "Back is the help key";
    EXPECT_NE(replay.find("answer no"), std::string::npos);
    EXPECT_NE(replay.find("answer yes"), std::string::npos);
}

TEST(Gamepad, AVirtualControllerUnderXvfbStartsARunThatMoves) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    GameFolder folder;
    const fs::path script = folder.Write("pad.txt",
                                         "tick 3\npad press Start\ntick 2\n"
                                         "dump select.json\npad press Start\ntick 20\n"
                                         "dump run.json\n");
    // Runs in a real window on a virtual screen, unlike the headless test above, so the ticks
    // follow real time.
    const RunResult r =
        RunGame({"--root", folder.path().string(), "--seed", "3", "--script", script.string()},
                "cd '" + folder.path().string() +
                    "' && ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "
                    "'-screen 0 1024x768x24'");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(
        ReadJson(folder / "select.json").value()["controls"]["start_box2"]["visible"].boolean);
    const Json run = ReadJson(folder / "run.json").value();
    EXPECT_FALSE(run["controls"]["start_box"]["visible"].boolean);
    // A loaded machine may run fewer frames than the 20 ticks ask for; more than 5 is enough to
    // show movement.
    EXPECT_GT(run["frame_no"].number, 5) << "the run moves";
}

TEST(Dump, NamesTheMusicPlayingAndTheSoundsSinceThePreviousDump) {
    GameFolder folder;
    // The second dump follows hit.json with no tick between them, so no sound can have started and
    // its list must be empty.
    ASSERT_EQ(RunScript(folder, BulletEnding("dump after.json\n")).status, 0);
    const Json hit = ReadJson(folder / "hit.json").value();
    EXPECT_TRUE(hit["music"].is_null()) << "the over stops the music";
    const Json& sounds = hit["sounds"];
    // The last two sounds are read by position below, which needs at least two in the list.
    ASSERT_GE(sounds.items.size(), 2u);
    const Json& last = sounds[sounds.items.size() - 1];
    EXPECT_EQ(last["file"].text, "over.wav");
    EXPECT_EQ(last["channel"].number, 2);
    // The hit's own sound comes directly before the over sound, so the order in the list is the
    // order of playing.
    EXPECT_EQ(sounds[sounds.items.size() - 2]["file"].text, "damage.wav");
    EXPECT_EQ(sounds[0]["file"].text, "1.wav") << "from the start of the run";
    EXPECT_TRUE(ReadJson(folder / "after.json").value()["sounds"].items.empty());

    GameFolder title;
    ASSERT_EQ(RunScript(title, "tick 1\ndump title.json\n").status, 0);
    EXPECT_EQ(ReadJson(title / "title.json").value()["music"].text, "tio.mid");
}

// Music and bombs at 100 % in a real window, recorded by SDL's disk audio driver: the mix
// has headroom, so no sample is at full scale.
TEST(Audio, MusicAndBombsAtFullVolumeNeverReachFullScale) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    GameFolder folder;
    // The settings are written before the program starts, with both volumes at the top and mute
    // off, the loudest mix that can be set here.
    folder.Write("settings.txt", "music 100\neffects 100\nmute 0\nscale 1\nfullscreen 0\n");
    std::string script = "tick 3\npress Enter\npress Enter\ntick 20\n";
    for (int i = 0; i < 12; ++i) {
        // Each of the 12 rounds refills the energy so that X has a bomb to spend. The 30 of
        // protection outlasts the round's 10 ticks and is renewed in the next.
        script += "set my.energy 3\nset my.invuln 30\npress X\ntick 4\npress Z\ntick 6\n";
    }
    const fs::path file = folder.Write("audio.txt", script);
    const fs::path raw = folder / "mix.raw";
    // SDL's disk driver writes the mixed samples to the named file instead of sending them to a
    // device, so the test reads exactly what would have been played.
    const RunResult r = RunGame(
        {"--root", folder.path().string(), "--seed", "3", "--script", file.string()},
        "cd '" + folder.path().string() + "' && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" +
            raw.string() + "' ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1024x768x24'");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string pcm = ReadFile(raw);  // signed 16-bit stereo in this processor's order
    // 44100 frames a second, 4 bytes a frame (two channels of 16 bits) and 5 seconds make 882000
    // bytes.
    ASSERT_GT(pcm.size(), 44100u * 4 * 5) << "at least five seconds were recorded";
    long long full = 0;
    int peak = 0;
    long long loud = 0;
    // Steps by one 16-bit sample and takes both channels alike. The i + 1 in the condition leaves
    // out a single odd byte at the end, which would otherwise be read past.
    for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) {
        std::int16_t sample = 0;
        // Copied because a byte buffer does not promise the alignment of a 16-bit integer.
        std::memcpy(&sample, &pcm[i], sizeof sample);
        // Widened to int first, where the absolute value of -32768 fits.
        const int v = sample;
        // Both ends count: a mix that overflows is held at one limit or the other.
        full += v == 32767 || v == -32768;
        peak = std::max(peak, std::abs(v));
        loud += std::abs(v) > 16384;
    }
    EXPECT_EQ(full, 0) << "peak " << peak;
    // Silence would also pass the check for full scale. Some samples above half of the range,
    // 16384, show that there was something to measure.
    EXPECT_GT(loud, 0) << "the recording has music and effects in it (peak " << peak << ")";
}

}  // namespace
}  // namespace karnea::testing
