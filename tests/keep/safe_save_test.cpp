// safe_save_test.cpp -- a save that fails or dies at any step leaves the old or the new file whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "keep/record_sheet.hpp"
#include "keep/records.hpp"
#include "platform/files.hpp"

namespace karnea {
namespace {

namespace fs = std::filesystem;

// Thrown by a step that dies.
struct Died {};

// The real file system, with the n-th writing step (counted from 0) failing. A failing write
// first writes half of its bytes, as a full disk does. A "dying" failure throws instead, so
// that none of the clean-up after the step runs, as when the process is killed there.
class FaultyOps final : public FileOps {
public:
    FaultyOps(int fail_at, bool dies) : fail_at_(fail_at), dies_(dies) {}
    // Counts the calls of CreateNew, Append, Flush, Close and Rename. Reading, listing and
    // removing are not counted, so clean-up after a failure does not shift the numbering.
    int steps = 0;
    // Tells whether step fail_at was reached at all. It stays false when the save needs fewer
    // steps than that, which is how a test knows it has tried them all.
    bool failed = false;

    bool ReadAll(const std::string& path, std::size_t max_bytes, std::string& bytes,
                 std::string& error) override {
        return real_.ReadAll(path, max_bytes, bytes, error);
    }
    bool ReadStart(const std::string& path, std::size_t max_bytes, std::string& bytes,
                   std::string& error) override {
        return real_.ReadStart(path, max_bytes, bytes, error);
    }
    bool ReadPieces(const std::string& path, std::size_t max_bytes, const FilePiece& piece,
                    std::string& error) override {
        return real_.ReadPieces(path, max_bytes, piece, error);
    }
    bool CreateNew(const std::string& path, NewFile& file, std::string& error) override {
        return Fails(error) ? false : real_.CreateNew(path, file, error);
    }
    bool Append(NewFile& file, std::string_view bytes, std::string& error) override {
        // Compared before Fails moves the counter on, so the half write happens on the failing
        // step alone. It comes first because Fails throws in the dying mode, and the torn file has
        // to exist by then. Its own error is dropped in favour of the injected one.
        if (steps == fail_at_) {
            std::string ignored;
            real_.Append(file, bytes.substr(0, bytes.size() / 2), ignored);
        }
        return Fails(error) ? false : real_.Append(file, bytes, error);
    }
    bool Flush(NewFile& file, std::string& error) override {
        return Fails(error) ? false : real_.Flush(file, error);
    }
    bool Close(NewFile& file, std::string& error) override {
        // A close that reports failure still closes the real file, so the handle is not left open
        // while the saver cleans up. In the dying mode Fails throws first and this close is not
        // reached.
        if (Fails(error)) {
            std::string ignored;
            real_.Close(file, ignored);
            return false;
        }
        return real_.Close(file, error);
    }
    bool Rename(const std::string& from, const std::string& to, std::string& error) override {
        // On the failing step nothing is renamed, so the target keeps its old content.
        return Fails(error) ? false : real_.Rename(from, to, error);
    }
    void Remove(const std::string& path) override { real_.Remove(path); }
    std::vector<FolderEntry> List(const std::string& folder) override { return real_.List(folder); }
    bool RemoveIfSame(const std::string& path, unsigned long long inode) override {
        return real_.RemoveIfSame(path, inode);
    }

private:
    bool Fails(std::string& error) {
        // The counter moves on with each call, so just one step can match. Those after it go to
        // the real file system again.
        if (steps++ != fail_at_) return false;
        failed = true;
        if (dies_) throw Died{};
        error = "injected failure";
        return true;
    }

    FileOps& real_ = SystemFileOps();
    int fail_at_;
    bool dies_;
};

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class SafeSave : public ::testing::Test {
protected:
    SafeSave() {
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("karnea-save-" + std::to_string(rd()));
        fs::create_directories(root_ / "dat");
        old_.name = "アルマ";
        old_.hi_score = 123456;
        old_.best_combo = 700;
        // Starts as a copy and then differs in name, score and play count, so the bytes on disk
        // show which of the two records a file was written from.
        now_ = old_;
        now_.name = "覚醒せしティオ";
        now_.hi_score = 987654321;
        now_.play_count = 41;
    }
    ~SafeSave() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Writes the old records and sheet with the real file system.
    void WriteOld() {
        std::string error;
        ASSERT_TRUE(SaveRecords(old_, root_.string(), SystemFileOps(), error)) << error;
    }

    fs::path root_;
    tmy old_;
    tmy now_;
};

TEST_F(SafeSave, EveryFailingStepLeavesTheOldOrTheNewFilesWhole) {
    const std::string old_records = FormatRecords(old_);
    const std::string new_records = FormatRecords(now_);
    const std::string new_sheet = EncodeCp932(RecordSheetText(now_));
    for (const bool dies : {false, true}) {
        int checked = 0;
        // The loop has no upper bound of its own. It ends with the first save that finishes before
        // reaching step fail_at: steps 0 to 9 fail in turn, and with 10 nothing is left to fail.
        for (int fail_at = 0;; ++fail_at) {
            // Needed in each round, because a failure in the sheet's steps, 5 to 9, comes after
            // my.dat has already been replaced by the new one.
            WriteOld();
            const std::string old_sheet = Read(root_ / fs::u8path("記録.txt"));
            FaultyOps io(fail_at, dies);
            std::string error;
            // Stays false when the save throws Died, so both kinds of failure meet the same check
            // below.
            bool saved = false;
            try {
                saved = SaveRecords(now_, root_.string(), io, error);
            } catch (const Died&) {
            }
            if (!io.failed) {
                EXPECT_TRUE(saved);
                break;
            }
            ++checked;
            EXPECT_FALSE(saved) << fail_at;
            if (!dies) {
                EXPECT_NE(error.find("I/O error: injected failure"), std::string::npos);
            }
            const std::string records = Read(root_ / "dat/my.dat");
            EXPECT_TRUE(records == old_records || records == new_records)
                << "step " << fail_at << (dies ? " died" : " failed") << ": " << records.size()
                << " bytes";
            const std::string sheet = Read(root_ / fs::u8path("記録.txt"));
            // A new sheet beside old records would be wrong, as the records are written first. The
            // other mix is allowed: a failure at step 7, the sheet's flush, leaves new records
            // with the old sheet.
            EXPECT_TRUE(sheet == old_sheet || (sheet == new_sheet && records == new_records))
                << "step " << fail_at << ": the sheet is whole and follows the records";
            // A save that died did no clean-up, so its temporary file may stay. The dying rounds
            // run second, so what they leave cannot upset these counts.
            if (!dies) {
                EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "dat"), {}), 1)
                    << "temporary file left";
                EXPECT_EQ(std::distance(fs::directory_iterator(root_), {}), 2)
                    << "dat/ and the sheet only";
            }
        }
        // Create, write, flush, close and rename, for my.dat and then the sheet.
        EXPECT_EQ(checked, 10) << (dies ? "dying" : "failing");
    }
}

TEST_F(SafeSave, AFailedRecordsWriteKeepsTheOldSheetToo) {
    WriteOld();
    const std::string old_sheet = Read(root_ / fs::u8path("記録.txt"));
    // Step 0 creates the new file and step 1 writes to it, so half of the new records reach the
    // disk. They must not show up under the name my.dat, and the sheet must not be started.
    FaultyOps io(1, false);  // my.dat's write
    std::string error;
    EXPECT_FALSE(SaveRecords(now_, root_.string(), io, error));
    EXPECT_EQ(Read(root_ / "dat/my.dat"), FormatRecords(old_));
    EXPECT_EQ(Read(root_ / fs::u8path("記録.txt")), old_sheet);
}

}  // namespace
}  // namespace karnea
