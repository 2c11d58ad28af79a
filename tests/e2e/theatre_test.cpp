// theatre_test.cpp -- every run kept with its header, the table of best runs, the replay theatre
// watching a kept run to its end, and stage practice leaving the records alone, end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> DatedReplays(const GameFolder& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder / "replays", ec)) {
        const std::string name = e.path().filename().string();
        if (name != "last.rpy") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') out.push_back(line);
    }
    return out;
}

std::vector<std::string> Tabs(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, '\t');) out.push_back(f);
    return out;
}

// The number after "KEY " on a line of the replay's header, or after "END " for the end tick.
long long HeaderNumber(const std::string& text, const std::string& key) {
    const std::size_t at = text.find("\n" + key + " ");
    EXPECT_NE(at, std::string::npos) << key;
    return at == std::string::npos ? -1 : std::stoll(text.substr(at + key.size() + 2));
}

long long EndTick(const std::string& text) {
    const std::size_t end = text.rfind(" end ");
    const std::size_t start = text.rfind('\n', end);
    return std::stoll(text.substr(start + 1, end - start - 1));
}

// Three runs in one session: a game over left with X, another, and one the close ends.
constexpr const char* kThreeRuns = R"(tick 5
press Enter
tick 3
press Enter
key down Z
tick 150
key up Z
tick 500
press X
tick 3
press Enter
tick 3
press Enter
tick 600
press X
tick 3
press Enter
tick 3
press Enter
key down Z
tick 300
key up Z
close
)";

TEST(KeptRuns, ThreeRunsLeaveThreeDatedReplaysAndThreeRowsInScoreOrder) {
    GameFolder folder;
    const RunResult r = RunScript(folder, kThreeRuns);
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> kept = DatedReplays(folder);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_TRUE(fs::exists(folder / "replays" / "last.rpy"));
    for (const std::string& name : kept) {
        const std::string text = ReadFile(folder / "replays" / name);
        EXPECT_NE(text.find("\ngame-version 1.2\n"), std::string::npos) << name;
        EXPECT_NE(text.find("\ncat 0\n"), std::string::npos) << name;
        EXPECT_NE(text.find("\npractice no\n"), std::string::npos) << name;
        EXPECT_GT(HeaderNumber(text, "frames"), 100) << name;
    }
    const std::vector<std::string> rows = Lines(ReadFile(folder / "highscores.txt"));
    ASSERT_EQ(rows.size(), 3u);
    std::set<std::string> replays;
    long long last_score = 1LL << 60;
    for (const std::string& row : rows) {
        const std::vector<std::string> f = Tabs(row);
        ASSERT_EQ(f.size(), 6u) << row;
        EXPECT_EQ(f[0], "0");
        EXPECT_LE(std::stoll(f[1]), last_score) << "best first";
        last_score = std::stoll(f[1]);
        replays.insert(f[5]);
        // The row's score is the one its replay's header gives.
        EXPECT_EQ(HeaderNumber(ReadFile(folder / "replays" / f[5]), "score"), std::stoll(f[1]));
    }
    EXPECT_EQ(replays, std::set<std::string>(kept.begin(), kept.end()));
    // The table's best row is watched from the table; Escape goes back to it, then the title.
    const RunResult table = RunScript(folder, R"(press H
tick 1
dump table.json
press Enter
tick 3
dump watched.json
screenshot watched.png
press Escape
press Escape
tick 1
dump title.json
close
)");
    ASSERT_EQ(table.status, 0) << table.output;
    const std::optional<Json> on_table = ReadJson(folder / "table.json");
    const std::optional<Json> watched = ReadJson(folder / "watched.json");
    const std::optional<Json> title = ReadJson(folder / "title.json");
    ASSERT_TRUE(on_table && watched && title);
    EXPECT_TRUE((*on_table)["controls"]["start_box"]["visible"].boolean) << "the title's game";
    EXPECT_FALSE((*watched)["controls"]["start_box"]["visible"].boolean) << "the run, watched";
    // The best row's run is the n-th of the session: the n-th run start.
    const long long best_start =
        HeaderNumber(ReadFile(folder / "replays" / Tabs(rows[0])[5]), "run-start");
    long long nth = 0;
    for (const std::string& name : kept) {
        if (HeaderNumber(ReadFile(folder / "replays" / name), "run-start") <= best_start) ++nth;
    }
    EXPECT_EQ((*watched)["my"]["play_count"].number, nth) << "the best row's run is watched";
    EXPECT_TRUE((*title)["controls"]["start_box"]["visible"].boolean);

    // The session's own replay is still the whole session, and plays back.
    const RunResult again = RunGame({"--headless", "--root", folder.path().string(), "--replay",
                                     (folder / "replays" / "last.rpy").string()});
    EXPECT_EQ(again.status, 0) << again.output;
}

// A dump without its media keys: the sounds listed are those since the previous dump, which
// differ between a session and the theatre's watching of one run of it.
std::string GameStateOf(const std::string& dump) {
    const std::size_t media = dump.rfind(",\"music\":");
    return media == std::string::npos ? dump : dump.substr(0, media) + "}";
}

TEST(Theatre, AKeptRunPlaysAtFourTimesToItsEndWithTheRunsFinalState) {
    GameFolder folder;
    RunResult r = RunScript(folder, kWatchedRun);
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> kept = DatedReplays(folder);
    ASSERT_EQ(kept.size(), 1u);
    const std::string text = ReadFile(folder / "replays" / kept[0]);
    const long long length = EndTick(text) - HeaderNumber(text, "run-start");
    ASSERT_GT(length, 600);
    const long long quarter = (length + 3) / 4;
    const std::string my_dat = ReadFile(folder / "dat" / "my.dat");
    const std::string last = ReadFile(folder / "replays" / "last.rpy");

    // One tick to see the end, one more to spare; a third of the way short is not the end.
    r = RunScript(folder, "press R\npress Enter\npress 4\ntick " + std::to_string(quarter * 2 / 3) +
                              "\ndump early.json\ntick " +
                              std::to_string(quarter - quarter * 2 / 3 + 2) +
                              "\ndump watched.json\nscreenshot end.png\npress Escape\n"
                              "press Escape\ntick 2\nclose\n");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string original = ReadFile(folder / "original.json");
    ASSERT_FALSE(original.empty());
    EXPECT_EQ(GameStateOf(ReadFile(folder / "watched.json")), GameStateOf(original));
    EXPECT_NE(GameStateOf(ReadFile(folder / "early.json")), GameStateOf(original));
    // Watching wrote no records, kept no run, and is not in the session's own replay.
    EXPECT_EQ(ReadFile(folder / "dat" / "my.dat"), my_dat);
    EXPECT_EQ(DatedReplays(folder), kept);
    EXPECT_NE(ReadFile(folder / "replays" / "last.rpy"), last);
    const RunResult again = RunGame({"--headless", "--root", folder.path().string(), "--replay",
                                     (folder / "replays" / "last.rpy").string()});
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(ReadFile(folder / "replays" / "last.rpy").find(" key down 82\n"), std::string::npos)
        << "the R that opened the theatre is not recorded";
}

TEST(Theatre, AReplayOfAnotherVersionOrCutShortIsListedAndRefusedWithAMessage) {
    GameFolder folder;
    RunResult r = RunScript(folder, "tick 5\npress Enter\ntick 3\npress Enter\ntick 40\nclose\n");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> kept = DatedReplays(folder);
    ASSERT_EQ(kept.size(), 1u);
    std::string text = ReadFile(folder / "replays" / kept[0]);
    const std::string version = "\nkarnea6-replay 1\n";
    std::string other = text;
    other.replace(other.find(version), version.size(), "\nkarnea6-replay 2\n");
    folder.Write("replays/29990101-000000.rpy", other);
    folder.Write("replays/29990102-000000.rpy",
                 text.substr(0, text.find('\n', text.size() / 2) + 1));
    // Newest first: the cut one, the other version, the good one.
    r = RunScript(folder, R"(press R
tick 1
screenshot list.png
press Enter
tick 1
press Down
press Enter
tick 1
press Down
press Enter
tick 30
dump watching.json
press Escape
press Escape
tick 1
close
)");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("29990102-000000.rpy cannot be watched: the replay has no end line"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("29990101-000000.rpy cannot be watched: line 2: not a replay of "
                            "format version 1 (written in format version 2"),
              std::string::npos)
        << r.output;
    const std::optional<Json> watching = ReadJson(folder / "watching.json");
    ASSERT_TRUE(watching);
    EXPECT_FALSE((*watching)["controls"]["start_box"]["visible"].boolean)
        << "the good replay is being watched: its run shows";
    EXPECT_TRUE(fs::exists(folder / "list.png"));
}

// Enemy kinds alive in a dump.
std::multiset<long long> EnemyKinds(const Json& dump) {
    std::multiset<long long> kinds;
    for (const Json& e : dump["pools"]["EnemyPool"].items) kinds.insert(e["slots"][2].number);
    return kinds;
}

TEST(Practice, AStageThreePracticeStartsThereLeavesTheRecordsAndEndsOnTheSelectScreen) {
    GameFolder folder;
    RunResult r = RunScript(folder, "tick 1\nset my.best_stage 2\nset my.hi_score 4321\nclose\n");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string my_dat = ReadFile(folder / "dat" / "my.dat");
    const std::string sheet = ReadFile(folder / "記録.txt");
    ASSERT_FALSE(my_dat.empty());
    ASSERT_FALSE(sheet.empty());

    r = RunScript(folder, R"(tick 5
press Enter
tick 3
press P
press Right
press Right
tick 1
screenshot practice.png
press Enter
tick 1
dump start.json
tick 120
dump enemies.json
set my.km 1040
tick 60
dump end.json
close
)");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::optional<Json> start = ReadJson(folder / "start.json");
    const std::optional<Json> end = ReadJson(folder / "end.json");
    ASSERT_TRUE(start && end);
    EXPECT_EQ((*start)["my"]["stage"].number, 2);
    EXPECT_LE((*start)["my"]["km"].number, 1);
    EXPECT_EQ((*start)["my"]["score"].number, 0);
    EXPECT_EQ((*start)["my"]["lv"].number, 0);
    EXPECT_EQ((*start)["my"]["hp"].number, 3);
    EXPECT_TRUE((*end)["controls"]["start_box2"]["visible"].boolean)
        << "the tally ends a practice run, even after its game over";
    EXPECT_EQ((*end)["my"]["stage"].number, 0) << "the records' values are back";
    EXPECT_TRUE((*end)["controls"]["start_box"]["visible"].boolean);
    EXPECT_EQ((*end)["my"]["hi_score"].number, 4321);
    EXPECT_EQ(ReadFile(folder / "dat" / "my.dat"), my_dat);
    EXPECT_EQ(ReadFile(folder / "記録.txt"), sheet);
    // Its replay is kept and marked; the table of best runs has no practice in it.
    const std::vector<std::string> kept = DatedReplays(folder);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(ReadFile(folder / "replays" / kept[0]).find("\npractice yes\n"), std::string::npos);
    EXPECT_TRUE(Lines(ReadFile(folder / "highscores.txt")).empty());

    // The same stage flown in a normal run brings the same enemies at the same distance.
    r = RunScript(folder, R"(tick 5
press Enter
tick 3
press Enter
set my.stage 2
tick 121
dump normal.json
close
)");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::optional<Json> practised = ReadJson(folder / "enemies.json");
    const std::optional<Json> normal = ReadJson(folder / "normal.json");
    ASSERT_TRUE(practised && normal);
    EXPECT_EQ((*practised)["my"]["km"].number, (*normal)["my"]["km"].number);
    EXPECT_FALSE(EnemyKinds(*practised).empty());
    EXPECT_EQ(EnemyKinds(*practised), EnemyKinds(*normal));
}

}  // namespace
}  // namespace karnea::testing
