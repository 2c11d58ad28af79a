// audio.hpp -- what the game asks of a wave mixer and a MIDI player, and the window of the
// volumes.
//
// The SDL2_mixer implementations live in platform/sdl; tests use recording fakes.
#pragma once

#include <string>

namespace karnea {

using WaveId = int;  // 0 = no wave
constexpr WaveId kNoWave = 0;

class WaveMixer {
public:
    virtual ~WaveMixer() = default;
    // Loads a wave file; kNoWave when it cannot be read.
    virtual WaveId Load(const std::string& path) = 0;
    // Starts the wave on the channel at once, played once.
    virtual void Play(int channel, WaveId wave) = 0;
    virtual bool Playing(int channel) const = 0;
};

class MidiPlayer {
public:
    virtual ~MidiPlayer() = default;
    // Opens the file (closing what was open) and plays it looping from the start.
    // Returns false when the file or the synthesiser is not usable; nothing plays then.
    virtual bool PlayLooping(const std::string& path) = 0;
    virtual void Stop() = 0;
};

// The player's volumes over the whole mix, in percent (0..100).
class VolumeControl {
public:
    virtual ~VolumeControl() = default;
    virtual void SetVolumes(int music, int effects) = 0;
};

}  // namespace karnea
