// replay_start_test.cpp -- the boxes a recording began under, as a replay's header keeps them.
#include <gtest/gtest.h>

#include "app/replay.hpp"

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
    ASSERT_TRUE(ParseReplay(kHead + kEvents, r, error)) << error;
    EXPECT_TRUE(r.startup_boxes.empty()) << "a replay without the lines began under none";
    ReplayInfo info;
    EXPECT_TRUE(ReadReplayInfo(text, info, error)) << error;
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
