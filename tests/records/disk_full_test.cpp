// disk_full_test.cpp -- a save onto a full disk, through the real file operations.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "records/records.hpp"

namespace karnea {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// dat/my.dat.new is made a link to /dev/full, where every write fails with ENOSPC: the save
// names the reason, leaves the old my.dat as it was, removes its temporary file and writes
// no record sheet.
TEST(DiskFull, ASaveOntoAFullDiskReportsItAndKeepsTheOldFile) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const fs::path root = fs::temp_directory_path() / ("karnea-full-" + std::to_string(getpid()));
    fs::create_directories(root / "dat");
    tmy before;
    before.hi_score = 777;
    const std::string old = FormatRecords(before);
    std::ofstream(root / "dat/my.dat", std::ios::binary) << old;
    fs::create_symlink("/dev/full", root / "dat/my.dat.new");

    tmy after = before;
    after.hi_score = 999;
    std::string error;
    EXPECT_FALSE(SaveRecords(after, root.string(), SystemFileOps(), error));
    EXPECT_NE(error.find("dat/my.dat: I/O error"), std::string::npos) << error;
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_EQ(Read(root / "dat/my.dat"), old);
    EXPECT_FALSE(fs::is_symlink(root / "dat/my.dat.new")) << "the temporary file is removed";
    EXPECT_FALSE(fs::exists(root / "記録.txt"));

    // With room on the disk again the next save goes through.
    EXPECT_TRUE(SaveRecords(after, root.string(), SystemFileOps(), error)) << error;
    EXPECT_EQ(Read(root / "dat/my.dat"), FormatRecords(after));
    fs::remove_all(root);
}

}  // namespace
}  // namespace karnea
