// music_files_test.cpp -- the built sounds and songs in the runtime folder load in SDL2_mixer.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/midi_file.hpp"

namespace {

// The trailing slash matters: the tests append a bare name and an extension, so "tio" becomes
// ".../dat/tio.mid".
const std::string kDat = std::string(KARNEA_RUNTIME_DIR) + "/dat/";
// clang-format off
const char* const kSongs[] = {"tio", "cats", "1", "2", "end", "help", "victory", "eyeslazer",
                              "newpower", "trueearth", "hito", "hosi"};
const char* const kWaves[] = {"1", "2", "3", "sel", "no", "start", "up", "over", "damage", "energy",
                              "str", "hp", "piano", "bom", "bom2", "bom3", "bom4", "bom5", "bom6", "bom7"};
// clang-format on

// Opens the mixer on the dummy driver once for the whole suite.
class MixerFiles : public testing::Test {
protected:
    // A failed ASSERT returns from this function at once, so the later steps are not run.
    static void SetUpTestSuite() {
        // Must come before SDL_Init, which reads the variable to pick its driver; the final 1
        // overrides a value already set.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // Mix_Init returns a mask of the loaded formats, so the MIDI bit is tested rather than the
        // whole value.
        ASSERT_NE(Mix_Init(MIX_INIT_MID) & MIX_INIT_MID, 0) << Mix_GetError();
        ASSERT_EQ(Mix_SetSoundFonts("/usr/share/sounds/sf2/TimGM6mb.sf2"), 1) << Mix_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
};

TEST_F(MixerFiles, EverySongLoadsAndLastsAtLeast45Seconds) {
    for (const char* name : kSongs) {
        const std::string path = kDat + name + ".mid";
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file) << path << " missing: build the karnea_sound target first";
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                              std::istreambuf_iterator<char>());
        karnea::MidiSong midi;
        std::string error;
        // Fatal, unlike the checks below, because they read what this call puts in `midi`.
        ASSERT_TRUE(karnea::ReadMidi(bytes, midi, error)) << name << ": " << error;
        EXPECT_TRUE(karnea::PlayableMidi(bytes.data(), bytes.size(), error))
            << name << ": " << error;
        EXPECT_EQ(midi.format, 1) << name;
        EXPECT_GE(midi.Seconds(), 45.0) << name;
        for (const karnea::MidiTrack& t : midi.tracks) {
            // With no tracks the body never runs, so tracks[0] is not read from an empty list.
            EXPECT_EQ(t.end_tick, midi.tracks[0].end_tick)
                << name << ": every track ends at the loop point";
        }
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        EXPECT_NE(music, nullptr) << name << ": " << Mix_GetError();
        // EXPECT_NE does not stop the test, and Mix_GetMusicType(nullptr) would ask about the
        // music now playing instead.
        if (music != nullptr) {
            EXPECT_EQ(Mix_GetMusicType(music), MUS_MID) << name;
            Mix_FreeMusic(music);
        }
    }
}

TEST_F(MixerFiles, EveryWaveLoads) {
    for (const char* name : kWaves) {
        const std::string path = kDat + name + ".wav";
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        EXPECT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
        if (chunk != nullptr) {
            // alen counts bytes after conversion to the output format: in 16-bit stereo at 44100
            // Hz, 1000 bytes are 250 frames, under 6 ms.
            EXPECT_GT(chunk->alen, 1000u) << name;
            Mix_FreeChunk(chunk);
        }
    }
}

}  // namespace
