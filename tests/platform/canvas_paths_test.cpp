// canvas_paths_test.cpp -- every instruction-set path of the canvas draws the same pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.hpp"
#include "platform/font.hpp"

namespace karnea {
namespace {

const std::string kFontDir = KARNEA_FONT_DIR;

// A repeatable sequence: the same seed gives the same numbers, which lets two paths draw the same
// scene. The state wraps modulo 2^32, which is well defined for unsigned arithmetic.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : seed_(seed) {}
    int operator()(int lo, int hi) {  // lo .. hi
        seed_ = seed_ * 1664525u + 1013904223u;
        // The low 8 bits are dropped because the low bits of a generator with a power-of-two
        // modulus repeat after few steps. Both ends can occur: r(-40, 240) takes the remainder by
        // 281 and adds -40. hi must not be below lo.
        return lo + static_cast<int>((seed_ >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
    }

private:
    std::uint32_t seed_;
};

Bitmap Sprite(Lcg& r, int w, int h, bool transparent) {
    Bitmap b;
    b.Resize(w, h);
    // About one pixel in four gets the key colour, so transparent sprites have gaps of varied
    // length within their rows.
    for (Color& p : b.pixels) p = r(0, 3) == 0 ? 0xFF00FF : static_cast<Color>(r(0, 0xFFFFFF));
    b.transparent = transparent;
    b.transparent_color = 0xFF00FF;
    return b;
}

// Every operation, in and partly off a 203 x 157 canvas, with pens, brushes and fonts varied.
Bitmap DrawScene(FontLibrary& fonts, std::uint32_t seed) {
    Lcg r(seed);
    // 203 is not a multiple of 4, 8 or 16, so a row cannot be covered by whole groups of these
    // sizes and the code for row ends is exercised too.
    Canvas c(203, 157);
    c.SetFontLibrary(&fonts);
    c.SetBrushColor(0x102030);
    c.FillRect(0, 0, 203, 157);
    // These helpers share one generator, so each call moves the sequence on. The order in which
    // function arguments are evaluated is left to the compiler; a seed's picture is therefore
    // compared only with another drawn in the same run, never with a stored one.
    const auto colour = [&r] { return static_cast<Color>(r(0, 0xFFFFFF)); };
    const auto x = [&r] { return r(-40, 240); };
    const auto y = [&r] { return r(-40, 200); };
    for (int i = 0; i < 300; ++i) {
        c.SetPenColor(colour());
        c.SetPenWidth(r(0, 3) == 0 ? r(2, 24) : r(0, 2));
        if (r(0, 2) == 0) {
            c.SetBrushStyle(BrushStyle::kClear);
        } else {
            // A quarter of these brushes match the pen, so outline and inside may be drawn as one
            // colour.
            c.SetBrushColor(r(0, 3) == 0 ? c.pen().color : colour());
        }
        switch (r(0, 11)) {
            case 0: c.FillRect(x(), y(), x(), y()); break;
            case 1: {
                std::vector<ColourBox> boxes(static_cast<std::size_t>(r(1, 40)));
                for (ColourBox& b : boxes) b = {x(), y(), x(), y(), colour()};
                c.FillBoxes(boxes.data(), static_cast<int>(boxes.size()));
                break;
            }
            case 2: c.Rectangle(x(), y(), x(), y()); break;
            case 3: {  // pellets and sparks, wholly on the canvas
                // The box ends at 190 + 9 = 199 and 145 + 9 = 154 at most, within 203 x 157.
                const int ex = r(0, 190), ey = r(0, 145);
                c.Ellipse(ex, ey, ex + r(1, 9), ey + r(1, 9));
                break;
            }
            case 4: c.Ellipse(x(), y(), x(), y()); break;
            case 5:  // past the kept shapes' sizes
                c.Ellipse(r(-1500, 0), r(-1500, 0), r(200, 1600), r(150, 1600));
                break;
            case 6:
                c.MoveTo(x(), y());
                c.LineTo(x(), y());
                break;
            case 7:  // long strokes and far ends
                c.MoveTo(r(-3000, 3000), r(-3000, 3000));
                c.LineTo(r(-70000, 70000), r(-3000, 3000));
                break;
            case 8: {
                c.SetFontColor(colour());
                c.SetFontHeight(r(8, 40));
                c.SetFontAntialias(r(0, 1) == 1);
                c.SetFontBold(r(0, 1) == 1);
                c.SetFontFace(r(0, 1) == 1 ? FontFace::kGothic : FontFace::kPGothic);
                c.TextOut(x(), y(), r(0, 1) == 1 ? "Score 12345" : "カルネア弾幕");
                break;
            }
            case 9: {
                const Bitmap s = Sprite(r, r(1, 60), r(1, 60), r(0, 1) == 1);
                if (r(0, 1) == 1) {
                    c.Draw(x(), y(), s);
                } else {
                    c.OrDraw(x(), y(), s);
                }
                break;
            }
            case 10: {
                Canvas other(r(150, 260), r(100, 200));
                other.SetBrushColor(colour());
                other.FillRect(r(0, 100), r(0, 80), r(50, 260), r(40, 200));
                if (r(0, 1) == 1) other.Resize(203, 157);  // the same row length: one flat run
                c.OrCopy(other);
                break;
            }
            case 11: {
                const Bitmap s = Sprite(r, r(1, 50), r(1, 50), false);
                // Half the copies read from the canvas they write to. The source box may be
                // reversed, empty or partly outside the picture.
                c.StretchCopy(x(), y(), x(), y(), r(0, 1) == 1 ? s : c.image(), r(-5, 30),
                              r(-5, 30), r(-5, 60), r(-5, 60));
                break;
            }
        }
    }
    return c.image();
}

// Listed from slowest to fastest. The test of the starting path takes the last available entry as
// the fastest, so a new path must be put in its proper place.
const CanvasPath kPaths[] = {CanvasPath::kBaseline, CanvasPath::kAvx2, CanvasPath::kAvx512};

TEST(CanvasPaths, EveryAvailablePathDrawsTheBaselinesPixels) {
    FontLibrary fonts(kFontDir + "/ipagp.ttf", kFontDir + "/ipag.ttf");
    ASSERT_TRUE(fonts.ok());
    // The active path is shared by all canvases, so it is remembered here and put back at the end;
    // the next test expects the path chosen at the start.
    const CanvasPath chosen = ActiveCanvasPath();
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        ASSERT_TRUE(UseCanvasPath(CanvasPath::kBaseline));
        const Bitmap expected = DrawScene(fonts, seed);
        for (const CanvasPath p : kPaths) {
            // UseCanvasPath both switches and reports success, so a path that the processor lacks
            // is skipped. The baseline is tested first in the condition and is never drawn against
            // itself.
            if (p == CanvasPath::kBaseline || !UseCanvasPath(p)) continue;
            const Bitmap got = DrawScene(fonts, seed);
            ASSERT_EQ(got.pixels.size(), expected.pixels.size());
            std::size_t differ = 0, first = 0;
            // Runs from the last pixel to the first, so that first ends as the lowest differing
            // index. With rows of 203, index 5000 is reported as (128, 24), since 24 * 203 = 4872.
            for (std::size_t i = got.pixels.size(); i-- > 0;) {
                if (got.pixels[i] != expected.pixels[i]) ++differ, first = i;
            }
            EXPECT_EQ(differ, 0u) << CanvasPathName(p) << ", scene " << seed << ": first at ("
                                  << first % 203 << ", " << first / 203 << ")";
        }
    }
    UseCanvasPath(chosen);
}

TEST(CanvasPaths, StartsOnTheFastestPathTheProcessorHas) {
    CanvasPath fastest = CanvasPath::kBaseline;
    for (const CanvasPath p : kPaths) {
        // Keeps overwriting, so the last available entry in kPaths wins.
        if (CanvasPathAvailable(p)) fastest = p;
    }
    EXPECT_EQ(ActiveCanvasPath(), fastest) << CanvasPathName(ActiveCanvasPath());
    EXPECT_TRUE(CanvasPathAvailable(CanvasPath::kBaseline));
    for (const CanvasPath p : kPaths) {
        if (CanvasPathAvailable(p)) continue;
        EXPECT_FALSE(UseCanvasPath(p)) << CanvasPathName(p);
        EXPECT_EQ(ActiveCanvasPath(), fastest) << "a refused path must change nothing";
    }
}

}  // namespace
}  // namespace karnea
