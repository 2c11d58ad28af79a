// highscores_file_test.cpp -- highscores.txt changed by a run's end: a damaged table is never
// cut down without a copy of it kept first.
#include <gtest/gtest.h>

#include <filesystem>

#include "keep/highscores.hpp"
#include "tests/app/scratch.hpp"
#include "tests/support/full_disk.hpp"

namespace karnea {
namespace {

using testing::Scratch;
using testing::Slurp;

const BestRun kRun{0, 500, 2, 7, "2024-05-01 12:00:00", "20240501-120000.rpy"};

// On a full disk no copy can be kept: the damaged table is left whole and the note says why;
// with room, the copy is kept and the write goes ahead.
TEST(BestRunsFileWrite, ADamagedTableIsLeftWholeWhenNoCopyOfItCanBeKept) {
    Scratch s;
    const std::string damaged = "0\t900\t3\t1\t2024-01-01 00:00:00\t-\nnot a run\n";
    s.Write("highscores.txt", damaged);
    testing::FullDisk disk;
    std::string note;
    EXPECT_FALSE(AddBestRunToFile(disk, s.path().string(), kRun, note));
    EXPECT_EQ(Slurp(s / "highscores.txt"), damaged);
    EXPECT_NE(note.find("no copy of it could be kept"), std::string::npos) << note;
    for (const auto& e : std::filesystem::directory_iterator(s.path()))
        EXPECT_EQ(e.path().filename(), "highscores.txt") << "nothing half-written left";
    EXPECT_NE(TakeUnseenBestRunsNote().find("no copy"), std::string::npos);
    disk.full = false;
    EXPECT_TRUE(AddBestRunToFile(disk, s.path().string(), kRun, note)) << note;
    EXPECT_EQ(Slurp(s / "highscores.txt.bad"), damaged);
    // The table's screen says it once, in a line that fits it.
    const std::string seen = TakeUnseenBestRunsNote();
    EXPECT_EQ(seen, "damaged lines dropped; a copy is in highscores.txt.bad");
    EXPECT_EQ(TakeUnseenBestRunsNote(), "");
    EXPECT_EQ(ParseBestRuns(Slurp(s / "highscores.txt")).rows.size(), 2u);
}

TEST(BestRunsFileWrite, AByteOrderMarkIsNoLineOfItsOwn) {
    const BestRunsText t = ParseBestRuns(
        "\xEF\xBB\xBF"
        "0\t900\t3\t1\t2024-01-01 00:00:00\t-\n");
    EXPECT_EQ(t.damaged, 0);
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0].score, 900);
}

}  // namespace
}  // namespace karnea
