// records.hpp -- the records file my.dat, the name file name.dat and the records reset.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/player_record.hpp"
#include "platform/files.hpp"

namespace karnea {

constexpr int kRecordLines = 24;
constexpr int kNameLines = 255;

// Reads my.dat's text (CP932) into the record fields in the file's line order. Stops at the
// first token that is not a decimal integer where one is due: the fields before it keep
// what was read, that one and the rest are untouched, and `error` says where. Fields after
// the end of the text become 0 (the name empty), which is no error.
// A UTF-8 byte order mark at the start is skipped; UTF-16 text is refused with a message that
// names it.
bool ParseRecords(std::string_view cp932, tmy& my, std::string& error);
// Reads name.dat's text (CP932) into entries 0..254; missing lines give empty texts.
void ParseNames(std::string_view cp932, NameTable& names);
// The 24 lines of my.dat in CP932, each ended by CR LF.
std::string FormatRecords(const tmy& my);

// UTF-8 to CP932 for a file; a character without a CP932 form becomes "?".
std::string EncodeCp932(std::string_view utf8);

// What start-up found in the records files.
struct RecordsLoad {
    bool read = false;  // both files were read and my.dat parsed to its end
    // False when my.dat exists but neither it nor a copy of its bytes could be read whole: the
    // close must not replace it, or the records in it would be lost.
    bool may_save = true;
    std::string why_unreadable;  // with may_save false: why my.dat could not be read
    std::string message;  // for the player: why the load failed, or what was kept; may be empty
};

// Start-up: my.dat, then name.dat, from root/dat. A my.dat of fewer lines than 24 is read as it
// is, without a message. One that holds a bad token (or is UTF-16 text) is copied byte for byte
// to dat/my.dat.bad (or .bad2 ... when an older, different copy is there) before the close can
// replace it; the message names the copy.
RecordsLoad ReadRecordsFiles(tmy& my, NameTable& names, const std::string& root, FileOps& io);
// The same, false with an input/output error message when a file cannot be read or my.dat
// holds a bad token.
bool LoadRecords(tmy& my, NameTable& names, const std::string& root, FileOps& io,
                 std::string& error);
// Close: my.dat replaced safely, then the record sheet. False with the error of the first
// write that failed; the sheet is not written when my.dat failed.
bool SaveRecords(const tmy& my, const std::string& root, FileOps& io, std::string& error);

// The first records of a fresh folder: `to`/NAME ("my.dat" or "name.dat"), when there is none yet,
// from the data folder's fresh copy in `from`, written through a temporary file; when that cannot
// be read, as the build writes them (my.dat: 24 lines of "0" but the empty name line 3;
// name.dat: 255 empty lines). False with the reason when it cannot be written.
bool WriteFirstRecords(FileOps& io, const std::filesystem::path& from,
                       const std::filesystem::path& to, const std::string& name,
                       std::string& error);

// The reset command's zeros: best results, play count, hi-score, kept_9 and the three
// awakened flags. Everything else keeps its value.
void ResetRecords(tmy& my);

}  // namespace karnea
