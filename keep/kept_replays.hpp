// kept_replays.hpp -- the kept replays: every run saved as replays/YYYYMMDD-HHMMSS.rpy with its
// header, and the folder pruned to the best and the latest.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "keep/replay_header.hpp"
#include "platform/files.hpp"

namespace karnea {

constexpr int kKeepBest = 20;
constexpr int kKeepLatest = 20;

struct KeptReplay {
    std::string file;   // name in the folder
    std::string stamp;  // the date of its name, "YYYYMMDD-HHMMSS", and its number, for order
    int number = 0;     // the "-N" after the date of a second run in the same second
    // The game's own: a regular file (not a link) named as the game names kept runs. Only such
    // a file may ever be pruned.
    bool ours = false;
    // The place in the order the folder's runs were kept in (1, 2, ...), from the header's
    // "# kept N" line; 0 for a replay kept before that line was written.
    long long order = 0;
    bool readable = false;
    std::string problem;  // why its header cannot be read
    ReplayInfo info;
    unsigned long long inode = 0;  // the file listed, so that pruning removes that one only
};

// Whether `name` is one the game gives a kept run: YYYYMMDD-HHMMSS.rpy or YYYYMMDD-HHMMSS-N.rpy.
bool IsKeptReplayName(std::string_view name);
// Every *.rpy of the folder but last.rpy, newest first: the later kept, then (for replays kept
// before the order was written, and those of other names) the later stamp. Unreadable ones
// included. Only the top of each file, its header, is read.
std::vector<KeptReplay> ListKeptReplays(FileOps& io, const std::filesystem::path& dir);
// The files to delete so that the `best` best by score (an equal score: the earlier first), the
// `latest` newest and `keep` stay; oldest first. Only the game's own readable replays are
// counted and ever listed: a file the game cannot read, or not of its own, is left alone.
std::vector<std::string> PruneList(const std::vector<KeptReplay>& kept, int best, int latest,
                                   const std::string& keep = "");
// The place the next kept run takes in the order: one after the highest of `kept`.
long long NextKeptOrder(const std::vector<KeptReplay>& kept);

// "YYYYMMDD-HHMMSS" and "YYYY-MM-DD HH:MM:SS" of a local time.
std::string FileStamp(const std::tm& t);
std::string DateText(const std::tm& t);

// Writes the replay as dir/STAMP.rpy (STAMP-2.rpy and on when that name is taken by anything,
// even a link to nothing), each name created exclusively; its header gets its "# kept N" line.
// Then prunes the folder, never the replay just written. The file's name, or empty with the
// reason. Only the holder of the records lock calls it.
std::string KeepReplay(FileOps& io, const std::filesystem::path& dir, const std::string& stamp,
                       const std::string& text, std::string& error);

// Writes a replay to `path` through a temporary file beside it, so a cut-short write never
// leaves half a replay; false with the reason.
bool WriteReplay(FileOps& io, const std::filesystem::path& path, const std::string& text,
                 std::string& error);

}  // namespace karnea
