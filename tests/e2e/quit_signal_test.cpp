// quit_signal_test.cpp -- SIGTERM, SIGINT and SIGHUP close every mode as the window's close
// button does: the records first, then the record sheet, then the replays and the table; on a
// slow disk nothing under way is cut, and playback writes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

// A run started and then played for hours of virtual time: only a signal ends it.
constexpr const char* kEndlessRun = "tick 3\npress Enter\ntick 2\npress Enter\ntick 100000000\n";

struct SignalRun {
    std::string verdict;  // "status N" or "hung" (still alive long after the signal)
    int ms = -1;          // from the signal to the exit
    std::string output;   // the game's stdout and stderr
};

// Starts `command` in `folder`, sends `signal` once it has run for a second and waits for the
// end, at most `wait_s` seconds. `before` runs in the driver first (trap '' HUP as nohup does).
SignalRun SendSignal(const GameFolder& folder, const std::string& signal,
                     const std::string& command, const std::string& before = "", int wait_s = 15) {
    // Job control (bash's, which needs no terminal) gives the game its own process group, where
    // SIGINT is not ignored as it is for the background commands of a plain script.
    const fs::path driver = folder.Write("drive.sh", "set -m\n" + before + "\n" + command +
                                                         " >game-output.txt 2>&1 &\n" + R"sh(
game=$!
sleep 1
# A game started under xvfb-run names its own process.
target=$game
[ -f game.pid ] && target=$(cat game.pid)
start=$(date +%s%N)
kill -)sh" + signal + R"sh( $target
i=0
while kill -0 $game 2>/dev/null && [ $i -lt )sh" + std::to_string(wait_s * 20) +
                                                         R"sh( ]; do sleep 0.05; i=$((i + 1)); done
if kill -0 $game 2>/dev/null; then kill -9 $game; echo hung; exit 0; fi
wait $game
status=$?
end=$(date +%s%N)
echo "status $status ms $(( (end - start) / 1000000 ))"
)sh");
    const RunResult r =
        RunShell("cd " + ShellQuote(folder.path().string()) + " && bash drive.sh 2>&1");
    SignalRun out;
    out.output = ReadFile(folder / "game-output.txt");
    const std::size_t at = r.output.rfind("status ");
    int status = -1;
    if (at != std::string::npos &&
        std::sscanf(r.output.c_str() + at, "status %d ms %d", &status, &out.ms) == 2) {
        out.verdict = "status " + std::to_string(status);
    } else {
        out.verdict = r.output.find("hung") != std::string::npos ? "hung" : r.output;
    }
    return out;
}

std::string Headless(const GameFolder& folder, const std::string& script,
                     const std::string& env = "") {
    const fs::path file = folder.Write("endless.txt", script);
    return env + (env.empty() ? "" : " ") + "SDL_AUDIODRIVER=dummy " +
           ShellQuote(KARNEA_EXECUTABLE) + " --headless --seed 7 --root " +
           ShellQuote(folder.path().string()) + " --script " + ShellQuote(file.string());
}

int DatedReplays(const GameFolder& folder) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder / "replays", ec)) {
        if (e.path().filename() != "last.rpy") ++n;
    }
    return n;
}

// Everything a close keeps, as a run in progress leaves it.
void ExpectEverythingSaved(const GameFolder& folder) {
    const std::vector<std::string> my = CrLfLines(ReadFile(folder / "dat/my.dat"));
    ASSERT_EQ(my.size(), 24u);
    EXPECT_EQ(my[3], "1") << "the run's start is counted in the records";
    EXPECT_TRUE(fs::exists(folder / "記録.txt"));
    EXPECT_TRUE(fs::exists(folder / "replays/last.rpy"));
    EXPECT_EQ(DatedReplays(folder), 1) << "the run's own replay";
    EXPECT_NE(ReadFile(folder / "highscores.txt").find('\t'), std::string::npos)
        << "the run's row in the table";
}

// The headless game took SDL's own handlers, which only queue a quit event that no headless
// mode reads: it ran on after SIGTERM and SIGINT, and SIGHUP was not handled in any mode.
TEST(QuitSignal, EachQuitSignalClosesAHeadlessRunAndSavesEverything) {
    for (const char* signal : {"TERM", "INT", "HUP"}) {
        SCOPED_TRACE(signal);
        GameFolder folder;
        const SignalRun r = SendSignal(folder, signal, Headless(folder, kEndlessRun));
        ASSERT_EQ(r.verdict, "status 0") << r.output;
        EXPECT_LT(r.ms, 2000);
        ExpectEverythingSaved(folder);
    }
}

// Under nohup (SIGHUP ignored when the game starts) a hang-up leaves the game running.
TEST(QuitSignal, AnIgnoredHangUpStaysIgnored) {
    GameFolder folder;
    const SignalRun r = SendSignal(folder, "HUP", Headless(folder, kEndlessRun), "trap '' HUP", 3);
    EXPECT_EQ(r.verdict, "hung") << r.output;
}

// With every fsync taking 700 ms the close takes seconds: the watchdog cut it after 1.8 s and
// reported a failure (or lost the records, saved last). Now the records go first, nothing
// under way is cut, and the close ends with status 0.
TEST(QuitSignal, ASlowDiskSavesTheRecordsFirstAndIsNotCut) {
    GameFolder folder;
    const fs::path log = folder / "synced.txt";
    const std::string env = FaultEnv("pause-sync", folder.path(),
                                     "KARNEA_FAULT_MS=700 KARNEA_FAULT_LOG=" + ShellQuote(log));
    const SignalRun r = SendSignal(folder, "TERM", Headless(folder, kEndlessRun, env));
    ASSERT_EQ(r.verdict, "status 0") << r.output;
    EXPECT_EQ(r.output.find("did not close"), std::string::npos) << r.output;
    ExpectEverythingSaved(folder);
    std::vector<std::string> files;  // the files synced, in order, without the folders
    std::istringstream lines(ReadFile(log));
    for (std::string line; std::getline(lines, line);) {
        if (line.ends_with(".tmp")) files.push_back(line);
    }
    ASSERT_GE(files.size(), 4u) << ReadFile(log);
    EXPECT_NE(files[0].find("/dat/my.dat."), std::string::npos) << ReadFile(log);
    EXPECT_NE(files[1].find("/記録.txt."), std::string::npos) << ReadFile(log);
}

// A played-back replay ends on a quit signal and writes nothing.
TEST(QuitSignal, PlaybackEndsOnAQuitSignalAndWritesNothing) {
    const std::string replay = std::string(KARNEA_SOURCE_DIR) + "/tests/e2e/data/stage1.rpy";
    for (const char* signal : {"TERM", "HUP"}) {
        SCOPED_TRACE(signal);
        GameFolder folder;
        // Played in a window (real time) so that it is still playing when the signal comes.
        const std::string command =
            "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 800x600x24' sh -c "
            "'echo $$ >game.pid; exec \"$0\" \"$@\"' " +
            ShellQuote(KARNEA_EXECUTABLE) + " --root " + ShellQuote(folder.path().string()) +
            " --replay " + ShellQuote(replay);
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        const SignalRun r = SendSignal(folder, signal, command);
        ASSERT_EQ(r.verdict, "status 0") << r.output;
        EXPECT_FALSE(fs::exists(folder / "記録.txt"));
        EXPECT_FALSE(fs::exists(folder / "replays"));
        EXPECT_FALSE(fs::exists(folder / "highscores.txt"));
    }
}

}  // namespace
}  // namespace karnea::testing
