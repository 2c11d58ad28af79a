// midi_file.hpp -- Standard MIDI File encoding: variable-length numbers, events and chunks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace karnea::sound {

// One event of a track at an absolute tick: a channel message (status byte first) or a
// meta event (0xFF, type, length, data) exactly as it goes into the file after its delta.
struct MidiEvent {
    std::uint32_t tick = 0;
    std::vector<std::uint8_t> bytes;
};

struct MidiTrack {
    std::vector<MidiEvent> events;  // in tick order
    std::uint32_t end_tick = 0;     // where the end-of-track event goes
};

// Appends a variable-length quantity: seven bits per byte, most significant first, the
// high bit set on every byte but the last. Values above 0x0FFFFFFF are not allowed.
void AppendVarLength(std::vector<std::uint8_t>& out, std::uint32_t value);

MidiEvent NoteOn(std::uint32_t tick, int channel, int key, int velocity);
MidiEvent NoteOff(std::uint32_t tick, int channel, int key);
MidiEvent ProgramChange(std::uint32_t tick, int channel, int program);
MidiEvent ControlChange(std::uint32_t tick, int channel, int control, int value);
MidiEvent TempoMeta(std::uint32_t tick, std::uint32_t microseconds_per_quarter);
MidiEvent TimeSignatureMeta(std::uint32_t tick, int beats, int beat_unit);
MidiEvent TrackNameMeta(std::uint32_t tick, const std::string& name);

// The "MTrk" chunk of one track, its events as deltas and an end-of-track event at
// end_tick. Throws std::invalid_argument if the events are out of order or past the end.
std::vector<std::uint8_t> EncodeTrack(const MidiTrack& track);

// A whole format-1 file: "MThd" with the track count and ticks per quarter note, then
// one "MTrk" chunk per track, the first being the tempo track.
std::vector<std::uint8_t> EncodeMidiFile(const std::vector<MidiTrack>& tracks,
                                         int ticks_per_quarter);

}  // namespace karnea::sound
