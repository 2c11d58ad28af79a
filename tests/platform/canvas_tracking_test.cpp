// canvas_tracking_test.cpp -- the damage boxes and the journal a canvas keeps while drawing:
// every pixel an operation changes lies in a box it reported, and putting the journal back
// gives the picture from before.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/canvas.hpp"
#include "platform/font.hpp"
#include "platform/pixel_box.hpp"

namespace karnea {
namespace {

const std::string kFontDir = KARNEA_FONT_DIR;

// Each pixel gets its own colour, so the journal can't pass by putting back one flat value. The
// seed is a copy and unsigned arithmetic wraps, so the same seed gives the same picture: 11 *
// 1664525 + 1013904223 = 1032213998, shifted right by 8, makes the first pixel 0x3D8655.
void Noise(Canvas& c, std::uint32_t seed) {
    for (Color& p : c.image().pixels) p = ((seed = seed * 1664525u + 1013904223u) >> 8) & 0xFFFFFF;
}

// Boxes are half-open: {2, 2, 9, 9} covers x from 2 to 8. The whole() test has to come first,
// because damage that has become whole keeps no boxes to search.
bool InDamage(const FrameDamage& d, int x, int y) {
    if (d.whole()) return true;
    for (const PixelBox& b : d.boxes()) {
        if (x >= b.x1 && x < b.x2 && y >= b.y1 && y < b.y2) return true;
    }
    return false;
}

TEST(CanvasTracking, EveryChangedPixelIsReportedAndTheJournalPutsItBack) {
    // Lives outside the loop because each canvas keeps a pointer to it.
    FontLibrary fonts(kFontDir + "/ipagp.ttf", kFontDir + "/ipag.ttf");
    Bitmap sprite;
    sprite.Resize(9, 7);
    // All 63 pixels differ, up to 0x3E7CBA for i = 62. So the key colour taken from pixel 3 below,
    // 0x030609, matches that pixel alone and the keyed sprite still has 62 to draw.
    for (std::size_t i = 0; i < sprite.pixels.size(); ++i) sprite.pixels[i] = 0x10203 * i;
    Bitmap keyed = sprite;
    keyed.transparent = true;
    keyed.transparent_color = sprite.pixels[3];
    struct Case {
        const char* what;
        std::function<void(Canvas&)> draw;
    };
    // Each near an edge as well as inside: what falls off the canvas is not reported.
    const Case cases[] = {
        {"fill", [](Canvas& c) { c.FillRect(-5, 10, 30, 22); }},
        {"fill given backwards", [](Canvas& c) { c.FillRect(30, 22, 3, 1); }},
        {"boxes",
         [](Canvas& c) {
             const ColourBox b[] = {{2, 2, 9, 9, 0xFF}, {50, 30, 70, 45, 0xFF00}};
             c.FillBoxes(b, 2);
         }},
        {"rectangle, wide pen",
         [](Canvas& c) {
             // If the pen paints outside the corners given, the reported box has to grow with it;
             // one made from the corners alone would then miss changed pixels.
             c.SetPenWidth(5);
             c.SetBrushStyle(BrushStyle::kClear);
             c.Rectangle(10, 8, 40, 30);
         }},
        {"ellipse, wide pen",
         [](Canvas& c) {
             c.SetPenWidth(4);
             c.Ellipse(60, 5, 75, 50);
         }},
        {"ellipse off the corner", [](Canvas& c) { c.Ellipse(-10, -10, 6, 6); }},
        {"wide line",
         [](Canvas& c) {
             c.SetPenWidth(7);
             c.MoveTo(5, 50);
             c.LineTo(70, 3);
         }},
        {"thin line",
         [](Canvas& c) {
             c.MoveTo(79, 0);
             c.LineTo(0, 59);
         }},
        {"text on a solid cell",
         [](Canvas& c) {
             c.SetFontHeight(14);
             c.TextOut(3, 20, "Ag 漢字");
         }},
        {"bold italic anti-aliased text",
         [](Canvas& c) {
             c.SetBrushStyle(BrushStyle::kClear);
             c.SetFontHeight(26);
             c.SetFontBold(true);
             c.SetFontItalic(true);
             c.SetFontAntialias(true);
             c.SetFontColor(0xFFFFFF);
             c.TextOut(8, 24, "Wfj");
         }},
        {"sprite", [&sprite](Canvas& c) { c.Draw(75, 55, sprite); }},
        {"keyed sprite", [&keyed](Canvas& c) { c.Draw(20, 40, keyed); }},
        {"or sprite", [&sprite](Canvas& c) { c.OrDraw(-3, -2, sprite); }},
        {"mirrored stretch",
         [&sprite](Canvas& c) { c.StretchCopy(50, 40, 10, 12, sprite, 0, 0, 9, 7); }},
        {"everything at once",
         [&sprite](Canvas& c) {
             // These overlap on purpose: the last fill covers the sprite and part of the first
             // fill. A pixel written twice must go back to its value from before the first write,
             // not to the one in between.
             c.FillRect(0, 0, 10, 10);
             c.SetFontHeight(12);
             c.TextOut(30, 30, "重なり");
             c.Draw(25, 28, sprite);
             c.FillRect(5, 5, 40, 35);
         }},
    };
    for (const Case& k : cases) {
        // A new canvas for each case keeps the pen, brush and font settings of one from leaking
        // into the next.
        Canvas c(80, 60);
        c.SetFontLibrary(&fonts);
        c.SetBrushColor(0x123456);
        c.SetPenColor(0xABCDEF);
        Noise(c, 11);
        // Copied after the noise and before tracking starts, so it is the very picture the journal
        // has to give back.
        const Bitmap before = c.image();
        FrameDamage damage;
        CanvasJournal journal;
        c.TrackWrites(&damage, &journal);
        k.draw(c);
        c.TrackWrites(nullptr);
        // Whole damage would make InDamage true everywhere, and the pixel check below would prove
        // nothing.
        ASSERT_FALSE(damage.whole()) << k.what;
        int changed = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 80; ++x) {
                // The check runs one way: a box may hold pixels that kept their colour, but a
                // changed pixel outside the boxes fails.
                if (c.Pixel(x, y) == before.at(x, y)) continue;
                ++changed;
                ASSERT_TRUE(InDamage(damage, x, y)) << k.what << ": (" << x << ", " << y << ")";
            }
        }
        EXPECT_GT(changed, 0) << k.what << " drew nothing";
        for (const PixelBox& b : damage.boxes()) {
            EXPECT_TRUE(Holds({0, 0, 80, 60}, b)) << k.what << ": a box off the canvas";
        }
        // The journal is played into a copy of the drawn picture. Comparing all 4800 pixels also
        // catches one that changed without being journaled.
        Bitmap back = c.image();
        journal.PutBack(back);
        EXPECT_TRUE(back.pixels == before.pixels) << k.what << ": not put back";
    }
}

TEST(CanvasTracking, NothingIsReportedOrKeptWhenNotTracking) {
    Canvas c(10, 10);
    FrameDamage damage;
    CanvasJournal journal;
    c.TrackWrites(&damage, &journal);
    // The call without a journal argument has to detach both the damage and the journal.
    c.TrackWrites(nullptr);
    c.FillRect(0, 0, 5, 5);
    EXPECT_TRUE(damage.none());
    EXPECT_TRUE(journal.empty());
}

TEST(FrameDamage, BoxesThatMeetMergeAndTooManyMakeItWhole) {
    FrameDamage d;
    d.Add({0, 0, 10, 10});
    d.Add({20, 0, 30, 10});
    EXPECT_EQ(d.boxes().size(), 2u);
    d.Add(PixelBox{});
    EXPECT_EQ(d.boxes().size(), 2u) << "an empty box is nothing";
    // A box that meets both: one hull; its hull then meets a third that met neither alone.
    d.Add({28, 12, 50, 20});
    // Meets the first two boxes and joins them into {0, 0, 30, 15}. That hull now overlaps {28,
    // 12, 50, 20}, which until here stood apart because its top, 12, lies below their bottom, 10.
    // Merging therefore has to repeat until nothing more meets.
    d.Add({5, 5, 25, 15});
    ASSERT_EQ(d.boxes().size(), 1u);
    EXPECT_EQ(d.boxes()[0], (PixelBox{0, 0, 50, 20}));
    // Touching edges do not meet: half-open boxes share no pixel.
    d.Add({50, 0, 60, 5});
    EXPECT_EQ(d.boxes().size(), 2u);
    // One-pixel boxes two pixels apart never merge, so with the two already held their number must
    // pass kMaxBoxes.
    for (int i = 0; i < FrameDamage::kMaxBoxes; ++i) d.Add({100 + 3 * i, 100, 101 + 3 * i, 101});
    EXPECT_TRUE(d.whole());
    EXPECT_TRUE(d.boxes().empty());
    // Whole is a lasting state: a later small box doesn't narrow it, and only Clear() starts
    // afresh.
    d.Add({1, 1, 2, 2});
    EXPECT_TRUE(d.whole());
    d.Clear();
    EXPECT_TRUE(d.none());
}

}  // namespace
}  // namespace karnea
