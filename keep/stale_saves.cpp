// stale_saves.cpp -- the kept files by folder, as their temporary files are named.
#include "keep/stale_saves.hpp"

#include <string_view>

#include "keep/highscores.hpp"
#include "keep/kept_replays.hpp"
#include "keep/record_sheet.hpp"
#include "keep/records.hpp"
#include "platform/files.hpp"

namespace karnea {

namespace {

// NAME.bad, NAME.bad2 ... NAME.bad9: the copies of a damaged NAME.
bool CopyOf(std::string_view name, std::string_view of) {
    if (!name.starts_with(of) || !name.substr(of.size()).starts_with(".bad")) return false;
    const std::string_view n = name.substr(of.size() + 4);
    return n.empty() || (n.size() == 1 && n[0] >= '2' && n[0] <= '9');
}

// The game's own files in the folders it writes, whose temporary files a kill can leave.
bool RecordsFolderFile(std::string_view name) {
    return name == "my.dat" || name == "name.dat" || CopyOf(name, "my.dat");
}
bool SheetFolderFile(std::string_view name) {
    return name == "記録.txt" || name == kBestRunsFile || CopyOf(name, kBestRunsFile);
}
bool ReplaysFolderFile(std::string_view name) {
    return name == "last.rpy" || IsKeptReplayName(name);
}

}  // namespace

int RemoveStaleSaves(const std::string& root) {
    return RemoveStaleTemps(root + "/dat", RecordsFolderFile) +
           RemoveStaleTemps(root, SheetFolderFile) +
           RemoveStaleTemps(root + "/replays", ReplaysFolderFile);
}

}  // namespace karnea
