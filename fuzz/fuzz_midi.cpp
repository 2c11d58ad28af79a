// fuzz_midi.cpp -- libFuzzer target: any bytes through the check the game makes before it plays
// a MIDI file, and what the check accepts into the synthesiser, looping as the game plays music,
// for a bounded number of samples. A file the synthesiser cannot render in bounded time is
// caught by libFuzzer's -timeout; one the reader itself mishandles, by the sanitizers.
#include <fluidsynth.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/midi_file.hpp"
#include "platform/soundfont.hpp"

namespace {

constexpr const char* kSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// About a fifth of a second at the game's rate: many loops of a short song, and a synthesiser
// that spins inside one call never returns from it.
constexpr int kSamples = 8192;
constexpr int kBlock = 512;

struct Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;

    Synth() {
        for (int level = 0; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, nullptr, nullptr);
        settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", 44100.0);
        fluid_settings_setint(settings, "synth.cpu-cores", 1);
        fluid_settings_setint(settings, "synth.lock-memory", 0);
        // The player's clock is the samples rendered, as when the mixer pulls the music.
        fluid_settings_setstr(settings, "player.timing-source", "sample");
        synth = new_fluid_synth(settings);
        std::string error;
        if (synth == nullptr || !karnea::LooksLikeSoundfont(kSoundfont, error) ||
            fluid_synth_sfload(synth, kSoundfont, 1) == FLUID_FAILED) {
            std::abort();  // no synthesiser to fuzz
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Synth s;
    std::string error;
    if (!karnea::PlayableMidi(data, size, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    fluid_player_t* player = new_fluid_player(s.synth);
    if (player == nullptr) std::abort();
    if (fluid_player_add_mem(player, data, size) == FLUID_OK) {
        fluid_player_set_loop(player, -1);
        fluid_player_play(player);
        std::array<std::int16_t, 2 * kBlock> out{};
        for (int done = 0; done < kSamples; done += kBlock) {
            fluid_synth_write_s16(s.synth, kBlock, out.data(), 0, 2, out.data(), 1, 2);
        }
        fluid_player_stop(player);
    }
    delete_fluid_player(player);
    fluid_synth_system_reset(s.synth);
    return 0;
}
