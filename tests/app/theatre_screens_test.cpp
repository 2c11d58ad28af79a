// theatre_screens_test.cpp -- the replay theatre's screens on the window's stack: a watch goes
// back to the screen it was opened from, and the labels of a finished replay's title open
// their screen in place of all the theatre's.
#include <gtest/gtest.h>

#include <string>

#include "app/replay.hpp"
#include "app/ticks.hpp"
#include "platform/font.hpp"
#include "tests/app/scratch.hpp"
#include "tests/support/fakes.hpp"
#include "tests/support/null_window.hpp"
#include "ui/screens/screen_look.hpp"
#include "ui/screens/title_labels.hpp"

namespace karnea {
namespace {

constexpr const char* kKept = "20250101-120000.rpy";

class TheatreScreensTest : public ::testing::Test {
protected:
    TheatreScreensTest()
        : fonts(std::string(KARNEA_FONT_DIR) + "/ipagp.ttf",
                std::string(KARNEA_FONT_DIR) + "/ipag.ttf"),
          tracked(media),
          fe("/nonexistent", tracked, clock, &fonts, port),
          labels(dir.path(), "/nonexistent", tracked, &fonts, port) {
        fe.FormCreate(5);
        while (fe.OpenMessage() != nullptr) fe.Answer(MessageAnswer::kOk);
        // A kept replay of a window left on the title, and the table's row of it.
        ReplayRecorder recorder(fe, false);
        recorder.Start(5);
        fe.SetObserver(&recorder);
        VirtualTicks ticks(clock);
        ticks.RunTicks(fe, 20);
        recorder.Finish();
        fe.SetObserver(nullptr);
        dir.Write(std::string("replays/") + kKept, recorder.text());
        dir.Write("highscores.txt",
                  std::string("0\t100\t1\t0\t2025-01-01 12:00:00\t") + kKept + "\n");
        fe.Keep(labels);
    }
    ~TheatreScreensTest() override { fe.Drop(labels); }

    bool Watching() { return &fe.Shown() != &fe; }
    // Ticks the watch to its end: its title stays, with REPLAY END.
    void WatchToTheEnd() {
        for (int i = 0; i < 200; ++i) fe.Tick();
    }
    void Click(ScreenBox b) { fe.MouseDown((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2); }

    testing::Scratch dir;
    FontLibrary fonts;
    testing::RecordingMedia media;
    TrackedMedia tracked;
    VirtualClock clock;
    testing::NullWindow port;
    FrontEnd fe;
    TitleLabels labels;
};

TEST_F(TheatreScreensTest, AWatchEndsBackOnTheScreenItWasOpenedFrom) {
    for (const int opener : {kKeyR, kKeyH}) {
        SCOPED_TRACE(opener == kKeyR ? "the theatre" : "the table");
        fe.KeyDown(opener);
        ASSERT_TRUE(fe.ScreenCovers());
        fe.KeyDown(kKeyEnter);
        ASSERT_TRUE(Watching());
        WatchToTheEnd();
        fe.KeyDown(kKeyEscape);
        EXPECT_FALSE(Watching());
        EXPECT_TRUE(fe.ScreenCovers()) << "back on the screen that opened the watch";
        fe.KeyDown(kKeyEscape);
        EXPECT_FALSE(fe.ScreenCovers()) << "and from there back to the title";
        EXPECT_TRUE(fe.screen().Visible(Ctl::start_box));
    }
}

TEST_F(TheatreScreensTest, AFinishedReplaysTitleLabelsOpenTheirScreenInPlaceOfTheTheatres) {
    struct Case {
        int opener;
        ScreenBox label;
    };
    for (const Case c : {Case{kKeyR, kTableLabel}, Case{kKeyH, kReplayLabel},
                         Case{kKeyR, kReplayLabel}, Case{kKeyH, kTableLabel}}) {
        SCOPED_TRACE(std::to_string(c.opener) + " then " + std::to_string(c.label.y1));
        fe.KeyDown(c.opener);
        fe.KeyDown(kKeyEnter);
        ASSERT_TRUE(Watching());
        Click(c.label);
        EXPECT_TRUE(Watching()) << "the labels wait for the replay's end";
        WatchToTheEnd();
        Click(c.label);
        EXPECT_FALSE(Watching());
        ASSERT_TRUE(fe.ScreenCovers()) << "the label's screen is open";
        fe.KeyDown(kKeyEscape);
        EXPECT_FALSE(fe.ScreenCovers()) << "one Escape goes back: the screens before it are gone";
    }
}

}  // namespace
}  // namespace karnea
