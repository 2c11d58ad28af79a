// foundation_test.cpp -- the program end to end: scripted runs, dumps, screenshots, start-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

// With the title panel hidden the ticks go to the star field. Dump and screenshot follow the same
// last tick, so they show the same frame.
const char* kStarFieldScript = R"(# a bare run: the title panel hidden, twenty frames of stars
set controls.start_box.visible false
tick 20
dump state.json
screenshot shot.png
)";

TEST(HeadlessRun, TwentyTicksRunTwentyFramesOfStars) {
    GameFolder folder;
    const RunResult r = RunScript(folder, kStarFieldScript);
    ASSERT_EQ(r.status, 0) << r.output;
    const auto dump = ReadJson(folder / "state.json");
    ASSERT_TRUE(dump.has_value());
    // Without the title panel one tick is one frame, and each frame adds one km, so both counts
    // equal the 20 ticks.
    EXPECT_EQ((*dump)["frame_no"].number, 20);
    EXPECT_EQ((*dump)["my"]["km"].number, 20);
    EXPECT_FALSE((*dump)["controls"]["start_box"]["visible"].boolean);
    EXPECT_TRUE((*dump)["dialog"].is_null());

    const auto shot = ReadPng(folder / "shot.png");
    ASSERT_TRUE(shot.has_value());
    ASSERT_EQ(shot->width, 481);
    ASSERT_EQ(shot->height, 446);
    int dim = 0;
    int bright = 0;
    int other = 0;
    // Only the 300 by 400 play field is searched; the panels beside and below it have colours of
    // their own.
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 300; ++x) {
            const auto p = shot->at(x, y);
            // Each comparison adds 0 or 1. A pixel that is neither black nor one of the two greens
            // goes into `other`, which must stay 0.
            dim += p == 0x001300;
            bright += p == 0x002400;
            other += p != 0 && p != 0x001300 && p != 0x002400;
        }
    }
    EXPECT_GT(dim, 0);
    EXPECT_GT(bright, 0);
    EXPECT_EQ(other, 0) << "only black and the two star greens on an empty field";
}

// Runs the same script twice with seed 11 and compares the files byte for byte, so anything in a
// dump or picture that came from the clock or an address would show up. Seed 12 then has to change
// the picture.
TEST(HeadlessRun, TheSameSeedGivesTheSameDump) {
    GameFolder a;
    GameFolder b;
    ASSERT_EQ(RunScript(a, kStarFieldScript, 11).status, 0);
    ASSERT_EQ(RunScript(b, kStarFieldScript, 11).status, 0);
    const std::string first = ReadFile(a / "state.json");
    // Two empty texts would also be equal, so the comparison below says something only once the
    // first dump is known to have content.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, ReadFile(b / "state.json"));
    const std::string picture = ReadFile(a / "shot.png");
    EXPECT_EQ(picture, ReadFile(b / "shot.png"));
    GameFolder c;
    ASSERT_EQ(RunScript(c, kStarFieldScript, 12).status, 0);
    EXPECT_NE(picture, ReadFile(c / "shot.png")) << "another seed places other stars";
}

TEST(HeadlessRun, SetReachesPlayerFieldsScalarsPoolsAndItems) {
    GameFolder folder;
    // The script has no tick, so nothing in the game can change the values between setting them
    // and the dump.
    const RunResult r = RunScript(folder, R"(set my.name "ティオ"
set my.hp 3
set combo 5
set paused true
set EnemyPool[3].hp 12
set EnemyPool[3].alive 1
set BulletPool[0].slots[12] 135
set BulletPool[0].alive 2
set items.item_hp.on 1
dump state.json
)");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto d = ReadJson(folder / "state.json");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ((*d)["my"]["name"].text, "ティオ");
    EXPECT_EQ((*d)["my"]["hp"].number, 3);
    EXPECT_EQ((*d)["combo"].number, 5);
    EXPECT_TRUE((*d)["paused"].boolean);
    const Json& enemies = (*d)["pools"]["EnemyPool"];
    // The dump leaves out pool entries that are not alive. Enemy 3 is therefore the single item,
    // at position 0, and its place in the pool is found in "index".
    ASSERT_EQ(enemies.items.size(), 1u);
    EXPECT_EQ(enemies[0]["index"].number, 3);
    // The field set as hp is slot 10 of the dumped enemy.
    EXPECT_EQ(enemies[0]["slots"][10].number, 12);
    EXPECT_EQ((*d)["pools"]["BulletPool"][0]["slots"][12].number, 135);
    EXPECT_EQ((*d)["items"]["item_hp"]["on"].number, 1);
}

TEST(HeadlessRun, ABadLineStopsTheRunNamingTheLine) {
    struct Case {
        const char* script;
        const char* line;
    };
    // clang-format off
    for (const Case c : {Case{"tick 1\njump 3\n", ":2:"}, Case{"set my.nothing 1\n", ":1:"},
                         Case{"tick 1\n\nset my.hp \"three\"\n", ":3:"},
                         Case{"click NoSuchControl\n", ":1:"}, Case{"answer ok\n", ":1:"},
                         Case{"key down NoSuchKey\n", ":1:"}}) {
        // clang-format on
        GameFolder folder;
        const RunResult r = RunScript(folder, c.script);
        // Status 2 marks a script error, as distinct from the 0 of a run that went through.
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.output.find(c.line), std::string::npos) << r.output;
    }
}

TEST(StartUp, AMissingTitleImageIsReportedAndStartUpStillFinishes) {
    GameFolder folder;
    fs::remove(folder / "cg/r1.jpg");
    const RunResult r = RunScript(folder, R"(tick 2
dump boxed.json
answer ok
tick 2
dump after.json
)");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto boxed = ReadJson(folder / "boxed.json");
    ASSERT_TRUE(boxed.has_value());
    EXPECT_NE((*boxed)["dialog"]["text"].text.find("r1.jpg"), std::string::npos);
    EXPECT_EQ((*boxed)["dialog"]["buttons"][0].text, "OK");
    // Both ticks were counted although the box was open, so a missing picture holds nothing up.
    // After the answer two more ticks give 4, with none lost.
    EXPECT_EQ((*boxed)["title_tick"].number, 2) << "the title animates under the box";
    const auto after = ReadJson(folder / "after.json");
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE((*after)["dialog"].is_null());
    EXPECT_EQ((*after)["title_tick"].number, 4);
}

TEST(StartUp, MissingSoundsMusicAndSpritesSayNothing) {
    GameFolder folder;
    for (const auto& entry : fs::directory_iterator(folder / "dat")) {
        const auto ext = entry.path().extension();
        if (ext == ".wav" || ext == ".mid") fs::remove(entry.path());
    }
    for (const auto& entry : fs::directory_iterator(folder / "cg")) {
        if (entry.path().extension() == ".bmp") fs::remove(entry.path());
    }
    // Hiding the panel makes the 30 ticks run as frames, so the field is really drawn without its
    // sprites.
    const RunResult r = RunScript(folder, R"(set controls.start_box.visible false
tick 30
dump state.json
screenshot shot.png
)");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "") << "nothing on the terminal";
    const auto d = ReadJson(folder / "state.json");
    ASSERT_TRUE(d.has_value());
    EXPECT_TRUE((*d)["dialog"].is_null());
    EXPECT_EQ((*d)["frame_no"].number, 30);
}

TEST(Window, WithoutADisplayThePlayCommandSaysSoAndFails) {
    // Removing the variables keeps the outcome independent of the machine: an inherited display or
    // SDL driver would give the program somewhere to open its window.
    const RunResult r = RunGame({}, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
}

TEST(Window, AScriptRunsInARealWindowUnderXvfb) {
    // The shell returns a status other than 0 when the command is not found, and the test is then
    // skipped instead of failing.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    GameFolder folder;
    const fs::path script = folder.Write("window.txt", R"(tick 3
set controls.start_box.visible false
tick 20
screenshot window.png
dump window.json
)");
    // xvfb-run supplies a virtual screen, and -a lets it pick a free display number, so tests
    // running side by side do not collide.
    const RunResult r =
        RunGame({"--root", folder.path().string(), "--seed", "3", "--script", script.string()},
                // The desktop libraries (D-Bus, GL) keep allocations until exit.
                "cd '" + folder.path().string() +
                    "' && ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1024x768x24'");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto d = ReadJson(folder / "window.json");
    ASSERT_TRUE(d.has_value());
    // These ticks follow real time, so fewer than 20 frames may have run; 8 is low enough for a
    // slow machine and still proves that the field moved.
    EXPECT_GE((*d)["frame_no"].number, 8)
        << "real ticks ran real frames (a loaded machine delays some)";
    const auto shot = ReadPng(folder / "window.png");
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->width, 481);
}

}  // namespace
}  // namespace karnea::testing
