// fuzz_records.cpp -- libFuzzer target: my.dat's loader on any bytes, through in-memory files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "keep/records.hpp"

namespace {

using namespace karnea;

// Files held in memory: my.dat is the fuzz input, name.dat a fixed text; writes land here.
class MemoryFileOps final : public FileOps {
public:
    std::map<std::string, std::string> files;

    bool ReadAll(const std::string& path, std::size_t max_bytes, std::string& bytes,
                 std::string& error) override {
        const auto it = files.find(path);
        if (it == files.end()) {
            error = "No such file or directory";
            return false;
        }
        if (it->second.size() > max_bytes) {
            error = "too large";
            return false;
        }
        bytes = it->second;
        return true;
    }
    bool ReadStart(const std::string& path, std::size_t max_bytes, std::string& bytes,
                   std::string& error) override {
        const auto it = files.find(path);
        if (it == files.end()) {
            error = "No such file or directory";
            return false;
        }
        bytes = it->second.substr(0, max_bytes);
        return true;
    }
    bool ReadPieces(const std::string& path, std::size_t max_bytes, const FilePiece& piece,
                    std::string& error) override {
        std::string bytes;
        if (!ReadAll(path, max_bytes, bytes, error)) return false;
        piece(bytes);
        return true;
    }
    bool CreateNew(const std::string& path, NewFile& file, std::string&) override {
        file.path = path;
        files[path].clear();
        return true;
    }
    bool Append(NewFile& file, std::string_view bytes, std::string&) override {
        files[file.path].append(bytes);
        return true;
    }
    bool Flush(NewFile&, std::string&) override { return true; }
    bool Close(NewFile&, std::string&) override { return true; }
    bool Rename(const std::string& from, const std::string& to, std::string&) override {
        files[to] = files[from];
        files.erase(from);
        return true;
    }
    bool RenameNew(const std::string& from, const std::string& to, bool& taken,
                   std::string& error) override {
        taken = files.count(to) != 0;
        if (taken) return error = "File exists", false;
        return Rename(from, to, error);
    }
    void Remove(const std::string& path) override { files.erase(path); }
    // The records are read and written by name: no folder is listed.
    std::vector<FolderEntry> List(const std::string&) override { return {}; }
    bool RemoveIfSame(const std::string&, unsigned long long) override { return false; }
    bool Exists(const std::string& path) override { return files.count(path) != 0; }
};

void Require(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    MemoryFileOps io;
    io.files["/r/dat/my.dat"] = bytes;
    io.files["/r/dat/name.dat"] = "a\r\nb\r\n";
    tmy my;
    NameTable names;
    std::string error;
    const bool ok = LoadRecords(my, names, "/r", io, error);
    // A failed load says why and keeps the damaged file beside for the player to mend; a file
    // that loads (a short one too) is no damage and gets no copy.
    Require(ok == error.empty());
    if (!ok) Require(io.files["/r/dat/my.dat.bad"] == bytes);
    if (ok) Require(io.files.count("/r/dat/my.dat.bad") == 0);

    // Whatever loaded writes back as 24 lines that load again to the same records.
    const std::string text = FormatRecords(my);
    tmy again;
    Require(ParseRecords(text, again, error));
    Require(FormatRecords(again) == text);
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos;
         at = text.find("\r\n", at + 2)) {
        ++lines;
    }
    Require(lines == kRecordLines);

    // The save goes through the same in-memory files and leaves my.dat whole.
    Require(SaveRecords(my, "/r", io, error));
    Require(io.files["/r/dat/my.dat"] == text);
    return 0;
}
