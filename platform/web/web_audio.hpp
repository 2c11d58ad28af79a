// web_audio.hpp -- the page's sound: the wave mixer over SDL2_mixer as on the desktop (channels,
// headroom and limiter), and the music played by the same song loop from songs the native
// build synthesised and the page ships compressed (music/NAME.ogg, music/NAME.end).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.hpp"
#include "platform/song_loop.hpp"

namespace karnea {

// A synthesiser that plays back what the real one rendered: the blocks of one song from its
// start, its end where the real one reported it, then silence.
class RenderedSongSynth final : public SongSynth {
public:
    struct Song {
        std::vector<std::int16_t> frames;  // interleaved stereo
        long end_frame = 0;
    };
    // Songs by the name SongLoop::Play is given.
    void Add(const std::string& name, Song song) { songs_[name] = std::move(song); }
    bool Has(const std::string& name) const { return songs_.count(name) != 0; }

    bool Start(const std::string& song) override;
    void Render(std::int16_t* out, int frames) override;
    long EndFrame() const override;
    bool Sounding() const override;
    void EndSong() override;
    void Halt() override;

private:
    std::map<std::string, Song> songs_;
    const Song* song_ = nullptr;
    long pos_ = 0;
    long ended_at_ = -1;  // EndSong's frame
};

class WebAudio {
public:
    // `music_folder` holds NAME.ogg and NAME.end for each dat/NAME.mid.
    WebAudio(int channels, std::string music_folder);
    ~WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;
    bool ok() const { return ok_; }
    static std::uint32_t ChannelFinishedEvent();
    void SetVolumes(int music, int effects);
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
