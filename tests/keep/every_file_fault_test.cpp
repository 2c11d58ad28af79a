// every_file_fault_test.cpp -- every kept file is written through the FileOps it is given, so a
// failing disk reaches each of them: the write fails, says why, and leaves the folder as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "keep/highscores.hpp"
#include "keep/kept_replays.hpp"
#include "keep/record_sheet.hpp"
#include "keep/records.hpp"
#include "keep/settings.hpp"
#include "tests/app/scratch.hpp"
#include "tests/support/full_disk.hpp"

namespace karnea {
namespace {

namespace fs = std::filesystem;
using testing::Scratch;
using testing::Slurp;

// Every file below `root` by its relative name, with its bytes.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        // Folders are skipped, so one that a write creates before it fails, such as replays, does
        // not count as a change; a leftover temporary file does.
        if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = Slurp(e.path());
    }
    return out;
}

// One kept file and the call that writes it. The test calls write twice on the same folder, first
// with the disk full and then with room, so it must bear being repeated.
struct KeptFileCase {
    const char* name;
    // The file as it was before the write, or null for a file the write makes anew.
    const char* old_path;
    const char* old_bytes;
    // Returns true on success; on failure it must put the reason in the string, which the test
    // searches for the system's own message.
    std::function<bool(FileOps&, const fs::path&, std::string&)> write;
};

const std::string kReplay = "karnea6-replay 1\nseed 1\n0 check 0000000000000000\n";

TEST(EveryKeptFile, AFullDiskFailsItsWriteAndLeavesTheFolderAsItWas) {
    tmy my;
    my.hi_score = 4321;
    const KeptFileCase cases[] = {
        {"my.dat", "dat/my.dat", "1\r\n",
         [&](FileOps& io, const fs::path& root, std::string& error) {
             return SaveRecords(my, root.string(), io, error);
         }},
        {"記録.txt", "記録.txt", "old sheet\r\n",
         [&](FileOps& io, const fs::path& root, std::string& error) {
             return WriteRecordSheet(my, root.string(), io, error);
         }},
        {"first records", nullptr, nullptr,
         [](FileOps& io, const fs::path& root, std::string& error) {
             fs::create_directories(root / "dat");
             // No case creates root / "nowhere", so the second argument names a path that does not
             // exist.
             return WriteFirstRecords(io, root / "nowhere", root / "dat", "my.dat", error);
         }},
        {"highscores.txt", "highscores.txt", "0\t900\t3\t1\t2024-01-01 00:00:00\t-\n",
         [](FileOps& io, const fs::path& root, std::string& error) {
             const BestRun run{1, 500, 2, 7, "2024-05-01 12:00:00", "-"};
             const bool ok = AddBestRunToFile(io, root.string(), run, error);
             // The unseen note outlives the call that left it, so it is taken here, after the
             // write, to keep it from reaching a later test in the same process.
             TakeUnseenBestRunsNote();
             return ok;
         }},
        {"settings.txt", "settings.txt", "music 40\nlang en\n",
         [](FileOps& io, const fs::path& root, std::string& error) {
             return SaveSettings(io, root / "settings.txt", Settings{}, error);
         }},
        {"a kept replay", nullptr, nullptr,
         [](FileOps& io, const fs::path& root, std::string& error) {
             fs::create_directories(root / "replays");
             // An empty result means the replay was not kept, hence the negation to match the
             // other cases.
             return !KeepReplay(io, root / "replays", "20240501-120000", kReplay, error).empty();
         }},
        {"last.rpy", "replays/last.rpy", "karnea6-replay 1\n",
         [](FileOps& io, const fs::path& root, std::string& error) {
             return WriteReplay(io, root / "replays/last.rpy", kReplay, error);
         }},
    };
    for (const KeptFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch s;
        fs::create_directories(s / "dat");
        if (c.old_path != nullptr) s.Write(c.old_path, c.old_bytes);
        testing::FullDisk disk;
        std::string error;
        EXPECT_FALSE(c.write(disk, s.path(), error));
        EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
        std::map<std::string, std::string> expected;
        // For settings.txt the tree must hold just that name with "music 40\nlang en\n"; for a
        // case with a null old_path the map stays empty, so a single stray file fails the
        // comparison.
        if (c.old_path != nullptr) expected[c.old_path] = c.old_bytes;
        EXPECT_EQ(Tree(s.path()), expected) << "the old file whole, nothing half-written";
        // The same call now has to succeed, which shows that the full disk caused the failure and
        // not the case's own arguments.
        disk.full = false;
        error.clear();
        EXPECT_TRUE(c.write(disk, s.path(), error)) << error;
    }
}

}  // namespace
}  // namespace karnea
