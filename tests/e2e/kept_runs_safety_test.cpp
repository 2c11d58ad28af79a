// kept_runs_safety_test.cpp -- what the keeping of runs must never do to the player's files: write
// over a table it cannot read, drop damaged rows without a copy, prune a run just kept or a
// replay it cannot read, keep anything in a second copy of the game, or leave the temporary files
// of a killed save behind forever.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

// One run started, played a little and ended by the close: one kept replay, one table row.
constexpr const char* kOneRun = "tick 5\npress Enter\ntick 3\npress Enter\ntick 40\nclose\n";

std::vector<std::string> Rows(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') out.push_back(line);
    }
    return out;
}

std::string Row(int cat, long long score, const std::string& replay) {
    return std::to_string(cat) + "\t" + std::to_string(score) + "\t3\t12\t2024-05-01 12:00:00\t" +
           replay + "\n";
}

std::set<std::string> Dated(const GameFolder& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder / "replays", ec)) {
        const std::string name = e.path().filename().string();
        if (name != "last.rpy") names.insert(name);
    }
    return names;
}

// A kept replay's header as the game writes it; only the header matters to the list.
std::string KeptText(long long order, long long score) {
    return "# karnea6 replay\nkarnea6-replay 1\n# kept " + std::to_string(order) +
           "\ngame-version 1.2\ndate 2024-05-01 12:00:00\ncat 0\nscore " + std::to_string(score) +
           "\nstage 2\nmax-combo 3\nframes 100\npractice no\nrun-start 0\nseed 7\nclock virtual\n"
           "0 check 0000000000000001\n9 end 0000000000000002\n";
}

// "YYYYMMDD-HHMMSS" of now + shift seconds, in UTC.
std::string UtcStamp(long shift) {
    const std::time_t t = std::time(nullptr) + shift;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// A process id that has just ended.
long DeadPid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

// The folder is handed to nobody before the test takes some of its files back for root.
RunResult RunAsNobody(const GameFolder& folder, const std::string& script, const std::string& as) {
    const fs::path file = folder.Write("scenario.txt", script);
    return RunGame(
        {"--headless", "--root", folder.path().string(), "--seed", "7", "--script", file.string()},
        "cd / && " + as);
}

// A table the game cannot read is left exactly as it is, and the run's end says why it is not
// in it. Ten rows in a file over the size cap, a folder, a FIFO.
TEST(BestRunsFile, ATableThatCannotBeReadIsNeverWrittenOver) {
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += Row(0, 9000 - i, "-");
    const std::string huge = ten + "# " + std::string(1 << 20, 'x') + "\n";
    for (const std::string kind : {"huge", "folder", "fifo"}) {
        SCOPED_TRACE(kind);
        GameFolder folder;
        const fs::path table = folder / "highscores.txt";
        if (kind == "huge") folder.Write("highscores.txt", huge);
        if (kind == "folder") fs::create_directories(table);
        if (kind == "fifo") {
            ASSERT_EQ(mkfifo(table.c_str(), 0644), 0);
        }
        const RunResult r = RunScript(folder, kOneRun);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("highscores.txt: "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("it is left as it is, and no run is added to it"),
                  std::string::npos)
            << r.output;
        struct stat st {};
        ASSERT_EQ(lstat(table.c_str(), &st), 0);
        if (kind == "huge") {
            EXPECT_EQ(ReadFile(table), huge);
        }
        if (kind == "folder") {
            EXPECT_TRUE(S_ISDIR(st.st_mode));
        }
        if (kind == "fifo") {
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
        }
        EXPECT_EQ(Dated(folder).size(), 1u) << "the replay is still kept";
    }
}

// The table of a run under sudo (root's, mode 000) in the player's folder: the player's game
// cannot read it, so it neither replaces it with a one-row table nor changes its mode.
TEST(BestRunsFile, ATableOfAnotherUserIsNeverWrittenOverNorItsModeChanged) {
    if (!CanPlayAsAnotherUser()) GTEST_SKIP() << "needs root and setpriv to play as another user";
    GameFolder folder;
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += Row(0, 9000 - i, "-");
    const fs::path table = folder.Write("highscores.txt", ten);
    folder.Write("scenario.txt", kOneRun);
    const std::string as = AsAnotherUser(folder);
    ASSERT_EQ(chown(table.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(table.c_str(), 0), 0);
    const RunResult r = RunGame({"--headless", "--root", folder.path().string(), "--seed", "7",
                                 "--script", (folder / "scenario.txt").string()},
                                "cd / && " + as);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("highscores.txt: Permission denied"), std::string::npos) << r.output;
    EXPECT_EQ(ReadFile(table), ten);
    struct stat st {};
    ASSERT_EQ(stat(table.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0u);
    EXPECT_EQ(st.st_uid, 0u);
}

// A damaged table is copied byte for byte before the write that drops its damaged lines; an
// older copy with other bytes is not written over. A byte order mark is no damage.
TEST(BestRunsFile, ADamagedTableIsCopiedBeforeItsLinesAreDroppedAndAMarkIsNoDamage) {
    const std::string damaged = Row(0, 800, "-") + "0\t700\tthree\n" + Row(0, 600, "-");
    struct Case {
        const char* name;
        std::string text;
        const char* old_copy;  // bytes already in highscores.txt.bad, or null
        const char* copy;      // where the copy goes, or null when none is due
        std::size_t rows;      // after the run
    };
    const Case cases[] = {
        {"damaged", damaged, nullptr, "highscores.txt.bad", 3},
        {"damaged, .bad taken", damaged, "an older copy\n", "highscores.txt.bad2", 3},
        {"damaged, copied already", damaged, nullptr, "highscores.txt.bad", 3},
        {"marked", "\xEF\xBB\xBF" + Row(0, 900, "-") + Row(0, 500, "-"), nullptr, nullptr, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolder folder;
        folder.Write("highscores.txt", c.text);
        if (c.old_copy != nullptr) folder.Write("highscores.txt.bad", c.old_copy);
        if (std::string(c.name) == "damaged, copied already") {
            folder.Write("highscores.txt.bad", c.text);
        }
        const RunResult r = RunScript(folder, kOneRun);
        EXPECT_EQ(r.status, 0) << r.output;
        const std::vector<std::string> rows = Rows(ReadFile(folder / "highscores.txt"));
        EXPECT_EQ(rows.size(), c.rows) << ReadFile(folder / "highscores.txt");
        if (c.copy == nullptr) {
            EXPECT_FALSE(fs::exists(folder / "highscores.txt.bad"));
            ASSERT_FALSE(rows.empty());
            EXPECT_EQ(rows[0] + "\n", Row(0, 900, "-")) << "the first row is kept";
            continue;
        }
        EXPECT_EQ(ReadFile(folder / c.copy), c.text);
        if (c.old_copy != nullptr) {
            EXPECT_EQ(ReadFile(folder / "highscores.txt.bad"), c.old_copy);
        }
        EXPECT_NE(r.output.find(std::string("the file as it was is kept in ") + c.copy),
                  std::string::npos)
            << r.output;
    }
}

// While one copy of the game holds the records (here paused inside its close), a second copy
// plays a run and ends: it keeps nothing at all, and says so.
TEST(KeptRunsSafety, ASecondCopyKeepsNoReplayAndNoRowAndSaysSo) {
    GameFolder folder;
    const fs::path mark = folder / "paused";
    const fs::path first_script = folder.Write("first.txt", kOneRun);
    const fs::path second_script = folder.Write("second.txt", kOneRun);
    const std::string first_cmd =
        "cd / && " +
        FaultEnv("pause-sync", folder / "dat",
                 "KARNEA_FAULT_MS=3000 KARNEA_FAULT_MARK=" + ShellQuote(mark.string())) +
        " " + ShellQuote(KARNEA_EXECUTABLE) + " --headless --seed 7 --root " +
        ShellQuote(folder.path().string()) + " --script " + ShellQuote(first_script.string()) +
        " 2>&1";
    FILE* first = popen(first_cmd.c_str(), "r");
    ASSERT_NE(first, nullptr);
    const auto start = std::chrono::steady_clock::now();
    while (!fs::exists(mark) && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(mark)) << "the first copy never reached its save";
    const RunResult second = RunGame({"--headless", "--seed", "8", "--root", folder.path().string(),
                                      "--script", second_script.string()});
    std::string first_output;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, first)) > 0;) first_output.append(buf, n);
    const int first_status = pclose(first);
    EXPECT_TRUE(WIFEXITED(first_status) && WEXITSTATUS(first_status) == 0) << first_output;
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("keeps none of its runs"), std::string::npos) << second.output;
    EXPECT_EQ(Dated(folder).size(), 1u) << "the first copy's run only";
    EXPECT_EQ(Rows(ReadFile(folder / "highscores.txt")).size(), 1u);
    EXPECT_NE(ReadFile(folder / "replays/last.rpy").find("\nseed 7\n"), std::string::npos)
        << "last.rpy is the first copy's session";
}

// Thirty-nine kept runs named in Tokyo time, one more run there, then one in Los Angeles, whose
// name reads 17 hours earlier than all the others: it is the latest all the same, stays, and
// its table row names a replay that is there.
TEST(KeptRunsSafety, ARunKeptAfterAMoveWestIsNotPruned) {
    GameFolder folder;
    fs::create_directories(folder / "replays");
    // Twenty best runs, then nineteen low ones: the twenty best and twenty latest are full.
    for (int i = 1; i <= 39; ++i) {
        folder.Write("replays/" + UtcStamp(9 * 3600 - 3600 + i * 60) + ".rpy",
                     KeptText(i, i <= 20 ? 100000 + i : 0));
    }
    const RunResult tokyo = RunScript(folder, kOneRun, 7, "TZ=Asia/Tokyo");
    ASSERT_EQ(tokyo.status, 0) << tokyo.output;
    ASSERT_EQ(Dated(folder).size(), 40u);
    const std::set<std::string> before = Dated(folder);
    const RunResult west = RunScript(folder, kOneRun, 8, "TZ=America/Los_Angeles");
    ASSERT_EQ(west.status, 0) << west.output;
    const std::set<std::string> after = Dated(folder);
    std::string kept;
    for (const std::string& name : after) {
        if (!before.contains(name)) kept = name;
    }
    ASSERT_FALSE(kept.empty()) << "the run in Los Angeles was pruned at once";
    EXPECT_LT(kept, *before.begin()) << "its name reads earlier than every other";
    EXPECT_EQ(after.size(), 40u) << "one older run made room";
    bool named = false;
    for (const std::string& row : Rows(ReadFile(folder / "highscores.txt"))) {
        named = named || row.ends_with("\t" + kept);
    }
    EXPECT_TRUE(named) << "the table names the run just kept";
}

// A kept replay the game cannot read (another user's, mode 000; another format version with a
// huge score) is never pruned, however old its name.
TEST(KeptRunsSafety, AKeptReplayTheGameCannotReadIsNeverPruned) {
    if (!CanPlayAsAnotherUser()) GTEST_SKIP() << "needs root and setpriv to play as another user";
    GameFolder folder;
    fs::create_directories(folder / "replays");
    for (int i = 1; i <= 40; ++i) {
        folder.Write("replays/" + UtcStamp(-3600 + i * 60) + ".rpy",
                     KeptText(i, i <= 20 ? 100000 + i : 0));
    }
    const fs::path locked = folder.Write("replays/19990101-000000.rpy", KeptText(1, 5));
    const std::string other = "karnea6-replay 2\nscore 999999999\n";
    folder.Write("replays/19990101-000001.rpy", other);
    const std::string as = AsAnotherUser(folder);
    ASSERT_EQ(chown(locked.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    const RunResult r = RunAsNobody(folder, kOneRun, as);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Dated(folder).size(), 42u) << "one of the forty made room, nothing else went";
    EXPECT_TRUE(fs::exists(locked));
    EXPECT_EQ(ReadFile(folder / "replays/19990101-000001.rpy"), other);
}

// Start-up removes the temporary files that killed saves of the game left beside its own files,
// and nothing else: not one of a process still running, not a link, not a folder, not a file
// named like one beside a file that is not the game's.
TEST(KeptRunsSafety, StartUpRemovesTheGamesOwnStaleTemporaryFilesOnly) {
    GameFolder folder;
    fs::create_directories(folder / "replays");
    const std::string dead = std::to_string(DeadPid());
    const std::string alive = std::to_string(getpid());
    const std::vector<std::string> gone = {
        "dat/my.dat." + dead + "-0-9f3a.tmp",
        "dat/my.dat.bad2." + dead + "-1-1.tmp",
        "記録.txt." + dead + "-2-ffffffffffffffff.tmp",
        "highscores.txt." + dead + "-0-abc.tmp",
        "replays/last.rpy." + dead + "-4-c0ffee.tmp",
        "replays/20240501-123456-2.rpy." + dead + "-5-7.tmp",
    };
    const std::vector<std::string> stay = {
        "dat/my.dat." + alive + "-0-9f3a.tmp",      // its writer runs
        "dat/notes.txt." + dead + "-0-9f3a.tmp",    // beside no file of the game's
        "replays/my.rpy." + dead + "-0-9f3a.tmp",   // beside a player's replay
        "dat/my.dat." + dead + "-0-9F3A.tmp",       // not as the game prints it
        "dat/my.dat." + dead + "-0-9f3a.tmp.keep",  //
        "dat/my.dat." + dead + "-00-9f3a.tmp",      //
        "highscores.txt." + dead + "-0-abc.TMP",    //
        "dat/my.dat.tmp",                           //
    };
    for (const std::string& name : gone) folder.Write(name, "half a save");
    for (const std::string& name : stay) folder.Write(name, "someone's");
    const std::string link = "dat/name.dat." + dead + "-0-1.tmp";
    const std::string dir = "replays/last.rpy." + dead + "-0-2.tmp";
    fs::create_symlink(folder / "elsewhere", folder / link);
    folder.Write("elsewhere", "kept");
    fs::create_directories(folder / dir);
    const RunResult r = RunScript(folder, "tick 3\nclose\n");
    ASSERT_EQ(r.status, 0) << r.output;
    for (const std::string& name : gone) EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const std::string& name : stay) EXPECT_EQ(ReadFile(folder / name), "someone's") << name;
    EXPECT_TRUE(fs::is_symlink(folder / link));
    EXPECT_TRUE(fs::is_directory(folder / dir));
}

// The theatre's list with one kept run: a score far wider than its column leaves the date and
// the cat's name as they are with a short one.
TEST(TheatreList, AScoreWiderThanItsColumnDoesNotOverprintTheDateOrTheName) {
    std::vector<Picture> shots;
    for (const long long score : {5LL, 999999999999999999LL}) {
        GameFolder folder;
        fs::create_directories(folder / "replays");
        folder.Write("replays/20240501-120000.rpy", KeptText(1, score));
        const RunResult r =
            RunScript(folder, "tick 2\npress R\ntick 1\nscreenshot list.png\nclose\n");
        ASSERT_EQ(r.status, 0) << r.output;
        const std::optional<Picture> shot = ReadPng(folder / "list.png");
        ASSERT_TRUE(shot);
        shots.push_back(*shot);
    }
    ASSERT_EQ(shots[0].width, shots[1].width);
    ASSERT_EQ(shots[0].height, shots[1].height);
    int left = 0;  // pixels that differ left of the score's column, and in it
    int right = 0;
    for (int y = 0; y < shots[0].height; ++y) {
        for (int x = 0; x < shots[0].width; ++x) {
            (x < 200 ? left : right) += shots[0].at(x, y) != shots[1].at(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(right, 0) << "the scores are drawn";
    EXPECT_EQ(left, 0) << "pixels of the date or the name changed";
}

}  // namespace
}  // namespace karnea::testing
