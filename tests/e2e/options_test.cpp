// options_test.cpp -- the options screen driven as a player drives it: a binding chosen there is
// the key that fires and survives a restart through settings.txt, the replay of that run plays
// back in step with the table's keys, a key taken from another action says which, waiting ends
// on Escape or after 5 s, and a paused run stays paused under the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

RunResult RunWith(const GameFolder& folder, const std::string& script,
                  const std::vector<std::string>& more = {}) {
    const fs::path file = folder.Write("scenario.txt", script);
    std::vector<std::string> args{"--headless", "--root",   folder.path().string(), "--seed",
                                  "7",          "--script", file.string()};
    args.insert(args.end(), more.begin(), more.end());
    return RunGame(args, "cd " + ShellQuote(folder.path().string()) + " &&");
}

Json Dump(const GameFolder& folder, const std::string& name) {
    const auto j = ReadJson(folder / name);
    EXPECT_TRUE(j.has_value()) << name;
    return j.value_or(Json{});
}

// Into a run, C held then Z held, each followed by a dump.
constexpr const char* kFireCThenZ = R"(tick 2
press Enter
tick 2
press Enter
tick 20
dump start.json
key down C
tick 6
key up C
dump after_c.json
key down Z
tick 6
key up Z
dump after_z.json
close
)";

TEST(OptionsScreen, FireReboundToCThereFiresOnCSurvivesARestartAndItsReplayKeepsStep) {
    GameFolder folder;
    const std::string settings = (folder / "settings.txt").string();
    const std::string replay = (folder / "run.rpy").string();
    // O opens the options on the title; the bindings row, then shot's first key, then C.
    RunResult r = RunWith(folder,
                          std::string("tick 2\npress O\noptions row bindings\npress Enter\n"
                                      "options row shot key1\npress Enter\ndump waiting.json\n"
                                      "press C\ndump bound.json\npress Escape\npress Escape\n"
                                      "dump closed.json\n") +
                              kFireCThenZ,
                          {"--settings", settings, "--record", replay});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Dump(folder, "waiting.json")["options"]["waiting"].text, "key");
    const Json bound = Dump(folder, "bound.json");
    EXPECT_EQ(bound["bindings"]["shot"]["keys"][0].text, "C");
    EXPECT_EQ(bound["options"]["message"].text, "ショット のキーを C にしました");
    EXPECT_TRUE(Dump(folder, "closed.json")["options"].is_null());
    const long long before = Dump(folder, "start.json")["my"]["shot_count"].number;
    const long long after_c = Dump(folder, "after_c.json")["my"]["shot_count"].number;
    EXPECT_GT(after_c, before) << "C fires";
    EXPECT_EQ(Dump(folder, "after_z.json")["my"]["shot_count"].number, after_c) << "Z does not";
    EXPECT_NE(ReadFile(settings).find("\nbind shot C pad A\n"), std::string::npos);

    // The next start reads it: C still fires.
    r = RunWith(folder, kFireCThenZ, {"--settings", settings});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_GT(Dump(folder, "after_c.json")["my"]["shot_count"].number,
              Dump(folder, "start.json")["my"]["shot_count"].number);

    // The run's replay plays back in step with the table's keys.
    r = RunGame({"--headless", "--root", folder.path().string(), "--replay", replay});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("matched to its end"), std::string::npos) << r.output;
}

TEST(OptionsScreen, AKeyTakenFromAnotherActionSaysWhichAndWaitingEnds) {
    struct Case {
        const char* name;
        const char* presses;  // after "options row shot key1", "press Enter"
        const char* shot;     // shot's first key after
        const char* bomb;     // bomb's first key after, or "" for none
        const char* message;
    };
    const Case cases[] = {
        {"X moves from bomb", "press X\n", "X", "", "X は ボム / 第2武器 から外れました"},
        {"Escape stops waiting", "press Escape\n", "Z", "X", "やめました"},
        {"5 s without a key", "tick 80\npress C\n", "Z", "X", "時間切れ: 変えませんでした"},
        {"Enter empties it", "press Enter\n", "", "X", "ショット のキーを空にしました"},
        {"a fixed key stays", "press Left\n", "Z", "X", "Left は変えられません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolder folder;
        const RunResult r =
            RunWith(folder,
                    std::string("tick 1\noptions open\noptions row shot key1\npress Enter\n") +
                        c.presses + "dump after.json\nclose\n",
                    {"--settings", (folder / "s.txt").string()});
        ASSERT_EQ(r.status, 0) << r.output;
        const Json j = Dump(folder, "after.json");
        EXPECT_TRUE(j["options"]["waiting"].is_null());
        EXPECT_EQ(j["options"]["message"].text, c.message);
        const Json& shot = j["bindings"]["shot"]["keys"];
        EXPECT_EQ(shot.items.empty() ? "" : shot[0].text, c.shot);
        const Json& bomb = j["bindings"]["bomb"]["keys"];
        EXPECT_EQ(bomb.items.empty() ? "" : bomb[0].text, c.bomb);
    }
}

// O in a paused run opens the options over it; the run neither steps nor unpauses, and Escape
// goes back to the pause. A volume step shows its value and plays a sound at once.
TEST(OptionsScreen, APausedRunStaysPausedUnderneathAndAVolumeStepSoundsAtOnce) {
    GameFolder folder;
    const RunResult r =
        RunWith(folder,
                "tick 2\npress Enter\ntick 2\npress Enter\ntick 10\npress Space\ntick 1\n"
                "dump paused.json\npress O\ntick 20\noptions row effects\npress Left\n"
                "dump options.json\npress Escape\ndump back.json\nclose\n",
                {"--settings", (folder / "s.txt").string()});
    ASSERT_EQ(r.status, 0) << r.output;
    const Json paused = Dump(folder, "paused.json");
    const Json options = Dump(folder, "options.json");
    const Json back = Dump(folder, "back.json");
    ASSERT_TRUE(paused["paused"].boolean);
    EXPECT_EQ(options["options"]["page"].text, "main");
    EXPECT_EQ(options["options"]["effects"].number, 90);
    bool sounded = false;
    for (const Json& s : options["sounds"].items) sounded = sounded || s["file"].text == "sel.wav";
    EXPECT_TRUE(sounded) << "the step's sound";
    EXPECT_TRUE(back["options"].is_null());
    EXPECT_TRUE(back["paused"].boolean);
    EXPECT_EQ(back["frame_no"].number, paused["frame_no"].number) << "the run did not step";
    EXPECT_NE(ReadFile(folder / "s.txt").find("\neffects 90\n"), std::string::npos);
}

TEST(OptionsScreen, CtrlQClosesThemAndAsksToQuit) {
    GameFolder folder;
    const RunResult r = RunWith(folder,
                                "tick 1\noptions open\npress CtrlQ\ndump asked.json\n"
                                "answer yes\ndump never.json\n");
    ASSERT_EQ(r.status, 0) << r.output;
    const Json j = Dump(folder, "asked.json");
    EXPECT_TRUE(j["options"].is_null());
    EXPECT_NE(j["dialog"]["text"].text.find("終了"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "never.json")) << "Yes closed the game";
}

TEST(OptionsScreen, OIsOnlyTheOptionsOnTheTitleAndInAPause) {
    GameFolder folder;
    const RunResult r = RunWith(folder,
                                "tick 2\npress Enter\ntick 2\npress Enter\ntick 5\npress O\n"
                                "dump running.json\nclose\n",
                                {"--settings", (folder / "s.txt").string()});
    ASSERT_EQ(r.status, 0) << r.output;
    const Json j = Dump(folder, "running.json");
    EXPECT_TRUE(j["options"].is_null()) << "a run under way is not interrupted";
    EXPECT_FALSE(j["paused"].boolean);
}

// An O on the title went to the game when an older version recorded it (which ignored it):
// played back, it opens nothing and the run stays in step.
TEST(OptionsScreen, APlaybackNeverOpensTheOptions) {
    GameFolder folder;
    const fs::path data = fs::path(KARNEA_SOURCE_DIR) / "tests" / "e2e" / "data";
    std::string replay = ReadFile(data / "stage1.rpy");
    const std::string first_enter = "\n5 key down 13\n";
    const std::size_t at = replay.find(first_enter);
    ASSERT_NE(at, std::string::npos);
    replay.insert(at + 1, "4 key down 79\n4 key up 79\n");
    const fs::path file = folder.Write("old.rpy", replay);
    const RunResult r = RunGame({"--headless", "--root", folder.path().string(), "--replay",
                                 file.string(), "--settings", (folder / "s.txt").string()});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("matched to its end"), std::string::npos) << r.output;
}

// In a real window a virtual controller drives it: LB opens it, A opens the bindings page and a
// cell, and the next button pressed (SDL's own event, bound to another action) is taken as it is.
TEST(OptionsScreen, AVirtualControllerUnderXvfbBindsAButton) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    GameFolder folder;
    const fs::path settings = folder / "s.txt";
    const fs::path script = folder.Write(
        "pad.txt",
        "tick 3\npad press LB\ntick 1\ndump open.json\noptions row bindings\npad press A\n"
        "options row shot pad\npad press A\ndump waiting.json\npad press Y\ntick 1\n"
        "dump bound.json\npad press B\npad press B\ntick 1\ndump closed.json\n");
    const RunResult r = RunGame({"--root", folder.path().string(), "--seed", "3", "--settings",
                                 settings.string(), "--script", script.string()},
                                "cd '" + folder.path().string() +
                                    "' && ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "
                                    "'-screen 0 1024x768x24'");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Dump(folder, "open.json")["options"]["page"].text, "main");
    EXPECT_EQ(Dump(folder, "waiting.json")["options"]["waiting"].text, "button");
    const Json bound = Dump(folder, "bound.json");
    EXPECT_EQ(bound["bindings"]["shot"]["pad"].text, "Y");
    EXPECT_TRUE(bound["bindings"]["best-runs"]["pad"].is_null());
    EXPECT_EQ(bound["options"]["message"].text, "Y は ベストラン表 から外れました");
    EXPECT_TRUE(Dump(folder, "closed.json")["options"].is_null());
    EXPECT_NE(ReadFile(settings).find("\nbind shot Z pad Y\n"), std::string::npos);
}

}  // namespace
}  // namespace karnea::testing
