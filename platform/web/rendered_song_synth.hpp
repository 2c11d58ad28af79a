// rendered_song_synth.hpp -- SongLoop's synthesiser in the browser: what the desktop's
// synthesiser rendered for each song, played back block by block.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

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

}  // namespace karnea
