// kept_replays_test.cpp -- a kept replay's header, the folder's names and order, and pruning to
// the best and the latest.
#include "keep/kept_replays.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "app/replay.hpp"
#include "tests/app/scratch.hpp"

namespace karnea {
namespace {

namespace fs = std::filesystem;

const std::string kHead = "# karnea6 replay\nkarnea6-replay 1\n";
const std::string kBody =
    "seed 7\nclock virtual\nmy hp 3\n0 check 0000000000000001\n5 key down 13\n9 end 0000000000000002\n";

TEST(ReplayHeader, TheRunsLinesReadBackAndPlayingIgnoresThem) {
    ReplayInfo info;
    info.game_version = "1.2";
    info.date = "2024-05-01 12:34:56";
    info.cat = 4;
    info.score = 1234567;
    info.stage = 3;
    info.max_combo = 88;
    info.frames = 4000;
    info.practice = true;
    info.run_start = 5;
    const std::string text = kHead + FormatReplayInfo(info) + kBody;
    ReplayInfo back;
    std::string error;
    ASSERT_TRUE(ReadReplayInfo(text, back, error)) << error;
    EXPECT_TRUE(back.present);
    EXPECT_EQ(back.date, info.date);
    EXPECT_EQ(back.game_version, "1.2");
    EXPECT_EQ(back.cat, 4);
    EXPECT_EQ(back.score, 1234567);
    EXPECT_EQ(back.stage, 3);
    EXPECT_EQ(back.max_combo, 88);
    EXPECT_EQ(back.frames, 4000);
    EXPECT_TRUE(back.practice);
    EXPECT_EQ(back.run_start, 5);

    Replay with;
    Replay without;
    ASSERT_TRUE(ParseReplay(text, with, error)) << error;
    ASSERT_TRUE(ParseReplay(kHead + kBody, without, error)) << error;
    EXPECT_EQ(with.lines.size(), without.lines.size());
    EXPECT_EQ(with.seed, 7u);
    EXPECT_EQ(with.info.score, 1234567);
    EXPECT_FALSE(without.info.present) << "a replay from before the header still reads";
}

TEST(ReplayHeader, AnotherVersionAForeignFileOrABadLineIsRefusedWithTheReason) {
    struct Case {
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {"karnea6-replay 2\nscore 5\n", "written in format version 2; this game plays version 1"},
        {"tick 5\npress Enter\n", "not a replay file"},
        {"", "not a replay file"},
        {kHead + "cat 12\n", "line 3: expected cat 0..8"},
        {kHead + "score -4\n", "line 3: expected score N"},
        {kHead + "practice maybe\n", "line 3: expected practice yes or no"},
    };
    for (const Case& c : cases) {
        ReplayInfo info;
        std::string error;
        EXPECT_FALSE(ReadReplayInfo(c.text, info, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
    Replay r;
    std::string error;
    EXPECT_FALSE(ParseReplay("karnea6-replay 2\n" + kBody, r, error));
    EXPECT_NE(error.find("format version 2"), std::string::npos) << error;
    // Cut short: the header reads, the whole does not.
    const std::string whole = kHead + kBody;
    const std::string cut = whole.substr(0, whole.rfind("9 end"));
    ReplayInfo info;
    EXPECT_TRUE(ReadReplayInfo(cut, info, error)) << error;
    EXPECT_FALSE(ParseReplay(cut, r, error));
    EXPECT_NE(error.find("no end line"), std::string::npos) << error;
}

KeptReplay Kept(const std::string& stamp, long long score, bool readable = true) {
    KeptReplay k;
    k.file = stamp + ".rpy";
    k.stamp = stamp;
    k.number = 1;
    k.ours = true;
    k.readable = readable;
    k.info.score = score;
    return k;
}

std::string Stamp(int day) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "202401%02d-120000", day);
    return buf;
}

TEST(ReplayPruning, TheTwentyBestAndTheTwentyLatestStayAndTheOthersGoOldestFirst) {
    // Days 1..30 with high scores, then 20 newer days of low ones: the best are the older.
    std::vector<KeptReplay> kept;
    for (int day = 1; day <= 30; ++day) kept.push_back(Kept(Stamp(day), 1000 + day));
    for (int hour = 0; hour < 20; ++hour) {
        KeptReplay k = Kept(
            "20240201-" + std::string(hour < 10 ? "0" : "") + std::to_string(hour) + "0000", 5);
        kept.push_back(k);
    }
    const std::vector<std::string> drop = PruneList(kept, 20, 20);
    // Days 11..30 are the best 20, February the latest 20: days 1..10 go, oldest first.
    ASSERT_EQ(drop.size(), 10u);
    for (int day = 1; day <= 10; ++day) EXPECT_EQ(drop[day - 1], Stamp(day) + ".rpy");
    EXPECT_TRUE(PruneList(std::vector<KeptReplay>(kept.begin(), kept.begin() + 20), 20, 20).empty())
        << "twenty or fewer all stay";
}

TEST(ReplayPruning, AnEqualScoreKeepsTheEarlierAndAnUnreadableFileIsNeverCountedOrDropped) {
    std::vector<KeptReplay> kept;
    kept.push_back(Kept(Stamp(1), 700));
    kept.push_back(Kept(Stamp(2), 700));
    kept.push_back(Kept(Stamp(3), 100));
    kept.push_back(Kept(Stamp(4), 0, false));
    kept.push_back(Kept(Stamp(5), 50));
    // One best and one latest: day 1 (the earlier 700) and day 5 stay; day 4 cannot be read.
    const std::vector<std::string> drop = PruneList(kept, 1, 1);
    EXPECT_EQ(drop, (std::vector<std::string>{Stamp(2) + ".rpy", Stamp(3) + ".rpy"}));
    // Three best: the unreadable day 4 takes no place among them.
    EXPECT_EQ(PruneList(kept, 3, 0), (std::vector<std::string>{Stamp(5) + ".rpy"}));
    // Nor among the latest, and what is not the game's own is never listed.
    kept[4].ours = false;
    EXPECT_EQ(PruneList(kept, 0, 1),
              (std::vector<std::string>{Stamp(1) + ".rpy", Stamp(2) + ".rpy"}));
    EXPECT_EQ(PruneList(kept, 0, 1, Stamp(1) + ".rpy"),
              (std::vector<std::string>{Stamp(2) + ".rpy"}))
        << "the file to keep stays";
}

TEST(ReplayFolder, RunsOfOneSecondGetNumberedNamesAndTheListIsNewestFirst) {
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("karnea-kept-" + std::to_string(rd()));
    ReplayInfo info;
    info.present = true;
    info.cat = 1;
    info.stage = 2;
    std::string error;
    std::vector<std::string> names;
    for (long long score : {30, 10, 20}) {
        info.score = score;
        const std::string text = kHead + FormatReplayInfo(info) + kBody;
        names.push_back(KeepReplay(SystemFileOps(), dir, "20240501-123456", text, error));
        ASSERT_FALSE(names.back().empty()) << error;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"20240501-123456.rpy", "20240501-123456-2.rpy",
                                               "20240501-123456-3.rpy"}));
    std::ofstream(dir / "last.rpy") << kHead + kBody;
    std::ofstream(dir / "20240502-000000.rpy") << "karnea6-replay 9\n";
    const std::vector<KeptReplay> list = ListKeptReplays(SystemFileOps(), dir);
    ASSERT_EQ(list.size(), 4u) << "last.rpy is not one of the kept";
    // The three in the order they were kept; then the one without a "# kept" line, as from
    // before the order was written.
    EXPECT_EQ(list[0].info.score, 20);
    EXPECT_EQ(list[1].info.score, 10);
    EXPECT_EQ(list[2].info.score, 30);
    EXPECT_EQ(list[3].file, "20240502-000000.rpy");
    EXPECT_FALSE(list[3].readable);
    EXPECT_NE(list[3].problem.find("format version 9"), std::string::npos) << list[3].problem;
    fs::remove_all(dir);
}

using testing::Scratch;
using testing::Slurp;

std::string ReplayOf(long long score) {
    ReplayInfo info;
    info.present = true;
    info.cat = 1;
    info.stage = 1;
    info.score = score;
    return kHead + FormatReplayInfo(info) + kBody;
}

// Fills dir with `n` of the game's own replays kept in order on days 1.., each scoring less.
void KeepMany(const fs::path& dir, int n) {
    for (int i = 1; i <= n; ++i) {
        std::string error;
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "2024%02d%02d-120000", 1 + (i - 1) / 28,
                      1 + (i - 1) % 28);
        ASSERT_FALSE(KeepReplay(SystemFileOps(), dir, stamp, ReplayOf(1000 - i), error).empty())
            << error;
    }
}

// Pruning a full folder deletes only the game's own replays it can read; everything else named
// *.rpy (or a date) stays, whatever it is, however low its score or old its name.
TEST(ReplayFolder, PruningDeletesOnlyTheGamesOwnReadableReplays) {
    Scratch s;
    const fs::path dir = s / "replays";
    fs::create_directories(dir);
    const std::string low = ReplayOf(0);
    s.Write("replays/my.rpy", low);
    s.Write("replays/19990101-000000-01.rpy", low);  // not a number the game gives
    s.Write("replays/19990101-000000-1.rpy", low);
    s.Write("replays/19990101-000000.rpy.rpy", low);
    s.Write("replays/\xff\xfe.rpy", low);
    s.Write("replays/19990101-000001.rpy", "karnea6-replay 2\nscore 999999999\n");
    s.Write("replays/19990101-000002.rpy", "# karnea6 replay\nkarnea6-replay 1\ncat 99\n");
    s.Write("elsewhere.rpy", low);
    ASSERT_EQ(mkfifo((dir / "19990101-000003.rpy").c_str(), 0644), 0);
    fs::create_directories(dir / "19990101-000004.rpy");
    fs::create_directories(dir / "x.rpy");
    fs::create_symlink(s / "elsewhere.rpy", dir / "19990101-000005.rpy");
    fs::create_symlink(s / "nothing.rpy", dir / "19990101-000006.rpy");
    std::set<std::string> foreign;
    for (const auto& e : fs::directory_iterator(dir)) foreign.insert(e.path().filename().string());
    KeepMany(dir, 45);
    std::set<std::string> left;
    int own = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        left.insert(name);
        own += foreign.contains(name) ? 0 : 1;
    }
    for (const std::string& name : foreign) EXPECT_TRUE(left.contains(name)) << name;
    EXPECT_EQ(own, 40) << "the game's own were pruned to the twenty best and twenty latest";
    EXPECT_EQ(Slurp(s / "elsewhere.rpy"), low);
    EXPECT_EQ(fs::symlink_status(dir / "19990101-000005.rpy").type(), fs::file_type::symlink);
}

// A dated name that is already something (a link to nothing, a file) is never written through
// or over: the run takes the next free number.
TEST(ReplayFolder, ADatedNameThatIsTakenIsNeverWrittenThroughOrOver) {
    Scratch s;
    const fs::path dir = s / "replays";
    fs::create_directories(dir);
    fs::create_symlink(s / "outside.rpy", dir / "20240501-123456.rpy");
    s.Write("replays/20240501-123456-2.rpy", "mine");
    std::string error;
    EXPECT_EQ(KeepReplay(SystemFileOps(), dir, "20240501-123456", ReplayOf(5), error),
              "20240501-123456-3.rpy")
        << error;
    EXPECT_FALSE(fs::exists(s / "outside.rpy")) << "nothing written through the link";
    EXPECT_EQ(Slurp(dir / "20240501-123456-2.rpy"), "mine");
    EXPECT_NE(Slurp(dir / "20240501-123456-3.rpy").find("\nscore 5\n"), std::string::npos);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_FALSE(e.path().string().ends_with(".tmp")) << e.path();
}

// Two writers keeping runs of the same second at once: every run gets a name of its own.
TEST(ReplayFolder, TwoWritersInTheSameSecondLoseNothing) {
    Scratch s;
    const fs::path dir = s / "replays";
    fs::create_directories(dir);
    constexpr int kEach = 10;  // 20 in all: all of them stay
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    for (int i = 0; i < kEach; ++i) {
        std::string error;
        KeepReplay(SystemFileOps(), dir, "20240501-123456",
                   ReplayOf(child == 0 ? 1000 + i : 2000 + i), error);
    }
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    std::set<long long> scores;
    for (const KeptReplay& k : ListKeptReplays(SystemFileOps(), dir)) scores.insert(k.info.score);
    EXPECT_EQ(scores.size(), 2u * kEach);
}

// "Latest" is the order the runs were kept in, not the date in the name: a run kept after the
// clock went back (a move west, the end of summer time) is the latest, and is not pruned.
TEST(ReplayFolder, ARunKeptAfterTheClockWentBackIsTheLatestAndStays) {
    Scratch s;
    const fs::path dir = s / "replays";
    std::string error;
    // Twenty best, then twenty low latest.
    for (int i = 1; i <= 40; ++i) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "20300101-0000%02d", i);
        ASSERT_FALSE(
            KeepReplay(SystemFileOps(), dir, stamp, ReplayOf(i <= 20 ? 5000 + i : i), error)
                .empty());
    }
    const std::string back =
        KeepReplay(SystemFileOps(), dir, "20200101-000000", ReplayOf(0), error);
    ASSERT_EQ(back, "20200101-000000.rpy") << error;
    EXPECT_TRUE(fs::exists(dir / back)) << "the run just kept stays";
    EXPECT_FALSE(fs::exists(dir / "20300101-000021.rpy")) << "the earliest of the latest went";
    const std::string next =
        KeepReplay(SystemFileOps(), dir, "20200101-000001", ReplayOf(1), error);
    EXPECT_TRUE(fs::exists(dir / back)) << "still one of the twenty latest";
    EXPECT_TRUE(fs::exists(dir / next));
    EXPECT_FALSE(fs::exists(dir / "20300101-000022.rpy"));
    const std::vector<KeptReplay> list = ListKeptReplays(SystemFileOps(), dir);
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0].file, next) << "the theatre lists the later kept first";
    EXPECT_EQ(list[1].file, back);
    EXPECT_EQ(list[0].order, 42);
    Replay r;
    EXPECT_TRUE(ParseReplay(Slurp(dir / next), r, error)) << "the order line plays: " << error;
    // A planted order at the end of the numbers is none.
    std::ofstream(dir / "my.rpy") << "karnea6-replay 1\n# kept 9223372036854775807\n";
    EXPECT_EQ(NextKeptOrder(ListKeptReplays(SystemFileOps(), dir)), 43);
}

}  // namespace
}  // namespace karnea
