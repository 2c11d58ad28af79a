// fuzz_replay.cpp -- libFuzzer target: the replay reader (the header alone and the whole
// replay, clock lines too) on any text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/replay.hpp"

namespace {

using namespace karnea;

void Require(bool ok) {
    if (!ok) std::abort();
}

bool SameInfo(const ReplayInfo& a, const ReplayInfo& b) {
    return a.game_version == b.game_version && a.date == b.date && a.cat == b.cat &&
           a.score == b.score && a.stage == b.stage && a.max_combo == b.max_combo &&
           a.frames == b.frames && a.practice == b.practice && a.run_start == b.run_start;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReplayInfo info;
    std::string error;
    const bool header = ReadReplayInfo(text, info, error);
    Require(header == error.empty());
    if (header) {
        // The header's lines written back read back the same.
        const std::string again = "karnea6-replay 1\n" + FormatReplayInfo(info);
        ReplayInfo back;
        Require(ReadReplayInfo(again, back, error));
        Require(SameInfo(back, info));
        Require(back.present);
    }

    Replay r;
    error.clear();
    if (!ParseReplay(text, r, error)) {
        Require(error.rfind("line ", 0) == 0 || error == "no replay header" ||
                error == "the replay has no end line (cut short?)");
        return 0;
    }
    // A replay that reads has a header that reads alike, and keeps the reader's bounds: lines
    // in order, none more than kCheckTicks ticks after the last check (the start counting as
    // one), the run's start within it and an end line last.
    ReplayInfo alone;
    Require(ReadReplayInfo(text, alone, error));
    Require(SameInfo(alone, r.info) && alone.present == r.info.present);
    Require(!r.lines.empty() && r.lines.back().kind == ReplayLine::Kind::kEnd);
    long long last = 0;
    long long check = 0;
    for (const ReplayLine& l : r.lines) {
        Require(l.tick >= last && l.tick - check <= kCheckTicks && l.tick <= kMaxReplayTick);
        last = l.tick;
        if (l.kind == ReplayLine::Kind::kCheck || l.kind == ReplayLine::Kind::kEnd) check = l.tick;
        Require(l.kind != ReplayLine::Kind::kEnd || &l == &r.lines.back());
    }
    Require(r.info.run_start <= last);
    Require(r.my.size() <= 64);
    return 0;
}
