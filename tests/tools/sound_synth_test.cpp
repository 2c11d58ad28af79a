// sound_synth_test.cpp -- the sound-effect synthesiser, its text form and the wave encoding.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/sound/sfx_text.hpp"
#include "tools/sound/source_error.hpp"
#include "tools/sound/synth.hpp"
#include "tools/sound/wav_file.hpp"

namespace karnea::sound {
namespace {

// Returns the largest distance from zero, on either side, or 0 for an empty mix.
double Peak(const std::vector<double>& s) {
    double p = 0.0;
    for (double v : s) p = std::max(p, std::abs(v));
    return p;
}

// Covers the samples from up to but not including to, so to must be larger than from and within
// the mix. A sine of height 1 gives about 0.707.
double Rms(const std::vector<double>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += s[i] * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Counts sign changes between neighbours inside the range, with zero taken as positive. A change
// between two adjoining ranges is counted in neither.
int ZeroCrossings(const std::vector<double>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0.0) != (s[i] < 0.0);
    return n;
}

// A steady tone that lasts exactly the given time: 1 ms attack, no decay, a hold of seconds -
// 0.002 at full level, and 1 ms release. The time must therefore be longer than 2 ms.
Voice Tone(Wave wave, double hz, double seconds) {
    Voice v;
    v.wave = wave;
    v.volume = 0.8;
    // The same frequency at both ends keeps the pitch still. The last 0 means no sweep time of its
    // own.
    v.pitch = {hz, hz, Curve::Linear, 0.0};
    v.envelope = {0.001, 0.0, 1.0, seconds - 0.002, 0.001, 0.0};
    return v;
}

struct WaveCase {
    const char* name;
    Wave wave;
    int rate;
    double seconds;
};

class EveryWave : public testing::TestWithParam<WaveCase> {};

// Runs one tone through Render and ToPcm16, at both 22050 and 44100 Hz over the cases, since a
// fade lasts half as many samples at the lower rate.
TEST_P(EveryWave, HasItsLengthNoClipAndSilentEnds) {
    Patch patch;
    patch.sample_rate = GetParam().rate;
    patch.voices = {Tone(GetParam().wave, 330.0, GetParam().seconds)};
    const std::vector<double> mix = Render(patch);
    // The product is rounded, not cut off, because seconds times rate may land just under a whole
    // number in floating point.
    EXPECT_EQ(mix.size(),
              static_cast<std::size_t>(std::lround(GetParam().seconds * GetParam().rate)));
    std::vector<std::int16_t> pcm;
    double peak = 0.0;
    // Later lines index the samples, and a refused mix leaves none.
    ASSERT_TRUE(ToPcm16(mix, pcm, peak));
    EXPECT_GT(peak, 0.3);  // it sounds
    EXPECT_LE(peak, 1.0);
    EXPECT_LE(std::abs(pcm.front()), 1);
    EXPECT_LE(std::abs(pcm.back()), 1);
    // At 22050 Hz the attack spans about 22 samples, so the second one reaches roughly 1/22 of 0.8
    // full scale, near 1200. A wave that began at its full level would be far above the limit.
    EXPECT_LT(std::abs(pcm[1]), 2000);  // the fade-in starts from silence, not a step
    EXPECT_LT(std::abs(pcm[pcm.size() - 2]), 2000);
}

INSTANTIATE_TEST_SUITE_P(Cases, EveryWave,
                         testing::Values(WaveCase{"Square", Wave::Square, 44100, 0.25},
                                         WaveCase{"Saw", Wave::Saw, 22050, 0.3},
                                         WaveCase{"Triangle", Wave::Triangle, 44100, 0.1},
                                         WaveCase{"Sine", Wave::Sine, 22050, 0.5},
                                         WaveCase{"Noise", Wave::Noise, 44100, 0.2}),
                         [](const testing::TestParamInfo<WaveCase>& param_info) {
                             return param_info.param.name;
                         });

// The patch keeps its default rate of 44100 Hz, which gives 100 samples to a cycle. The margin of
// 3 covers crossings gained or lost at the ends.
TEST(Synth, SineHasItsPitch) {
    Patch patch;
    patch.voices = {Tone(Wave::Sine, 441.0, 1.0)};
    const std::vector<double> mix = Render(patch);
    // 441 cycles cross zero twice each.
    EXPECT_NEAR(ZeroCrossings(mix, 0, mix.size()), 882, 3);
}

// Tells an exponential sweep from a linear one. A linear sweep would average 350 Hz and then 650
// Hz, a ratio of about 1.86, which the tolerance of 0.05 rejects.
TEST(Synth, PitchSweepRisesExponentially) {
    Patch patch;
    Voice v = Tone(Wave::Sine, 200.0, 1.0);
    v.pitch = {200.0, 800.0, Curve::Exponential, 0.0};
    patch.voices = {v};
    const std::vector<double> mix = Render(patch);
    const std::size_t half = mix.size() / 2;
    const int first = ZeroCrossings(mix, 0, half);
    const int second = ZeroCrossings(mix, half, mix.size());
    // 200 -> 400 Hz in the first half, 400 -> 800 Hz in the second: twice the crossings.
    EXPECT_NEAR(static_cast<double>(second) / first, 2.0, 0.05);
}

TEST(Synth, RampShapes) {
    // The fields are start, end, curve and time. A time of 0 spreads the ramp over the length
    // given as the second argument of At.
    const Ramp lin{100.0, 400.0, Curve::Linear, 0.0};
    const Ramp exp{100.0, 400.0, Curve::Exponential, 0.0};
    const Ramp timed{100.0, 400.0, Curve::Linear, 0.5};
    EXPECT_DOUBLE_EQ(lin.At(0.5, 1.0), 250.0);
    // Halfway in time means half of the ratio: 100 * sqrt(4) = 200, where the straight line has
    // 250.
    EXPECT_DOUBLE_EQ(exp.At(0.5, 1.0), 200.0);
    // With its own time of 0.5 s the ramp is halfway at 0.25 s, and the length of 4 s plays no
    // part.
    EXPECT_DOUBLE_EQ(timed.At(0.25, 4.0), 250.0);
    EXPECT_DOUBLE_EQ(timed.At(3.0, 4.0), 400.0);  // holds its end value
}

TEST(Synth, EnvelopeStages) {
    // In order: attack, decay, sustain level, hold, release and bend. The stages end at 0.1, 0.3,
    // 0.6 and 1.0 s.
    const Envelope e{0.1, 0.2, 0.5, 0.3, 0.4, 0.0};  // straight segments
    struct Point {
        double t, level;
    };
    // The points lie on the corners and midway between them. At 0.2 s half of the decay from 1 to
    // 0.5 is done, giving 0.75, and at 0.8 s half of the release from 0.5, giving 0.25. Past the
    // end the level stays 0.
    const Point points[] = {{0.0, 0.0}, {0.05, 0.5}, {0.1, 1.0}, {0.2, 0.75}, {0.3, 0.5},
                            {0.5, 0.5}, {0.8, 0.25}, {1.0, 0.0}, {2.0, 0.0}};
    for (const Point& p : points) EXPECT_NEAR(e.Level(p.t), p.level, 1e-9) << "at " << p.t;
    EXPECT_DOUBLE_EQ(e.Length(), 1.0);
    const Envelope struck{0.01, 0.2, 0.0, 0.5, 0.3, 4.0};
    // With a sustain level of 0 the hold and release are left out of the length: 0.01 + 0.2.
    EXPECT_DOUBLE_EQ(struck.Length(), 0.21);  // nothing left to hold or release
    const Envelope bent{0.0, 1.0, 0.0, 0.0, 0.0, 4.0};
    // A straight decay would be at exactly 0.5 here, so anything below shows the bend.
    EXPECT_LT(bent.Level(0.5), 0.5);  // a struck decay falls fast first
}

TEST(Synth, VoiceStartsAtItsOffset) {
    Patch patch;
    Voice v = Tone(Wave::Square, 500.0, 0.2);
    v.start = 0.3;
    patch.voices = {v};
    const std::vector<double> mix = Render(patch);
    // The mix reaches to the end of the voice, 0.3 + 0.2 s. The check stops the test because the
    // ranges below need that many samples.
    ASSERT_EQ(mix.size(), static_cast<std::size_t>(0.5 * 44100));
    // The voice begins at sample 0.3 * 44100 = 13230. The silent range ends a little before it and
    // the sounding range starts a little after. The silence must be exact zeros.
    EXPECT_EQ(Peak(std::vector<double>(mix.begin(), mix.begin() + 13000)), 0.0);
    EXPECT_GT(Rms(mix, 14000, 20000), 0.3);
}

TEST(Synth, LowPassTamesHighTones) {
    Patch open;
    open.voices = {Tone(Wave::Sine, 6000.0, 0.5)};
    // Copying the open patch leaves the filter as the sole difference between the two renders.
    Patch filtered = open;
    filtered.voices[0].filter = {FilterKind::LowPass, {300.0, 300.0, Curve::Exponential, 0.0}, 0.0};
    const std::vector<double> a = Render(open);
    const std::vector<double> b = Render(filtered);
    // Two poles an extra four octaves past the corner: well over 30 dB down.
    EXPECT_LT(Rms(b, 2000, 20000), Rms(a, 2000, 20000) * 0.03);
}

TEST(Synth, HighPassTamesLowTones) {
    Patch open;
    open.voices = {Tone(Wave::Sine, 60.0, 0.5)};
    Patch filtered = open;
    filtered.voices[0].filter = {
        FilterKind::HighPass, {2000.0, 2000.0, Curve::Exponential, 0.0}, 0.0};
    // 60 Hz lies about five octaves below the corner, and at 12 dB per octave that is some 60 dB.
    // The test asks for 40 dB, a factor of 0.01.
    EXPECT_LT(Rms(Render(filtered), 2000, 20000), Rms(Render(open), 2000, 20000) * 0.01);
}

// Two voices of unequal pitch are used so that the peak comes from their sum, which shows that the
// scaling works on the finished mix and not on one voice.
TEST(Synth, PeakSettingScalesTheMix) {
    Patch patch;
    patch.peak = 0.5;
    patch.voices = {Tone(Wave::Saw, 220.0, 0.3), Tone(Wave::Square, 331.0, 0.3)};
    EXPECT_NEAR(Peak(Render(patch)), 0.5, 1e-9);
}

TEST(Synth, ClippingMixIsRefused) {
    Patch patch;
    // A square of volume 0.8 times 3 reaches about 2.4, well beyond full scale.
    patch.gain = 3.0;
    patch.voices = {Tone(Wave::Square, 220.0, 0.3)};
    std::vector<std::int16_t> pcm;
    double peak = 0.0;
    EXPECT_FALSE(ToPcm16(Render(patch), pcm, peak));
    // The peak is reported even when the mix is refused, but no samples are handed out.
    EXPECT_GT(peak, 1.0);
    EXPECT_TRUE(pcm.empty());
}

// The noise depends on the voice's seed alone, so the same patch gives equal samples down to the
// last bit and another seed gives different ones.
TEST(Synth, NoiseIsTheSameEveryRender) {
    Patch patch;
    patch.voices = {Tone(Wave::Noise, 8000.0, 0.1)};
    EXPECT_EQ(Render(patch), Render(patch));
    Patch other = patch;
    other.voices[0].seed = 2;
    EXPECT_NE(Render(patch), Render(other));
}

TEST(WavFile, HeaderDescribesSixteenBitMono) {
    const std::vector<std::uint8_t> wav = EncodeWav({0, 1, -2, 32767}, 22050);
    ASSERT_EQ(wav.size(), 44u + 8u);
    // Puts four bytes together, low byte first, as the RIFF format stores its numbers.
    auto u32 = [&](std::size_t at) {
        return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | wav[at + 3] << 24;
    };
    auto u16 = [&](std::size_t at) { return wav[at] | wav[at + 1] << 8; };
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // This size leaves out the first eight bytes of the file: 52 - 8 = 44, made of 36 bytes of
    // header and 8 of samples.
    EXPECT_EQ(u32(4), 36 + 8);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u32(16), 16);
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), 22050);
    // 22050 samples of two bytes each. The 2 below is the size of one sample in bytes, the 16 its
    // size in bits.
    EXPECT_EQ(u32(28), 44100);  // bytes per second
    EXPECT_EQ(u16(32), 2);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(u32(40), 8);
    // Samples are stored low byte first in two's complement, so -2 becomes FE FF and 32767 becomes
    // FF 7F.
    EXPECT_EQ(std::vector<std::uint8_t>(wav.begin() + 44, wav.end()),
              (std::vector<std::uint8_t>{0, 0, 1, 0, 0xFE, 0xFF, 0xFF, 0x7F}));
}

TEST(SfxText, ReadsPatchAndVoices) {
    // The second voice comes from [copy], which takes over the settings of the voice before it.
    // The text after the semicolon in the decay line is a comment.
    const Patch p = ParsePatch(
        "; a test blip\n"
        "rate 22050\npeak 0.7\nfade 0.001 0.02\necho 0.1 0.25\n"
        "[voice]\nwave triangle\npitch a4 -> a5 lin 0.1\nattack 0.01\ndecay 0.2 ; short\n"
        "lowpass 4000 -> 500\nresonance 0.4\nvibrato 5 0.5 0.05\n"
        "[copy]\nstart 0.05\npartials 1 1 2.01 0.5\ndetune 6\n");
    EXPECT_EQ(p.sample_rate, 22050);
    EXPECT_DOUBLE_EQ(p.peak, 0.7);
    EXPECT_DOUBLE_EQ(p.fade_out, 0.02);
    EXPECT_DOUBLE_EQ(p.echo_gain, 0.25);
    ASSERT_EQ(p.voices.size(), 2u);
    const Voice& a = p.voices[0];
    EXPECT_EQ(a.wave, Wave::Triangle);
    EXPECT_DOUBLE_EQ(a.pitch.from, 440.0);
    EXPECT_DOUBLE_EQ(a.pitch.to, 880.0);
    EXPECT_EQ(a.pitch.curve, Curve::Linear);
    EXPECT_DOUBLE_EQ(a.pitch.time, 0.1);
    EXPECT_EQ(a.filter.kind, FilterKind::LowPass);
    EXPECT_DOUBLE_EQ(a.filter.cutoff.to, 500.0);
    // The lowpass line names no curve, so its sweep falls back to exponential, while the pitch
    // line asked for lin.
    EXPECT_EQ(a.filter.cutoff.curve, Curve::Exponential);
    EXPECT_DOUBLE_EQ(a.vibrato_delay, 0.05);
    const Voice& b = p.voices[1];  // a copy with its own changes
    EXPECT_EQ(b.wave, Wave::Triangle);
    EXPECT_DOUBLE_EQ(b.envelope.decay, 0.2);
    EXPECT_DOUBLE_EQ(b.start, 0.05);
    // The four numbers are read in pairs that each begin with a frequency ratio, so they make two
    // partials.
    ASSERT_EQ(b.partials.size(), 2u);
    EXPECT_DOUBLE_EQ(b.partials[1].ratio, 2.01);
    EXPECT_DOUBLE_EQ(b.detune_cents, 6.0);
}

TEST(SfxText, NoteNames) {
    struct Case {
        const char* name;
        double hz;
    };
    // Frequencies follow equal temperament from a4 = 440 Hz. c#5 is four semitones higher: 440 *
    // 2^(4/12) = 554.365. A flat is a b after the letter, so bb2 is b flat.
    const Case cases[] = {{"a4", 440.0},     {"a5", 880.0},     {"c4", 261.6256},
                          {"c#5", 554.3653}, {"eb3", 155.5635}, {"bb2", 116.5409}};
    for (const Case& c : cases) {
        double hz = 0.0;
        ASSERT_TRUE(NoteFrequency(c.name, hz)) << c.name;
        EXPECT_NEAR(hz, c.hz, 1e-3) << c.name;
    }
    double hz = 0.0;
    // Three ways to fail: a letter outside the scale, a note without its octave, and a plain
    // number.
    EXPECT_FALSE(NoteFrequency("h4", hz));
    EXPECT_FALSE(NoteFrequency("a", hz));
    EXPECT_FALSE(NoteFrequency("440", hz));
}

TEST(SfxText, ErrorsNameTheLine) {
    struct Case {
        std::string text;
        int line;
        const char* part;
    };
    const Case cases[] = {
        {"wave square\n", 1, "before any [voice]"},
        {"[voice]\nwave organ\n", 2, "unknown wave 'organ'"},
        {"[voice]\n\ndecay -1\n", 3, "cannot be negative"},
        {"[voice]\npitch loud\n", 2, "not a number"},
        {"[voice]\npitch 0\n", 2, "above 0 Hz"},
        {"[copy]\n", 1, "needs a voice before it"},
        {"rate 48000\n[voice]\n", 1, "22050 or 44100"},
        {"[voice]\nattack 0.1 0.2\n", 2, "unexpected '0.2'"},
        {"[voice]\nresonance 1\n", 2, "ring forever"},
        {"[voice]\nsparkle 3\n", 2, "unknown voice setting"},
        {"rate 22050\n", 1, "no [voice]"},
    };
    for (const Case& c : cases) {
        try {
            ParsePatch(c.text);
            // Unlike FAIL, this does not leave the function, so the remaining cases still run.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const SourceError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_NE(e.message().find(c.part), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace karnea::sound
