// screen_painter_test.cpp -- drawing only what changed leaves the client as drawing everything.
#include "ui/screen_painter.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/font.hpp"
#include "tests/support/fakes.hpp"
#include "tests/support/game_folder.hpp"
#include "tests/support/null_window.hpp"
#include "ui/front_end.hpp"
#include "ui/layout.hpp"
#include "ui/screen_draw.hpp"

namespace karnea {
namespace {

// The first pixel where two canvases differ, or "" when they are the same.
std::string FirstDifference(const Canvas& a, const Canvas& b) {
    // Rows are scanned from the top and each from the left, so the pixel named is the leftmost one
    // in the topmost differing row.
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y)) {
                return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    return "";
}

// The steps form a chain: each change is made to the screen the last one left, so their order
// matters. The same painter and canvas serve all of them, and a pixel left stale by an early step
// still shows up in a later comparison.
TEST(ScreenPainter, HidingMovingAndRetextingRedrawWhatLayUnder) {
    FontLibrary fonts(std::string(KARNEA_FONT_DIR) + "/ipagp.ttf",
                      std::string(KARNEA_FONT_DIR) + "/ipag.ttf");
    Screen s;
    BuildScreen(s);
    ApplyAutoSize(s, &fonts);
    Canvas painted(481, 446), full(481, 446);
    painted.SetFontLibrary(&fonts);
    full.SetFontLibrary(&fonts);
    ScreenPainter painter;
    const auto step = [&](const char* what) {
        painter.Paint(s, painted);
        DrawScreen(s, full);
        // A failed ASSERT leaves only this lambda, so the test goes on with the next step.
        ASSERT_EQ(painted.width(), full.width());
        EXPECT_EQ(FirstDifference(painted, full), "") << what;
    };
    step("first paint");
    s[Ctl::subtitle].text = "もう一度 123";
    step("new text");
    s.Hide(Ctl::title_text);
    step("a label hidden over its panel");
    // A move touches two places: the label must appear at the new one and what lay under the old
    // one must come back.
    s[Ctl::start_button].left += 17;
    s[Ctl::start_button].top -= 5;
    step("a label moved");
    s.Hide(Ctl::start_box);
    step("a parent hidden with its children");
    s.Show(Ctl::start_box);
    s.Show(Ctl::title_text);
    step("shown again");
    Bitmap picture;
    picture.Resize(20, 20, 0x00FF00);
    s[Ctl::title_cg].picture = &picture;
    step("a new picture");
    // The control still points at the same bitmap, so comparing pointers alone would miss this
    // change.
    picture.pixels[37] = 0xFF0000;
    step("a picture's pixels changed in place");
    s.SetGaugePosition(Ctl::lv_gauge, 40);
    step("a gauge moved");
}

// The title with its strip, the select screen and a run with the shot held, tick by tick.
TEST(ScreenPainter, FrontEndFramesMatchWholeRedrawsTickByTick) {
    const testing::GameFolder root;
    FontLibrary fonts(std::string(KARNEA_FONT_DIR) + "/ipagp.ttf",
                      std::string(KARNEA_FONT_DIR) + "/ipag.ttf");
    testing::RecordingMedia media;
    VirtualClock clock;
    testing::NullWindow port;
    FrontEnd fe(root.path().string(), media, clock, &fonts, port);
    fe.FormCreate(3);
    while (fe.OpenMessage() != nullptr) fe.Answer(MessageAnswer::kOk);
    Canvas full = fe.Render();
    full.SetFontLibrary(&fonts);
    int frame = 0;
    // The frame number runs on across the calls: the title is frames 0 to 59, the select screen 60
    // to 69 and the run 70 to 149.
    const auto ticks = [&](int n, const char* where) {
        for (int i = 0; i < n; ++i, ++frame) {
            fe.Tick();
            fe.Render();
            Canvas got;
            got.image() = fe.ModelPicture();
            DrawScreen(fe.screen(), full);
            const std::string diff = FirstDifference(got, full);
            ASSERT_EQ(diff, "") << where << ", frame " << frame;
        }
    };
    ticks(60, "title");
    fe.KeyDown(kKeyEnter);
    fe.KeyUp(kKeyEnter);
    ticks(10, "select screen");
    fe.KeyDown(kKeyEnter);
    fe.KeyUp(kKeyEnter);
    // No KeyUp follows, so the key stays down for all 80 ticks of the run.
    fe.KeyDown(kKeyZ);
    ticks(80, "run");
    // Without this check the last 80 frames could match while still showing a menu.
    EXPECT_FALSE(fe.screen().Visible(Ctl::start_box)) << "the run did not start";
    fe.FormDestroy();
}

}  // namespace
}  // namespace karnea
