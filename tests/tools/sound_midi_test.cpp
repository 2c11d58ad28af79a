// sound_midi_test.cpp -- the MIDI writer: variable-length numbers, header and track chunks, whole
// songs.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/midi_file.hpp"
#include "tools/sound/midi_file.hpp"
#include "tools/sound/mml.hpp"

namespace karnea::sound {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The song as the game's MIDI reader sees it; a file it refuses fails the test.
MidiSong ReadSong(const Bytes& bytes) {
    MidiSong song;
    std::string error;
    EXPECT_TRUE(ReadMidi(bytes, song, error)) << error;
    return song;
}

// A number and its expected encoding. The cases sit on both sides of the points where one more
// byte is needed, such as 0x7F and 0x80.
struct VarLengthCase {
    std::uint32_t value;
    Bytes bytes;
};

class VarLength : public testing::TestWithParam<VarLengthCase> {};

// The number is cut into groups of seven bits, and the top bit is set on all bytes but the last.
// For example 480 is 3 * 128 + 96, which gives 0x83 and 0x60.
TEST_P(VarLength, EncodesSevenBitsPerByteHighFirst) {
    Bytes out;
    AppendVarLength(out, GetParam().value);
    EXPECT_EQ(out, GetParam().bytes);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, VarLength,
                         testing::Values(VarLengthCase{0x00, {0x00}}, VarLengthCase{0x40, {0x40}},
                                         VarLengthCase{0x7F, {0x7F}}, VarLengthCase{0x80, {0x81, 0x00}},
                                         VarLengthCase{480, {0x83, 0x60}}, VarLengthCase{0x2000, {0xC0, 0x00}},
                                         VarLengthCase{0x3FFF, {0xFF, 0x7F}}, VarLengthCase{0x4000, {0x81, 0x80, 0x00}},
                                         VarLengthCase{0x1FFFFF, {0xFF, 0xFF, 0x7F}},
                                         VarLengthCase{0x200000, {0x81, 0x80, 0x80, 0x00}},
                                         VarLengthCase{0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}}));
// clang-format on

TEST(VarLength, RejectsValuesBeyondFourBytes) {
    Bytes out;
    // Four bytes hold 4 * 7 = 28 bits, so 0x0FFFFFFF is the largest value and this is the next
    // one.
    EXPECT_THROW(AppendVarLength(out, 0x10000000), std::invalid_argument);
}

// Events carry absolute ticks, and the encoder turns them into distances from the event before.
// The track's own end, 960, sets the last distance: 960 - 480 = 480. The chunk length of 14 is 4 +
// 5 + 5 bytes and leaves out the eight bytes of chunk name and length.
TEST(MidiWriter, TrackChunkHoldsDeltasAndEndOfTrack) {
    const MidiTrack track{{NoteOn(0, 0, 60, 100), NoteOff(480, 0, 60)}, 960};
    // clang-format off
    const Bytes expected = {'M', 'T', 'r', 'k', 0, 0, 0, 14,
                            0x00, 0x90, 60, 100,        // delta 0, note on
                            0x83, 0x60, 0x80, 60, 0,    // delta 480, note off
                            0x83, 0x60, 0xFF, 0x2F, 0}; // delta 480, end of track
    // clang-format on
    EXPECT_EQ(EncodeTrack(track), expected);
}

TEST(MidiWriter, HeaderChunkIsFormatOneWithTrackCountAndDivision) {
    // The two empty tracks show that a track without events still gets its end-of-track mark.
    const std::vector<MidiTrack> tracks = {{{}, 0}, {{ProgramChange(0, 9, 0)}, 0}, {{}, 0}};
    const Bytes file = EncodeMidiFile(tracks, 480);
    const Bytes header(file.begin(), file.begin() + 14);
    // The division is stored high byte first: 480 is 0x01E0. The 1 ahead of the track count is the
    // format.
    EXPECT_EQ(header, (Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 3, 0x01, 0xE0}));
    // Three chunks follow: two of 4 bytes (end of track only), one with a program change.
    EXPECT_EQ(file.size(), 14u + (8 + 4) + (8 + 3 + 4) + (8 + 4));
}

TEST(MidiWriter, MetaEventsCarryTheirLength) {
    // The tempo is microseconds per quarter in three bytes, high byte first: 500000 is 0x07A120,
    // or 120 bpm.
    EXPECT_EQ(TempoMeta(0, 500000).bytes, (Bytes{0xFF, 0x51, 3, 0x07, 0xA1, 0x20}));
    // The lower number of the meter is written as a power of two, so the 4 of 3/4 becomes 2.
    EXPECT_EQ(TimeSignatureMeta(0, 3, 4).bytes, (Bytes{0xFF, 0x58, 4, 3, 2, 24, 8}));
    EXPECT_EQ(TrackNameMeta(0, "bass").bytes, (Bytes{0xFF, 0x03, 4, 'b', 'a', 's', 's'}));
    // The status byte joins the kind of message with the channel: 0xB0 and channel 9 make 0xB9.
    EXPECT_EQ(ControlChange(0, 9, 7, 100).bytes, (Bytes{0xB9, 7, 100}));
}

TEST(MidiWriter, RefusesBadInput) {
    // Events must come in tick order, because a distance in the file cannot be negative.
    EXPECT_THROW(EncodeTrack({{NoteOn(480, 0, 60, 1), NoteOn(0, 0, 62, 1)}, 960}),
                 std::invalid_argument);
    // An event at 961 would lie after the track's end at 960 and leave a negative distance to the
    // end mark.
    EXPECT_THROW(EncodeTrack({{NoteOn(961, 0, 60, 1)}, 960}), std::invalid_argument);
    // Channels run from 0 to 15 and keys from 0 to 127, so 16 here and 128 below are the first
    // values outside.
    EXPECT_THROW(NoteOn(0, 16, 60, 1), std::invalid_argument);
    EXPECT_THROW(NoteOn(0, 0, 128, 1), std::invalid_argument);
    // A lower number of 3 is not a power of two and has no encoding.
    EXPECT_THROW(TimeSignatureMeta(0, 4, 3), std::invalid_argument);
}

TEST(SongFile, EveryTrackEndsTogetherAndNotesPair) {
    // Both tracks last two bars: the lead has eight eighths and a whole note, the drums sixteen
    // eighths, each 3840 ticks.
    const Song song = ParseSong(
        "#tempo 150\n"
        "#track lead channel=1 program=80\nl8 [c d e g]2 | c1\n"
        "#track drums channel=10\nl8 [K H S H]4\n");
    const MidiSong midi = ReadSong(SongToMidi(song));
    EXPECT_EQ(midi.format, 1);
    EXPECT_EQ(midi.ticks_per_quarter, 480);
    ASSERT_EQ(midi.tracks.size(), 3u);  // tempo track, lead, drums
    // The karnea:: prefix picks the reader's track type. Plain MidiTrack in this namespace is the
    // writer's.
    for (const karnea::MidiTrack& t : midi.tracks) {
        EXPECT_EQ(t.end_tick, 3840u);
        // Counts open notes in file order. Going below zero means a release without a strike, and
        // a rest at the end means a note left hanging.
        int sounding = 0;
        for (const karnea::MidiEvent& e : t.events) {
            if ((e.status & 0xF0) == 0x90) ++sounding;
            if ((e.status & 0xF0) == 0x80) --sounding;
            EXPECT_GE(sounding, 0);
        }
        EXPECT_EQ(sounding, 0);
    }
    // The 3840 ticks are eight quarters of 0.4 s, so 3.2 s.
    EXPECT_DOUBLE_EQ(midi.Seconds(), 8 * 60.0 / 150.0);
    // The drums go out on channel 10, and a repeated key is released before it strikes again.
    const karnea::MidiTrack& drums = midi.tracks[2];
    bool saw_drum_note = false;
    // Starts at the second event because each one is compared with its predecessor.
    for (std::size_t i = 1; i < drums.events.size(); ++i) {
        const karnea::MidiEvent& e = drums.events[i];
        if ((e.status & 0xF0) == 0x90) {
            saw_drum_note = true;
            EXPECT_EQ(e.status & 0x0F, 9);
        }
        if (drums.events[i - 1].tick == e.tick && (drums.events[i - 1].status & 0xF0) == 0x90) {
            EXPECT_NE(e.status & 0xF0, 0x80) << "note-off after a note-on at tick " << e.tick;
        }
    }
    EXPECT_TRUE(saw_drum_note);
}

TEST(SongFile, TempoTrackHasMeterAndTempoChanges) {
    const Song song = ParseSong("#tempo 100\n#meter 3/4\n#track a channel=1\nc2. | t50 c2.\n");
    const MidiSong midi = ReadSong(SongToMidi(song));
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tempos;
    bool meter = false;
    for (const karnea::MidiEvent& e : midi.tracks[0].events) {
        // Tempo events carry 60,000,000 divided by the bpm: 100 bpm gives 600000 and 50 bpm gives
        // 1200000. The second one falls at tick 1440, after a bar of three quarters.
        if (e.status == 0xFF && e.meta_type == 0x51)
            tempos.push_back({e.tick, (e.data[0] << 16u) | (e.data[1] << 8u) | e.data[2]});
        if (e.status == 0xFF && e.meta_type == 0x58) meter = e.data[0] == 3 && e.data[1] == 2;
    }
    EXPECT_TRUE(meter);
    EXPECT_EQ(tempos,
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 600000}, {1440, 1200000}}));
    // Three quarters of 0.6 s, then three of 1.2 s, so the reader has to apply each tempo from its
    // own tick on.
    EXPECT_DOUBLE_EQ(midi.Seconds(), 1.8 + 3.6);
}

TEST(MidiReader, TimesALongSongWithoutOverflow) {
    // 100 bars at 50 bpm: tick counts times microseconds run far past 32 bits.
    const Song song = ParseSong("#tempo 50\n#track a channel=1\n[c1 |]100\n");
    // 400 quarters of 1.2 s. In the file that is 192000 ticks at 1200000 microseconds per quarter,
    // a product of about 230 billion, while 32 bits end near 4.3 billion.
    EXPECT_DOUBLE_EQ(song.Seconds(), 480.0);
    EXPECT_NEAR(ReadSong(SongToMidi(song)).Seconds(), 480.0, 1e-9);
}

TEST(MidiReader, RejectsATruncatedFile) {
    Bytes file = SongToMidi(ParseSong("#track a channel=1\nc1\n"));
    // The track chunk still states its old length, so it now claims one byte more than the file
    // holds.
    file.pop_back();
    MidiSong song;
    std::string error;
    EXPECT_FALSE(ReadMidi(file, song, error));
    EXPECT_EQ(error, "a chunk runs past the end of the file");
}

}  // namespace
}  // namespace karnea::sound
