// midi_file.hpp -- the one reader of Standard MIDI Files: the sound tools' checks, the tests and
// the check the game makes before the synthesiser sees a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace karnea {

// A MIDI file the game plays is a few tens of KB; anything past this is refused unread.
constexpr std::size_t kMaxMidiBytes = std::size_t{1} << 20;

// One event as the reader meets it; `data` points into the file's bytes.
struct MidiEventView {
    std::uint32_t tick = 0;   // absolute, from the track's start
    std::uint8_t status = 0;  // 0xFF for meta events, 0xF0/0xF7 for system exclusive
    std::uint8_t meta_type = 0;
    const std::uint8_t* data = nullptr;  // the data bytes (for running status, the first too)
    std::size_t size = 0;
};

// Called for every event of every track, in file order; the end-of-track event is the last of
// its track. Returning false stops the walk with `error` set by the visitor.
class MidiVisitor {
public:
    virtual ~MidiVisitor() = default;
    virtual bool Header(int format, int tracks, int ticks_per_quarter, std::string& error);
    virtual bool Event(int track, const MidiEventView& event, std::string& error) = 0;
};

// Walks a Standard MIDI File strictly: an MThd header of 6 bytes, a metrical division
// of 1..0x7FFF ticks per quarter note (a time-code division is refused), the declared number of
// MTrk chunks and no chunk of another kind, every chunk inside the file, events of known
// kinds with every variable-length number at most four bytes, the meta events of fixed size
// (tempo, time-code offset, time and key signature) of that size, running status only after a
// channel message, each track closed by one end-of-track event with nothing after it, and
// nothing after the last chunk. false with the reason in `error` on the first fault.
bool WalkMidi(const std::uint8_t* bytes, std::size_t size, MidiVisitor& visitor,
              std::string& error);

struct MidiEvent {
    std::uint32_t tick = 0;
    std::uint8_t status = 0;
    std::uint8_t meta_type = 0;
    std::vector<std::uint8_t> data;
};

struct MidiTrack {
    std::vector<MidiEvent> events;  // the end-of-track event last
    std::uint32_t end_tick = 0;
};

struct MidiSong {
    int format = 0;
    int ticks_per_quarter = 0;
    std::vector<MidiTrack> tracks;

    // Length in seconds up to the latest end of track, through the tempo events of every track
    // (500000 microseconds per quarter until the first).
    double Seconds() const;
};

// The whole file as events; false with the reason on anything WalkMidi refuses.
bool ReadMidi(const std::vector<std::uint8_t>& bytes, MidiSong& song, std::string& error);

// Whether the synthesiser can loop the file in bounded time: WalkMidi accepts it, its format is
// 0..2 with 1..kMaxMidiTracks tracks, it has no escaped sysex (F7) event, every tempo event
// holds three bytes of a tempo above zero, and the song lasts at least kMinMidiSeconds (a song of
// no length makes a looping player restart over and over inside one mixing call).
constexpr int kMaxMidiTracks = 128;
constexpr double kMinMidiSeconds = 0.05;
bool PlayableMidi(const std::uint8_t* bytes, std::size_t size, std::string& error);

}  // namespace karnea
