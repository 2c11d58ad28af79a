// best_runs_test.cpp -- the table of best runs: its order, its ten a cat, its file and the
// damaged lines it skips.
#include "ui/best_runs.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "ui/front_end.hpp"
#include "ui/screens/best_runs_table.hpp"

namespace karnea {
namespace {

// Only cat, score and date vary between these rows, so nothing else can account for their order.
BestRun Row(int cat, long long score, std::string date) {
    return BestRun{cat, score, 2, 10, std::move(date), "x.rpy"};
}

// InsertBestRun returns the place the run took within its own cat, counted from 1, or 0 if it
// didn't get in.
TEST(BestRuns, RunsGoInByScoreAnEqualScoreAfterTheEarlierAndTenStayPerCat) {
    std::vector<BestRun> rows;
    EXPECT_EQ(InsertBestRun(rows, Row(0, 500, "2024-01-02 00:00:00")), 1);
    EXPECT_EQ(InsertBestRun(rows, Row(0, 900, "2024-01-03 00:00:00")), 1);
    // This run is inserted after the other 500 but has the earlier date, so the date settles a tie
    // and not the order of insertion.
    EXPECT_EQ(InsertBestRun(rows, Row(0, 500, "2024-01-01 00:00:00")), 2) << "earlier first";
    EXPECT_EQ(InsertBestRun(rows, Row(1, 100, "2024-01-04 00:00:00")), 1) << "its own cat";
    const std::vector<BestRun> tio = RowsOfCat(rows, 0);
    ASSERT_EQ(tio.size(), 3u);
    EXPECT_EQ(tio[0].score, 900);
    EXPECT_EQ(tio[1].date, "2024-01-01 00:00:00");
    EXPECT_EQ(tio[2].date, "2024-01-02 00:00:00");

    // Scores 1000 to 1007 join the three rows already there. That makes eleven, one too many, and
    // the lowest, the 500 with the later date, drops out.
    for (int i = 0; i < 8; ++i)
        InsertBestRun(rows, Row(0, 1000 + i, "2024-02-01 00:00:0" + std::to_string(i)));
    EXPECT_EQ(RowsOfCat(rows, 0).size(), 10u);
    EXPECT_EQ(RowsOfCat(rows, 0).back().score, 500);
    EXPECT_EQ(RowsOfCat(rows, 0).back().date, "2024-01-01 00:00:00") << "the later 500 fell out";
    EXPECT_EQ(InsertBestRun(rows, Row(0, 400, "2024-03-01 00:00:00")), 0) << "not in the ten";
    EXPECT_EQ(InsertBestRun(rows, Row(0, 500, "2024-03-01 00:00:00")), 0) << "a tie comes after";
    EXPECT_EQ(RowsOfCat(rows, 1).size(), 1u);
    // Ten rows of cat 0 and one of cat 1: the limit applies to each cat, not to the whole table.
    EXPECT_EQ(rows.size(), 11u);
}

TEST(BestRuns, TheTextReadsBackAndADamagedLineIsSkippedWithoutLosingTheOthers) {
    std::vector<BestRun> rows;
    InsertBestRun(rows, Row(3, 1234567, "2024-05-01 12:34:56"));
    InsertBestRun(rows, BestRun{8, 5, 8, 0, "2024-05-02 00:00:00", "-"});
    const std::string text = FormatBestRuns(rows);
    BestRunsText back = ParseBestRuns(text);
    EXPECT_EQ(back.rows, rows);
    EXPECT_EQ(back.damaged, 0);

    const std::string damaged = text + "3\t12x\t2\t1\td\tf\n" +  // a bad score
                                "9\t1\t2\t1\td\tf\n" +           // no such cat
                                "1\t1\t2\t1\td\n" +              // a field short
                                "1\t1\t0\t1\td\tf\n" +           // no stage 0
                                "\xff\xfe\n" +                   // not text at all
                                "2\t77\t1\t4\t2024-05-03 00:00:00\tz.rpy\r\n";
    back = ParseBestRuns(damaged);
    EXPECT_EQ(back.damaged, 5);
    EXPECT_EQ(back.first_bad, 4);
    ASSERT_EQ(back.rows.size(), 3u);
    EXPECT_EQ(back.rows[2].score, 77);
    EXPECT_EQ(back.rows[2].replay, "z.rpy");
}

TEST(BestRuns, TheFileIsReadAndSavedWholeAndItsDamageReported) {
    std::random_device rd;
    // The random number keeps test runs at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("karnea-best-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / kBestRunsFile).string();
    std::string report;
    EXPECT_TRUE(LoadBestRuns(path, report).empty());
    EXPECT_EQ(report, "") << "no file yet is no damage";
    std::vector<BestRun> rows;
    InsertBestRun(rows, Row(0, 10, "2024-01-01 00:00:00"));
    std::string error;
    ASSERT_TRUE(SaveBestRuns(path, rows, error)) << error;
    EXPECT_EQ(LoadBestRuns(path, report), rows);
    EXPECT_EQ(report, "");
    std::ofstream(path, std::ios::app) << "garbage\n";
    EXPECT_EQ(LoadBestRuns(path, report), rows);
    EXPECT_NE(report.find("1 damaged line(s) skipped (the first is line 3)"), std::string::npos)
        << report;
    std::filesystem::remove_all(dir);
}

TEST(BestRuns, TheScreenChangesCatAndRowAndWatchesOnlyARowWithAKeptReplay) {
    std::vector<BestRun> rows;
    InsertBestRun(rows, BestRun{1, 300, 2, 5, "2024-01-01 00:00:00", "kept.rpy"});
    InsertBestRun(rows, BestRun{1, 200, 2, 5, "2024-01-02 00:00:00", "gone.rpy"});
    InsertBestRun(rows, BestRun{2, 100, 2, 5, "2024-01-03 00:00:00", "-"});
    BestRunsScreen screen;
    // Opens on cat 1. The first function tells the screen whether a replay file is still there, so
    // the test needs no files on disk.
    screen.Open(
        rows, 1, "", [](const std::string& f) { return f == "kept.rpy"; },
        [](int) { return true; });
    EXPECT_EQ(screen.row_count(), 2);
    EXPECT_EQ(screen.Key(kKeyEnter), BestRunsScreen::Action::kWatch);
    EXPECT_EQ(screen.ChosenReplay(), "kept.rpy");
    EXPECT_EQ(screen.Key(kKeyDown), BestRunsScreen::Action::kNone);
    EXPECT_EQ(screen.Key(kKeyDown), BestRunsScreen::Action::kNone);
    EXPECT_EQ(screen.row(), 1) << "the cursor stays on the last row";
    EXPECT_EQ(screen.Key(kKeyZ), BestRunsScreen::Action::kNone) << "its replay is gone";
    // The cursor was on row 1, and cat 2 has a single row, so changing the cat has to bring it
    // back to row 0.
    screen.Key(kKeyRight);
    EXPECT_EQ(screen.cat(), 2);
    EXPECT_EQ(screen.row(), 0);
    EXPECT_EQ(screen.Key(kKeyEnter), BestRunsScreen::Action::kNone) << "no replay kept";
    // From cat 2 the three steps go to 1, to 0 and then round to 8, the last cat, which has no
    // rows here.
    screen.Key(kKeyLeft);
    screen.Key(kKeyLeft);
    screen.Key(kKeyLeft);
    EXPECT_EQ(screen.cat(), 8) << "the cats wrap around";
    EXPECT_EQ(screen.row_count(), 0);
    EXPECT_EQ(screen.Key(kKeyEscape), BestRunsScreen::Action::kBack);
    EXPECT_EQ(screen.Key(kKeyX), BestRunsScreen::Action::kBack);
}

}  // namespace
}  // namespace karnea
