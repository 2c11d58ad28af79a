// files_test.cpp -- capped reads of regular files only, and whole-file replacement.
#include "platform/files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace karnea {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so each one works in its own randomly named
// folder and the entry counts see just the files that test made.
class Files : public ::testing::Test {
protected:
    Files() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("karnea-files-" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    ~Files() override {
        // With an error code remove_all reports failure without throwing a filesystem error, which
        // would end the program if it left a destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path At(const std::string& name) const { return dir_ / name; }
    void Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, closed at the end of this statement, so the text can be read
        // back as soon as Write returns.
        std::ofstream(At(name), std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(At(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Counts direct children only: a file inside a subfolder adds nothing, and a link counts as
    // one entry.
    std::size_t Entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
    }

    fs::path dir_;
};

TEST_F(Files, ReadsARegularFileUpToItsCapAndRefusesTheRest) {
    Write("a.txt", "12345");
    // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(mkfifo(At("fifo").c_str(), 0644), 0);
    fs::create_directory(At("folder"));
    struct Case {
        std::string name;
        std::size_t cap;
        const char* error;  // nullptr: read
    };
    // The cap is inclusive: five bytes pass with a cap of 5 and fail with 4. An oversized file is
    // an error here, not a shortened read.
    for (const Case& c : {Case{"a.txt", 5, nullptr}, Case{"a.txt", 4, "too large"},
                          Case{"fifo", 100, "not a regular file"},
                          Case{"folder", 100, "is a folder"}, Case{"none", 100, "No such file"}}) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        std::string error;
        const bool ok = ReadWholeFile(At(c.name).string(), c.cap, bytes, error);
        EXPECT_EQ(ok, c.error == nullptr) << error;
        if (ok) {
            EXPECT_EQ(bytes, "12345");
        } else if (c.error != nullptr) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST_F(Files, TheStartOfAFileIsReadWithoutTheRestAndOnlyFromARegularFile) {
    Write("long.txt", std::string(40000, 'x') + "tail");
    ASSERT_EQ(mkfifo(At("fifo").c_str(), 0644), 0);
    std::string bytes;
    std::string error;
    ASSERT_TRUE(SystemFileOps().ReadStart(At("long.txt").string(), 20000, bytes, error)) << error;
    EXPECT_EQ(bytes, std::string(20000, 'x'));
    ASSERT_TRUE(SystemFileOps().ReadStart(At("long.txt").string(), 1 << 20, bytes, error)) << error;
    EXPECT_EQ(bytes.size(), 40004u);
    EXPECT_FALSE(SystemFileOps().ReadStart(At("fifo").string(), 100, bytes, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// A file read in pieces: they make up the whole file in order, the piece function can stop the
// reading, and the cap and the regular-file rule are ReadAll's.
TEST_F(Files, AFileReadInPiecesIsWholeInOrderAndCappedAsAWholeRead) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += std::to_string(i) + '\n';
    Write("long.txt", text);
    ASSERT_EQ(mkfifo(At("fifo").c_str(), 0644), 0);
    FileOps& io = SystemFileOps();
    std::string joined;
    int pieces = 0;
    std::string error;
    ASSERT_TRUE(io.ReadPieces(
        At("long.txt").string(), text.size(),
        [&](std::string_view piece) {
            joined += piece;
            ++pieces;
            return true;
        },
        error))
        << error;
    EXPECT_EQ(joined, text);
    EXPECT_GT(pieces, 1) << "never held whole in one piece";

    int after_stop = 0;
    EXPECT_TRUE(io.ReadPieces(
        At("long.txt").string(), text.size(), [&](std::string_view) { return ++after_stop > 1; },
        error));
    EXPECT_EQ(after_stop, 1) << "no piece after the one that stopped the reading";

    const auto none = [](std::string_view) { return true; };
    EXPECT_FALSE(io.ReadPieces(At("long.txt").string(), text.size() - 1, none, error));
    EXPECT_EQ(error, TooLargeText(text.size() - 1));
    EXPECT_FALSE(io.ReadPieces(At("fifo").string(), 100, none, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// A listed file is removed only while it is the file listed: one put at its name since, or a
// link there, stays.
TEST_F(Files, AListedFileIsRemovedOnlyWhileItIsStillTheOneListed) {
    Write("kept", "a");
    Write("swapped", "b");
    Write("target", "c");
    fs::create_symlink("target", At("link"));
    fs::create_directory(At("folder"));
    FileOps& io = SystemFileOps();
    std::map<std::string, FolderEntry> listed;
    for (const FolderEntry& e : io.List(dir_.string())) listed[e.name] = e;
    ASSERT_EQ(listed.size(), 5u) << "no . or ..";
    EXPECT_TRUE(listed["kept"].regular);
    EXPECT_FALSE(listed["link"].regular) << "a link is not followed";
    EXPECT_FALSE(listed["folder"].regular);

    // "swapped" is replaced by another file after the listing (made while the old one is there,
    // so that it cannot get the old one's inode).
    Write("swapped.new", "new");
    fs::rename(At("swapped.new"), At("swapped"));
    EXPECT_FALSE(io.RemoveIfSame(At("swapped").string(), listed["swapped"].inode));
    EXPECT_EQ(Read("swapped"), "new");
    EXPECT_FALSE(io.RemoveIfSame(At("link").string(), listed["target"].inode));
    EXPECT_TRUE(fs::is_symlink(At("link")));
    EXPECT_TRUE(io.RemoveIfSame(At("kept").string(), listed["kept"].inode));
    EXPECT_FALSE(fs::exists(At("kept")));
    EXPECT_TRUE(io.List((dir_ / "none").string()).empty());
}

TEST_F(Files, AReplacedFileIsWholeAndNoTemporaryFileStays) {
    Write("a.txt", "old");
    std::string error;
    ASSERT_TRUE(ReplaceWholeFile(At("a.txt").string(), "new text", error)) << error;
    EXPECT_EQ(Read("a.txt"), "new text");
    // One entry means that the new text took over the old name and nothing was left beside it.
    EXPECT_EQ(Entries(), 1u);
}

// Each open file is its own: writing two new files in turns through the one real file system
// puts each one's bytes in it, and closing one leaves the other open to write and sync.
TEST_F(Files, NewFilesOpenAtOnceEachGetTheirOwnBytes) {
    FileOps& io = SystemFileOps();
    std::string error;
    NewFile first;
    NewFile second;
    ASSERT_TRUE(io.CreateNew(At("first").string(), first, error)) << error;
    ASSERT_TRUE(io.CreateNew(At("second").string(), second, error)) << error;
    ASSERT_TRUE(io.Append(first, "one ", error)) << error;
    ASSERT_TRUE(io.Append(second, "two ", error)) << error;
    ASSERT_TRUE(io.Append(first, "1", error)) << error;
    ASSERT_TRUE(io.Close(first, error)) << error;
    ASSERT_TRUE(io.Append(second, "2", error)) << error;
    ASSERT_TRUE(io.Flush(second, error)) << error;
    ASSERT_TRUE(io.Close(second, error)) << error;
    EXPECT_EQ(Read("first"), "one 1");
    EXPECT_EQ(Read("second"), "two 2");
    EXPECT_EQ(first.path, At("first").string());
    // A name that is taken is not opened, and leaves no file open to write to.
    NewFile taken;
    EXPECT_FALSE(io.CreateNew(At("first").string(), taken, error));
    EXPECT_FALSE(io.Append(taken, "x", error));
    EXPECT_EQ(Read("first"), "one 1");
}

// A link is written through to its target and stays a link; a link (or name) that ends at
// anything but a regular file is refused and left as it was: a save must never turn a FIFO or
// a device into a file.
TEST_F(Files, ALinkIsWrittenThroughButOnlyToARegularFile) {
    fs::create_directory(At("elsewhere"));
    Write("elsewhere/real.txt", "old");
    // A relative target is resolved from the folder that holds the link, not from the working
    // directory.
    fs::create_symlink("elsewhere/real.txt", At("link.txt"));
    std::string error;
    ASSERT_TRUE(ReplaceWholeFile(At("link.txt").string(), "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(At("link.txt")));
    EXPECT_EQ(Read("elsewhere/real.txt"), "new");

    ASSERT_EQ(mkfifo(At("fifo").c_str(), 0644), 0);
    fs::create_symlink("fifo", At("to-fifo"));
    fs::create_directory(At("folder"));
    for (const char* name : {"fifo", "to-fifo", "folder"}) {
        SCOPED_TRACE(name);
        // Counted anew for each name, so a leftover is pinned to the call that made it.
        const std::size_t before = Entries();
        error.clear();
        EXPECT_FALSE(ReplaceWholeFile(At(name).string(), "x", error));
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        EXPECT_EQ(Entries(), before) << "the temporary file is removed";
    }
    struct stat st {};
    // lstat looks at the entry itself without opening it, so the check can't block on the FIFO.
    ASSERT_EQ(lstat(At("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(fs::is_directory(At("folder")));
}

}  // namespace
}  // namespace karnea
