// replay.cpp -- recorded runs: writing and reading the text format, the check value, playback.
#include "app/replay.hpp"

#include <bit>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "core/state_fields.hpp"
#include "platform/text_scan.hpp"

namespace karnea {

namespace {

// Writes a run down as text, reads such text back and plays it into a FrontEnd, comparing hashes
// of the state on the way. ReplayRecorder puts each event under the current tick; ReplayParser
// turns the text into a Replay, with clock readings kept apart from the other events. PlayReplay
// gets its ticks from a TickSource, ReplayPlayer ticks the front end itself, and both feed their
// lines through FeedLine. Recording and playback share StateCheck, so both must hash the same
// fields in the same order. The hash is 64-bit FNV-1a.
class Fnv1a {
public:
    // The xor comes before the multiplication, as FNV-1a has it, and the unsigned product wraps at
    // 64 bits.
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 0x100000001b3ULL;
    }
    // Shifts take the bytes out lowest first, so the hash does not depend on the machine's byte
    // order: 258 goes in as 2, 1 and six zeros.
    void Int(std::int64_t v) {
        unsigned char b[8];
        for (int i = 0; i < 8; ++i)
            b[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(v) >> (8 * i));
        Bytes(b, 8);
    }
    // The length goes in first to keep neighbouring texts apart; without it "ab" then "c" would
    // hash like "a" then "bc".
    void Text(const std::string& s) {
        Int(static_cast<std::int64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

// Only the values and their order count, not the names: moving a field changes the check of an
// unchanged state.
void HashFields(Fnv1a& h, const std::vector<NamedField>& fields) {
    for (const NamedField& f : fields) {
        switch (f.type) {
            case NamedField::Type::kInt: h.Int(f.as_int()); break;
            case NamedField::Type::kBool: h.Int(f.as_bool() ? 1 : 0); break;
            case NamedField::Type::kText: h.Text(f.as_text()); break;
        }
    }
}

// The parser splits at LF and drops a CR at a line's end, so both are escaped to keep a text whole
// on one line. Other bytes pass unchanged.
std::string Quote(const std::string& s) {
    std::string q = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            q += '\\';
            q += c;
        } else if (c == '\r') {
            q += "\\r";
        } else if (c == '\n') {
            q += "\\n";
        } else {
            q += c;
        }
    }
    return q + '"';
}

// Reverses Quote. The loop skips the outer quotes, and out may be partly filled when the result is
// false.
bool Unquote(std::string_view s, std::string& out) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
    out.clear();
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        char c = s[i];
        if (c == '\\') {
            // A backslash just before the closing quote has nothing to escape. In "a\" the size is
            // 4 and i is 2, so 4 >= 4 refuses it.
            if (i + 2 >= s.size()) return false;
            const char e = s[++i];
            // Apart from r and n, an escaped character stands for itself, which covers the quote
            // and the backslash.
            c = e == 'r' ? '\r' : e == 'n' ? '\n' : e;
        }
        out += c;
    }
    return true;
}

// Sixteen digits and the terminator fill the buffer; the zero padding gives each check the same
// width.
std::string Hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// These words must stay the ones ParseEvent accepts after "answer".
const char* AnswerName(MessageAnswer a) {
    switch (a) {
        case MessageAnswer::kOk: return "ok";
        case MessageAnswer::kYes: return "yes";
        case MessageAnswer::kNo: return "no";
    }
    return "ok";
}

// One event line after its tick: "key down 90", "mouse move 10 20", "check 0123...".
bool ParseEvent(std::string_view rest, ReplayLine& line, Replay& r, std::string& error) {
    using K = ReplayLine::Kind;
    // Each NextWord takes its word off the front of rest, so after the operands rest must be
    // empty, or the line is refused.
    const std::string_view verb = NextWord(rest);
    if (verb == "key") {
        const std::string_view dir = NextWord(rest);
        // The comma stores the message and then yields false; the other failures here use the same
        // form.
        if (dir != "down" && dir != "up") return error = "expected key down or key up", false;
        line.kind = dir == "down" ? K::kKeyDown : K::kKeyUp;
        if (!ParseNumber(NextWord(rest), line.a)) return error = "expected a key code", false;
    } else if (verb == "mouse") {
        const std::string_view what = NextWord(rest);
        if (what == "down") {
            line.kind = K::kMouseDown;
        } else if (what == "up") {
            line.kind = K::kMouseUp;
        } else if (what == "move") {
            line.kind = K::kMouseMove;
        } else {
            return error = "expected mouse down, up or move", false;
        }
        if (!ParseNumber(NextWord(rest), line.a) || !ParseNumber(NextWord(rest), line.b)) {
            return error = "expected mouse coordinates", false;
        }
    } else if (verb == "answer") {
        const std::string_view a = NextWord(rest);
        line.kind = K::kAnswer;
        if (a == "ok") {
            line.a = static_cast<int>(MessageAnswer::kOk);
        } else if (a == "yes") {
            line.a = static_cast<int>(MessageAnswer::kYes);
        } else if (a == "no") {
            line.a = static_cast<int>(MessageAnswer::kNo);
        } else {
            return error = "expected answer ok, yes or no", false;
        }
    } else if (verb == "close") {
        line.kind = K::kClose;
    } else if (verb == "check" || verb == "end") {
        line.kind = verb == "check" ? K::kCheck : K::kEnd;
        std::uint64_t check = 0;
        if (!ParseNumber(NextWord(rest), check, 16)) return error = "expected a check value", false;
        line.set_check(check);
    } else if (verb == "clock") {
        // strtod wants a terminated text: a reading is copied onto the stack.
        const std::string_view word = NextWord(rest);
        char text[64];
        // 63 characters and the terminator are the most that fit; a reading of 17 significant
        // digits is well below that.
        if (word.empty() || word.size() >= sizeof text || !rest.empty()) {
            return error = "expected a clock reading", false;
        }
        word.copy(text, word.size());
        text[word.size()] = '\0';
        char* end = nullptr;
        const double d = std::strtod(text, &end);
        if (*end != '\0') return error = "expected a clock reading", false;
        // A reading goes to its own list without its tick and returns before r.lines grows.
        // Playback hands the readings out in the order of the clock calls, not by tick.
        r.clock.push_back(d);
        return true;
    } else {
        return error = "unknown event " + std::string(verb), false;
    }
    if (!rest.empty()) return error = "unexpected text after the event", false;
    r.lines.push_back(line);
    return true;
}

}  // namespace

// Hashes the player's records, the scalars, the live pool records, the effects, stars, items and
// the random generator. Adding a field or moving a step changes the result, and replays recorded
// before that no longer match.
std::uint64_t StateCheck(GameState& st) {
    Fnv1a h;
    HashFields(h, PlayerFields(st.my));
    HashFields(h, StateScalars(st));
    // The bit pattern goes in unrounded, so a difference in the last place already changes the
    // check.
    h.Int(static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(st.next_frame_at)));
    for (const PoolInfo& p : Pools()) {
        const Pool& pool = st.*(p.pool);
        // p.last is the last index itself, not a count, hence the <=.
        for (int i = 0; i <= p.last; ++i) {
            const te& rec = pool[i];
            // Leftovers in dead records cannot cause a mismatch. The index is hashed with each
            // live one, so the same record in another place does.
            if (rec.alive() == 0) continue;
            h.Int(i);
            for (const i32 s : rec.slots) h.Int(s);
            h.Text(rec.text);
        }
    }
    // Unlike the pools, the effect ring goes in whole, with no test for entries in use.
    for (int i = 0; i < kRingEntries; ++i) {
        h.Int(st.fx.fx_age[i]);
        h.Int(st.fx.fx_x[i]);
        h.Int(st.fx.fx_y[i]);
        h.Int(st.fx.fx_kind[i]);
        h.Int(st.fx.fx_bolt_x[i]);
        h.Int(st.fx.fx_bolt_y[i]);
        h.Text(st.fx.fx_text[i]);
    }
    for (int i = 0; i < kStars; ++i) {
        h.Int(st.star_x[i]);
        h.Int(st.star_y[i]);
        h.Int(st.star_speed[i]);
    }
    for (const ItemInfo& item : Items()) {
        const Item& it = st.*(item.item);
        h.Int(it.on);
        h.Int(it.x);
        h.Int(it.y);
    }
    // Shows a run that drew a different number of random values, even while the rest of the state
    // still agrees.
    h.Int(static_cast<std::int64_t>(st.rng.state()));
    return h.value();
}

// Event lines pass through here with the current tick in front. Once finished_ is set they are
// dropped, because the parser refuses an event after the end line.
void ReplayRecorder::Line(const std::string& s) {
    if (finished_) return;
    text_ += std::to_string(tick_);
    text_ += ' ';
    text_ += s;
    text_ += '\n';
}

// Assigns text_ afresh and writes the header in the order the parser needs: the version line
// before the others, and the first event after them all.
void ReplayRecorder::Start(std::uint64_t seed) {
    text_ = "# karnea6 replay: one run from start-up to the end; \"TICK EVENT\" lines in order\n";
    text_ += "karnea6-replay " + std::to_string(kReplayVersion) + "\n";
    text_ += "seed " + std::to_string(seed) + "\n";
    text_ += recorded_clock_ ? "clock recorded\n" : "clock virtual\n";
    for (const NamedField& f : PlayerFields(fe_.game().st.my)) {
        text_ += "my ";
        text_ += f.name;
        text_ += ' ';
        text_ +=
            f.type == NamedField::Type::kText ? Quote(f.as_text()) : std::to_string(f.as_int());
        text_ += '\n';
    }
    for (const std::string& box : fe_.OpenMessageTexts())
        text_ += "startup-box " + Quote(box) + "\n";
    // Checks the starting state, so a playback whose records differ fails before any input is fed.
    Line("check " + Hex(StateCheck(fe_.game().st)));
}

// The end line must be written before finished_ is set, since Line writes nothing afterwards. A
// second call does nothing.
void ReplayRecorder::Finish() {
    if (finished_) return;
    Line("end " + Hex(StateCheck(fe_.game().st)));
    finished_ = true;
}

void ReplayRecorder::ClockRead(double days) {
    // 17 significant digits, as "%.17g" writes them (to_chars at a precision writes as printf
    // does) in a fifth of the time: the window reads the clock twice a tick.
    char buf[40] = "clock ";
    // Writing starts after the six characters of "clock " and the limit keeps one byte for the
    // terminator. 17 significant digits bring a double back exactly, which playback needs.
    const auto written =
        std::to_chars(buf + 6, buf + sizeof buf - 1, days, std::chars_format::general, 17);
    *written.ptr = '\0';
    Line(buf);
}

void ReplayRecorder::OnKey(bool down, int key) {
    Line(std::string(down ? "key down " : "key up ") + std::to_string(key));
}

void ReplayRecorder::OnMouse(Mouse what, int x, int y) {
    const char* name = what == Mouse::kDown ? "down" : what == Mouse::kUp ? "up" : "move";
    Line(std::string("mouse ") + name + ' ' + std::to_string(x) + ' ' + std::to_string(y));
}

void ReplayRecorder::OnAnswer(MessageAnswer answer) {
    Line(std::string("answer ") + AnswerName(answer));
}

void ReplayRecorder::OnClose() { Line("close"); }

void ReplayRecorder::AfterTick() {
    // Counted before the check, so a check made after the Nth tick carries N; playback compares it
    // after running N ticks.
    ++tick_;
    if (tick_ % kCheckTicks == 0) Line("check " + Hex(StateCheck(fe_.game().st)));
}

namespace {

// The names of the records' fields, as a replay's "my" lines give them.
const std::vector<std::string_view>& RecordFieldNames() {
    // Built once, on first use, from a record that serves only to list its fields.
    static const std::vector<std::string_view> names = [] {
        static tmy my;
        std::vector<std::string_view> out;
        for (const NamedField& f : PlayerFields(my)) out.push_back(f.name);
        return out;
    }();
    return names;
}

// Reads a replay one line at a time, so that a file can be read in pieces: what it keeps is
// the parsed replay only.
class ReplayParser {
public:
    // Clears out, so nothing of an earlier replay is mixed in. my_seen_ has one flag per name, in
    // the order of RecordFieldNames.
    explicit ReplayParser(Replay& out) : out_(out), my_seen_(RecordFieldNames().size(), false) {
        out_ = Replay();
    }

    // One line as it is in the text, without its LF; false with the line's number and why.
    bool Line(std::string_view line, std::string& error) {
        // Counted before blank lines and # lines are skipped, so that messages give the line's
        // number in the text.
        ++number_;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') return true;
        std::string why;
        Read(line, why);
        // Read reports a failure through why alone; empty means the line was taken.
        if (why.empty()) return true;
        error = "line " + std::to_string(number_) + ": " + why;
        return false;
    }

    // After the last line: false when the replay is incomplete.
    bool Finish(std::string& error) {
        if (!have_version_ || !have_seed_) return error = "no replay header", false;
        if (!have_end_) return error = "the replay has no end line (cut short?)", false;
        // This can only be tested here: run-start stands in the header, before the last tick is
        // known.
        if (out_.info.run_start > last_tick_) {
            error = "line " + std::to_string(run_start_line_) + ": run-start " +
                    std::to_string(out_.info.run_start) + " is past the replay's end (tick " +
                    std::to_string(last_tick_) + ")";
            return false;
        }
        return true;
    }

private:
    // The order of the tests is the grammar: nothing after the end, the version before all else, a
    // leading number for an event. Header words count only until the first event.
    void Read(std::string_view line, std::string& why) {
        std::string_view rest = line;
        const std::string_view first = NextWord(rest);
        long long tick = 0;
        if (have_end_) {
            why = "text after the end line";
        } else if (first == "karnea6-replay") {
            int version = 0;
            if (!ParseNumber(rest, version) || version != kReplayVersion) {
                why = "not a replay of format version " + std::to_string(kReplayVersion) + " (" +
                      ReplayVersionError(rest) + ")";
            }
            have_version_ = true;
        } else if (!have_version_) {
            why = "not a replay file";
        } else if (ParseNumber(first, tick)) {
            Event(tick, rest, why);
        } else if (events_) {
            // Only events follow the first of them: the header's lines come before.
            ReplayInfo ignored;
            // Here ReadReplayInfoLine only tells whether the word belongs to the header; its
            // results go into throwaways, so out_.info stays as it was.
            std::string unused;
            why = first == "seed" || first == "clock" || first == "my" ||
                          ReadReplayInfoLine(first, rest, ignored, unused)
                      ? "a header line after the events began"
                      : "unknown line";
        } else if (ReadReplayInfoLine(first, rest, out_.info, why)) {
            // Kept for Finish, whose message names this line rather than the last one.
            if (first == "run-start") run_start_line_ = number_;
        } else if (first == "seed") {
            if (!ParseNumber(rest, out_.seed)) why = "expected seed N";
            have_seed_ = true;
        } else if (first == "clock") {
            if (rest != "virtual" && rest != "recorded") why = "expected clock virtual or recorded";
            out_.recorded_clock = rest == "recorded";
        } else if (first == "my") {
            MyLine(rest, why);
        } else if (first == "startup-box") {
            std::string box;
            if (!Unquote(rest, box)) why = "expected startup-box \"TEXT\"";
            out_.startup_boxes.push_back(std::move(box));
        } else {
            why = "unknown line";
        }
    }

    void Event(long long tick, std::string_view rest, std::string& why) {
        // From here on Read refuses header lines.
        events_ = true;
        // Equal ticks are allowed, as several events may fall in one tick.
        if (tick < last_tick_) {
            why = "ticks out of order";
        } else if (tick > kMaxReplayTick) {
            why = "tick " + std::to_string(tick) + " is past the last one a replay may have (" +
                  std::to_string(kMaxReplayTick) + ")";
        } else if (tick - last_check_ > kCheckTicks) {
            // The recorder checks the state at tick 0 and every kCheckTicks ticks after: no line
            // lies further from a check, and playback never runs longer unchecked.
            why = "tick " + std::to_string(tick) + " is " + std::to_string(tick - last_check_) +
                  " ticks after " + (checked_ ? "the last check" : "the start") + " (tick " +
                  std::to_string(last_check_) + "); the recorder writes a check every " +
                  std::to_string(kCheckTicks) + " ticks";
        } else {
            last_tick_ = tick;
            ReplayLine l;
            l.tick = static_cast<std::int32_t>(tick);
            const std::size_t lines = out_.lines.size();
            // A clock reading succeeds without adding a line, so back() would still be the event
            // before it. Without the size test, a check at tick 0 followed by a reading at tick 30
            // would move last_check_ to 30.
            if (ParseEvent(rest, l, out_, why) && out_.lines.size() > lines) {
                const ReplayLine::Kind kind = out_.lines.back().kind;
                have_end_ = kind == ReplayLine::Kind::kEnd;
                if (kind == ReplayLine::Kind::kCheck || have_end_) {
                    last_check_ = tick;
                    checked_ = true;
                }
            }
        }
    }

    void MyLine(std::string_view rest, std::string& why) {
        const std::string_view name = NextWord(rest);
        // A name with nothing after it is refused; an empty text still has its two quotes.
        if (name.empty() || rest.empty()) {
            why = "expected my FIELD VALUE";
            return;
        }
        const std::vector<std::string_view>& names = RecordFieldNames();
        std::size_t i = 0;
        while (i < names.size() && names[i] != name) ++i;
        if (i == names.size()) {
            why = "no field my." + std::string(name);
        } else if (my_seen_[i]) {
            why = "my " + std::string(name) + " a second time";
        } else {
            my_seen_[i] = true;
            // The value stays raw text: ApplyRecords reads it by the type of the field it finds.
            out_.my.emplace_back(std::string(name), std::string(rest));
        }
    }

    Replay& out_;
    std::vector<bool> my_seen_;
    int number_ = 0;
    int run_start_line_ = 0;
    long long last_tick_ = 0;
    long long last_check_ = 0;  // the tick of the last check line (0: the start)
    bool checked_ = false;
    bool have_version_ = false;
    bool have_seed_ = false;
    bool have_end_ = false;
    bool events_ = false;
};

}  // namespace

bool ParseReplay(std::string_view text, Replay& out, std::string& error) {
    ReplayParser parser(out);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // When the last line has no LF, end is npos and substr takes all that is left.
        if (!parser.Line(text.substr(0, end), error)) return false;
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return parser.Finish(error);
}

// Feeds the parser that ParseReplay uses, but from pieces that may break off inside a line.
// kUnreadable means the reading failed, kBad that the text was refused.
ReplayFile LoadReplay(FileOps& io, const std::string& path, Replay& out, std::string& error) {
    ReplayParser parser(out);
    std::string pending;  // the start of a line whose end is not read yet
    bool bad = false;
    const bool read = io.ReadPieces(
        path, kMaxReplayBytes,
        [&](std::string_view piece) {
            for (std::size_t end = piece.find('\n'); end != std::string_view::npos;
                 end = piece.find('\n')) {
                bool ok = false;
                if (pending.empty()) {
                    ok = parser.Line(piece.substr(0, end), error);
                } else {
                    // Joins a line split between pieces: "12 key do" and then "wn 90" are parsed
                    // as "12 key down 90". A line that lies within one piece is parsed in place,
                    // without a copy.
                    pending.append(piece.substr(0, end));
                    ok = parser.Line(pending, error);
                    pending.clear();
                }
                if (!ok) {
                    // Notes that the parser refused the line; its reason is already in error.
                    bad = true;
                    return false;
                }
                piece.remove_prefix(end + 1);
            }
            // No LF is left in the piece here, so the remainder is the start of a line or empty.
            pending.append(piece);
            return true;
        },
        error);
    if (!read) {
        // The size limit is recognised by its text, so this must be compared with the same limit
        // that ReadPieces was given.
        if (error == TooLargeText(kMaxReplayBytes)) {
            error =
                "too large for a replay (more than " + std::to_string(kMaxReplayBytes) + " bytes)";
        }
        return ReplayFile::kUnreadable;
    }
    if (bad) return ReplayFile::kBad;
    // A last line without its LF is still pending after the final piece.
    if (!pending.empty() && !parser.Line(pending, error)) return ReplayFile::kBad;
    return parser.Finish(error) ? ReplayFile::kRead : ReplayFile::kBad;
}

// Works on a copy, so the recording can go on afterwards. The info lines go right behind the
// version line, where the parser still takes header lines.
std::string ReplayRecorder::EndedNow(const ReplayInfo& info) const {
    std::string t = text_;
    const std::string version = "karnea6-replay " + std::to_string(kReplayVersion) + "\n";
    const std::size_t at = t.find(version);
    if (at != std::string::npos) t.insert(at + version.size(), FormatReplayInfo(info));
    if (!finished_) {
        // An unfinished recording gets an end line made from the present state, since a replay
        // without one is refused; a finished one has it already.
        t += std::to_string(tick_) + " end " + Hex(StateCheck(fe_.game().st)) + "\n";
    }
    return t;
}

double ReplayClock::NowDays() const {
    if (replay_.recorded_clock) {
        if (replay_.clock.empty()) return kClockStartDays;
        // Each call uses up one reading, so playback must read the clock as often as the run did.
        // Past the end the last one repeats: three readings give 0, 1, 2, 2.
        const std::size_t i = next_ < replay_.clock.size() ? next_++ : replay_.clock.size() - 1;
        return replay_.clock[i];
    }
    return DaysAfterStart(ms_);  // the days a headless run's clock reads
}

namespace {

// The records as they were loaded when the run was recorded.
bool ApplyRecords(FrontEnd& fe, const Replay& r, std::string& error) {
    // The fields refer to the game's own record, so writing through as_text and as_int changes the
    // state itself. On an error the fields before it stay changed.
    const std::vector<NamedField> fields = PlayerFields(fe.game().st.my);
    for (const auto& [name, value] : r.my) {
        const NamedField* field = nullptr;
        for (const NamedField& f : fields) {
            if (f.name == name) field = &f;
        }
        if (field == nullptr) return error = "no field my." + name, false;
        if (field->type == NamedField::Type::kText) {
            if (!Unquote(value, field->as_text())) return error = "bad text for my." + name, false;
        } else if (!ParseNumber(value, field->as_int())) {
            return error = "bad integer for my." + name, false;
        }
    }
    return true;
}

// The run's start as it was recorded: its records, and the boxes start-up left open, which the
// first keys of the run answer.
bool StartAsRecorded(FrontEnd& fe, const Replay& r, std::string& error) {
    if (!ApplyRecords(fe, r, error)) return false;
    // The boxes must be open before the first line is fed, or the keys that answered them would
    // reach the game instead.
    for (const std::string& box : r.startup_boxes)
        fe.ShowMessage(box, MessageButtons::kOk, nullptr);
    return true;
}

}  // namespace

namespace {

// Feeds one line at its tick; false (with the result filled in) where a check differs.
bool FeedLine(FrontEnd& fe, const ReplayLine& line, long long tick, bool& closed,
              PlaybackResult& result) {
    using K = ReplayLine::Kind;
    // After the close only the ticks go on: the keys went to the close's message box.
    const bool feed = !closed;
    switch (line.kind) {
        case K::kKeyDown:
            if (feed) fe.KeyDown(line.a);
            break;
        case K::kKeyUp:
            if (feed) fe.KeyUp(line.a);
            break;
        case K::kMouseDown:
            if (feed) fe.MouseDown(line.a, line.b);
            break;
        case K::kMouseUp:
            if (feed) fe.MouseUp(line.a, line.b);
            break;
        case K::kMouseMove:
            if (feed) fe.MouseMove(line.a, line.b);
            break;
        case K::kAnswer:
            if (feed) fe.Answer(static_cast<MessageAnswer>(line.a));
            break;
        // Calls nothing on the front end. From here on inputs are dropped, while checks are still
        // compared.
        case K::kClose: closed = true; break;
        case K::kCheck:
        case K::kEnd: {
            const std::uint64_t now = StateCheck(fe.game().st);
            // Keeps both values and the tick for the report; the caller stops at the first
            // difference.
            if (now != line.check()) {
                result.status = PlaybackResult::Status::kDiffers;
                result.tick = tick;
                result.recorded = line.check();
                result.replayed = now;
                return false;
            }
            break;
        }
    }
    return true;
}

}  // namespace

PlaybackResult PlayReplay(FrontEnd& fe, ReplayClock& clock, TickSource& ticks, const Replay& r) {
    PlaybackResult result;
    std::string error;
    if (!StartAsRecorded(fe, r, error)) {
        result.status = PlaybackResult::Status::kBadRecords;
        result.error = error;
        return result;
    }
    long long tick = 0;
    bool closed = false;
    for (const ReplayLine& line : r.lines) {
        // Runs the ticks that lead up to the line, then feeds it. Lines at 0, 0 and 3 mean two
        // feeds, three ticks and one feed.
        while (tick < line.tick) {
            // The clock moves before the tick, so that the tick sees the new time;
            // ReplayPlayer::Step keeps the same order.
            clock.AdvanceMs(kReplayTickMs);
            if (!ticks.RunTicks(fe, 1)) {
                result.status = PlaybackResult::Status::kStopped;
                // Counts only the ticks that were completed, not the one that was stopped.
                result.tick = tick;
                return result;
            }
            ++tick;
        }
        if (!FeedLine(fe, line, tick, closed, result)) return result;
    }
    result.tick = tick;
    return result;
}

// Sets up the records and boxes, and must come before the first Step. On failure done_ is set, so
// FeedDue and Step do nothing more.
bool ReplayPlayer::Start() {
    std::string error;
    if (StartAsRecorded(fe_, replay_, error)) return true;
    result_.status = PlaybackResult::Status::kBadRecords;
    result_.error = error;
    done_ = true;
    return false;
}

// Feeds all lines due by the present tick and returns false once playback is over, with the
// outcome in result_.
bool ReplayPlayer::FeedDue() {
    if (done_) return false;
    while (next_ < replay_.lines.size() && replay_.lines[next_].tick <= tick_) {
        if (!FeedLine(fe_, replay_.lines[next_], tick_, closed_, result_)) {
            done_ = true;
            return false;
        }
        ++next_;
    }
    // The end is noticed as soon as the last line is fed, without a further tick.
    if (next_ == replay_.lines.size()) {
        result_.tick = tick_;
        done_ = true;
        return false;
    }
    return true;
}

// Feeds before it ticks, so the lines of tick 0 go in ahead of the first tick. A FeedDue call just
// before it feeds nothing twice, as next_ is already past those lines.
bool ReplayPlayer::Step() {
    if (!FeedDue()) return false;
    clock_.AdvanceMs(kReplayTickMs);
    fe_.Tick();
    ++tick_;
    return true;
}

}  // namespace karnea
