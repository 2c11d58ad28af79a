// files.hpp -- whole-file reads with a size cap, and atomic replacement through a unique temp file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace karnea {

// A file opened by FileOps::CreateNew: the calls that write it name it. `id` is the file system's
// own handle (a descriptor for the real one, whatever a fake chooses); `path` the name it was
// made under, so that a fake can fail one file and not another.
struct NewFile {
    int id = -1;
    std::string path;
};

// A name in a folder as FileOps::List finds it, looked at without following a link.
struct FolderEntry {
    std::string name;
    bool regular = false;          // a regular file (not a link, a folder or anything else)
    unsigned long long inode = 0;  // a regular file's inode, which RemoveIfSame checks
};

// One piece of a file as FileOps::ReadPieces reads it; false stops the reading.
using FilePiece = std::function<bool(std::string_view)>;

// The file operations that reading and saving need, behind an interface tests can fail. Every
// call names the file it acts on, so any number may be open at once; every step returns false
// with the reason in `error`.
class FileOps {
public:
    virtual ~FileOps() = default;
    // Reads a whole regular file of at most `max_bytes` bytes. Opens without blocking, so a FIFO
    // or a device is refused ("not a regular file") instead of hanging or reading forever.
    virtual bool ReadAll(const std::string& path, std::size_t max_bytes, std::string& bytes,
                         std::string& error) = 0;
    // The first `max_bytes` of a regular file (all of it when shorter), opened as ReadAll opens
    // it: for what sits at the top of a file that may be long.
    virtual bool ReadStart(const std::string& path, std::size_t max_bytes, std::string& bytes,
                           std::string& error) = 0;
    // Reads a regular file of at most `max_bytes` bytes, opened and capped as ReadAll does, a piece
    // at a time: each piece goes to `piece` in order, so that the whole file is never held. True
    // also when `piece` stopped the reading.
    virtual bool ReadPieces(const std::string& path, std::size_t max_bytes, const FilePiece& piece,
                            std::string& error) = 0;
    // Creates a file that must not exist yet; never follows a symbolic link. `file` is then
    // open until Close.
    virtual bool CreateNew(const std::string& path, NewFile& file, std::string& error) = 0;
    // Adds `bytes` at the end of what `file` holds so far.
    virtual bool Append(NewFile& file, std::string_view bytes, std::string& error) = 0;
    // Pushes what was written to `file` to the disk.
    virtual bool Flush(NewFile& file, std::string& error) = 0;
    // Closes `file`, whatever the outcome: it is no longer open after this.
    virtual bool Close(NewFile& file, std::string& error) = 0;
    // Replaces `to` by `from` in one step.
    virtual bool Rename(const std::string& from, const std::string& to, std::string& error) = 0;
    virtual void Remove(const std::string& path) = 0;
    // The names in `folder` but "." and "..", in no particular order; none when it cannot be read.
    virtual std::vector<FolderEntry> List(const std::string& folder) = 0;
    // Removes `path` only while it is still the regular file `inode` that List found: a name that
    // is by now a link or another file stays. False when nothing was removed.
    virtual bool RemoveIfSame(const std::string& path, unsigned long long inode) = 0;
    // Gives `from` the name `to` only when nothing at all has that name (no file, no link, not
    // even a link to nothing): false with `taken` set when something has it, and with the reason
    // for any other failure. Never replaces, never follows a link.
    virtual bool RenameNew(const std::string& from, const std::string& to, bool& taken,
                           std::string& error) {
        (void)from;
        (void)to;
        taken = false;
        error = "cannot create a file exclusively here";
        return false;
    }
    // The file that writing to `path` should replace: `path` itself, or the file its chain of
    // symbolic links ends at.
    virtual std::string Resolve(const std::string& path) { return path; }
    // False only when `path` is surely absent (nothing of that name, or a link to nothing); a
    // name that cannot be looked at counts as there, so that nothing is written over it.
    virtual bool Exists(const std::string& path) {
        (void)path;
        return true;
    }
};

// The reason ReadAll and ReadPieces give for a file of more than `max_bytes` bytes.
std::string TooLargeText(std::size_t max_bytes);

// The real file system. It keeps no state of its own: one object serves every caller.
FileOps& SystemFileOps();

// Writes `bytes` to a new temporary file with a unique name beside `path` (beside the final
// target when `path` is a symbolic link, which stays a link), flushes and closes it, then renames
// it over the target: whatever step fails, the target holds either its old or its new text, whole.
bool ReplaceFile(FileOps& io, const std::string& path, std::string_view bytes, std::string& error);

// Writes `bytes` to a new file under the first free name that `name(0)`, `name(1)`, ... gives (an
// empty name ends the tries): through a temporary file, flushed, then given its final name only if
// nothing has that name, so that no file, link or other writer's new file is ever replaced or
// written through. The name taken, or empty with the reason.
std::string WriteNewFile(FileOps& io, const std::function<std::string(int)>& name,
                         std::string_view bytes, std::string& error);

// Keeps a byte-exact copy of a damaged file: root/name.bad, or .bad2 to .bad9 when an older copy
// with other bytes is in the way (one with the same bytes is the copy already). The copy's name
// relative to root, or empty when none could be kept.
std::string KeepCopy(FileOps& io, const std::string& root, const std::string& name,
                     std::string_view bytes, std::size_t max_bytes);

// The temporary files the game writes beside a file it replaces are named
// NAME.PID-COUNT-HEX.tmp. True when `file` is one: `base` is NAME, `pid` the writer's process.
bool ReadTempName(std::string_view file, std::string& base, long& pid);
// Removes from `folder` the game's own temporary files that an interrupted save left: regular
// files (never links or anything else) named as ReadTempName reads whose NAME `ours` accepts
// and whose writing process is gone. Call only while holding the records lock, which every
// writer of those names holds. The number removed.
int RemoveStaleTemps(const std::string& folder, const std::function<bool(std::string_view)>& ours);

// ReadAll and ReplaceFile on the real file system: for the files the game reads but does not keep
// (its pictures, sounds, scripts, catalogues) and those its tools write.
bool ReadWholeFile(const std::string& path, std::size_t max_bytes, std::string& bytes,
                   std::string& error);
bool ReplaceWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace karnea
