// sound_mml_test.cpp -- the MML parser: notes, lengths, ties, loops and phrases to exact events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/sound/mml.hpp"
#include "tools/sound/source_error.hpp"

namespace karnea::sound {
namespace {

// A one-track song in 4/4 around the given music.
std::string OneTrack(const std::string& music) { return "#track t channel=1\n" + music + "\n"; }

// Ticks are 480 to the quarter. Music that sets nothing starts in octave 4 with quarter notes,
// velocity 100 and full gate, so a plain c is {0, 480, 60, 100}. The cases fill whole bars, often
// with rests, because the parser refuses a track that ends inside a bar.
struct NoteCase {
    const char* name;
    std::string music;
    // The length is what sounds, not what the note takes up in the bar. With q4 a quarter sounds
    // for 240 ticks, yet the next note still starts at 480.
    std::vector<NoteEvent> notes;  // tick, sounding length, key, velocity
};

class MmlNotes : public testing::TestWithParam<NoteCase> {};

// Some cases worth tracing: two dots add a half and a quarter of the length, so d4.. is 480 + 240
// + 120 = 840. In c&c under q4 the first part stays whole and the last is halved, 480 + 240 = 720.
// [c : d]3 plays c d c d c, since the last pass leaves at the colon. [c >]4 climbs 60, 72, 84, 96,
// because the octave is not reset between passes.
TEST_P(MmlNotes, BecomeExactEvents) {
    const Song song = ParseSong(OneTrack(GetParam().music));
    // Must stop the test when it fails, as the next line reads the first track.
    ASSERT_EQ(song.tracks.size(), 1u);
    // The comparison takes in the order of events too, so notes of a chord are expected in a fixed
    // order at their shared tick.
    EXPECT_EQ(song.tracks[0].notes, GetParam().notes);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, MmlNotes,
    testing::Values(
        NoteCase{"QuartersFromMiddleC", "c d e f", {{0, 480, 60, 100}, {480, 480, 62, 100}, {960, 480, 64, 100}, {1440, 480, 65, 100}}},
        NoteCase{"LengthsAndOctave", "o5 c2 d8 e16 f32 r32 r8 r8",
                 {{0, 960, 72, 100}, {960, 240, 74, 100}, {1200, 120, 76, 100}, {1320, 60, 77, 100}}},
        NoteCase{"Dots", "c4. d4.. e8.", {{0, 720, 60, 100}, {720, 840, 62, 100}, {1560, 360, 64, 100}}},
        NoteCase{"Accidentals", "c+ d- e# b--", {{0, 480, 61, 100}, {480, 480, 61, 100}, {960, 480, 65, 100}, {1440, 480, 69, 100}}},
        NoteCase{"OctaveSteps", "o3 c > c < < c r", {{0, 480, 48, 100}, {480, 480, 60, 100}, {960, 480, 36, 100}}},
        NoteCase{"DefaultLength", "l8 c c4 c r2", {{0, 240, 60, 100}, {240, 480, 60, 100}, {720, 240, 60, 100}}},
        NoteCase{"DottedDefaultLength", "l8. c c c c r8 r8", {{0, 360, 60, 100}, {360, 360, 60, 100}, {720, 360, 60, 100}, {1080, 360, 60, 100}}},
        NoteCase{"Triplets", "l12 c d e f2.", {{0, 160, 60, 100}, {160, 160, 62, 100}, {320, 160, 64, 100}, {480, 1440, 65, 100}}},
        NoteCase{"TieJoinsSamePitch", "c4&c8 d8 e2", {{0, 720, 60, 100}, {720, 240, 62, 100}, {960, 960, 64, 100}}},
        NoteCase{"TieAcrossBarCheck", "c1 & | c2 r2", {{0, 2880, 60, 100}}},
        NoteCase{"ExtensionCaret", "c4^8^16 r16 r2", {{0, 840, 60, 100}}},
        NoteCase{"ChordSharesLength", "{c e g}2 c2", {{0, 960, 60, 100}, {0, 960, 64, 100}, {0, 960, 67, 100}, {960, 960, 60, 100}}},
        NoteCase{"ChordOctaveIsLocal", "o4 {a > c e}2 a2", {{0, 960, 69, 100}, {0, 960, 72, 100}, {0, 960, 76, 100}, {960, 960, 69, 100}}},
        NoteCase{"ChordTieInAnyOrder", "{c e}2 & {e c}2", {{0, 1920, 60, 100}, {0, 1920, 64, 100}}},
        NoteCase{"GateShortens", "q4 c d q8 e f", {{0, 240, 60, 100}, {480, 240, 62, 100}, {960, 480, 64, 100}, {1440, 480, 65, 100}}},
        NoteCase{"GateOnlyOnLastTiedPart", "q4 c&c r2", {{0, 720, 60, 100}}},
        NoteCase{"RestsAdvance", "c r8 d8 r2", {{0, 480, 60, 100}, {720, 240, 62, 100}}},
        NoteCase{"VelocityHoldsUntilChanged", "v80 c d v127 e f", {{0, 480, 60, 80}, {480, 480, 62, 80}, {960, 480, 64, 127}, {1440, 480, 65, 127}}},
        NoteCase{"TiedNoteKeepsFirstVelocity", "v70 c2 & v120 c2", {{0, 1920, 60, 70}}},
        NoteCase{"Transpose", "k2 c k-1 c k+12 c k0 c", {{0, 480, 62, 100}, {480, 480, 59, 100}, {960, 480, 72, 100}, {1440, 480, 60, 100}}},
        NoteCase{"DrumsIgnoreTranspose", "k5 l8 K S H O K S H O", {{0, 240, 36, 100}, {240, 240, 38, 100}, {480, 240, 42, 100}, {720, 240, 46, 100},
                                                                    {960, 240, 36, 100}, {1200, 240, 38, 100}, {1440, 240, 42, 100}, {1680, 240, 46, 100}}},
        NoteCase{"LoopRepeats", "[c d]2", {{0, 480, 60, 100}, {480, 480, 62, 100}, {960, 480, 60, 100}, {1440, 480, 62, 100}}},
        NoteCase{"LoopDefaultsToTwice", "l2 [c]", {{0, 960, 60, 100}, {960, 960, 60, 100}}},
        NoteCase{"NestedLoops", "l8 [c [d]3]2", {{0, 240, 60, 100}, {240, 240, 62, 100}, {480, 240, 62, 100}, {720, 240, 62, 100},
                                                 {960, 240, 60, 100}, {1200, 240, 62, 100}, {1440, 240, 62, 100}, {1680, 240, 62, 100}}},
        NoteCase{"BreakLeavesOnLastPass", "[c : d]3 r r r", {{0, 480, 60, 100}, {480, 480, 62, 100}, {960, 480, 60, 100}, {1440, 480, 62, 100}, {1920, 480, 60, 100}}},
        NoteCase{"StateCarriesAcrossPasses", "l8 o4 [c >]4 r2", {{0, 240, 60, 100}, {240, 240, 72, 100}, {480, 240, 84, 100}, {720, 240, 96, 100}}}),
    [](const testing::TestParamInfo<NoteCase>& param_info) { return param_info.param.name; });
// clang-format on

TEST(MmlSong, PhrasesExpandInPlace) {
    // The phrase up fills half a bar with four eighths, bar uses it twice, and the track plays bar
    // twice, which makes 16 notes. The closing < in up takes back its >, so the next use starts in
    // the same octave.
    const Song song = ParseSong(
        "#define up\nc8 e8 g8 > c8 <\n"
        "#define bar\n$up $up\n"
        "#track t channel=2 program=33\n$bar | $bar\n");
    const SongTrack& t = song.tracks[0];
    ASSERT_EQ(t.notes.size(), 16u);
    // The fourth eighth starts at 3 * 240 = 720 and is the c above, key 72.
    EXPECT_EQ(t.notes[3], (NoteEvent{720, 240, 72, 100}));
    // The last note starts at 15 * 240 = 3600 and has the same key as the fourth, which shows that
    // the octave did not drift over the four uses.
    EXPECT_EQ(t.notes[15], (NoteEvent{3600, 240, 72, 100}));
    // The source counts channels from 1, the song stores them from 0. The program number is kept
    // as written.
    EXPECT_EQ(t.channel, 1);
    EXPECT_EQ(t.program, 33);
    EXPECT_EQ(t.length, 3840u);
}

TEST(MmlSong, DrumLettersCanBeRedefined) {
    // Q has no drum of its own until it is defined here, while K replaces its usual key 36 with
    // 35.
    const Song song = ParseSong("#drum Q 57\n#drum K 35\n#track d channel=10\nQ K r2\n");
    ASSERT_EQ(song.tracks[0].notes.size(), 2u);
    EXPECT_EQ(song.tracks[0].notes[0].key, 57);
    EXPECT_EQ(song.tracks[0].notes[1].key, 35);
    EXPECT_EQ(song.tracks[0].channel, 9);
}

TEST(MmlSong, MeterSetsTheBar) {
    // The bar check after three quarters passes only because the meter makes the bar 3 * 480 =
    // 1440 ticks. In 4/4 the same text would be an error.
    const Song song = ParseSong("#meter 3/4\n#track t channel=1\nc d e | f2.\n");
    EXPECT_EQ(song.BarTicks(), 1440u);
    EXPECT_EQ(song.Length(), 2880u);
}

TEST(MmlSong, ControlsProgramsAndTempoChanges) {
    // The tempo change stands in track a but counts for the whole song. Track b rests for two bars
    // because tracks must be equally long.
    const Song song = ParseSong(
        "#tempo 120\n#track a channel=1\nc1 | t60 @40 y11,90 c1\n#track b channel=2\nr1 r1\n");
    // Program changes share one list with the controllers, marked by kProgram in place of a
    // controller number. Two events on the same tick keep the order of the source.
    const std::vector<ControlEvent> expected = {{1920, ControlEvent::kProgram, 40}, {1920, 11, 90}};
    EXPECT_EQ(song.tracks[0].controls, expected);
    // The first entry is the tempo from the header, the second the t60 at the start of bar 2.
    ASSERT_EQ(song.tempos.size(), 2u);
    EXPECT_EQ(song.tempos[1].tick, 1920u);
    // Bar 1 at 120 bpm is 2 s, bar 2 at 60 bpm is 4 s.
    EXPECT_DOUBLE_EQ(song.SecondsAt(1920), 2.0);
    EXPECT_DOUBLE_EQ(song.Seconds(), 6.0);
}

TEST(MmlSong, TitleAndTrackSettings) {
    const Song song = ParseSong(
        "#title Night Flight\n#track lead channel=3 program=81 volume=90 pan=20 reverb=70 chorus=10\nc1\n");
    EXPECT_EQ(song.title, "Night Flight");
    const SongTrack& t = song.tracks[0];
    EXPECT_EQ(t.name, "lead");
    // Channel 3 of the source is stored as 2. The settings below keep their written values.
    EXPECT_EQ(t.channel, 2);
    EXPECT_EQ(t.volume, 90);
    EXPECT_EQ(t.pan, 20);
    EXPECT_EQ(t.reverb, 70);
    EXPECT_EQ(t.chorus, 10);
}

struct ErrorCase {
    const char* name;
    std::string text;
    int line;
    std::string message_part;
};

class MmlErrors : public testing::TestWithParam<ErrorCase> {};

// Some cases rest on arithmetic. c7 fails because 1920 / 7 is not whole. c64 is 30 ticks, so its
// dots add 15 and then 7.5, which cannot be stored. o9 g is key 127, so g+ would be 128, one above
// the MIDI range.
TEST_P(MmlErrors, NameTheLine) {
    try {
        ParseSong(GetParam().text);
        // Reached when the parser accepts the faulty text, so a missing error fails the case as
        // well.
        FAIL() << "no error for " << GetParam().text;
    } catch (const SourceError& e) {
        // The line is checked apart from the message, so that a right message at a wrong place
        // still fails.
        EXPECT_EQ(e.line(), GetParam().line) << e.what();
        // Looks for a part of the message, which leaves the wording around it free to change.
        EXPECT_NE(e.message().find(GetParam().message_part), std::string::npos) << e.what();
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, MmlErrors,
    testing::Values(
        ErrorCase{"UnknownCommand", "#track t channel=1\nc d\ne x f\n", 3, "unknown command 'x'"},
        ErrorCase{"BarCheckOffTheBar", "#track t channel=1\nc d e |\nf\n", 2, "bar check"},
        ErrorCase{"OpenLoop", "#track t channel=1\nc1\n[c d\ne f\n", 3, "without its ']'"},
        ErrorCase{"StrayClose", "#track t channel=1\nc1 ]\n", 2, "']' without its '['"},
        ErrorCase{"BreakOutsideLoop", "#track t channel=1\nc1 :\n", 2, "outside a loop"},
        ErrorCase{"TieToOtherNote", "#track t channel=1\nc2 &\nd2\n", 3, "same note"},
        ErrorCase{"TieIntoRest", "#track t channel=1\nc2 & r2\n", 2, "not a rest"},
        ErrorCase{"TieAtEnd", "#track t channel=1\nr2\nc2 &\n", 3, "nothing to join"},
        ErrorCase{"LengthNotWholeTicks", "#track t channel=1\nc7\n", 2, "not a whole number of ticks"},
        ErrorCase{"TooManyDots", "#track t channel=1\nc64...\n", 2, "too many dots"},
        ErrorCase{"NoteAboveRange", "#track t channel=1\no9 g+1\n", 2, "MIDI range"},
        ErrorCase{"VelocityZero", "#track t channel=1\nv0 c1\n", 2, "velocity 0"},
        ErrorCase{"UnknownDrum", "#track t channel=10\nQ1\n", 2, "no drum for letter Q"},
        ErrorCase{"EmptyChord", "#track t channel=1\n{}1\n", 2, "empty chord"},
        ErrorCase{"ChordTwice", "#track t channel=1\n{c c}1\n", 2, "same key twice"},
        ErrorCase{"UnknownPhrase", "#track t channel=1\n$nothere\n", 2, "no phrase named nothere"},
        ErrorCase{"PhraseUsesItself", "#define a\nc $a\n#track t channel=1\n$a\n", 2, "nest too deep"},
        ErrorCase{"ErrorInsidePhrase", "#define riff\nc d\ne z\n#track t channel=1\n$riff\n", 3, "unknown command 'z'"},
        ErrorCase{"MusicBeforeTrack", "; a song\nc d e f\n#track t channel=1\nc1\n", 2, "outside a #track"},
        ErrorCase{"TrackWithoutChannel", "#track t program=3\nc1\n", 1, "needs channel"},
        ErrorCase{"ChannelOutOfRange", "#track t channel=17\nc1\n", 1, "channel 17 is outside 1..16"},
        ErrorCase{"UnknownDirective", "#tune 5\n", 1, "unknown directive #tune"},
        ErrorCase{"TrackEndsInsideBar", "#track t channel=1\nc1\nc4\n", 3, "ticks into a bar"},
        ErrorCase{"TracksOfUnequalLength", "#track a channel=1\nc1 c1\n#track b channel=2\nc1\n", 4, "1 bars long"},
        ErrorCase{"NoTrack", "#tempo 100\n", 1, "no #track"}),
    [](const testing::TestParamInfo<ErrorCase>& param_info) { return param_info.param.name; });
// clang-format on

}  // namespace
}  // namespace karnea::sound
