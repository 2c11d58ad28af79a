// fuzz_midi.cpp -- libFuzzer target: any bytes through the check the game makes before it plays
// a MIDI file, and what the check accepts through the game's music loop and its FluidSynth
// synthesiser, for a bounded number of samples (many passes of a short song: its end, its tail
// and its loop from memory). A file the synthesiser cannot render in bounded time is caught by
// libFuzzer's -timeout; one the reader itself mishandles, by the sanitizers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/fluid_song_synth.hpp"
#include "platform/midi_file.hpp"
#include "platform/song_loop.hpp"

namespace {

constexpr const char* kSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int kRate = 44100;
// About a fifth of a second at the game's rate: many loops of a short song, and a synthesiser
// that spins inside one call never returns from it.
constexpr int kSamples = 8192;
constexpr int kBlock = 512;

struct Music {
    karnea::FluidSongSynth synth{kSoundfont, kRate, 0.6F};
    karnea::SongLoop loop{synth, karnea::SongLoopLimitsFor(kRate)};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Music* const music = [] {
        auto* m = new Music;
        if (!m->synth.ok()) std::abort();  // no synthesiser to fuzz
        return m;
    }();
    std::string error;
    if (!karnea::PlayableMidi(data, size, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (music->loop.Play(std::string(reinterpret_cast<const char*>(data), size))) {
        std::array<std::int16_t, 2 * kBlock> out{};
        for (int done = 0; done < kSamples; done += kBlock) music->loop.Mix(out.data(), kBlock);
    }
    music->loop.Stop();
    return 0;
}
