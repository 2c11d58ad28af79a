// replay.hpp -- recorded runs: the text format, the recorder, the check value and playback.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "keep/replay_header.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "ui/front_end.hpp"
#include "ui/scenario.hpp"

namespace karnea {

// A run is everything from start-up to the end of the program: the title and select screens,
// the plays, the close. Its replay holds the seed, the records as they were loaded, the boxes
// start-up left open, every input event with the tick it arrived on, and a check value of the
// state every kCheckTicks ticks. Its header (the format version, kReplayVersion, and the run's
// lines) is read and written by keep/replay_header.hpp.

// A window session writes some 68 bytes a tick (two clock readings, a check every 16 ticks):
// about 94 MB a day at 16 ticks a second. The cap keeps some 34 hours of a session.
constexpr std::size_t kMaxReplayBytes = std::size_t{128} << 20;
// The recorder writes a check line every kCheckTicks ticks, so no two lines of a replay (nor
// the start and its first line) are further apart: a reader refuses a replay whose are.
constexpr int kCheckTicks = 16;
constexpr double kReplayTickMs = 62.5;
// The last tick a replay may name: a script's limit too (some 72 days of play).
constexpr long long kMaxReplayTick = 100000000;

// A 64-bit FNV-1a hash over my, the other scalars, the pools' live records, the effect ring,
// the stars, the items and the random state.
std::uint64_t StateCheck(GameState& st);

// 16 bytes: a long session has millions of lines.
struct ReplayLine {
    enum class Kind : std::uint8_t {
        kKeyDown,
        kKeyUp,
        kMouseDown,
        kMouseUp,
        kMouseMove,
        kAnswer,
        kClose,
        kCheck,
        kEnd
    };
    std::int32_t tick = 0;  // at most kMaxReplayTick
    Kind kind = Kind::kCheck;
    std::int32_t a = 0;  // key code, mouse x, or the answer
    std::int32_t b = 0;  // mouse y
    // A check or end line's value, held in a (high half) and b.
    std::uint64_t check() const {
        return std::uint64_t{static_cast<std::uint32_t>(a)} << 32 | static_cast<std::uint32_t>(b);
    }
    void set_check(std::uint64_t v) {
        a = static_cast<std::int32_t>(static_cast<std::uint32_t>(v >> 32));
        b = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    }
    bool operator==(const ReplayLine&) const = default;
};

struct Replay {
    std::uint64_t seed = 0;
    ReplayInfo info;
    bool recorded_clock = false;  // the window's clock readings are in `clock`
    std::vector<std::pair<std::string, std::string>> my;  // field name, value text
    // The texts of the boxes open when the recording began, the oldest first: start-up's, each
    // with one OK button. "startup-box TEXT" lines; a replay without them had none open.
    std::vector<std::string> startup_boxes;
    // Deques grow without copying what they hold: a parse's peak is what it keeps.
    std::deque<ReplayLine> lines;  // in the order they happened
    std::deque<double> clock;      // every reading of the gate's clock
};

// Parses a replay's text; false with the line and the reason. Refused besides a bad line: a
// line more than kCheckTicks ticks after the one before, a run-start past the end line, a
// header line (seed, clock, my, the run's) after the events began, a my line twice or of no
// field of the records.
bool ParseReplay(std::string_view text, Replay& out, std::string& error);

enum class ReplayFile { kRead, kUnreadable, kBad };
// Reads a replay file a piece at a time, never holding its whole text, and parses it as
// ParseReplay does: only a regular file of at most kMaxReplayBytes. kUnreadable when the file
// could not be read (error: why), kBad when it is no good replay (error: the line and why).
ReplayFile LoadReplay(FileOps& io, const std::string& path, Replay& out, std::string& error);

// Writes the replay of the run as it happens. Start after FormCreate; Finish at the end.
class ReplayRecorder final : public InputObserver {
public:
    ReplayRecorder(FrontEnd& fe, bool recorded_clock) : fe_(fe), recorded_clock_(recorded_clock) {}
    void Start(std::uint64_t seed);
    void Finish();
    void ClockRead(double days);
    const std::string& text() const { return text_; }
    long long tick() const { return tick_; }
    // The replay as if the run ended now: `info`'s lines after the version line, the events so
    // far and an end line with the state's check value at this tick.
    std::string EndedNow(const ReplayInfo& info) const;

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

// Plays a replay into a freshly created front end (set to PlayBack, then FormCreate called with
// its seed): sets the recorded records, opens the recorded start-up boxes, feeds each event at
// its tick and compares every check. One tick at a time through `ticks`; the clock is advanced
// by a tick period before each. The close is not played (playback never writes the records).
PlaybackResult PlayReplay(FrontEnd& fe, ReplayClock& clock, TickSource& ticks, const Replay& r);

// The same playback one tick at a time, for a viewer that sets its own pace.
class ReplayPlayer {
public:
    ReplayPlayer(FrontEnd& fe, ReplayClock& clock, const Replay& r)
        : fe_(fe), clock_(clock), replay_(r) {}
    // Sets the recorded records and opens the recorded start-up boxes; false (result() says
    // why) when the records do not fit.
    bool Start();
    // Feeds the events due now and compares their checks, then runs one tick. False once the
    // replay is over: at its end, or where it went out of step (result() tells which).
    bool Step();
    // Step without the tick: the events due now. False at the end or out of step.
    bool FeedDue();
    long long tick() const { return tick_; }
    bool done() const { return done_; }
    const PlaybackResult& result() const { return result_; }

private:
    FrontEnd& fe_;
    ReplayClock& clock_;
    const Replay& replay_;
    std::size_t next_ = 0;
    long long tick_ = 0;
    bool closed_ = false;
    bool done_ = false;
    PlaybackResult result_;
};

}  // namespace karnea
