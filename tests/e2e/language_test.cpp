// language_test.cpp -- the language changes what the window shows, never the run: a replay
// recorded in one language plays back in step in the other, and scripts stay Japanese.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(KARNEA_SOURCE_DIR) / "tests" / "e2e" / "data";

TEST(Language, AReplayRecordedInOneLanguagePlaysBackInStepInTheOther) {
    for (const auto& [recorded, played] :
         {std::pair<std::string, std::string>{"en", "ja"}, {"ja", "en"}}) {
        GameFolder folder;
        const fs::path out = folder / "run.rpy";
        RunResult r =
            RunGame({"--headless", "--lang", recorded, "--root", folder.path().string(), "--seed",
                     "7", "--script", (kData / "stage1.txt").string(), "--record", out.string()});
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(ReadFile(out), ReadFile(kData / "stage1.rpy"))
            << "recorded in " << recorded << ": the same replay as in Japanese";
        r = RunGame({"--headless", "--lang", played, "--root", folder.path().string(), "--replay",
                     out.string()});
        EXPECT_EQ(r.status, 0) << recorded << " played back in " << played << ": " << r.output;
        EXPECT_NE(r.output.find("matched to its end"), std::string::npos) << r.output;
    }
}

// The same picture of the title with English asked for by the environment as without: a script
// shows Japanese unless --lang is given; with --lang en the picture differs.
TEST(Language, ScriptsShowJapaneseUnlessTheLanguageIsGiven) {
    GameFolder folder;
    const auto shot = [&folder](const std::string& name, const std::string& lang,
                                const std::string& env) {
        const fs::path script = folder.Write(
            name + ".txt", "tick 30\nscreenshot " + (folder / (name + ".png")).string() + "\n");
        std::vector<std::string> args{"--headless", "--root",   folder.path().string(), "--seed",
                                      "7",          "--script", script.string()};
        if (!lang.empty()) args.insert(args.end(), {"--lang", lang});
        const RunResult r = RunGame(args, env);
        EXPECT_EQ(r.status, 0) << r.output;
        return ReadFile(folder / (name + ".png"));
    };
    const std::string plain = shot("plain", "", "");
    EXPECT_EQ(shot("env", "", "LANG=en_US.UTF-8 LANGUAGE=en"), plain);
    EXPECT_EQ(shot("ja", "ja", "LANG=en_US.UTF-8"), plain);
    EXPECT_NE(shot("en", "en", ""), plain);
}

// The model is the same in every language: the state dumps of one script, on the title, the
// select screen and in a run, byte for byte.
TEST(Language, TheStateDumpIsTheSameInEveryLanguage) {
    GameFolder folder;
    std::map<std::string, std::string> dumps;
    for (const std::string lang : {"ja", "en"}) {
        const fs::path out = folder / ("dump-" + lang);
        fs::create_directories(out);
        const fs::path script = folder.Write(
            "dump-" + lang + ".txt",
            "tick 30\ndump " + (out / "1.json").string() + "\nclick Label4\ntick 2\npress Enter\n" +
                "tick 30\ndump " + (out / "2.json").string() + "\npress Enter\ntick 100\ndump " +
                (out / "3.json").string() + "\n");
        const RunResult r = RunGame({"--headless", "--lang", lang, "--root", folder.path().string(),
                                     "--seed", "7", "--script", script.string()});
        ASSERT_EQ(r.status, 0) << r.output;
        for (const char* n : {"1.json", "2.json", "3.json"}) dumps[lang] += ReadFile(out / n);
    }
    EXPECT_FALSE(dumps["ja"].empty());
    EXPECT_EQ(dumps["en"], dumps["ja"]);
}

TEST(Language, AnUnknownLanguageNameIsRefused) {
    const RunResult r = RunGame({"--lang", "english", "--headless", "--script", "x"});
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("--lang english"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace karnea::testing
