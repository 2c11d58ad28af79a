// replay_store_test.cpp -- a kept replay's header, the folder's names and order, and pruning to
// the best and the latest.
#include "app/replay_store.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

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
    // Equal counts show that the run's lines end up in info and are not kept among the lines to
    // play.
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
    // The cut takes off just the closing line and leaves the header and the earlier events whole.
    const std::string cut = whole.substr(0, whole.rfind("9 end"));
    ReplayInfo info;
    EXPECT_TRUE(ReadReplayInfo(cut, info, error)) << error;
    EXPECT_FALSE(ParseReplay(cut, r, error));
    EXPECT_NE(error.find("no end line"), std::string::npos) << error;
}

// Builds an entry in memory with no file behind it. The file name is the stamp plus .rpy, which
// the expected drop lists rely on.
KeptReplay Kept(const std::string& stamp, long long score, bool readable = true) {
    KeptReplay k;
    k.file = stamp + ".rpy";
    k.stamp = stamp;
    k.number = 1;
    k.readable = readable;
    k.info.score = score;
    return k;
}

// The day is padded to two digits so that stamps sort as text in date order: day 7 gives
// 20240107-120000, which comes before day 10's 20240110-120000.
std::string Stamp(int day) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "202401%02d-120000", day);
    return buf;
}

TEST(ReplayPruning, TheTwentyBestAndTheTwentyLatestStayAndTheOthersGoOldestFirst) {
    // Days 1..30 with high scores, then 20 newer days of low ones: the best are the older.
    std::vector<KeptReplay> kept;
    // Scores rise with the day, from 1001 to 1030, so no two are equal and the choice of the best
    // does not depend on how ties are settled.
    for (int day = 1; day <= 30; ++day) kept.push_back(Kept(Stamp(day), 1000 + day));
    for (int hour = 0; hour < 20; ++hour) {
        // The hour is padded by hand, so hour 7 becomes 20240201-070000. A score of 5 is below
        // every January score, so these entries stay for being the latest and not for being good.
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

// PruneList takes the number of best to keep, then the number of latest, and an entry stays if
// either picks it. With 3 and 0 the best are days 1, 2 and 3; days 4 and 5 go in date order,
// although day 5 has the higher score.
TEST(ReplayPruning, AnEqualScoreKeepsTheEarlierAndAnUnreadableFileCountsLowest) {
    std::vector<KeptReplay> kept;
    kept.push_back(Kept(Stamp(1), 700));
    kept.push_back(Kept(Stamp(2), 700));
    kept.push_back(Kept(Stamp(3), 100));
    kept.push_back(Kept(Stamp(4), 0, false));
    kept.push_back(Kept(Stamp(5), 50));
    // One best and one latest: day 1 (the earlier 700) and day 5 stay.
    const std::vector<std::string> drop = PruneList(kept, 1, 1);
    EXPECT_EQ(drop,
              (std::vector<std::string>{Stamp(2) + ".rpy", Stamp(3) + ".rpy", Stamp(4) + ".rpy"}));
    // Two best: the unreadable day 4 is below every score.
    EXPECT_EQ(PruneList(kept, 3, 0),
              (std::vector<std::string>{Stamp(4) + ".rpy", Stamp(5) + ".rpy"}));
}

TEST(ReplayFolder, RunsOfOneSecondGetNumberedNamesAndTheListIsNewestFirst) {
    std::random_device rd;
    // The random number keeps runs at the same time apart. The folder is not created here, so the
    // first KeepReplay has to make it.
    const fs::path dir = fs::temp_directory_path() / ("karnea-kept-" + std::to_string(rd()));
    ReplayInfo info;
    info.present = true;
    info.cat = 1;
    std::string error;
    std::vector<std::string> names;
    // The scores are in no order, so the list coming back as 20, 10, 30 shows that it is sorted by
    // stamp and number, the third run of that second first, and not by score.
    for (long long score : {30, 10, 20}) {
        info.score = score;
        const std::string text = kHead + FormatReplayInfo(info) + kBody;
        names.push_back(KeepReplay(dir, "20240501-123456", text, error));
        ASSERT_FALSE(names.back().empty()) << error;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"20240501-123456.rpy", "20240501-123456-2.rpy",
                                               "20240501-123456-3.rpy"}));
    std::ofstream(dir / "last.rpy") << kHead + kBody;
    // A file named by a stamp is listed even if its format is refused: it keeps its place as the
    // newest, with readable false and the reason in problem.
    std::ofstream(dir / "20240502-000000.rpy") << "karnea6-replay 9\n";
    const std::vector<KeptReplay> list = ListKeptReplays(dir);
    ASSERT_EQ(list.size(), 4u) << "last.rpy is not one of the kept";
    EXPECT_EQ(list[0].file, "20240502-000000.rpy");
    EXPECT_FALSE(list[0].readable);
    EXPECT_NE(list[0].problem.find("format version 9"), std::string::npos) << list[0].problem;
    EXPECT_EQ(list[1].info.score, 20);
    EXPECT_EQ(list[2].info.score, 10);
    EXPECT_EQ(list[3].info.score, 30);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace karnea
