// midi_file.cpp -- the strict Standard MIDI File walker, the event reader over it and the
// playability check.
#include "platform/midi_file.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace karnea {
namespace {

using Tempo = std::pair<std::uint32_t, std::uint32_t>;  // tick, microseconds per quarter

// Converts ticks to seconds by walking the tempo changes in tick order, each stretch timed at the
// tempo in force before the change. At 480 ticks per quarter, a song ending at tick 960 with a
// tempo of 250000 at tick 480 takes 0.5 s at the starting 500000 and 0.25 s after it, 0.75 s in
// all. ticks_per_quarter is a divisor and must not be zero.
double SecondsOf(std::vector<Tempo> tempos, std::uint32_t end, int ticks_per_quarter) {
    // The callers collect tempos track by track, so ticks can jump backwards between tracks;
    // without the sort, the unsigned tick - from would wrap. Of several tempos on one tick the
    // largest value sorts last and wins, whatever the file order.
    std::sort(tempos.begin(), tempos.end());
    double seconds = 0.0;
    std::uint32_t from = 0;
    std::uint32_t usec = 500000;
    for (const auto& [tick, value] : tempos) {
        // A tempo at or past the end affects no time, and stopping here keeps from <= end for the
        // last subtraction.
        if (tick >= end) break;
        seconds += static_cast<double>(tick - from) * usec / 1e6 / ticks_per_quarter;
        from = tick;
        usec = value;
    }
    return seconds + static_cast<double>(end - from) * usec / 1e6 / ticks_per_quarter;
}

// Reads inside [pos, end) of the file; every read says whether the bytes were there.
class Cursor {
public:
    Cursor(const std::uint8_t* b, std::size_t pos, std::size_t end) : b_(b), pos_(pos), end_(end) {}
    bool AtEnd() const { return pos_ >= end_; }
    std::size_t pos() const { return pos_; }
    // Relies on pos_ <= end_; past the end the unsigned difference would wrap to a huge count.
    std::size_t left() const { return end_ - pos_; }
    bool Byte(std::uint8_t& v) {
        if (pos_ >= end_) return false;
        v = b_[pos_++];
        return true;
    }
    // Reads a big-endian number of at most four bytes. When too few bytes remain, neither the
    // position nor v changes.
    bool Big(int bytes, std::uint32_t& v) {
        if (left() < static_cast<std::size_t>(bytes)) return false;
        v = 0;
        for (int i = 0; i < bytes; ++i) v = v << 8 | b_[pos_++];
        return true;
    }
    // 0: read; 1: the data ends; 2: more than four bytes.
    int VarLength(std::uint32_t& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t c = 0;
            if (!Byte(c)) return 1;
            v = v << 7 | (c & 0x7Fu);
            if ((c & 0x80) == 0) return 0;
        }
        return 2;
    }
    bool Tag(const char* tag) {
        if (left() < 4 || std::memcmp(b_ + pos_, tag, 4) != 0) return false;
        pos_ += 4;
        return true;
    }
    // Does no bounds check: the caller compares n with left() first.
    void Skip(std::size_t n) { pos_ += n; }
    const std::uint8_t* here() const { return b_ + pos_; }

private:
    const std::uint8_t* b_;
    std::size_t pos_;
    std::size_t end_;
};

constexpr const char* kEndsEarly = "the MIDI data ends inside an event";

bool Length(Cursor& c, std::uint32_t& v, std::string& error) {
    switch (c.VarLength(v)) {
        case 0: return true;
        case 1: error = kEndsEarly; return false;
        default: error = "variable-length number longer than four bytes"; return false;
    }
}

// Meta events of a fixed size: tempo, time-code offset, time and key signature. The
// synthesiser's reader fails a file with any other size.
bool MetaLengthFits(std::uint8_t type, std::uint32_t n) {
    switch (type) {
        case 0x51: return n == 3;
        case 0x54: return n == 5;
        case 0x58: return n == 4;
        case 0x59: return n == 2;
        default: return true;
    }
}

// Meant for channel statuses 0x80 to 0xEF only. Program change (Cx) and channel pressure (Dx)
// carry one data byte, the others two.
int DataBytes(std::uint8_t status) {
    const int kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// Walks one track whose cursor covers exactly its chunk body, so an event cut off by the chunk
// length fails even when the file goes on. Each event is checked in full before the visitor sees
// it, and the only successful way out is an end-of-track event on the last byte.
bool WalkTrack(Cursor c, int track, MidiVisitor& visitor, std::string& error) {
    // Wider than the 32-bit tick of an event, so that the sum of deltas can be tested against the
    // limit before it is narrowed.
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    while (!c.AtEnd()) {
        std::uint32_t delta = 0;
        if (!Length(c, delta, error)) return false;
        tick += delta;
        if (tick > 0xFFFFFFFFu) {
            error = "track longer than 2^32 ticks";
            return false;
        }
        MidiEventView e;
        e.tick = static_cast<std::uint32_t>(tick);
        std::uint8_t first = 0;
        if (!c.Byte(first)) {
            error = kEndsEarly;
            return false;
        }
        bool end_of_track = false;
        if (first == 0xFF || first == 0xF0 || first == 0xF7) {
            e.status = first;
            if (first == 0xFF && !c.Byte(e.meta_type)) {
                error = kEndsEarly;
                return false;
            }
            std::uint32_t n = 0;
            if (!Length(c, n, error)) return false;
            // Must come before Skip, which would otherwise move the cursor past its end.
            if (n > c.left()) {
                error = kEndsEarly;
                return false;
            }
            e.data = c.here();
            e.size = n;
            c.Skip(n);
            running = 0;  // system messages cancel running status
            if (first == 0xFF && e.meta_type == 0x2F) {
                if (n != 0) {
                    error = "end of track with data";
                    return false;
                }
                end_of_track = true;
            }
            if (first == 0xFF && !MetaLengthFits(e.meta_type, n)) {
                error = "a meta event of the wrong length";
                return false;
            }
        } else if (first >= 0xF0) {
            error = "a system message that does not belong in a file";
            return false;
        } else {
            // After a status byte the data starts here. Under running status the byte just read is
            // already data, so the start moves back by one and one byte counts as read: after 90
            // 3C 40, a delta and then 3E 40 make another 0x90 event with data 3E 40.
            const std::uint8_t* data = c.here();
            std::size_t have = 0;
            if (first & 0x80) {
                running = first;
                e.status = first;
            } else {
                if (running == 0) {
                    error = "data byte without a status";
                    return false;
                }
                e.status = running;
                data = c.here() - 1;
                have = 1;
            }
            // With a one-byte message under running status, have already equals need and nothing
            // more is read.
            const std::size_t need = static_cast<std::size_t>(DataBytes(e.status));
            for (; have < need; ++have) {
                std::uint8_t d = 0;
                if (!c.Byte(d)) {
                    error = kEndsEarly;
                    return false;
                }
                if (d & 0x80) {
                    error = "status byte where data was expected";
                    return false;
                }
            }
            e.data = data;
            e.size = need;
        }
        // The visitor may have received many events by the time a later fault refuses the file, so
        // its results count only if the whole walk succeeds.
        if (!visitor.Event(track, e, error)) return false;
        if (end_of_track) {
            if (!c.AtEnd()) {
                error = "events after the end of track";
                return false;
            }
            return true;
        }
    }
    error = "track without an end-of-track event";
    return false;
}

class SongReader final : public MidiVisitor {
public:
    explicit SongReader(MidiSong& song) : song_(song) {}
    bool Header(int format, int tracks, int ticks_per_quarter, std::string&) override {
        song_.format = format;
        song_.ticks_per_quarter = ticks_per_quarter;
        song_.tracks.clear();
        song_.tracks.reserve(static_cast<std::size_t>(tracks));
        return true;
    }
    bool Event(int track, const MidiEventView& e, std::string&) override {
        // Tracks arrive in order and each accepted one has at least its end-of-track event, so one
        // new entry per track keeps back() the current track.
        if (static_cast<std::size_t>(track) >= song_.tracks.size()) song_.tracks.emplace_back();
        MidiTrack& t = song_.tracks.back();
        MidiEvent event;
        event.tick = e.tick;
        event.status = e.status;
        event.meta_type = e.meta_type;
        // Copied because the view points into the file's bytes, which need not outlive the song.
        event.data.assign(e.data, e.data + e.size);
        if (e.status == 0xFF && e.meta_type == 0x2F) t.end_tick = e.tick;
        t.events.push_back(std::move(event));
        return true;
    }

private:
    MidiSong& song_;
};

// Keeps only the tempos and the latest end tick, so checking a song copies none of its events.
class PlayCheck final : public MidiVisitor {
public:
    bool Header(int format, int tracks, int ticks_per_quarter, std::string& error) override {
        if (format > 2) {
            error = "unknown MIDI file format " + std::to_string(format);
            return false;
        }
        if (tracks < 1 || tracks > kMaxMidiTracks) {
            error = "a MIDI file needs 1 to " + std::to_string(kMaxMidiTracks) + " tracks";
            return false;
        }
        ticks_per_quarter_ = ticks_per_quarter;
        return true;
    }
    bool Event(int, const MidiEventView& e, std::string& error) override {
        // The synthesiser's reader knows no escaped sysex and fails the file on it, which its
        // looping player then retries for good.
        if (e.status == 0xF7) {
            error = "an escaped system-exclusive (F7) event";
            return false;
        }
        if (e.status == 0xFF && e.meta_type == 0x51) {
            const std::uint32_t usec =
                e.size == 3 ? std::uint32_t{e.data[0]} << 16 | e.data[1] << 8 | e.data[2] : 0;
            if (usec == 0) {
                error = "a tempo event without a tempo";
                return false;
            }
            tempos_.push_back({e.tick, usec});
        }
        // The longest track sets the length of the song.
        if (e.status == 0xFF && e.meta_type == 0x2F) end_ = std::max(end_, e.tick);
        return true;
    }
    double Seconds() const { return SecondsOf(tempos_, end_, ticks_per_quarter_); }

private:
    int ticks_per_quarter_ = 1;
    std::vector<Tempo> tempos_;
    std::uint32_t end_ = 0;
};

}  // namespace

// Accepts any header, so a visitor that needs only the events can leave this out.
bool MidiVisitor::Header(int, int, int, std::string&) { return true; }

bool WalkMidi(const std::uint8_t* bytes, std::size_t size, MidiVisitor& visitor,
              std::string& error) {
    // A null pointer becomes an empty range, which fails at the Tag test before any byte is read.
    Cursor head(bytes, 0, bytes == nullptr ? 0 : size);
    std::uint32_t header = 0, format = 0, tracks = 0, division = 0;
    // Requiring a length of exactly 6 that fits in the file is what lets the three reads below
    // ignore their results.
    if (!head.Tag("MThd") || !head.Big(4, header) || header != 6 || header > head.left()) {
        error = "not a MIDI file (no MThd header of 6 bytes)";
        return false;
    }
    head.Big(2, format);
    head.Big(2, tracks);
    head.Big(2, division);
    if (division & 0x8000) {
        error = "a time-code division (frames per second), not ticks per quarter note";
        return false;
    }
    if (division == 0) {
        error = "a division of 0 ticks per quarter note";
        return false;
    }
    if (!visitor.Header(static_cast<int>(format), static_cast<int>(tracks),
                        static_cast<int>(division), error))
        return false;
    std::size_t pos = head.pos();
    for (std::uint32_t found = 0; found < tracks; ++found) {
        Cursor chunk(bytes, pos, size);
        std::uint32_t tag = 0, length = 0;
        if (!chunk.Big(4, tag) || !chunk.Big(4, length)) {
            error = "the file ends before track " + std::to_string(found + 1);
            return false;
        }
        // The synthesiser's own reader takes a chunk of another kind for a track and then
        // fails the file, and its looping player retries it for good: none is allowed.
        if (std::memcmp(bytes + pos, "MTrk", 4) != 0) {
            error = "a chunk that is not a track";
            return false;
        }
        if (length > chunk.left()) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        const std::size_t body = chunk.pos();
        // Moves to the next chunk before walking this one; the same value is the end of the
        // track's cursor.
        pos = body + length;
        if (!WalkTrack(Cursor(bytes, body, pos), static_cast<int>(found), visitor, error)) {
            error = "track " + std::to_string(found + 1) + ": " + error;
            return false;
        }
    }
    // Also reached with zero declared tracks, where pos is 14, just past the header; such a file
    // passes here, and PlayCheck refuses it by its track count.
    if (pos != size) {
        error = "bytes after the last track";
        return false;
    }
    return true;
}

// Gathers tempos from all tracks before timing, since a tempo in one track applies to the others.
// Tempo events without exactly three data bytes are skipped.
double MidiSong::Seconds() const {
    std::vector<Tempo> tempos;
    std::uint32_t end = 0;
    for (const MidiTrack& t : tracks) {
        end = std::max(end, t.end_tick);
        for (const MidiEvent& e : t.events) {
            if (e.status == 0xFF && e.meta_type == 0x51 && e.data.size() == 3) {
                tempos.push_back(
                    {e.tick, std::uint32_t{e.data[0]} << 16 | e.data[1] << 8 | e.data[2]});
            }
        }
    }
    return SecondsOf(std::move(tempos), end, ticks_per_quarter);
}

bool ReadMidi(const std::vector<std::uint8_t>& bytes, MidiSong& song, std::string& error) {
    // Filled aside and moved over only on success, so a refused file leaves the caller's song as
    // it was.
    MidiSong read;
    SongReader reader(read);
    if (!WalkMidi(bytes.data(), bytes.size(), reader, error)) return false;
    song = std::move(read);
    return true;
}

bool PlayableMidi(const std::uint8_t* bytes, std::size_t size, std::string& error) {
    if (size > kMaxMidiBytes) {
        error = "too large for a MIDI file";
        return false;
    }
    PlayCheck check;
    if (!WalkMidi(bytes, size, check, error)) return false;
    // Possible only after the walk, because a later track can still add tempos or a later end. At
    // 480 ticks per quarter without tempo events, 47 ticks last about 0.049 s and are refused.
    if (check.Seconds() < kMinMidiSeconds) {
        error = "a song of no length";
        return false;
    }
    return true;
}

}  // namespace karnea
