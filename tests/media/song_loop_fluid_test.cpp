// song_loop_fluid_test.cpp -- the game's music through SongLoop and FluidSynth, against
// FluidSynth's own looping player on the same song.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "platform/fluid_song_synth.hpp"
#include "platform/song_loop.hpp"

namespace karnea {
namespace {

using Samples = std::vector<std::int16_t>;
constexpr int kRate = 44100;
constexpr float kGain = 0.6F;  // the game's music at full volume
constexpr int kBlock = SongSynth::kBlockFrames;
const std::string kSoundfont = std::string(KARNEA_RUNTIME_DIR) + "/soundfont/TimGM6mb.sf2";
const std::string kSong = std::string(KARNEA_RUNTIME_DIR) + "/dat/tio.mid";

constexpr long kDeviceFrames = 1024;        // what the mixer asks for at a time
constexpr long kSynthFrames = 64 * kBlock;  // what SongLoop asks of the synthesiser at a time

// FluidSynth's looping player on a synthesiser of its own, rendered `chunk` frames at a time:
// `frames` frames, and the frame where its second pass starts (the start
// of the chunk in which its clock went back; with 64-frame chunks, the block).
Samples LoopingPlayer(const std::string& song, long frames, long chunk, long& second_pass) {
    for (int level = 0; level < LAST_LOG_LEVEL; ++level)
        fluid_set_log_function(level, nullptr, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    fluid_synth_t* synth = new_fluid_synth(settings);
    Samples out(2 * static_cast<std::size_t>(frames));
    second_pass = -1;
    if (fluid_synth_sfload(synth, kSoundfont.c_str(), 1) != FLUID_FAILED) {
        fluid_synth_set_gain(synth, kGain);
        fluid_player_t* player = new_fluid_player(synth);
        fluid_player_add_mem(player, song.data(), song.size());
        fluid_player_set_loop(player, -1);
        fluid_player_play(player);
        int last = 0;
        for (long f = 0; f + chunk <= frames; f += chunk) {
            std::int16_t* block = out.data() + 2 * f;
            fluid_synth_write_s16(synth, static_cast<int>(chunk), block, 0, 2, block, 1, 2);
            const int tick = fluid_player_get_current_tick(player);
            if (tick < last && second_pass < 0) second_pass = f;
            last = tick;
        }
        fluid_player_stop(player);
        delete_fluid_player(player);
    }
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return out;
}

double Energy(const Samples& s, long from, long frames) {
    double e = 0;
    for (long i = 2 * from; i < 2 * (from + frames); ++i) e += double(s[i]) * s[i];
    return e;
}

// Sample by sample: the energy of a - b against that of b, in dB.
double DifferenceDb(const Samples& a, long a_from, const Samples& b, long b_from, long frames) {
    double d = 0;
    for (long i = 0; i < 2 * frames; ++i) {
        const double x = double(a[2 * a_from + i]) - b[2 * b_from + i];
        d += x * x;
    }
    return 10 * std::log10(std::max(d, 1e-9) / Energy(b, b_from, frames));
}

// The loudness envelopes (RMS over 2048-frame windows) compared the same way: deaf to where
// within a window a note starts and to the phase of the chorus, not to a missing or doubled
// note, a tail left out or a loop point misplaced.
double EnvelopeDifferenceDb(const Samples& a, long a_from, const Samples& b, long b_from,
                            long frames) {
    constexpr long kWindow = 2048;
    double d = 0, e = 0;
    for (long w = 0; w + kWindow <= frames; w += kWindow) {
        const double x = std::sqrt(Energy(a, a_from + w, kWindow));
        const double y = std::sqrt(Energy(b, b_from + w, kWindow));
        d += (x - y) * (x - y);
        e += y * y;
    }
    return 10 * std::log10(std::max(d, 1e-9) / e);
}

TEST(SongLoopFluid, SecondPassMatchesFluidSynthsLoopingPlayer) {
    std::string song, error;
    ASSERT_TRUE(ReadWholeFile(kSong, 1 << 20, song, error)) << error;
    FluidSongSynth synth(kSoundfont, kRate, kGain);
    ASSERT_TRUE(synth.ok());
    SongLoop loop(synth, SongLoopLimitsFor(kRate));
    ASSERT_TRUE(loop.Play(song));
    const long frames = 3 * 60 * kRate;  // past two loop points of a song of about a minute
    Samples ours(2 * static_cast<std::size_t>(frames));
    for (long f = 0; f < frames; f += kDeviceFrames)
        loop.Mix(ours.data() + 2 * f, static_cast<int>(std::min(kDeviceFrames, frames - f)));
    const long pass = static_cast<long>(loop.PassFrames());
    long reference_pass = 0, chunked_pass = 0;
    LoopingPlayer(song, 2 * pass + 10 * kRate, kBlock, reference_pass);
    const Samples reference =
        LoopingPlayer(song, 2 * pass + 10 * kRate, kSynthFrames, chunked_pass);
    ASSERT_GT(pass, 40 * kRate);
    ASSERT_LT(pass, 3 * 60 * kRate / 2);

    // The loop point is where FluidSynth's looping player puts it.
    EXPECT_LE(std::abs(pass - reference_pass), kBlock) << pass << " vs " << reference_pass;
    // The first pass is FluidSynth's own, sample for sample, but for its last moments, which
    // are rendered a block at a time to find the end.
    EXPECT_GT(Energy(ours, 0, pass), 0);
    EXPECT_LT(DifferenceDb(ours, 0, reference, 0, pass - kRate / 2), -90.0);
    // Every later pass is the same, from memory.
    EXPECT_TRUE(std::equal(ours.begin() + 2 * pass, ours.begin() + 2 * (2 * pass - 1),
                           ours.begin() + 4 * pass));
    // The second pass against the looping player's: FluidSynth's own second pass differs from
    // its first sample by sample (its events fall on other 64-frame blocks and its chorus has
    // moved on), so the loudness envelopes are compared; the tail on the loop's start counts.
    const long second = std::min(pass, reference_pass) - kBlock;
    const double samples_db = DifferenceDb(ours, pass, reference, reference_pass, second);
    const double ref_self_db = DifferenceDb(reference, reference_pass, reference, 0, second);
    const double envelope_db = EnvelopeDifferenceDb(ours, pass, reference, reference_pass, second);
    const double ref_self_envelope_db =
        EnvelopeDifferenceDb(reference, 0, reference, reference_pass, second);
    const double start_db = EnvelopeDifferenceDb(ours, pass, reference, reference_pass, 3 * kRate);
    const double no_tail_db = EnvelopeDifferenceDb(ours, 0, reference, reference_pass, 3 * kRate);
    std::printf(
        "pass %ld frames (looping player %ld); second pass against the looping player's:"
        " samples %.1f dB (the looping player's second pass against its first %.1f dB),"
        " envelope %.1f dB (its first pass's %.1f dB), its first 3 s %.1f dB (without the"
        " tail %.1f dB)\n",
        pass, reference_pass, samples_db, ref_self_db, envelope_db, ref_self_envelope_db, start_db,
        no_tail_db);
    // A loop point a window out, or a pass cut short, comes to about 0 dB.
    EXPECT_LT(envelope_db, -14.0);
    EXPECT_LE(envelope_db, ref_self_envelope_db + 0.5);
    EXPECT_LT(start_db, no_tail_db - 3.0);
}

}  // namespace
}  // namespace karnea
