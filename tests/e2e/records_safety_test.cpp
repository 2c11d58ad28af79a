// records_safety_test.cpp -- the records survive what the real program meets: an unreadable or
// endless my.dat, a second copy of the game saving at the same time, planted links, and a
// command line that names what is wrong before anything is created.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Integer line n holds 3000 + n, line 3 a name.
std::string GoodRecords() {
    std::string t;
    for (int line = 1; line <= 24; ++line) {
        t += line == 3 ? "Tio" : std::to_string(3000 + line);
        t += "\r\n";
    }
    return t;
}

// Starts a run, plays a stage start and closes: the play count goes one up.
constexpr const char* kPlayAndClose = "tick 1\npress Enter\npress Enter\ntick 5\nclose\n";
// Opens, shows the first box, closes.
constexpr const char* kLookAndClose = "tick 1\ndump boxed.json\nanswer ok\ntick 1\nclose\n";

std::string BoxText(const GameFolder& folder) {
    const auto d = ReadJson(folder / "boxed.json");
    return d ? (*d)["dialog"]["text"].text : std::string();
}

// A good my.dat this user cannot read (root's, mode 0600, in the player's own writable folder:
// what one run under sudo leaves) is left as it is; the close says where the records are.
TEST(RecordsSafety, AGoodRecordsFileThatCannotBeReadIsNeverSavedOver) {
    if (!CanPlayAsAnotherUser()) GTEST_SKIP() << "needs root and setpriv to play as another user";
    GameFolder folder;
    const std::string good = GoodRecords();
    folder.Write("dat/my.dat", good);
    const fs::path script = folder.Write("scenario.txt", kPlayAndClose);
    const std::string as = AsAnotherUser(folder);
    ASSERT_EQ(chown((folder / "dat/my.dat").c_str(), 0, 0), 0);
    fs::permissions(folder / "dat/my.dat", fs::perms::owner_read | fs::perms::owner_write);
    const RunResult r = RunGame({"--headless", "--root", folder.path().string(), "--seed", "7",
                                 "--script", script.string()},
                                "cd / && " + as);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("The records were not saved"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(folder.path().string() + "/dat/my.dat"), std::string::npos)
        << "the message names where the records are: " << r.output;
    EXPECT_EQ(ReadFile(folder / "dat/my.dat"), good);
    EXPECT_FALSE(fs::exists(folder / "記録.txt")) << "no sheet of zeros";
}

// Special files in place of my.dat or name.dat are refused at once, never read: start-up and
// close end well within 20 s, and the special file is still what it was.
TEST(RecordsSafety, AFifoOrAnEndlessDeviceInPlaceOfARecordsFileEndsAtOnce) {
    struct Case {
        const char* file;
        const char* kind;
        int status;  // my.dat is there but unreadable: nothing is saved over it
    };
    for (const Case& c : {Case{"dat/my.dat", "fifo", 1}, Case{"dat/my.dat", "zero", 1},
                          Case{"dat/name.dat", "fifo", 0}, Case{"dat/name.dat", "zero", 0}}) {
        SCOPED_TRACE(std::string(c.file) + " as " + c.kind);
        GameFolder folder;
        fs::remove(folder / c.file);
        if (std::string(c.kind) == "fifo") {
            ASSERT_EQ(mkfifo((folder / c.file).c_str(), 0644), 0);
        } else {
            fs::create_symlink("/dev/zero", folder / c.file);
        }
        folder.Write("scenario.txt", kLookAndClose);
        const auto start = Clock::now();
        const RunResult r =
            RunGame({"--headless", "--root", folder.path().string(), "--seed", "7", "--script",
                     (folder / "scenario.txt").string()},
                    "cd " + ShellQuote(folder.path().string()) + " && timeout -s KILL 20");
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(BoxText(folder).find(std::string(c.file) + ": I/O error: not a regular file"),
                  std::string::npos)
            << BoxText(folder);
        if (std::string(c.kind) == "fifo") {
            struct stat st {};
            ASSERT_EQ(lstat((folder / c.file).c_str(), &st), 0);
            EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is left in place";
        } else {
            EXPECT_TRUE(fs::is_symlink(folder / c.file));
        }
    }
}

// A 1 GB sparse my.dat is refused by its size: no 1 GB read, no 1 GB copy beside it.
TEST(RecordsSafety, AHugeRecordsFileIsRefusedBeforeItIsRead) {
    GameFolder folder;
    fs::resize_file(folder / "dat/my.dat", 1ull << 30);
    folder.Write("scenario.txt", kLookAndClose);
    const auto start = Clock::now();
    const RunResult r =
        RunGame({"--headless", "--root", folder.path().string(), "--seed", "7", "--script",
                 (folder / "scenario.txt").string()},
                "cd " + ShellQuote(folder.path().string()) + " && timeout -s KILL 20");
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(BoxText(folder).find("dat/my.dat: I/O error: too large"), std::string::npos)
        << BoxText(folder);
    EXPECT_EQ(fs::file_size(folder / "dat/my.dat"), 1ull << 30) << "left as it was";
    for (const auto& entry : fs::directory_iterator(folder / "dat")) {
        if (entry.path().filename() == "my.dat" || !entry.is_regular_file()) continue;
        EXPECT_LT(fs::file_size(entry.path()), 1u << 20) << entry.path() << ": a giant copy";
    }
}

// A link planted at a temporary file's old fixed name is never followed, and a my.dat that is a
// link to the player's own file elsewhere is written through and stays a link.
TEST(RecordsSafety, PlantedLinksAreNotFollowedAndALinkedRecordsFileIsWrittenThrough) {
    GameFolder folder;
    fs::create_directory(folder / "elsewhere");
    const std::string bystander = "not the records\n";
    folder.Write("elsewhere/victim.txt", bystander);
    folder.Write("elsewhere/real.dat", GoodRecords());
    fs::remove(folder / "dat/my.dat");
    fs::create_symlink("../elsewhere/real.dat", folder / "dat/my.dat");
    for (const char* planted :
         {"dat/my.dat.new", "elsewhere/real.dat.new", "記録.txt.new", "replays/last.rpy.tmp"}) {
        fs::create_directories((folder / planted).parent_path());
        fs::create_symlink(folder / "elsewhere/victim.txt", folder / planted);
    }
    const RunResult r = RunScript(folder, kPlayAndClose);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(ReadFile(folder / "elsewhere/victim.txt"), bystander);
    ASSERT_TRUE(fs::is_symlink(folder / "dat/my.dat")) << "the link stays a link";
    const std::vector<std::string> lines = CrLfLines(ReadFile(folder / "elsewhere/real.dat"));
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[3], "3005") << "the play count went one up in the linked file";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "記録.txt")));
}

// Two copies of the game on one records folder: the first pauses inside its save (after its
// temporary file is on the disk), the second starts then and would be killed at its first write
// into dat/. The second does not save at all (it says so), and my.dat ends whole with the
// first copy's records.
TEST(RecordsSafety, ASecondCopyOfTheGameNeverSavesOverTheFirst) {
    GameFolder folder;
    folder.Write("dat/my.dat", GoodRecords());
    const fs::path mark = folder / "paused";
    const fs::path first_script = folder.Write("first.txt", kPlayAndClose);
    const fs::path second_script = folder.Write("second.txt", kPlayAndClose);
    const std::string first_cmd =
        "cd / && " +
        FaultEnv("pause-sync", folder / "dat",
                 "KARNEA_FAULT_MS=4000 KARNEA_FAULT_MARK=" + ShellQuote(mark.string())) +
        " " + ShellQuote(KARNEA_EXECUTABLE) + " --headless --seed 7 --root " +
        ShellQuote(folder.path().string()) + " --script " + ShellQuote(first_script.string()) +
        " 2>&1";
    FILE* first = popen(first_cmd.c_str(), "r");
    ASSERT_NE(first, nullptr);
    const auto start = Clock::now();
    while (!fs::exists(mark) && Clock::now() - start < std::chrono::seconds(20)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(fs::exists(mark)) << "the first copy never reached its save";
    const RunResult second = RunGame({"--headless", "--seed", "7", "--root", folder.path().string(),
                                      "--script", second_script.string()},
                                     FaultEnv("kill-write", folder / "dat"));
    std::string first_output;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, first)) > 0;) first_output.append(buf, n);
    const int first_status = pclose(first);
    EXPECT_TRUE(WIFEXITED(first_status) && WEXITSTATUS(first_status) == 0) << first_output;
    EXPECT_EQ(second.status, 0) << "the second copy was not killed in a save: " << second.output;
    EXPECT_NE(second.output.find("Another copy of the game is running"), std::string::npos)
        << second.output;
    const std::vector<std::string> lines = CrLfLines(ReadFile(folder / "dat/my.dat"));
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[3], "3005") << "the first copy's play";
}

// The command line: each wrong use names what is wrong on stderr with status 2 and creates
// nothing; --help and --version answer on stdout with status 0.
TEST(CommandLine, EachWrongUseIsNamedAndEndsWithStatus2) {
    GameFolder folder;
    const std::string root = folder.path().string();
    const std::string script = folder.Write("ok.txt", "tick 1\n").string();
    fs::create_directory(folder / "adir");
    fs::create_symlink("/dev/zero", folder / "zero");
    folder.Write("far.rpy", "karnea6-replay 1\nseed 1\n1000000000000 end\n");
    struct Case {
        std::string args;
        int status;
        std::string says;  // on stdout for status 0, on stderr otherwise
    };
    const std::vector<Case> cases = {
        {"--help", 0, "usage: karnea6"},
        {"-h", 0, "--replay FILE"},
        {"--version", 0, "karnea6 1.2"},
        {"--bogus", 2, "unknown option --bogus"},
        {"-q", 2, "unknown option -q"},
        {"--script", 2, "option --script needs a value"},
        {"--headless=yes --script " + script, 2, "option --headless takes no value"},
        {"--headless", 2, "--headless needs --script"},
        {"--headless --script " + script + " stray", 2, "unexpected argument stray"},
        {"--headless --script " + script + " --seed -1", 2, "--seed -1: not a number"},
        {"--headless --script " + script + " --seed 18446744073709551616", 2,
         "--seed 18446744073709551616: not a number"},
        {"--headless --script " + script + " --seed 12x", 2, "--seed 12x: not a number"},
        {"--headless --script " + script + " --root " + root + "/no/such", 2,
         "--root " + root + "/no/such: no such folder"},
        {"--headless --script " + script + " --root=", 2, "--root needs a folder name"},
        {"--headless --script " + script + " --root " + root + " --record " + root +
             "/new/dir/x.rpy",
         2, "--record " + root + "/new/dir/x.rpy: no such folder"},
        {"--headless --root " + root + " --script " + root + "/adir", 2,
         "cannot read the script " + root + "/adir: is a folder"},
        {"--headless --root " + root + " --script " + root + "/none.txt", 2,
         "cannot read the script " + root + "/none.txt: No such file"},
        {"--headless --root " + root + " --replay " + root + "/zero", 2,
         "cannot read the replay " + root + "/zero: not a regular file"},
        {"--headless --root " + root + " --replay " + root + "/far.rpy", 2,
         "line 3: tick 1000000000000 is past the last one"},
        {"--replay " + root + "/far.rpy --seed 3", 2, "--replay takes no --seed"},
        {"--headless --script " + script + " --settings=", 2, "--settings needs a file name"},
        {"--headless --script " + script + " --settings " + root + "/adir", 2,
         "--settings " + root + "/adir: is a folder, not a file"},
    };
    const std::string exe = ShellQuote(KARNEA_EXECUTABLE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const std::vector<std::string> before = [&] {
            std::vector<std::string> names;
            for (const auto& e : fs::recursive_directory_iterator(folder.path())) {
                names.push_back(e.path().string());
            }
            return names;
        }();
        // The answer's own stream only: the other is dropped.
        const std::string keep = c.status == 0 ? "2>/dev/null" : "2>&1 >/dev/null";
        const RunResult r =
            RunShell("cd " + ShellQuote(root) + " && " + exe + " " + c.args + " " + keep);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        std::vector<std::string> after;
        for (const auto& e : fs::recursive_directory_iterator(folder.path())) {
            after.push_back(e.path().string());
        }
        EXPECT_EQ(after, before) << "nothing is created";
    }
    // An option's value after an equals sign is taken as after a space.
    const RunResult eq =
        RunGame({"--headless", "--root=" + root, "--seed=5", "--script=" + script});
    EXPECT_EQ(eq.status, 0) << eq.output;
}

}  // namespace
}  // namespace karnea::testing
