// replay_header.hpp -- the top of a replay file: its format version line and the lines about the
// run that a kept run's replay carries, readable without playing the replay.
#pragma once

#include <string>
#include <string_view>

namespace karnea {

constexpr int kReplayVersion = 1;

// What a kept run's replay says about the run in its header, readable without playing it.
// Every line is optional: a replay written before they existed (or by --record) has none.
struct ReplayInfo {
    bool present = false;      // the header had at least one of these lines
    std::string game_version;  // "1.2"
    std::string date;          // "2024-05-01 12:34:56", local time of the run's end
    int cat = -1;
    long long score = 0;
    int stage = 0;  // stage reached, 1..7 (8: the ending)
    long long max_combo = 0;
    long long frames = 0;  // game frames of the run
    bool practice = false;
    long long run_start = 0;  // the tick the run began on: a viewer may skip what comes before
};

// The program's version, as a kept replay's header gives it.
constexpr const char* kGameVersion = "1.2";

// Reads only the header (up to the first event): the format version and the run's lines. False
// with the reason when the text is no replay, of another format version, or its header is bad.
bool ReadReplayInfo(std::string_view text, ReplayInfo& info, std::string& error);
// The header lines of `info`, each ended by a new line.
std::string FormatReplayInfo(const ReplayInfo& info);

// One header line about the run ("cat 3", "practice yes"), split into its first word and the
// rest: false when `first` names none; `why` says what is wrong with a line that names one.
bool ReadReplayInfoLine(std::string_view first, std::string_view rest, ReplayInfo& info,
                        std::string& why);
// Why a version line's `rest` (after "karnea6-replay") is not this game's format version.
std::string ReplayVersionError(std::string_view rest);

}  // namespace karnea
