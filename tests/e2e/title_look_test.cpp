// title_look_test.cpp -- the title keeps its look under the quit box and at the end of a
// watched replay that ended on it: its REPLAY and RANKING labels, and its subtitle uncovered.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

struct Region {
    const char* what;
    int x1, y1, x2, y2;
};
// Left of the title art (x 328 on), which flashes from tick to tick.
constexpr Region kRegions[] = {{"the REPLAY label", 16, 316, 154, 349},
                               {"the RANKING label", 16, 352, 154, 385},
                               {"the subtitle The Karnea", 150, 0, 268, 30}};  // 終 from x 270

bool Same(const Picture& a, const Picture& b, const Region& r) {
    for (int y = r.y1; y < r.y2; ++y) {
        for (int x = r.x1; x < r.x2; ++x) {
            if (a.at(x, y) != b.at(x, y)) return false;
        }
    }
    return true;
}

TEST(TitleLook, TheLabelsAndTheSubtitleShowUnderTheQuitBoxAndAfterAWatchedReplay) {
    GameFolder folder;
    fs::create_directories(folder / "replays");
    // A session that ends on the title after its run: the reference replay goes on past the
    // game over to the title before its close.
    fs::copy_file(fs::path(KARNEA_SOURCE_DIR) / "tests/e2e/data/stage1.rpy",
                  folder / "replays" / "20240101-120000.rpy");
    const RunResult r = RunScript(folder, R"(tick 3
screenshot title.png
press CtrlQ
screenshot quit.png
press Escape
press R
press Enter
press 4
tick 700
dump watched.json
screenshot ended.png
close
)");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto title = ReadPng(folder / "title.png");
    const auto quit = ReadPng(folder / "quit.png");
    const auto ended = ReadPng(folder / "ended.png");
    ASSERT_TRUE(title && quit && ended);
    const auto watched = ReadJson(folder / "watched.json");
    ASSERT_TRUE(watched.has_value());
    ASSERT_TRUE((*watched)["controls"]["start_box"]["visible"].boolean)
        << "the watched run ended on the title";
    for (const Region& region : kRegions) {
        EXPECT_TRUE(Same(*title, *quit, region)) << "under the quit box: " << region.what;
        EXPECT_TRUE(Same(*title, *ended, region)) << "after the replay: " << region.what;
    }
}

}  // namespace
}  // namespace karnea::testing
