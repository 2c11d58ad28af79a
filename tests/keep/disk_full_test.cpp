// disk_full_test.cpp -- a save onto a full disk, through the real file operations.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "keep/records.hpp"
#include "tests/support/full_disk.hpp"

namespace karnea {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The save names the reason, leaves the old my.dat as it was, removes its temporary file and
// writes no record sheet; with room again, the next save goes through.
TEST(DiskFull, ASaveOntoAFullDiskReportsItAndKeepsTheOldFile) {
    const fs::path root = fs::temp_directory_path() / ("karnea-full-" + std::to_string(getpid()));
    fs::create_directories(root / "dat");
    tmy before;
    before.hi_score = 777;
    const std::string old = FormatRecords(before);
    std::ofstream(root / "dat/my.dat", std::ios::binary) << old;

    tmy after = before;
    after.hi_score = 999;
    testing::FullDisk disk;
    std::string error;
    EXPECT_FALSE(SaveRecords(after, root.string(), disk, error));
    EXPECT_NE(error.find("dat/my.dat: I/O error"), std::string::npos) << error;
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_EQ(Read(root / "dat/my.dat"), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "dat"), {}), 1)
        << "the temporary file is removed";
    EXPECT_FALSE(fs::exists(root / "記録.txt"));

    disk.full = false;
    EXPECT_TRUE(SaveRecords(after, root.string(), disk, error)) << error;
    EXPECT_EQ(Read(root / "dat/my.dat"), FormatRecords(after));
    fs::remove_all(root);
}

}  // namespace
}  // namespace karnea
