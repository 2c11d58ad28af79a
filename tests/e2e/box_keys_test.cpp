// box_keys_test.cpp -- the boxes answered from the keyboard and the controller reach the replay
// as the keys and answers they were, and the replay plays back in step.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

// my.dat with a hi-score (line 24) and three plays (line 4): what a reset takes back to 0.
std::string PlayedRecords() {
    std::string text;
    for (int line = 1; line <= 24; ++line) {
        text += line == 3 ? "" : line == 4 ? "3" : line == 24 ? "123456" : "0";
        text += "\r\n";
    }
    return text;
}

TEST(BoxKeys, ARecordsResetAnsweredByKeysAndPadPlaysBackInStep) {
    GameFolder folder;
    folder.Write("dat/my.dat", PlayedRecords());
    // Asked three times: N says No; the controller's A presses the focused No; Tab moves to Yes
    // and Enter presses it. Then the select screen and a short run, so that checks follow.
    const RunResult r = RunScript(folder, R"(tick 4
click score_l
tick 2
click Label10
tick 1
press N
tick 1
dump no.json
click Label10
pad press A
tick 1
dump pad.json
click Label10
tick 1
press Tab
tick 1
press Enter
tick 1
dump yes.json
press Enter
tick 2
click Label12
press Enter
tick 2
press Enter
key down Z
tick 40
close
)");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto no = ReadJson(folder / "no.json");
    const auto pad = ReadJson(folder / "pad.json");
    const auto yes = ReadJson(folder / "yes.json");
    ASSERT_TRUE(no && pad && yes);
    EXPECT_TRUE((*no)["dialog"].is_null());
    EXPECT_EQ((*no)["my"]["hi_score"].number, 123456);
    EXPECT_TRUE((*pad)["dialog"].is_null());
    EXPECT_EQ((*pad)["my"]["hi_score"].number, 123456) << "A pressed the focused No";
    EXPECT_EQ((*yes)["dialog"]["text"].text, "Done...!");
    EXPECT_EQ((*yes)["my"]["hi_score"].number, 0);
    EXPECT_EQ((*yes)["my"]["play_count"].number, 0);

    const std::string last = ReadFile(folder / "replays" / "last.rpy");
    EXPECT_NE(last.find(" key down 78\n"), std::string::npos) << "N, as a key";
    EXPECT_NE(last.find(" key down 9\n"), std::string::npos) << "Tab, as a key";
    EXPECT_NE(last.find(" answer no\n"), std::string::npos) << "the pad's A, as its answer";
    const RunResult again = RunGame({"--headless", "--root", folder.path().string(), "--replay",
                                     (folder / "replays" / "last.rpy").string()});
    EXPECT_EQ(again.status, 0) << again.output;
}

}  // namespace
}  // namespace karnea::testing
