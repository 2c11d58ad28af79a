// mml.hpp -- the music notation: a song of tracks written in our MML dialect, as timed events.
//
// The dialect itself is described at the top of mml.cpp and in assets/sound/music/README.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace karnea::sound {

struct NoteEvent {
    std::uint32_t tick = 0;
    std::uint32_t length = 0;  // sounding length in ticks (after the gate)
    int key = 60;              // MIDI key, 60 = middle C
    int velocity = 100;
    bool operator==(const NoteEvent&) const = default;
};

// A program change (control == kProgram) or a control change at a tick.
struct ControlEvent {
    static constexpr int kProgram = -1;
    std::uint32_t tick = 0;
    int control = kProgram;
    int value = 0;
    bool operator==(const ControlEvent&) const = default;
};

struct TempoChange {
    std::uint32_t tick = 0;
    double bpm = 120.0;  // quarter notes per minute
};

struct SongTrack {
    std::string name;
    int channel = 0;  // 0-based: 9 is the General MIDI drum channel ("channel=10")
    int program = 0;
    int volume = 100;
    int pan = 64;
    int reverb = 40;
    int chorus = 0;
    std::vector<NoteEvent> notes;        // in the order they start
    std::vector<ControlEvent> controls;  // in tick order
    std::uint32_t length = 0;            // ticks from the start to the end of the last note or rest
};

struct Song {
    static constexpr int kTicksPerQuarter = 480;
    std::string title;
    int beats = 4;  // of the bar: beats / beat_unit, e.g. 3/4
    int beat_unit = 4;
    std::vector<TempoChange> tempos;  // in tick order, the first at tick 0
    std::vector<SongTrack> tracks;

    std::uint32_t BarTicks() const {
        return static_cast<std::uint32_t>(beats * kTicksPerQuarter * 4 / beat_unit);
    }
    std::uint32_t Length() const;                // ticks: every track has this length
    double SecondsAt(std::uint32_t tick) const;  // through the tempo changes
    double Seconds() const { return SecondsAt(Length()); }
};

// Parses a whole song. Every track must end on the same bar line, so that the song
// loops without a gap. Throws SourceError with the line of the first mistake.
Song ParseSong(const std::string& text);

// The song as a format-1 Standard MIDI File: a tempo track, then one track per song
// track with its name, program, volume, pan and effect sends at tick 0.
std::vector<std::uint8_t> SongToMidi(const Song& song);

}  // namespace karnea::sound
