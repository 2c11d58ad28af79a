// sdl_audio.hpp -- the wave mixer and the MIDI player over SDL2_mixer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.hpp"

namespace karnea {

class SdlAudio {
public:
    // Opens the audio device with at least `channels` mixer channels. When no device can be
    // opened the game runs silently: ok() is false and every call does nothing.
    SdlAudio(int channels, std::string soundfont_path);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    bool ok() const { return ok_; }
    // SDL event type posted (user.code = channel) when a mixer channel finishes.
    static std::uint32_t ChannelFinishedEvent();

    // Volumes in percent (0..100) for the music and for every mixer channel; nothing without
    // a device.
    void SetVolumes(int music, int effects);

    WaveMixer& mixer();
    MidiPlayer& midi();

private:
    struct Mixer;
    struct Midi;
    bool ok_ = false;
    Mixer* mixer_ = nullptr;
    Midi* midi_ = nullptr;
};

}  // namespace karnea
