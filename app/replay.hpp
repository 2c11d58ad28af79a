// replay.hpp -- recorded runs: the text format, the recorder, the check value and playback.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.hpp"
#include "ui/front_end.hpp"
#include "ui/scenario.hpp"

namespace karnea {

// A run is everything from start-up to the end of the program: the title and select screens,
// the plays, the close. Its replay holds the seed, the records as they were loaded, every input
// event with the tick it arrived on, and a check value of the state every kCheckTicks ticks.
constexpr int kReplayVersion = 1;
constexpr int kCheckTicks = 16;
constexpr double kReplayTickMs = 62.5;
// The last tick a replay may name: a script's limit too (some 72 days of play).
constexpr long long kMaxReplayTick = 100000000;

// A 64-bit FNV-1a hash over my, the other scalars, the pools' live records, the effect ring,
// the stars, the items and the random state.
std::uint64_t StateCheck(GameState& st);

struct ReplayLine {
    enum class Kind { kKeyDown, kKeyUp, kMouseDown, kMouseUp, kMouseMove, kAnswer, kClose,
                      kCheck, kEnd };
    long long tick = 0;
    Kind kind = Kind::kCheck;
    int a = 0;  // key code, mouse x, or the answer
    int b = 0;  // mouse y
    std::uint64_t check = 0;
};

struct Replay {
    std::uint64_t seed = 0;
    bool recorded_clock = false;  // the window's clock readings are in `clock`
    std::vector<std::pair<std::string, std::string>> my;  // field name, value text
    std::vector<ReplayLine> lines;                         // in the order they happened
    std::vector<double> clock;                             // every reading of the gate's clock
};

// Parses a replay's text; false with the line and the reason.
bool ParseReplay(std::string_view text, Replay& out, std::string& error);

// Writes the replay of the run as it happens. Start after FormCreate; Finish at the end.
class ReplayRecorder final : public InputObserver {
public:
    ReplayRecorder(FrontEnd& fe, bool recorded_clock) : fe_(fe), recorded_clock_(recorded_clock) {}
    void Start(std::uint64_t seed);
    void Finish();
    void ClockRead(double days);
    const std::string& text() const { return text_; }
    long long tick() const { return tick_; }

    void OnKey(bool down, int key) override;
    void OnMouse(Mouse what, int x, int y) override;
    void OnAnswer(MessageAnswer answer) override;
    void OnClose() override;
    void AfterTick() override;

private:
    void Line(const std::string& s);
    FrontEnd& fe_;
    bool recorded_clock_;
    std::string text_;
    long long tick_ = 0;
    bool finished_ = false;
};

// The window's real clock, each reading written into the replay.
class RecordingClock final : public Clock {
public:
    explicit RecordingClock(const Clock& inner) : inner_(inner) {}
    void Attach(ReplayRecorder* r) { recorder_ = r; }
    double NowDays() const override {
        const double d = inner_.NowDays();
        if (recorder_ != nullptr) recorder_->ClockRead(d);
        return d;
    }

private:
    const Clock& inner_;
    ReplayRecorder* recorder_ = nullptr;
};

// The clock of a playback: the recorded readings in turn, or virtual time like the runner's.
class ReplayClock final : public Clock {
public:
    explicit ReplayClock(const Replay& r) : replay_(r) {}
    double NowDays() const override;
    void AdvanceMs(double ms) { ms_ += ms; }

private:
    const Replay& replay_;
    mutable std::size_t next_ = 0;
    double ms_ = 0.0;
};

struct PlaybackResult {
    enum class Status { kMatched, kDiffers, kStopped, kBadRecords };
    Status status = Status::kMatched;
    long long tick = 0;  // where it differed or stopped
    std::uint64_t recorded = 0;
    std::uint64_t replayed = 0;
    std::string error;  // kBadRecords: what was wrong
};

// Plays a replay into a freshly created front end (FormCreate already called with its seed):
// sets the recorded records, feeds each event at its tick and compares every check. One tick
// at a time through `ticks`; the clock is advanced by a tick period before each. The close
// is not played (playback never writes the records).
PlaybackResult PlayReplay(FrontEnd& fe, ReplayClock& clock, TickSource& ticks, const Replay& r);

}  // namespace karnea
