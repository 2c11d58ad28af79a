// fluid_song_synth.hpp -- SongLoop's synthesiser: one FluidSynth synthesiser for the session.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/song_loop.hpp"

namespace karnea {

// The synthesiser is built once and loads the soundfont once; each song gets a player of its
// own. The song ends where FluidSynth's looping player would start it again, and what the
// player would send after that is dropped, so the blocks that follow are the song's tail.
// FluidSynth's settings are its defaults (reverb, chorus, interpolation, polyphony) but the
// rate; it writes nothing on the terminal.
class FluidSongSynth final : public SongSynth {
public:
    // `soundfont` must pass LooksLikeSoundfont; `gain` is FluidSynth's output gain.
    FluidSongSynth(const std::string& soundfont, int rate, float gain);
    ~FluidSongSynth() override;
    FluidSongSynth(const FluidSongSynth&) = delete;
    FluidSongSynth& operator=(const FluidSongSynth&) = delete;
    // The synthesiser is built and holds the soundfont.
    bool ok() const;

    bool Start(const std::string& song) override;
    void Render(std::int16_t* out, int frames) override;
    long EndFrame() const override;
    bool Sounding() const override;
    void EndSong() override;
    void Halt() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace karnea
