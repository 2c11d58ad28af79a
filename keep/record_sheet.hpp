// record_sheet.hpp -- the record sheet 記録.txt, its titles, and the title screen's score line.
#pragma once

#include <string>
#include <string_view>

#include "core/player_record.hpp"
#include "platform/files.hpp"

namespace karnea {

// The title earned by the best combo and by the hi-score: the last row of its table whose
// threshold the value is strictly greater than; empty when it passes none.
std::string_view ComboTitle(i32 best_combo);
std::string_view ScoreTitle(i32 hi_score);
// The combo title followed directly by the score title.
std::string FullTitle(const tmy& my);

// The sheet's text in UTF-8: five lines, and two more when a title was earned, each ended
// by CR LF.
std::string RecordSheetText(const tmy& my);
// Replaces root/記録.txt (in CP932). False with an input/output error message.
bool WriteRecordSheet(const tmy& my, const std::string& root, FileOps& io, std::string& error);

// The title screen's score line: last score and hi-score, CR, best combo and play count.
std::string ScoreLine(const tmy& my);

}  // namespace karnea
