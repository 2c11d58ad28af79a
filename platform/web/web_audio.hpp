// web_audio.hpp -- the page's sound: the wave mixer over SDL2_mixer as on the desktop (channels,
// headroom and limiter), and the music played by the same song loop from songs the native
// build synthesised and the page ships compressed (music/NAME.ogg, music/NAME.end).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.hpp"
#include "platform/song_loop.hpp"
#include "platform/web/rendered_song_synth.hpp"

namespace karnea {

class WebAudio final : public VolumeControl {
public:
    // `music_folder` holds NAME.ogg and NAME.end for each dat/NAME.mid.
    WebAudio(int channels, std::string music_folder);
    ~WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;
    bool ok() const { return ok_; }
    static std::uint32_t ChannelFinishedEvent();
    void SetVolumes(int music, int effects) override;
    WaveMixer& mixer();
    MidiPlayer& midi();

private:
    struct Mixer;
    struct Music;
    bool ok_ = false;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<Music> music_;
};

}  // namespace karnea
