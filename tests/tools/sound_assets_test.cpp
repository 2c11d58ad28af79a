// sound_assets_test.cpp -- every sound and song source of the game compiles and meets its brief.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/sound/mml.hpp"
#include "tools/sound/sfx_text.hpp"
#include "tools/sound/synth.hpp"

namespace karnea::sound {
namespace {

// The path is built from KARNEA_SOURCE_DIR, so the tests find the sources whatever directory they
// are started from.
std::string ReadSource(const std::string& relative) {
    std::ifstream file(std::string(KARNEA_SOURCE_DIR) + "/assets/sound/" + relative,
                       std::ios::binary);
    // A file that does not open is reported here without ending the test. The text then comes back
    // empty and still goes on to the parser.
    EXPECT_TRUE(file) << relative;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// One effect as 16-bit samples. The rate must be set before any of the measures is used, because
// all of them divide by it.
struct Rendered {
    std::vector<std::int16_t> pcm;
    int rate = 0;
    double peak = 0.0;
    double Seconds() const { return static_cast<double>(pcm.size()) / rate; }
    // Adds the squared samples, scaled to -1..1, and divides by the rate, which gives mean power
    // times duration. A steady half-scale signal of two seconds yields 0.25 * 2 = 0.5, so a longer
    // sound counts for more at the same loudness.
    double Energy() const {
        double sum = 0.0;
        for (std::int16_t s : pcm) sum += (s / 32768.0) * (s / 32768.0);
        return sum / rate;
    }
    // Serves as a rough measure of pitch: a plain tone changes sign twice per cycle, so 100 Hz
    // gives about 200. Zero samples count as positive.
    double CrossingsPerSecond() const {
        int n = 0;
        for (std::size_t i = 1; i < pcm.size(); ++i) n += (pcm[i - 1] < 0) != (pcm[i] < 0);
        return n / Seconds();
    }
};

// Takes an effect from text to samples. When the mix clips, ToPcm16 returns false and leaves the
// samples empty, so a caller must check for that before touching them.
Rendered RenderEffect(const std::string& name) {
    const Patch patch = ParsePatch(ReadSource("sfx/" + name + ".sfx"));
    Rendered r;
    r.rate = patch.sample_rate;
    EXPECT_TRUE(ToPcm16(Render(patch), r.pcm, r.peak)) << name << " clips";
    return r;
}

struct EffectCase {
    const char* name;
    double min_seconds;
    double max_seconds;
};

class SoundEffect : public testing::TestWithParam<EffectCase> {};

TEST_P(SoundEffect, IsShortLoudEnoughAndClickFree) {
    const EffectCase& c = GetParam();
    const Rendered r = RenderEffect(c.name);
    // This has to stop the test, since front() and back() below are undefined on an empty vector.
    ASSERT_FALSE(r.pcm.empty());
    EXPECT_GE(r.Seconds(), c.min_seconds);
    EXPECT_LE(r.Seconds(), c.max_seconds);
    EXPECT_GE(r.peak, 0.4) << "too quiet to hear over the music";
    EXPECT_LE(r.peak, 0.95) << "no headroom";
    // One step of 16-bit sound is allowed at either end, which leaves room for rounding but not
    // for an audible jump.
    EXPECT_LE(std::abs(r.pcm.front()), 1);
    EXPECT_LE(std::abs(r.pcm.back()), 1);
    // The last millisecond only fades: nothing loud is cut off.
    const std::size_t tail = static_cast<std::size_t>(r.rate / 1000);
    // At 44100 Hz the tail is 44 samples, at 22050 Hz it is 22. The limit of 3000 is about 9
    // percent of full scale.
    for (std::size_t i = r.pcm.size() - tail; i < r.pcm.size(); ++i)
        EXPECT_LT(std::abs(r.pcm[i]), 3000) << c.name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Game, SoundEffect,
    testing::Values(EffectCase{"1", 0.05, 0.3}, EffectCase{"2", 0.05, 0.5}, EffectCase{"3", 0.02, 0.2},
                    EffectCase{"sel", 0.02, 0.2}, EffectCase{"no", 0.05, 0.4}, EffectCase{"start", 0.8, 1.3},
                    EffectCase{"up", 0.2, 0.8}, EffectCase{"over", 1.0, 2.5}, EffectCase{"damage", 0.1, 0.5},
                    EffectCase{"energy", 0.15, 0.8}, EffectCase{"str", 0.15, 0.8}, EffectCase{"hp", 0.15, 1.2},
                    EffectCase{"piano", 1.5, 2.0}, EffectCase{"bom", 0.1, 0.4}, EffectCase{"bom2", 0.3, 1.2},
                    EffectCase{"bom3", 0.3, 1.2}, EffectCase{"bom4", 0.2, 1.0}, EffectCase{"bom5", 0.5, 1.5},
                    EffectCase{"bom6", 0.8, 2.0}, EffectCase{"bom7", 1.5, 3.0}),
    [](const testing::TestParamInfo<EffectCase>& param_info) { return std::string("sfx_") + param_info.param.name; });
// clang-format on

// The level-up sound grows with the level bonus; the files in the order of their tiers.
TEST(SoundEffects, ExplosionsGrowHeavierByBonusTier) {
    const char* const tiers[] = {"bom", "bom4", "bom3", "bom2", "bom5", "bom6", "bom7"};
    Rendered previous;
    for (const char* name : tiers) {
        const Rendered r = RenderEffect(name);
        // The first tier has no predecessor, which shows as an empty sample list.
        if (!previous.pcm.empty()) {
            EXPECT_GT(r.Seconds(), previous.Seconds()) << name;
            // The factor compounds over the six steps: 1.3 to the sixth is about 4.8, so bom7
            // carries at least that many times the energy of bom.
            EXPECT_GT(r.Energy(), previous.Energy() * 1.3) << name;
        }
        previous = r;
    }
    // Compared per second and not as plain counts, because bom7 is also the longest and would
    // gather more crossings by its length.
    EXPECT_LT(RenderEffect("bom7").CrossingsPerSecond(),
              RenderEffect("bom").CrossingsPerSecond() / 3)
        << "bom7 is deep";
}

class GameSong : public testing::TestWithParam<const char*> {};

TEST_P(GameSong, LoopsLongEnoughWithABand) {
    const Song song = ParseSong(ReadSource(std::string("music/") + GetParam() + ".mml"));
    EXPECT_GE(song.Seconds(), 45.0);
    EXPECT_LE(song.Seconds(), 240.0);
    // A whole number of bars lets the loop come back on a bar line. In 4/4 a bar is 1920 ticks.
    EXPECT_EQ(song.Length() % song.BarTicks(), 0u);
    EXPECT_GE(song.tracks.size(), 4u) << "lead, bass, drums and harmony at least";
    bool drums = false;
    for (const SongTrack& t : song.tracks) {
        EXPECT_FALSE(t.notes.empty()) << t.name;
        // Channels are stored from 0, so 9 here is the MIDI percussion channel, number 10 in the
        // song source.
        if (t.channel == 9) drums = true;
    }
    EXPECT_TRUE(drums) << "no drum track on channel 10";
}

// Two notes of one key overlapping on one channel would cut each other short.
TEST_P(GameSong, NoKeyOverlapsItselfOnAChannel) {
    const Song song = ParseSong(ReadSource(std::string("music/") + GetParam() + ".mml"));
    // Grouping by channel and key, not by track, also catches two tracks that share a channel and
    // strike the same key.
    std::map<std::pair<int, int>, std::vector<NoteEvent>> by_key;
    for (const SongTrack& t : song.tracks) {
        for (const NoteEvent& n : t.notes) by_key[{t.channel, n.key}].push_back(n);
    }
    for (auto& [where, notes] : by_key) {
        // Notes were appended track after track, so they are not yet in time order when tracks
        // share a channel.
        std::sort(notes.begin(), notes.end(),
                  [](const NoteEvent& a, const NoteEvent& b) { return a.tick < b.tick; });
        // Checking neighbours is enough: if no note starts before the one ahead of it ends, no two
        // in the list overlap.
        for (std::size_t i = 1; i < notes.size(); ++i) {
            // Touching is allowed: a note at tick 0 of length 480 may be followed by one at 480,
            // but not at 479.
            EXPECT_GE(notes[i].tick, notes[i - 1].tick + notes[i - 1].length)
                << "channel " << where.first + 1 << " key " << where.second << " at tick "
                << notes[i].tick;
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Game, GameSong,
                         testing::Values("tio", "cats", "1", "2", "end", "help", "victory", "eyeslazer", "newpower",
                                         "trueearth", "hito", "hosi"),
                         [](const testing::TestParamInfo<const char*>& param_info) {
                             // The prefix must become a std::string first, because two character
                             // pointers cannot be added.
                             return std::string("song_") + param_info.param;
                         });
// clang-format on

}  // namespace
}  // namespace karnea::sound
