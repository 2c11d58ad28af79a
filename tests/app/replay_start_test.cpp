// replay_start_test.cpp -- the boxes a recording began under, as a replay's header keeps them.
#include <gtest/gtest.h>

#include "app/replay.hpp"
#include "app/ticks.hpp"
#include "platform/font.hpp"
#include "tests/support/fakes.hpp"
#include "tests/support/null_window.hpp"

namespace karnea {
namespace {

const std::string kHead = "karnea6-replay 1\nseed 7\nclock virtual\nmy hp 3\n";
const std::string kEvents = "0 check 0000000000000001\n5 key down 13\n9 end 0000000000000002\n";

TEST(ReplayStart, StartUpBoxesReadBackInOrderAndTheRunsHeaderIgnoresThem) {
    const std::string text = kHead +
                             "startup-box \"dat/my.dat: I/O error: line 5: \\\"x\\\"\\r(kept)\"\n"
                             "startup-box \"cg/r2.jpg: cannot open\"\n" +
                             kEvents;
    Replay r;
    std::string error;
    ASSERT_TRUE(ParseReplay(text, r, error)) << error;
    EXPECT_EQ(r.startup_boxes,
              (std::vector<std::string>{"dat/my.dat: I/O error: line 5: \"x\"\r(kept)",
                                        "cg/r2.jpg: cannot open"}));
    // The same r is parsed into again, so an empty list also shows that ParseReplay drops the two
    // boxes left from the first text.
    ASSERT_TRUE(ParseReplay(kHead + kEvents, r, error)) << error;
    EXPECT_TRUE(r.startup_boxes.empty()) << "a replay without the lines began under none";
    ReplayInfo info;
    EXPECT_TRUE(ReadReplayInfo(text, info, error)) << error;
}

// Every box open when the recording begins is kept, start-up's and one shown after it (as the
// second copy's note is), and a played-back front end opens them again for the keys to answer.
TEST(ReplayStart, TheBoxesOpenAtTheRecordingsStartAreKeptAndAnsweredAgain) {
    FontLibrary fonts(std::string(KARNEA_FONT_DIR) + "/ipagp.ttf",
                      std::string(KARNEA_FONT_DIR) + "/ipag.ttf");
    testing::RecordingMedia media;
    testing::NullWindow port;
    VirtualClock clock;
    // The data folder does not exist, so FormCreate meets missing files and opens the boxes this
    // case needs.
    FrontEnd fe("/nonexistent", media, clock, &fonts, port);
    fe.FormCreate(5);
    fe.ShowMessage("Another copy", MessageButtons::kOk, nullptr);
    ReplayRecorder recorder(fe, false);
    recorder.Start(5);
    fe.SetObserver(&recorder);
    VirtualTicks ticks(clock);
    // A key for each box (the records, four pictures, the note), then the game's Enter twice.
    for (int i = 0; i < 8; ++i) {
        fe.KeyDown(kKeyEnter);
        fe.KeyUp(kKeyEnter);
        ticks.RunTicks(fe, 3);
    }
    ticks.RunTicks(fe, 40);
    recorder.Finish();
    ASSERT_FALSE(fe.screen().Visible(Ctl::start_box)) << "the run began";

    Replay replay;
    std::string error;
    ASSERT_TRUE(ParseReplay(recorder.text(), replay, error)) << error;
    // One for the records, four for the pictures and one for the note, which is last because it
    // was shown last.
    ASSERT_EQ(replay.startup_boxes.size(), 6u);
    EXPECT_NE(replay.startup_boxes[0].find("dat/my.dat"), std::string::npos);
    EXPECT_NE(replay.startup_boxes[1].find("cg/r1.jpg"), std::string::npos);
    EXPECT_EQ(replay.startup_boxes[5], "Another copy");

    ReplayClock replay_clock(replay);
    FrontEnd played("/nonexistent", media, replay_clock, &fonts, port);
    played.PlayBack();
    played.FormCreate(replay.seed);
    // The folder is missing here too, so FormCreate could raise the same boxes afresh. With
    // PlayBack called before it none is open, and the ones answered during the replay come from
    // its header.
    EXPECT_EQ(played.OpenMessage(), nullptr) << "none of today's";
    BareTicks bare;
    const PlaybackResult result = PlayReplay(played, replay_clock, bare, replay);
    EXPECT_EQ(result.status, PlaybackResult::Status::kMatched) << "at tick " << result.tick;
    EXPECT_EQ(result.tick, recorder.tick());
}

TEST(ReplayStart, AStartUpBoxUnquotedOrAmongTheEventsIsRefused) {
    struct Case {
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {kHead + "startup-box no quotes\n" + kEvents, "line 5: expected startup-box \"TEXT\""},
        {kHead + "startup-box \"open\n" + kEvents, "line 5: expected startup-box \"TEXT\""},
        {kHead + "0 check 0000000000000001\nstartup-box \"late\"\n9 end 0000000000000002\n",
         "line 6: unknown line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Replay r;
        std::string error;
        EXPECT_FALSE(ParseReplay(c.text, r, error));
        EXPECT_EQ(error, c.reason);
    }
}

}  // namespace
}  // namespace karnea
