// file_ops.hpp -- whole-file reads and safe replacement, behind an interface tests can fail.
#pragma once

#include <string>
#include <string_view>

namespace karnea {

// The file operations the records need. One file is open for writing at a time; every step
// returns false with the reason in `error` when it fails.
class FileOps {
public:
    virtual ~FileOps() = default;
    virtual bool ReadAll(const std::string& path, std::string& bytes, std::string& error) = 0;
    // Opens a file for writing, created or emptied.
    virtual bool Create(const std::string& path, std::string& error) = 0;
    virtual bool Write(std::string_view bytes, std::string& error) = 0;
    // Pushes what was written to the disk.
    virtual bool Flush(std::string& error) = 0;
    virtual bool Close(std::string& error) = 0;
    // Replaces `to` by `from` in one step.
    virtual bool Rename(const std::string& from, const std::string& to, std::string& error) = 0;
    virtual void Remove(const std::string& path) = 0;
};

// The real file system.
FileOps& SystemFileOps();

// Writes `bytes` to a temporary file beside `path`, flushes and closes it, then renames it
// over `path`: whatever step fails, `path` holds either its old or its new text, whole.
bool ReplaceFile(FileOps& io, const std::string& path, std::string_view bytes,
                 std::string& error);

}  // namespace karnea
