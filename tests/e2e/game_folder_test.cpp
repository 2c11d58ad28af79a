// game_folder_test.cpp -- the tests' game folders start from fresh records of their own,
// whatever the player keeps in the runtime folder they copy the assets from.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

TEST(GameFolderData, ThePlayersRecordsInTheRuntimeFolderAreNeverCopied) {
    // A runtime folder after play: a played my.dat, names, a damaged copy, the lock.
    GameFolder played;
    played.Write("dat/my.dat", "9\r\n9\r\nplayer\r\n");
    played.Write("dat/name.dat", "someone\r\n");
    played.Write("dat/my.dat.bad", "x");
    played.Write("dat/records.lock", "");
    played.Write("記録.txt", "sheet");
    const GameFolder fresh(played.path());
    EXPECT_EQ(ReadFile(fresh / "dat/my.dat"),
              ReadFile(fs::path(KARNEA_TEST_RECORDS_DIR) / "my.dat"));
    EXPECT_EQ(ReadFile(fresh / "dat/name.dat"),
              ReadFile(fs::path(KARNEA_TEST_RECORDS_DIR) / "name.dat"));
    EXPECT_FALSE(fs::exists(fresh / "dat/my.dat.bad"));
    EXPECT_FALSE(fs::exists(fresh / "dat/records.lock"));
    EXPECT_FALSE(fs::exists(fresh / "記録.txt"));
    EXPECT_TRUE(fs::exists(fresh / "dat/tio.mid"));
    EXPECT_TRUE(fs::exists(fresh / "dat/1.wav"));
    EXPECT_TRUE(fs::exists(fresh / "cg/my.bmp"));

    // And the game on it starts from nothing played.
    const RunResult r = RunScript(fresh, "tick 1\ndump d.json\n");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto d = ReadJson(fresh / "d.json");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ((*d)["my"]["play_count"].number, 0);
    EXPECT_EQ((*d)["my"]["name"].text, "");
}

}  // namespace
}  // namespace karnea::testing
