// midi_file.cpp -- Standard MIDI File encoding.
#include "tools/sound/midi_file.hpp"

#include <stdexcept>

namespace karnea::sound {
namespace {

// Builds the bytes of a Standard MIDI File in memory, from single events up to the whole file. The
// event builders check their arguments and return an absolute tick with finished message bytes.
// EncodeTrack turns those ticks into deltas and wraps them in a chunk, and EncodeMidiFile puts the
// header before the chunks. Fixed-width numbers go out high byte first, and a failed range or
// order check throws std::invalid_argument.
void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}

void PutBig16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
}

// A data byte must keep its high bit clear, because a set high bit marks a status byte.
std::uint8_t Data7(int v) {
    if (v < 0 || v > 127)
        throw std::invalid_argument("MIDI data byte out of range: " + std::to_string(v));
    return static_cast<std::uint8_t>(v);
}

// The channel counts from 0 and fills the low four bits, which `kind` must leave clear: 0x90 on
// channel 9 gives 0x99.
std::uint8_t Status(int kind, int channel) {
    if (channel < 0 || channel > 15) throw std::invalid_argument("MIDI channel out of range");
    return static_cast<std::uint8_t>(kind | channel);
}

MidiEvent Meta(std::uint32_t tick, std::uint8_t type, const std::vector<std::uint8_t>& data) {
    MidiEvent e{tick, {0xFF, type}};
    // The length is itself variable-length, so 200 bytes of data are announced as 0x81 0x48.
    AppendVarLength(e.bytes, static_cast<std::uint32_t>(data.size()));
    e.bytes.insert(e.bytes.end(), data.begin(), data.end());
    return e;
}

}  // namespace

void AppendVarLength(std::vector<std::uint8_t>& out, std::uint32_t value) {
    if (value > 0x0FFFFFFF) throw std::invalid_argument("variable-length value above 0x0FFFFFFF");
    // The limit of 28 bits checked above is four groups of seven, so `n` cannot run past this
    // array.
    std::uint8_t groups[4];
    int n = 0;
    // Groups are collected low first and written in reverse: 480 gives 0x60 then 0x03, and goes
    // out as 0x83 0x60. The body runs once even for 0, which must still produce one byte.
    do {
        groups[n++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (n > 1) out.push_back(static_cast<std::uint8_t>(groups[--n] | 0x80));
    out.push_back(groups[0]);
}

MidiEvent NoteOn(std::uint32_t tick, int channel, int key, int velocity) {
    return {tick, {Status(0x90, channel), Data7(key), Data7(velocity)}};
}

MidiEvent NoteOff(std::uint32_t tick, int channel, int key) {
    return {tick, {Status(0x80, channel), Data7(key), 0}};
}

MidiEvent ProgramChange(std::uint32_t tick, int channel, int program) {
    return {tick, {Status(0xC0, channel), Data7(program)}};
}

MidiEvent ControlChange(std::uint32_t tick, int channel, int control, int value) {
    return {tick, {Status(0xB0, channel), Data7(control), Data7(value)}};
}

MidiEvent TempoMeta(std::uint32_t tick, std::uint32_t microseconds_per_quarter) {
    if (microseconds_per_quarter == 0 || microseconds_per_quarter > 0xFFFFFF) {
        throw std::invalid_argument("tempo out of range");
    }
    // The tempo is a 24-bit number, high byte first: 500000 becomes 07 A1 20.
    return Meta(tick, 0x51,
                {static_cast<std::uint8_t>(microseconds_per_quarter >> 16),
                 static_cast<std::uint8_t>((microseconds_per_quarter >> 8) & 0xFF),
                 static_cast<std::uint8_t>(microseconds_per_quarter & 0xFF)});
}

MidiEvent TimeSignatureMeta(std::uint32_t tick, int beats, int beat_unit) {
    // The file stores the unit as a power of two: 8 gives 3, while 6 also stops at 3 and is
    // refused because 8 is not 6.
    int power = 0;
    while ((1 << power) < beat_unit) ++power;
    if ((1 << power) != beat_unit) throw std::invalid_argument("beat unit must be a power of two");
    // 24 MIDI clocks per metronome click, 8 thirty-seconds per quarter note.
    return Meta(tick, 0x58, {Data7(beats), static_cast<std::uint8_t>(power), 24, 8});
}

MidiEvent TrackNameMeta(std::uint32_t tick, const std::string& name) {
    return Meta(tick, 0x03, std::vector<std::uint8_t>(name.begin(), name.end()));
}

std::vector<std::uint8_t> EncodeTrack(const MidiTrack& track) {
    std::vector<std::uint8_t> body;
    std::uint32_t now = 0;
    for (const MidiEvent& e : track.events) {
        // Both checks keep the unsigned subtractions below from wrapping into huge deltas.
        if (e.tick < now) throw std::invalid_argument("track events out of tick order");
        if (e.tick > track.end_tick)
            throw std::invalid_argument("event after the end of the track");
        // Events at ticks 0, 480 and 480 get deltas 0, 480 and 0.
        AppendVarLength(body, e.tick - now);
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
        now = e.tick;
    }
    // The last delta carries any silence after the final event, so the track lasts until end_tick.
    AppendVarLength(body, track.end_tick - now);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    std::vector<std::uint8_t> chunk{'M', 'T', 'r', 'k'};
    // The size precedes the body and includes the end-of-track event, so the body has to be
    // complete first.
    PutBig32(chunk, static_cast<std::uint32_t>(body.size()));
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

std::vector<std::uint8_t> EncodeMidiFile(const std::vector<MidiTrack>& tracks,
                                         int ticks_per_quarter) {
    if (tracks.empty() || tracks.size() > 0xFFFF)
        throw std::invalid_argument("track count out of range");
    // A set top bit in this field would select time-code division instead of ticks per quarter.
    if (ticks_per_quarter <= 0 || ticks_per_quarter > 0x7FFF)
        throw std::invalid_argument("ticks per quarter out of range");
    std::vector<std::uint8_t> out{'M', 'T', 'h', 'd'};
    // The header's size counts just the three 16-bit fields that follow.
    PutBig32(out, 6);
    PutBig16(out, 1);  // format 1: simultaneous tracks
    PutBig16(out, static_cast<std::uint32_t>(tracks.size()));
    PutBig16(out, static_cast<std::uint32_t>(ticks_per_quarter));
    for (const MidiTrack& t : tracks) {
        const std::vector<std::uint8_t> chunk = EncodeTrack(t);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

}  // namespace karnea::sound
