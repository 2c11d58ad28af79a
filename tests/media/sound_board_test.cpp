// sound_board_test.cpp -- per-channel queues: waves wait their turn, channels play side by side.
#include "media/sound_board.hpp"

#include <gtest/gtest.h>

#include "tests/media/fake_audio.hpp"

namespace karnea {
namespace {

using fakes::FakeMixer;
using Played = std::vector<std::pair<int, std::string>>;

// The mixer knows seven waves under "dat/". Names such as gone.wav are left out on purpose, so a
// test that needs a failed load simply asks for one of them.
class SoundBoardTest : public ::testing::Test {
protected:
    SoundBoardTest() {
        for (const char* name :
             {"1.wav", "3.wav", "energy.wav", "str.wav", "hp.wav", "damage.wav", "piano.wav"})
            mixer.files.insert(std::string("dat/") + name);
    }
    FakeMixer mixer;
    // Declared after mixer because members are built in declaration order and the board is
    // constructed from the mixer.
    SoundBoard board{mixer, "dat"};
};

TEST_F(SoundBoardTest, TwoWavesOnOneChannelPlayOneAfterTheOther) {
    board.PlaySound(1, "energy.wav");
    board.PlaySound(1, "str.wav");
    EXPECT_EQ(mixer.Played(), (Played{{1, "dat/energy.wav"}}));
    EXPECT_EQ(board.Queued(1), 1u);

    // The fake channel must go idle before the report: a report for a channel that still plays
    // starts nothing, so without this line str.wav would stay queued.
    mixer.SetIdle(1);
    board.OnChannelFinished(1);
    EXPECT_EQ(mixer.Played(), (Played{{1, "dat/energy.wav"}, {1, "dat/str.wav"}}));
    EXPECT_EQ(board.Queued(1), 0u);

    mixer.SetIdle(1);
    board.OnChannelFinished(1);  // nothing left to play
    EXPECT_EQ(mixer.plays.size(), 2u);
}

TEST_F(SoundBoardTest, StaleFinishedReportDoesNotCutAPlayingWave) {
    board.PlaySound(2, "damage.wav");
    board.PlaySound(2, "hp.wav");
    // No SetIdle comes first, so the board has to check the channel itself instead of believing
    // the report.
    board.OnChannelFinished(2);  // channel 2 still plays damage.wav
    EXPECT_EQ(mixer.Played(), (Played{{2, "dat/damage.wav"}}));
    EXPECT_EQ(board.Queued(2), 1u);
}

TEST_F(SoundBoardTest, OtherChannelsPlayAtOnceWhileChannelZeroIsBusy) {
    board.PlaySound(0, "damage.wav");
    board.PlaySound(3, "piano.wav");
    board.PlaySound(1, "energy.wav");
    EXPECT_EQ(mixer.Played(),
              (Played{{0, "dat/damage.wav"}, {3, "dat/piano.wav"}, {1, "dat/energy.wav"}}));
    for (int ch : {0, 1, 3}) EXPECT_EQ(board.Queued(ch), 0u);
}

TEST_F(SoundBoardTest, IdleChannelPlaysAtOnceAgain) {
    board.PlaySound(0, "3.wav");
    mixer.SetIdle(0);  // finished; its report has not been handled yet
    board.PlaySound(0, "3.wav");
    EXPECT_EQ(mixer.Played(), (Played{{0, "dat/3.wav"}, {0, "dat/3.wav"}}));
    board.OnChannelFinished(0);  // the late report finds the channel busy again
    EXPECT_EQ(mixer.plays.size(), 2u);
}

TEST_F(SoundBoardTest, QueueKeepsMovingWhenAFinishedReportIsLost) {
    board.PlaySound(1, "energy.wav");
    board.PlaySound(1, "str.wav");
    mixer.SetIdle(1);  // energy.wav ended, but no report arrives
    // This request finds the channel idle with str.wav still waiting. The older wave starts and
    // hp.wav takes its place in the queue, so the order of requests holds and Queued(1) stays at
    // 1.
    board.PlaySound(1, "hp.wav");
    EXPECT_EQ(mixer.Played(), (Played{{1, "dat/energy.wav"}, {1, "dat/str.wav"}}));
    EXPECT_EQ(board.Queued(1), 1u);
    mixer.SetIdle(1);
    board.OnChannelFinished(1);
    EXPECT_EQ(mixer.Played().back(), (std::pair<int, std::string>{1, "dat/hp.wav"}));
}

TEST_F(SoundBoardTest, EachFileIsLoadedOnce) {
    for (int ch = 0; ch < SoundBoard::kChannels; ++ch) board.Preload(ch, "1.wav");
    EXPECT_TRUE(mixer.plays.empty());  // preloading plays nothing
    for (int i = 0; i < 3; ++i) board.PlaySound(i, "1.wav");
    board.PlaySound(0, "3.wav");
    board.PlaySound(1, "3.wav");
    // Both files appear once although 1.wav was asked for on every channel and then played three
    // times: loaded waves are shared between channels, not kept per channel.
    EXPECT_EQ(mixer.loads, (std::vector<std::string>{"dat/1.wav", "dat/3.wav"}));
    // Only the three 1.wav requests have started. Channels 0 and 1 are still busy with them, so
    // both 3.wav requests wait, though the file was loaded when it was requested.
    EXPECT_EQ(mixer.plays.size(), 3u);
}

TEST_F(SoundBoardTest, MissingFileIsSilenceAndIsLookedForAgainLater) {
    board.PlaySound(0, "gone.wav");
    board.PlaySound(0, "gone.wav");
    EXPECT_TRUE(mixer.plays.empty());
    EXPECT_EQ(board.Queued(0), 0u);
    EXPECT_EQ(mixer.loads.size(), 2u);  // one attempt per request, not cached

    mixer.files.insert("dat/gone.wav");
    board.PlaySound(0, "gone.wav");
    EXPECT_EQ(mixer.Played(), (Played{{0, "dat/gone.wav"}}));

    // Channel 0 is busy with gone.wav here, so a count of 0 shows that the failed load dropped the
    // request before it reached the queue.
    board.PlaySound(0, "lost.wav");  // a missing file behind a busy channel queues nothing
    EXPECT_EQ(board.Queued(0), 0u);
}

TEST_F(SoundBoardTest, OutOfRangeChannelsAreIgnored) {
    for (int ch : {-1, 5, 100}) {
        SCOPED_TRACE(ch);
        board.PlaySound(ch, "3.wav");
        board.Preload(ch, "3.wav");
        board.OnChannelFinished(ch);
        // Queued must answer 0 for a bad channel too, rather than index a queue that does not
        // exist.
        EXPECT_EQ(board.Queued(ch), 0u);
    }
    EXPECT_TRUE(mixer.loads.empty());
    EXPECT_TRUE(mixer.plays.empty());
}

}  // namespace
}  // namespace karnea
