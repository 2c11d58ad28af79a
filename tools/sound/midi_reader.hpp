// midi_reader.hpp -- a strict reader of Standard MIDI Files, to check what the writer made.
//
// Header-only so that any test suite can use it without linking the sound tools.
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace karnea::sound {

// Parses the bytes of a Standard MIDI File into tracks of events at absolute ticks, and works out
// the playing time. ReadMidiFile reads the header, then checks each chunk's tag and length and
// hands a cursor limited to its body to ReadTrackBody, which adds up the deltas and fills in
// running status. Every byte is fetched through Cursor::Byte, so data that stops early ends in an
// exception. The first fault throws, and no partial result is returned.
struct ReadEvent {
    std::uint32_t tick = 0;  // absolute
    std::uint8_t status = 0;  // 0xFF for meta events
    std::uint8_t meta_type = 0;
    std::vector<std::uint8_t> data;
};

struct ReadTrack {
    std::vector<ReadEvent> events;  // the end-of-track event last
    std::uint32_t end_tick = 0;
};

struct ReadMidi {
    int format = 0;
    int ticks_per_quarter = 0;
    std::vector<ReadTrack> tracks;

    // Length of the piece in seconds: up to the latest end-of-track, through the
    // tempo events of every track (500000 microseconds per quarter until the first).
    double Seconds() const {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> tempos;
        std::uint32_t end = 0;
        for (const ReadTrack& t : tracks) {
            end = std::max(end, t.end_tick);
            for (const ReadEvent& e : t.events) {
                // The size test guards the three indexed reads below; a tempo event of another
                // size is ignored.
                if (e.status == 0xFF && e.meta_type == 0x51 && e.data.size() == 3) {
                    tempos.push_back({e.tick, (e.data[0] << 16u) | (e.data[1] << 8u) | e.data[2]});
                }
            }
        }
        // Tempos are gathered track by track, so they need sorting before the walk. At equal ticks
        // the largest value comes last and wins, since the ones before it cover zero ticks.
        std::sort(tempos.begin(), tempos.end());
        double seconds = 0.0;
        std::uint32_t from = 0;
        std::uint32_t usec = 500000;
        for (const auto& [tick, value] : tempos) {
            // A tempo at or after the end changes nothing, and stopping here keeps `end - from`
            // from wrapping.
            if (tick >= end) break;
            // Each stretch is timed at the tempo in force before this change: 960 ticks at 500000
            // microseconds and 480 ticks per quarter add 1 second.
            seconds += static_cast<double>(tick - from) * usec / 1e6 / ticks_per_quarter;
            from = tick;
            usec = value;
        }
        return seconds + static_cast<double>(end - from) * usec / 1e6 / ticks_per_quarter;
    }
};

namespace midi_reader_detail {

// Holds a reference, so the vector must outlive the cursor. Byte tests only against `end_`, so the
// creator must pass an end within the vector.
class Cursor {
public:
    Cursor(const std::vector<std::uint8_t>& b, std::size_t pos, std::size_t end) : b_(b), pos_(pos), end_(end) {}
    bool AtEnd() const { return pos_ >= end_; }
    std::size_t pos() const { return pos_; }
    std::uint8_t Byte() {
        if (pos_ >= end_) throw std::runtime_error("MIDI data ends early");
        return b_[pos_++];
    }
    // Reads high byte first: 0x01 0xE0 gives 480. The result has room for at most four bytes.
    std::uint32_t Big(int bytes) {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | Byte();
        return v;
    }
    std::uint32_t VarLength() {
        std::uint32_t v = 0;
        // A clear high bit ends the number: 0x83 0x60 gives 3, then 3 * 128 + 96 = 480. A fourth
        // byte with its high bit set falls through to the throw.
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t c = Byte();
            v = (v << 7) | (c & 0x7Fu);
            if ((c & 0x80) == 0) return v;
        }
        throw std::runtime_error("variable-length number longer than four bytes");
    }
    std::string Tag() {
        std::string s;
        for (int i = 0; i < 4; ++i) s += static_cast<char>(Byte());
        return s;
    }

private:
    const std::vector<std::uint8_t>& b_;
    std::size_t pos_;
    std::size_t end_;
};

// Among channel messages, program change and channel pressure carry one data byte, the others two.
inline int DataBytes(std::uint8_t status) {
    const int kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// The cursor is a copy; the caller finds the next chunk from the declared length, not from here.
inline ReadTrack ReadTrackBody(Cursor c) {
    ReadTrack track;
    std::uint32_t tick = 0;
    std::uint8_t running = 0;
    bool ended = false;
    while (!c.AtEnd()) {
        // Tested only when bytes remain, so an end-of-track event that closes the body passes.
        if (ended) throw std::runtime_error("events after the end of track");
        tick += c.VarLength();
        ReadEvent e;
        e.tick = tick;
        std::uint8_t first = c.Byte();
        if (first == 0xFF) {
            e.status = 0xFF;
            e.meta_type = c.Byte();
            const std::uint32_t n = c.VarLength();
            // A length larger than the chunk throws at its end, so the declared number alone never
            // decides how much is stored.
            for (std::uint32_t i = 0; i < n; ++i) e.data.push_back(c.Byte());
            if (e.meta_type == 0x2F) {
                if (n != 0) throw std::runtime_error("end of track with data");
                ended = true;
                track.end_tick = tick;
            }
        } else if (first == 0xF0 || first == 0xF7) {
            e.status = first;
            const std::uint32_t n = c.VarLength();
            for (std::uint32_t i = 0; i < n; ++i) e.data.push_back(c.Byte());
        } else {
            if (first & 0x80) {
                running = first;
                e.status = first;
            } else {
                // Zero can stand for no status yet because a real status byte has its high bit
                // set.
                if (running == 0) throw std::runtime_error("data byte without a status");
                e.status = running;
                // The byte just read is already data and counts towards the message: after 0x90 60
                // 100, the bytes 64 100 make another note-on with status 0x90.
                e.data.push_back(first);
            }
            while (static_cast<int>(e.data.size()) < DataBytes(e.status)) {
                const std::uint8_t d = c.Byte();
                if (d & 0x80) throw std::runtime_error("status byte where data was expected");
                e.data.push_back(d);
            }
        }
        track.events.push_back(std::move(e));
    }
    if (!ended) throw std::runtime_error("track without an end-of-track event");
    return track;
}

}  // namespace midi_reader_detail

// Throws std::runtime_error on anything malformed: chunk sizes that do not add up, a
// missing end-of-track, running status without a status, events after the end.
inline ReadMidi ReadMidiFile(const std::vector<std::uint8_t>& bytes) {
    using midi_reader_detail::Cursor;
    Cursor head(bytes, 0, bytes.size());
    // Tag must run before Big, as both advance the cursor; the `||` guarantees that order.
    if (head.Tag() != "MThd" || head.Big(4) != 6) throw std::runtime_error("no MThd header of 6 bytes");
    ReadMidi midi;
    midi.format = static_cast<int>(head.Big(2));
    const std::uint32_t count = head.Big(2);
    midi.ticks_per_quarter = static_cast<int>(head.Big(2));
    // Seconds divides by this value, so zero and time-code divisions are refused here.
    if (midi.ticks_per_quarter <= 0 || midi.ticks_per_quarter > 0x7FFF) throw std::runtime_error("bad division");
    std::size_t pos = head.pos();
    for (std::uint32_t i = 0; i < count; ++i) {
        Cursor chunk(bytes, pos, bytes.size());
        if (chunk.Tag() != "MTrk") throw std::runtime_error("expected MTrk chunk");
        const std::uint32_t length = chunk.Big(4);
        const std::size_t body = chunk.pos();
        // This makes the end given to the body's cursor valid, which Byte relies on.
        if (body + length > bytes.size()) throw std::runtime_error("track chunk runs past the file");
        midi.tracks.push_back(midi_reader_detail::ReadTrackBody(Cursor(bytes, body, body + length)));
        pos = body + length;
    }
    // The declared track count must use up the file exactly; with a count of 0, nothing may follow
    // the header.
    if (pos != bytes.size()) throw std::runtime_error("bytes after the last track");
    return midi;
}

}  // namespace karnea::sound
