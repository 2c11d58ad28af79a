// replay_header.cpp -- a replay's version line and run lines, read and written.
#include "keep/replay_header.hpp"

#include "platform/text_scan.hpp"

namespace karnea {

// Reads and writes the text header of a replay. ReadReplayInfo walks the lines up to the first
// event, checks the version line itself and hands the lines after it to ReadReplayInfoLine, which
// fills one field or sets why. FormatReplayInfo writes the same fields back but no version line,
// so its text can be read again only with that line put before it.
bool ReadReplayInfoLine(std::string_view first, std::string_view rest, ReplayInfo& info,
                        std::string& why) {
    long long* number = first == "score"       ? &info.score
                        : first == "max-combo" ? &info.max_combo
                        : first == "frames"    ? &info.frames
                        : first == "run-start" ? &info.run_start
                                               : nullptr;
    if (number != nullptr) {
        // The number is parsed straight into the field, so a refused negative is already in info
        // when why is set; info is not to be used after an error.
        if (!ParseNumber(rest, *number) || *number < 0)
            why = "expected " + std::string(first) + " N";
    } else if (first == "cat") {
        if (!ParseNumber(rest, info.cat) || info.cat < 0 || info.cat > 8) why = "expected cat 0..8";
    } else if (first == "stage") {
        if (!ParseNumber(rest, info.stage) || info.stage < 1 || info.stage > 8) {
            why = "expected stage 1..8";
        }
    } else if (first == "practice") {
        if (rest != "yes" && rest != "no") why = "expected practice yes or no";
        info.practice = rest == "yes";
    } else if (first == "game-version") {
        info.game_version = std::string(rest);
    } else if (first == "date") {
        info.date = std::string(rest);
    } else {
        // An unknown word leaves both why and present alone, so the caller can tell it from a bad
        // value.
        return false;
    }
    info.present = true;
    return true;
}

std::string ReplayVersionError(std::string_view rest) {
    int version = 0;
    if (!ParseNumber(rest, version)) return "no format version";
    return "written in format version " + std::to_string(version) + "; this game plays version " +
           std::to_string(kReplayVersion);
}

bool ReadReplayInfo(std::string_view text, ReplayInfo& info, std::string& error) {
    // Starting from the defaults keeps cat at -1 and stage at 0 when the header has no such line.
    info = ReplayInfo();
    bool have_version = false;
    int number = 0;
    TextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        number = lines.number();
        std::string_view rest = line;
        const std::string_view first = NextWord(rest);
        long long tick = 0;
        // An event line starts with its tick, so a number as first word ends the header.
        if (ParseNumber(first, tick)) break;  // the events begin
        std::string why;
        if (first == "karnea6-replay") {
            int version = 0;
            if (!ParseNumber(rest, version) || version != kReplayVersion)
                why = ReplayVersionError(rest);
            // Setting this after a wrong version does no harm, since why is then set and the loop
            // returns below.
            have_version = true;
        } else if (!have_version) {
            why = "not a replay file";
        } else {
            // The result is ignored on purpose of the format: a line with an unknown name after
            // the version line is skipped, not refused.
            ReadReplayInfoLine(first, rest, info, why);
        }
        if (!why.empty()) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    // Reached without a version line when the text has no lines or begins with an event.
    if (!have_version) return error = "not a replay file", false;
    return true;
}

std::string FormatReplayInfo(const ReplayInfo& info) {
    std::string t;
    t += "game-version " + info.game_version + "\n";
    t += "date " + info.date + "\n";
    // A cat or stage that is not known (no such line was read) is left out, not written as a
    // value the reader refuses.
    if (info.cat >= 0) t += "cat " + std::to_string(info.cat) + "\n";
    t += "score " + std::to_string(info.score) + "\n";
    // Stage 0 means unknown here, and the reader accepts only 1 to 8.
    if (info.stage >= 1) t += "stage " + std::to_string(info.stage) + "\n";
    t += "max-combo " + std::to_string(info.max_combo) + "\n";
    t += "frames " + std::to_string(info.frames) + "\n";
    t += std::string("practice ") + (info.practice ? "yes" : "no") + "\n";
    t += "run-start " + std::to_string(info.run_start) + "\n";
    return t;
}

}  // namespace karnea
