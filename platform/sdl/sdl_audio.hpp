// sdl_audio.hpp -- the wave mixer over SDL2_mixer, and the music played through its hook.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.hpp"

namespace karnea {

// How PlayLooping opens a MIDI file. kAtOnce: the music plays when the call returns.
// kInBackground: the call returns at once and a worker thread opens the file and starts it,
// unless a later PlayLooping or Stop came first; a file that fails its checks is still refused
// at once.
enum class MusicLoading { kAtOnce, kInBackground };

class SdlAudio final : public VolumeControl {
public:
    // Opens the audio device with at least `channels` mixer channels; music needs a soundfont
    // that passes LooksLikeSoundfont (none with an empty path). When no device can be
    // opened the game runs silently: ok() is false and every call does nothing.
    SdlAudio(int channels, std::string soundfont_path,
             MusicLoading loading = MusicLoading::kAtOnce);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    bool ok() const { return ok_; }
    // SDL event type posted (user.code = channel) when a mixer channel finishes.
    static std::uint32_t ChannelFinishedEvent();

    // Volumes in percent (0..100) for the music and for every mixer channel; nothing without
    // a device.
    void SetVolumes(int music, int effects) override;

    WaveMixer& mixer();
    MidiPlayer& midi();
    // Blocks until no MIDI file waits to be opened in the background, and the mixer calls
    // made so far have run (up to 2 s).
    void WaitForMusic();
    // A MIDI file is being opened in the background now.
    bool LoadingMusic() const;
    // The file of the music that plays now; "" when none does.
    std::string MusicPlaying() const;
    // The audio thread has held the mixer's lock past a call's wait and not let go yet: sounds
    // are dropped meanwhile, and closing the device (SDL_Quit too) would wait for it.
    bool Stalled() const;

private:
    struct Mixer;
    struct Midi;
    void AddHeadroom();
    bool ok_ = false;
    bool headroom_ = false;  // the mix plays at half level, made up by LimitMix
    Mixer* mixer_ = nullptr;
    Midi* midi_ = nullptr;
};

}  // namespace karnea
