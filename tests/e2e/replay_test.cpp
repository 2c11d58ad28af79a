// replay_test.cpp -- recorded runs end to end: the reference replay, recording, playback, desync.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

// Built from the source directory, so the reference files are found whatever the working directory
// is.
const fs::path kData = fs::path(KARNEA_SOURCE_DIR) / "tests" / "e2e" / "data";

// Passes no seed, since the replay carries its own. The exit status tells the outcomes apart in
// the tests below: 0 for a match to the end, 3 for a run out of step, 2 for a file that is
// refused.
RunResult Play(const GameFolder& folder, const fs::path& replay) {
    return RunGame({"--headless", "--root", folder.path().string(), "--replay", replay.string()});
}

// Replaces the first occurrence of `from`; the test fails if there is none.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    // An ASSERT cannot be used in a function that returns a value. The failure is only recorded
    // here, so the check below is needed to keep npos away from replace, which would throw.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(Replay, TheReferenceRunThroughTheFirstStagePlaysBackToItsEnd) {
    GameFolder folder;
    const RunResult r = Play(folder, kData / "stage1.rpy");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("matched to its end (tick 1945)"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(folder / "replays")) << "a playback records nothing";
}

// The counterpart of the playback test: the same script and seed 7 must give the stored replay
// byte for byte. A change in the game's behaviour or in the replay's format shows up here.
TEST(Replay, TheReferenceScriptStillRecordsTheReferenceReplay) {
    GameFolder folder;
    const fs::path out = folder / "again.rpy";
    const RunResult r =
        RunGame({"--headless", "--root", folder.path().string(), "--seed", "7", "--script",
                 (kData / "stage1.txt").string(), "--record", out.string()});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(ReadFile(out), ReadFile(kData / "stage1.rpy"));
}

TEST(Replay, AnotherSeedGoesOutOfStepAtTheFirstCheck) {
    GameFolder folder;
    const std::string text = ReadFile(kData / "stage1.rpy");
    // The newlines on both sides tie the match to a whole line, so a longer number starting with 7
    // cannot be hit.
    const fs::path bad = folder.Write("bad.rpy", Replace(text, "\nseed 7\n", "\nseed 8\n"));
    const RunResult r = Play(folder, bad);
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_NE(r.output.find("out of step at tick 0"), std::string::npos) << r.output;
}

TEST(Replay, ALostKeyReleaseGoesOutOfStepAtTheNextCheck) {
    GameFolder folder;
    // Without the first release of Left the cat keeps drifting left from tick 22 on.
    std::string text = ReadFile(kData / "stage1.rpy");
    // Replace would report a missing line but carry on with unchanged text; this stops the test
    // before a pointless playback.
    ASSERT_NE(text.find("\n22 key up 37\n"), std::string::npos);
    // One newline is put back so that the lines before and after the removed one stay separate.
    // The loss at tick 22 is noticed at the next check, tick 32, and not at once.
    const fs::path bad = folder.Write("bad.rpy", Replace(text, "\n22 key up 37\n", "\n"));
    const RunResult r = Play(folder, bad);
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_NE(r.output.find("out of step at tick 32"), std::string::npos) << r.output;
}

TEST(Replay, ACutShortOrForeignFileIsRefused) {
    GameFolder folder;
    const std::string text = ReadFile(kData / "stage1.rpy");
    const fs::path cut =
        folder.Write("cut.rpy", text.substr(0, text.find('\n', text.size() / 2) + 1));
    RunResult r = Play(folder, cut);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("no end line"), std::string::npos) << r.output;
    // A valid script is not a replay, so it must be turned away for its kind and not for some line
    // in it.
    r = Play(folder, folder.Write("foreign.rpy", "tick 5\npress Enter\n"));
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("not a replay"), std::string::npos) << r.output;
}

// The recorder checks the state every 16 ticks. A line far after the last check would have
// playback step through ticks nothing checks: such a replay is refused at once.
TEST(Replay, ALineFarFromTheLastCheckIsRefusedBeforeATickIsPlayed) {
    GameFolder folder;
    const std::string text = ReadFile(kData / "stage1.rpy");
    const std::size_t events = text.find("\n0 check ") + 1;
    const fs::path far = folder.Write("far.rpy", text.substr(0, events) + "100000000 end 0\n");
    // Without the bound, playback steps all 10^8 ticks before the end line's check fails.
    const RunResult r = RunShell("timeout 60 " + ShellQuote(KARNEA_EXECUTABLE) +
                                 " --headless --root " + ShellQuote(folder.path().string()) +
                                 " --replay " + ShellQuote(far.string()) + " 2>&1");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("far.rpy: line 48: tick 100000000 is 100000000 ticks after"),
              std::string::npos)
        << r.output;
}

// The theatre reads a kept replay through the same reader: a far line, or a run-start (where
// watching begins, fast-forwarded to) past the replay's end, is refused with the reason.
TEST(Replay, TheTheatreRefusesAFarLineOrARunStartPastTheEnd) {
    const std::string text = ReadFile(kData / "stage1.rpy");
    const std::string version = "karnea6-replay 1\n";
    struct Case {
        std::string replay;
        std::string says;
    };
    const Case cases[] = {
        {Replace(text, version, version + "run-start 100000000\n"),
         "line 3: run-start 100000000 is past the replay's end (tick 1945)"},
        {Replace(Replace(text, "\n1945 close\n", "\n100000000 close\n"), "\n1945 end ",
                 "\n100000000 end "),
         "line 418: tick 100000000 is 99998064 ticks after"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        GameFolder folder;
        fs::create_directory(folder / "replays");
        folder.Write("replays/29990101-000000.rpy", c.replay);
        const RunResult r = RunScript(folder, R"(press R
tick 1
press Enter
tick 30
dump watching.json
press Escape
press Escape
tick 1
close
)");
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("29990101-000000.rpy cannot be watched: " + c.says),
                  std::string::npos)
            << r.output;
        const std::optional<Json> watching = ReadJson(folder / "watching.json");
        ASSERT_TRUE(watching);
        EXPECT_TRUE((*watching)["controls"]["start_box"]["visible"].boolean)
            << "nothing is watched: the title shows";
    }
}

// An option's value given empty ("--script=", "--replay ''") is a usage error: before, an
// empty --script or --replay was as none, and the game opened its window.
TEST(Replay, AnEmptyValueOfAnyOptionIsAUsageErrorNotAWindow) {
    GameFolder folder;
    const std::string root = ShellQuote(folder.path().string());
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"--script=", "--script needs a file name"},
        {"--script ''", "--script needs a file name"},
        {"--headless --script=", "--script needs a file name"},
        {"--replay=", "--replay needs a file name"},
        {"--headless --replay ''", "--replay needs a file name"},
        {"--record=", "--record needs a file name"},
        {"--root=", "--root needs a folder name"},
        {"--seed=", "--seed : not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // A window, had one opened, would wait for the player: the timeout ends it.
        const RunResult r =
            RunShell("cd " + root + " && SDL_VIDEODRIVER=dummy timeout 20 " +
                     ShellQuote(KARNEA_EXECUTABLE) + " --root " + root + " " + c.args + " 2>&1");
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find("karnea6: " + c.says), std::string::npos) << r.output;
    }
}

// No --record is given here, yet the run must leave replays/last.rpy. The script mixes keys,
// clicks, a cursor move and two dialog answers so that the playback has to reproduce all these
// kinds of input.
TEST(Replay, EveryRunKeepsItsReplayAsLastAndItPlaysBack) {
    GameFolder folder;
    // Mouse and message boxes too: the bestiary's records reset, asked and answered.
    const RunResult r = RunScript(folder, R"(tick 4
click score_l
tick 2
click Label10
tick 1
answer yes
tick 2
answer ok
tick 3
click Label12
press Enter
tick 2
move cat2
press Right
press Enter
key down Z
tick 40
close
)");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string last = ReadFile(folder / "replays" / "last.rpy");
    ASSERT_FALSE(last.empty());
    EXPECT_NE(last.find("\nseed 7\n"), std::string::npos);
    // An event line begins with its tick, as in "22 key up 37", which is why the searched texts
    // start with a space.
    EXPECT_NE(last.find(" answer yes\n"), std::string::npos) << last;
    EXPECT_NE(last.find(" mouse down "), std::string::npos);
    EXPECT_NE(last.find(" close\n"), std::string::npos);
    const RunResult again = Play(folder, folder / "replays" / "last.rpy");
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_NE(again.output.find("matched to its end"), std::string::npos) << again.output;
}

TEST(Replay, ARunInARealWindowPlaysBackHeadless) {
    // The shell returns non-zero when xvfb-run is not found; the test is then skipped, not failed.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    GameFolder folder;
    const fs::path script = folder.Write("window.txt", R"(tick 3
press Enter
tick 2
press Enter
key down Z
key down Left
tick 30
key up Left
tick 10
close
)");
    // The second argument is more than variables: it changes directory and ends in xvfb-run with
    // its options, so the quoted game path that RunGame appends becomes the command xvfb-run
    // starts. Leaving out --headless is what makes the game open a window on that virtual screen.
    const RunResult r = RunGame({"--root", folder.path().string(), "--script", script.string()},
                                "cd '" + folder.path().string() +
                                    "' && ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "
                                    "'-screen 0 1024x768x24'");
    ASSERT_EQ(r.status, 0) << r.output;
    const fs::path last = folder / "replays" / "last.rpy";
    // Checks the replay's clock line first, then that a headless playback of the windowed run
    // still matches.
    EXPECT_NE(ReadFile(last).find("\nclock recorded\n"), std::string::npos);
    const RunResult again = Play(folder, last);
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_NE(again.output.find("matched to its end"), std::string::npos) << again.output;
}

}  // namespace
}  // namespace karnea::testing
