// full_disk.hpp -- the real file system with a full disk: every write fails with ENOSPC.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.hpp"

namespace karnea::testing {

// The real file system, except that every write fails as on a full disk (after writing half,
// as a disk that fills up does) until `full` is cleared.
class FullDisk final : public FileOps {
public:
    // Public, so that a test can clear it halfway and let the next save succeed through the same
    // object. Only Append looks at it.
    bool full = true;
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
    // A new file can still be made while the disk is full, so a caller first meets the failure at
    // its first Append, when the file already exists and is the caller's to remove.
    bool CreateNew(const std::string& path, NewFile& file, std::string& error) override {
        return real_.CreateNew(path, file, error);
    }
    bool Append(NewFile& file, std::string_view bytes, std::string& error) override {
        if (!full) return real_.Append(file, bytes, error);
        // Half the bytes really reach the file, rounded down: 5 of 11. The result of this write is
        // ignored and its error text replaced, so the caller gets the same message even if the
        // real write worked. An empty write fails too.
        real_.Append(file, bytes.substr(0, bytes.size() / 2), error);
        error = "No space left on device";
        return false;
    }
    // Flush and Close report what the real file system says, so they don't fail on account of
    // `full`.
    bool Flush(NewFile& file, std::string& error) override { return real_.Flush(file, error); }
    bool Close(NewFile& file, std::string& error) override { return real_.Close(file, error); }
    bool Rename(const std::string& from, const std::string& to, std::string& error) override {
        return real_.Rename(from, to, error);
    }
    bool RenameNew(const std::string& from, const std::string& to, bool& taken,
                   std::string& error) override {
        return real_.RenameNew(from, to, taken, error);
    }
    void Remove(const std::string& path) override { real_.Remove(path); }
    std::vector<FolderEntry> List(const std::string& folder) override { return real_.List(folder); }
    bool RemoveIfSame(const std::string& path, unsigned long long inode) override {
        return real_.RemoveIfSame(path, inode);
    }
    std::string Resolve(const std::string& path) override { return real_.Resolve(path); }
    bool Exists(const std::string& path) override { return real_.Exists(path); }

private:
    // Held by reference, not owned: files made through this class are real ones on the disk and
    // outlive it unless removed.
    FileOps& real_ = SystemFileOps();
};

}  // namespace karnea::testing
