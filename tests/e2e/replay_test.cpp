// replay_test.cpp -- recorded runs end to end: the reference replay, recording, playback, desync.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
