// bindings_test.cpp -- the player's keys and buttons end to end: a binding in the settings file
// is the key that fires, scripts press physical keys through it, and replays hold what the game
// received, so they play back in step whatever keys were bound when recording or watching.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

// Into a run, then the key held for a while, dumped, and the other key held, dumped.
std::string HoldScript(const std::string& first, const std::string& second) {
    return "tick 2\npress Enter\ntick 2\npress Enter\ntick 20\ndump start.json\nkey down " + first +
           "\ntick 6\nkey up " + first + "\ndump first.json\nkey down " + second +
           "\ntick 6\nkey up " + second + "\ndump second.json\nclose\n";
}

RunResult RunWith(const GameFolder& folder, const std::string& script,
                  const std::vector<std::string>& more) {
    const fs::path file = folder.Write("scenario.txt", script);
    std::vector<std::string> args{"--headless", "--root",   folder.path().string(), "--seed",
                                  "7",          "--script", file.string()};
    args.insert(args.end(), more.begin(), more.end());
    return RunGame(args, "cd " + ShellQuote(folder.path().string()) + " &&");
}

long long Shots(const GameFolder& folder, const std::string& dump) {
    const auto j = ReadJson(folder / dump);
    EXPECT_TRUE(j.has_value()) << dump;
    return j ? (*j)["my"]["shot_count"].number : -1;
}

TEST(PlayerKeys, FireBoundToCFiresOnCAndNotOnZ) {
    GameFolder folder;
    const fs::path settings = folder.Write("mine.txt", "bind shot C pad A\n");
    const RunResult r = RunWith(folder, HoldScript("C", "Z"), {"--settings", settings.string()});
    ASSERT_EQ(r.status, 0) << r.output;
    const long long before = Shots(folder, "start.json");
    const long long after_c = Shots(folder, "first.json");
    EXPECT_GT(after_c, before) << "C fires";
    EXPECT_EQ(Shots(folder, "second.json"), after_c) << "Z fires no more";
    const auto j = ReadJson(folder / "second.json");
    ASSERT_TRUE(j.has_value());
    EXPECT_EQ((*j)["bindings"]["shot"]["keys"][0].text, "C");
    EXPECT_EQ((*j)["bindings"]["shot"]["keys"].items.size(), 1U);
}

TEST(PlayerKeys, WithoutASettingsFileAHeadlessRunHasTheTableKeysAndWritesNoSettings) {
    GameFolder folder;
    folder.Write("settings.txt", "bind shot C pad A\n");
    const RunResult r = RunWith(folder, HoldScript("C", "Z"), {});
    ASSERT_EQ(r.status, 0) << r.output;
    const long long before = Shots(folder, "start.json");
    EXPECT_EQ(Shots(folder, "first.json"), before) << "C is bound to nothing";
    EXPECT_GT(Shots(folder, "second.json"), before) << "Z fires";
    EXPECT_EQ(ReadFile(folder / "settings.txt"), "bind shot C pad A\n") << "left as it was";
}

// A damaged line is skipped and named once: the tidy-up at start-up writes the file without it,
// keeping the player's comment and a line of a name the game does not know.
TEST(PlayerKeys, ADamagedLineIsSkippedAndNamedOnceAndTheRestIsKept) {
    GameFolder folder;
    const fs::path settings = folder.Write(
        "mine.txt", "# my keys\nbind shot C pad A\nbind bomb Qq\nfuture-option 3\nmusic 40\n");
    const std::string script = "tick 1\ndump start.json\nclose\n";
    RunResult r = RunWith(folder, script, {"--settings", settings.string()});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("line 3: bind bomb Qq: no key named Qq"), std::string::npos)
        << r.output;
    const std::string tidy = ReadFile(settings);
    EXPECT_EQ(tidy.find("Qq"), std::string::npos) << tidy;
    EXPECT_NE(tidy.find("\n# my keys\n"), std::string::npos) << tidy;
    EXPECT_NE(tidy.find("\nfuture-option 3\n"), std::string::npos) << tidy;
    EXPECT_NE(tidy.find("\nmusic 40\n"), std::string::npos) << tidy;
    EXPECT_NE(tidy.find("\nbind shot C pad A\n"), std::string::npos) << tidy;
    EXPECT_NE(tidy.find("\nbind bomb X pad B\n"), std::string::npos) << "the table's bomb";
    const auto j = ReadJson(folder / "start.json");
    ASSERT_TRUE(j.has_value());
    EXPECT_EQ((*j)["bindings"]["bomb"]["keys"][0].text, "X");

    r = RunWith(folder, script, {"--settings", settings.string()});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("skipped"), std::string::npos) << "told once: " << r.output;
    EXPECT_EQ(ReadFile(settings), tidy) << "already tidy";
}

// The replay holds the game's keys, not the physical ones: a run recorded with fire on C plays
// back in step with the table's keys, and one recorded with the table's keys plays back in
// step with Z taken away from fire.
TEST(PlayerKeys, ReplaysPlayBackInStepWhateverTheBindings) {
    GameFolder folder;
    const fs::path rebound = folder.Write("rebound.txt", "bind shot C pad A\nbind bomb Z\n");
    struct Case {
        std::string name;
        std::string script;
        std::vector<std::string> record_with;
        std::vector<std::string> play_with;
    };
    const std::vector<Case> cases{
        {"recorded rebound", HoldScript("C", "X"), {"--settings", rebound.string()}, {}},
        {"recorded with the table's keys",
         HoldScript("Z", "X"),
         {},
         {"--settings", rebound.string()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path replay = folder / "run.rpy";
        std::vector<std::string> record = c.record_with;
        record.insert(record.end(), {"--record", replay.string()});
        RunResult r = RunWith(folder, c.script, record);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_GT(Shots(folder, "first.json"), Shots(folder, "start.json")) << "it fired";
        std::vector<std::string> args{"--headless", "--root", folder.path().string(), "--replay",
                                      replay.string()};
        args.insert(args.end(), c.play_with.begin(), c.play_with.end());
        r = RunGame(args);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("matched to its end"), std::string::npos) << r.output;
    }
}

}  // namespace
}  // namespace karnea::testing
