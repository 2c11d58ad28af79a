// canvas_test.cpp -- drawing state, boxes, ellipses, lines and sprite copies of the canvas.
#include "platform/canvas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace karnea {
namespace {

// Black is also what a new canvas holds, so the tests count pixels other than kBg to find what was
// drawn. Pen and brush colours differ from it and from each other.
constexpr Color kBg = 0x000000;
constexpr Color kPen = 0xFF00FF;
constexpr Color kBrush = 0x00FF00;

int CountColor(const Canvas& c, Color color) {
    return static_cast<int>(std::count(c.image().pixels.begin(), c.image().pixels.end(), color));
}

int CountNot(const Canvas& c, Color color) { return c.width() * c.height() - CountColor(c, color); }

std::string Where(int x, int y) {
    return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// A small fixed random sequence for drawing many shapes: next(n) is in 0 .. n - 1.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : seed_(seed) {}
    // n must be above zero, as it is the divisor of the remainder. The low 8 bits are dropped
    // because they repeat after few steps in this kind of generator.
    int operator()(int n) {
        seed_ = seed_ * 1664525u + 1013904223u;
        return static_cast<int>((seed_ >> 8) % static_cast<std::uint32_t>(n));
    }

private:
    std::uint32_t seed_;
};

// Pixels are given row by row, from the top left. The list must not hold more than w * h colours,
// since the copy does not check the end of the bitmap.
Bitmap MakeBitmap(int w, int h, std::initializer_list<Color> pixels) {
    Bitmap b;
    b.Resize(w, h);
    std::copy(pixels.begin(), pixels.end(), b.pixels.begin());
    return b;
}

TEST(CanvasState, BrushColourMakesSolidAndClearMakesWhite) {
    Canvas c(4, 4);
    // The order matters: a clear brush turns white, and setting a colour afterwards makes the
    // brush solid again. The drawing tests rely on this when they switch between the two.
    c.SetBrushStyle(BrushStyle::kClear);
    EXPECT_EQ(c.brush().color, 0xFFFFFFu);
    c.SetBrushColor(0x123456);
    EXPECT_EQ(c.brush().style, BrushStyle::kSolid);
    EXPECT_EQ(c.brush().color, 0x123456u);
}

TEST(CanvasState, NegativePenWidthIsIgnored) {
    Canvas c(4, 4);
    c.SetPenWidth(5);
    c.SetPenWidth(-1);
    EXPECT_EQ(c.pen().width, 5);
    c.SetPenWidth(0);
    EXPECT_EQ(c.pen().width, 0);
}

TEST(CanvasState, PointsToPixelsRoundsLikeMulDiv) {
    // Pixels are points * 4 / 3 rounded to the nearest whole number: 40 gives 53.33 and so 53.
    // Negative sizes mirror the positive ones, -15 giving -20.
    const struct {
        int points, pixels;
    } cases[] = {{12, 16}, {15, 20}, {40, 53},   {10, 13},  {9, 12},
                 {1, 1},   {0, 0},   {-12, -16}, {-15, -20}};
    for (const auto& tc : cases)
        EXPECT_EQ(PointsToPixels(tc.points), tc.pixels) << tc.points << " pt";
}

TEST(CanvasState, ResizeKeepsTheOverlapAndClearsTheRest) {
    Canvas c(2, 2);
    c.SetBrushColor(kBrush);
    c.FillRect(0, 0, 2, 2);
    // The row length changes from 2 to 3, so rows must be moved and not just the vector resized.
    // Otherwise (2, 0) would show the green pixel that used to be (0, 1).
    c.Resize(3, 1);
    EXPECT_EQ(c.Pixel(0, 0), kBrush);
    EXPECT_EQ(c.Pixel(1, 0), kBrush);
    EXPECT_EQ(c.Pixel(2, 0), kBg);
}

// FillRect over a table of boxes: the pixels set must be exactly the box clipped to the canvas.
TEST(CanvasFillRect, CoversTheHalfOpenBoxClipped) {
    const struct {
        int x1, y1, x2, y2;
        // Boxes that cover nothing are given as all zeros, which makes the test for "in" false at
        // every pixel. Reversed corners are expected in order: 5,1 - 1,5 covers columns and rows 1
        // to 4.
        int lx, ly, hx, hy;  // the expected covered box, half-open
    } cases[] = {
        {0, 0, 2, 2, 0, 0, 2, 2}, {-5, -5, 2, 3, 0, 0, 2, 3},  {3, 4, 100, 100, 3, 4, 8, 6},
        {2, 2, 0, 0, 0, 0, 2, 2}, {5, 1, 1, 5, 1, 1, 5, 5},    {10, 10, 20, 20, 0, 0, 0, 0},
        {1, 1, 1, 5, 0, 0, 0, 0}, {-9, -9, -1, 3, 0, 0, 0, 0}, {-100, -100, 100, 100, 0, 0, 8, 6},
    };
    for (const auto& tc : cases) {
        Canvas c(8, 6);
        c.SetBrushColor(kBrush);
        c.FillRect(tc.x1, tc.y1, tc.x2, tc.y2);
        for (int y = 0; y < c.height(); ++y) {
            for (int x = 0; x < c.width(); ++x) {
                const bool in = x >= tc.lx && x < tc.hx && y >= tc.ly && y < tc.hy;
                ASSERT_EQ(c.Pixel(x, y), in ? kBrush : kBg)
                    << "box " << tc.x1 << "," << tc.y1 << "-" << tc.x2 << "," << tc.y2 << " "
                    << Where(x, y);
            }
        }
    }
}

// Filling boxes together leaves exactly what filling them one after the other leaves: the
// later over the earlier, clipped, reversed corners and empty boxes included.
TEST(CanvasFillRect, BoxesFilledTogetherMatchOneAfterTheOther) {
    Lcg next(4242);
    for (int round = 0; round < 200; ++round) {
        // Round 0 passes no boxes at all, where data() may be null. Every seventh round after it
        // has up to 40 boxes, the others up to 20.
        const int count = round == 0 ? 0 : 1 + next(round % 7 == 0 ? 40 : 20);
        std::vector<ColourBox> boxes;
        for (int i = 0; i < count; ++i) {
            // Corners run from -30 to 89 across and from -30 to 69 down on a 60 x 40 canvas, so
            // many boxes are clipped, reversed or wholly outside. With only five colours,
            // overlapping boxes often share one.
            boxes.push_back({-30 + next(120), -30 + next(100), -30 + next(120), -30 + next(100),
                             static_cast<Color>(1 + next(5))});
        }
        Canvas together(60, 40), apart(60, 40);
        // This brush colour lies outside the boxes' colours 1 to 5. It marks pixels that no box
        // reached and would expose a FillBoxes that changed the brush.
        together.SetBrushColor(0x123456);
        apart.SetBrushColor(0x123456);
        together.FillRect(0, 0, 60, 40);
        apart.FillRect(0, 0, 60, 40);
        together.FillBoxes(boxes.data(), count);
        for (const ColourBox& b : boxes) {
            apart.SetBrushColor(b.color);
            apart.FillRect(b.x1, b.y1, b.x2, b.y2);
        }
        ASSERT_EQ(together.image().pixels, apart.image().pixels) << "round " << round;
        EXPECT_EQ(together.brush().color, 0x123456u) << "the drawing state is left alone";
    }
}

TEST(CanvasFillRect, ClearBrushDrawsNothing) {
    Canvas c(4, 4);
    c.SetBrushStyle(BrushStyle::kClear);
    c.FillRect(0, 0, 4, 4);
    EXPECT_EQ(CountNot(c, kBg), 0);
}

TEST(CanvasRectangle, ThinOutlineIsTheBorderPixelsAndBrushFillsInside) {
    for (const bool solid : {false, true}) {
        Canvas c(10, 10);
        c.SetPenColor(kPen);
        if (solid) {
            c.SetBrushColor(kBrush);
        } else {
            c.SetBrushStyle(BrushStyle::kClear);
        }
        // The far corner is left out: the box covers columns 2 to 6 and rows 3 to 8, which is why
        // the border is looked for at x == 6 and y == 8.
        c.Rectangle(2, 3, 7, 9);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                const bool in = x >= 2 && x < 7 && y >= 3 && y < 9;
                const bool border = in && (x == 2 || x == 6 || y == 3 || y == 8);
                const Color want = border ? kPen : (in && solid) ? kBrush : kBg;
                ASSERT_EQ(c.Pixel(x, y), want) << (solid ? "solid " : "clear ") << Where(x, y);
            }
        }
    }
}

TEST(CanvasRectangle, WidePenIsCentredOnTheOutline) {
    Canvas c(20, 20);
    c.SetPenColor(kPen);
    c.SetBrushColor(kBrush);
    c.SetPenWidth(3);
    c.Rectangle(5, 5, 15, 15);  // outline columns 5 and 14, rows 5 and 14
    // Row 10 is far from the top and bottom bands, so it crosses only the two side bands. Width 3
    // reaches one pixel to each side: columns 4 to 6 and 13 to 15, with the brush on 7 to 12.
    const int y = 10;
    EXPECT_EQ(c.Pixel(3, y), kBg);
    EXPECT_EQ(c.Pixel(4, y), kPen);
    EXPECT_EQ(c.Pixel(6, y), kPen);
    EXPECT_EQ(c.Pixel(7, y), kBrush);
    EXPECT_EQ(c.Pixel(12, y), kBrush);
    EXPECT_EQ(c.Pixel(13, y), kPen);
    EXPECT_EQ(c.Pixel(15, y), kPen);
    EXPECT_EQ(c.Pixel(16, y), kBg);
    EXPECT_EQ(c.Pixel(4, 4), kPen);  // square corners
}

TEST(CanvasEllipse, SymmetricInsideItsBoxAndTouchingEachSide) {
    const struct {
        int w, h;
    } boxes[] = {{1, 1}, {2, 2}, {3, 3}, {4, 2}, {5, 7}, {12, 12}, {13, 8}, {16, 3}, {30, 22}};
    for (const auto& b : boxes) {
        Canvas c(40, 40);
        c.SetPenColor(kPen);
        c.SetBrushColor(kBrush);
        const int x1 = 4, y1 = 5;
        c.Ellipse(x1, y1, x1 + b.w, y1 + b.h);
        // The starting values lie beyond the canvas on the opposite side, so the first painted
        // pixel replaces all four. If nothing is drawn they stay and the checks below fail.
        int left = 99, right = -1, top = 99, bottom = -1;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                const Color p = c.Pixel(x, y);
                if (p == kBg) continue;
                // Must come before the mirror checks: a pixel inside the box has its mirror inside
                // the box as well, so the reads below stay on the canvas.
                ASSERT_TRUE(x >= x1 && x < x1 + b.w && y >= y1 && y < y1 + b.h)
                    << b.w << "x" << b.h << " outside " << Where(x, y);
                // Columns x1 and x1 + w - 1 swap places. With x1 = 4 and w = 5, column 4 maps to 8
                // + 5 - 1 - 4 = 8 and the middle column 6 maps to itself.
                const int mx = 2 * x1 + b.w - 1 - x;
                const int my = 2 * y1 + b.h - 1 - y;
                ASSERT_EQ(c.Pixel(mx, y), p) << b.w << "x" << b.h << " mirror of " << Where(x, y);
                ASSERT_EQ(c.Pixel(x, my), p) << b.w << "x" << b.h << " mirror of " << Where(x, y);
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        EXPECT_EQ(left, x1) << b.w << "x" << b.h;
        EXPECT_EQ(right, x1 + b.w - 1) << b.w << "x" << b.h;
        EXPECT_EQ(top, y1) << b.w << "x" << b.h;
        EXPECT_EQ(bottom, y1 + b.h - 1) << b.w << "x" << b.h;
    }
}

// Wide outlines of boxes and ellipses: the picture stays mirror-symmetric and the band
// across the middle of each side is exactly the pen's width.
TEST(CanvasOutline, WidePensAreSymmetricAndAsThickAsThePen) {
    for (const bool ellipse : {false, true}) {
        for (int w = 1; w <= 7; ++w) {
            Canvas c(40, 40);
            c.SetPenColor(kPen);
            c.SetBrushColor(kBrush);
            c.SetPenWidth(w);
            // 19 columns by 18 rows, so one direction has a single middle line and the other has
            // two. Both cases of centring are covered by one box.
            const int x1 = 10, y1 = 12, x2 = 29, y2 = 30;
            if (ellipse) {
                c.Ellipse(x1, y1, x2, y2);
            } else {
                c.Rectangle(x1, y1, x2, y2);
            }
            const std::string name =
                (ellipse ? "ellipse" : "box") + std::string(" width ") + std::to_string(w);
            for (int y = 0; y < 40; ++y) {
                for (int x = 0; x < 40; ++x) {
                    const int mx = x1 + x2 - 1 - x, my = y1 + y2 - 1 - y;
                    // The box is not centred on the canvas, so some pixels have their mirror
                    // outside it: mx is 38 - x, which is -1 for column 39. Those pixels have
                    // nothing to be compared with.
                    if (mx < 0 || mx >= 40 || my < 0 || my >= 40) continue;
                    ASSERT_EQ(c.Pixel(x, y), c.Pixel(mx, y)) << name << " " << Where(x, y);
                    ASSERT_EQ(c.Pixel(x, y), c.Pixel(x, my)) << name << " " << Where(x, y);
                }
            }
            int across = 0, down = 0;
            // Stops at 20 so that only the near band is counted. The far outline lies at column 28
            // and row 29, and even the widest pen reaches no further in than column 25 and row 26.
            for (int i = 0; i < 20; ++i) {
                across += c.Pixel(i, 21) == kPen;
                down += c.Pixel(19, i) == kPen;
            }
            EXPECT_EQ(across, w) << name;
            EXPECT_EQ(down, w) << name;
            if (!ellipse) {  // an even width puts its extra pixel outside the box
                // Width 4 covers columns 8 to 11 around the outline column 10, two outside and one
                // inside. Width 5 covers 8 to 12, evenly on both sides.
                EXPECT_EQ(c.Pixel(x1 - w / 2, 21), kPen) << name;
                EXPECT_EQ(c.Pixel(x1 - w / 2 - 1, 21), kBg) << name;
            }
        }
    }
}

TEST(CanvasEllipse, FilledCircleIsRoundNotSquare) {
    Canvas c(40, 40);
    c.SetPenColor(kPen);
    // Brush and pen share a colour so that outline and inside are counted as one area. A filled 20
    // x 20 box would give 400, well above the upper limit.
    c.SetBrushColor(kPen);
    c.Ellipse(10, 10, 30, 30);  // radius 10: about 314 pixels
    const int area = CountColor(c, kPen);
    EXPECT_GT(area, 290);
    EXPECT_LT(area, 340);
    EXPECT_EQ(c.Pixel(10, 10), kBg);
    EXPECT_EQ(c.Pixel(10, 20), kPen);
    EXPECT_EQ(c.Pixel(20, 10), kPen);
}

TEST(CanvasEllipse, ClearBrushLeavesTheCentreAndOutlineIsClosed) {
    Canvas c(30, 30);
    c.SetPenColor(kPen);
    c.SetBrushStyle(BrushStyle::kClear);
    c.Ellipse(5, 5, 25, 25);
    // The box spans columns and rows 5 to 24, so its centre falls between pixels 14 and 15. Both
    // are checked.
    EXPECT_EQ(c.Pixel(15, 15), kBg);
    EXPECT_EQ(c.Pixel(14, 14), kBg);
    // Every row and column that crosses the circle meets the outline on both sides.
    for (int i = 5; i < 25; ++i) {
        int row = 0, col = 0;
        for (int j = 0; j < 30; ++j) {
            row += c.Pixel(j, i) == kPen;
            col += c.Pixel(i, j) == kPen;
        }
        EXPECT_GE(row, 2) << "row " << i;
        EXPECT_GE(col, 2) << "column " << i;
        // A row of 20 would fill the box from side to side, as a solid or square shape would. Even
        // the top and bottom arcs must be shorter than that.
        EXPECT_LT(row, 20) << "row " << i;
    }
}

TEST(CanvasEllipse, WideOutlineIsCentredOnTheEdge) {
    Canvas c(40, 40);
    c.SetPenColor(kPen);
    c.SetBrushColor(kBrush);
    c.SetPenWidth(5);
    c.Ellipse(10, 10, 30, 30);  // edge pixels at columns 10 and 29 on the middle rows
    // Width 5 reaches two pixels to each side of the edge: columns 8 to 12 on the left and 27 to
    // 31 on the right. The brush starts at 13.
    const int y = 20;
    EXPECT_EQ(c.Pixel(7, y), kBg);
    EXPECT_EQ(c.Pixel(8, y), kPen);
    EXPECT_EQ(c.Pixel(12, y), kPen);
    EXPECT_EQ(c.Pixel(13, y), kBrush);
    EXPECT_EQ(c.Pixel(31, y), kPen);
    EXPECT_EQ(c.Pixel(32, y), kBg);
}

TEST(CanvasEllipse, DegenerateBoxes) {
    {
        Canvas c(10, 10);
        c.SetPenColor(kPen);
        // No width here and no height in the next call. A box of one pixel, tested below, is the
        // smallest that draws.
        c.Ellipse(3, 3, 3, 8);
        c.Ellipse(3, 3, 8, 3);
        EXPECT_EQ(CountNot(c, kBg), 0) << "empty boxes draw nothing";
    }
    {
        Canvas c(10, 10);
        c.SetPenColor(kPen);
        c.Ellipse(4, 4, 5, 5);
        EXPECT_EQ(CountNot(c, kBg), 1);
        EXPECT_EQ(c.Pixel(4, 4), kPen);
    }
    {
        Canvas a(10, 10), b(10, 10);
        // Only the pen is set; the brushes start out alike on both canvases, so the two pictures
        // can be compared whole.
        a.SetPenColor(kPen), b.SetPenColor(kPen);
        a.Ellipse(1, 2, 8, 7);
        b.Ellipse(8, 7, 1, 2);
        EXPECT_EQ(a.image().pixels, b.image().pixels) << "reversed corners draw the same";
    }
    {
        Canvas c(10, 10);
        c.SetPenColor(kPen);
        c.SetPenWidth(3);
        c.Ellipse(-20, -20, 40, 40);  // clipped on every side
        // The pen pixels counted come from this call, since the ring of the ellipse before it
        // passes outside the canvas. The box is one row high, so the pen of width 3 covers rows 4
        // to 6 with no room for the brush.
        c.Ellipse(-1000000, 5, 1000000, 6);
        EXPECT_GT(CountColor(c, kPen), 0);
    }
}

// What an ellipse puts at pixel (x, y), worked out from its definition: the pen's band lies
// between the ellipses of doubled semi-axes (w - 1 +- pen) about the box's doubled centre,
// the brush inside the inner one.
Color EllipseReference(int x, int y, int x1, int y1, int x2, int y2, int pen, Color under,
                       Color pen_color, Color brush_color, bool fill) {
    const std::int64_t bw = x2 - x1, bh = y2 - y1;
    // Doubling keeps everything whole: pixel x has its centre at 2x + 1 and the box has its centre
    // at x1 + x2. For a box from 10 to 30, column 10 gives 21 - 40 = -19, exactly the semi-axis 20
    // - 1, so the outline runs through the centres of the edge pixels.
    const std::int64_t X = 2 * x + 1 - (x1 + x2), Y = 2 * y + 1 - (y1 + y2);
    const auto inside = [X, Y](std::int64_t a, std::int64_t b) {
        // The sign has to be checked first, because squaring would turn a negative semi-axis into
        // a valid one. The ellipse equation is multiplied out to avoid division. With boxes up to
        // 3000 wide the products reach about 8e13, which needs 64 bits.
        return a > 0 && b > 0 && X * X * b * b + Y * Y * a * a <= a * a * b * b;
    };
    // The inner ellipse is asked first because the outer one contains it. For the box 10 to 30
    // with pen 5 the semi-axes are 14 and 24: on row 20 column 12 has X = -15 and is pen, column
    // 13 has X = -13 and is brush. A pen as wide as the box leaves no inner ellipse.
    if (inside(bw - 1 - pen, bh - 1 - pen)) return fill ? brush_color : under;
    if (inside(bw - 1 + pen, bh - 1 + pen)) return pen_color;
    return under;
}

// Small and large boxes (the small ones come from a shape cache), pens of every common width,
// solid and clear brushes, wholly on the canvas and clipped on each side.
TEST(CanvasEllipse, EveryPixelMatchesTheDefinition) {
    Lcg next(12345);
    constexpr int kW = 90, kH = 70;
    for (int round = 0; round < 600; ++round) {
        // Every tenth round may reach 3000, the other multiples of three 100 and the rest 24.
        const int big = round % 10 == 0 ? 3000 : round % 3 == 0 ? 100 : 24;
        const int bw = 1 + next(big);
        const int bh = 1 + next(big);
        // The corner lies between -20 and 79 across and between -20 and 59 down, so boxes cross
        // each edge of the 90 x 70 canvas.
        const int x1 = -20 + next(kW + 10), y1 = -20 + next(kH + 10);
        const int pen = 1 + next(6);
        const bool fill = next(4) != 0;
        // A third of the rounds use one colour for pen and brush, where the border between the
        // band and the inside must not show any gap.
        const Color brush = next(3) == 0 ? kPen : kBrush;
        Canvas c(kW, kH);
        c.SetPenColor(kPen);
        c.SetPenWidth(pen);
        if (fill) {
            c.SetBrushColor(brush);
        } else {
            c.SetBrushStyle(BrushStyle::kClear);
        }
        c.Ellipse(x1, y1, x1 + bw, y1 + bh);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                ASSERT_EQ(c.Pixel(x, y), EllipseReference(x, y, x1, y1, x1 + bw, y1 + bh, pen, kBg,
                                                          kPen, brush, fill))
                    << "box " << x1 << "," << y1 << " " << bw << "x" << bh << " pen " << pen
                    << (fill ? " solid" : " clear") << " " << Where(x, y);
            }
        }
    }
}

TEST(CanvasLine, ThinLineLeavesOutTheEndPointAndMovesTheCurrentPoint) {
    const struct {
        int x0, y0, x1, y1;
    } cases[] = {{1, 1, 9, 1},   {9, 1, 1, 1},  {2, 2, 2, 12}, {2, 12, 2, 2}, {0, 0, 10, 10},
                 {10, 0, 0, 10}, {1, 2, 13, 7}, {13, 7, 1, 2}, {3, 1, 6, 13}, {6, 13, 3, 1}};
    for (const auto& tc : cases) {
        Canvas c(16, 16);
        c.SetPenColor(kPen);
        c.MoveTo(tc.x0, tc.y0);
        c.LineTo(tc.x1, tc.y1);
        const std::string name = std::to_string(tc.x0) + "," + std::to_string(tc.y0) + " -> " +
                                 std::to_string(tc.x1) + "," + std::to_string(tc.y1);
        EXPECT_EQ(c.current_x(), tc.x1) << name;
        EXPECT_EQ(c.current_y(), tc.y1) << name;
        EXPECT_EQ(c.Pixel(tc.x0, tc.y0), kPen) << name;
        EXPECT_EQ(c.Pixel(tc.x1, tc.y1), kBg) << name;
        // The longer axis sets the number of pixels, counting the start and leaving out the end.
        // From 1,2 to 13,7 that is max(12, 5) = 12.
        const int steps = std::max(std::abs(tc.x1 - tc.x0), std::abs(tc.y1 - tc.y0));
        EXPECT_EQ(CountColor(c, kPen), steps) << name;
        // One pixel per step of the major axis, each next to the previous one.
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                if (c.Pixel(x, y) != kPen) continue;
                EXPECT_TRUE(x >= std::min(tc.x0, tc.x1) && x <= std::max(tc.x0, tc.x1) &&
                            y >= std::min(tc.y0, tc.y1) && y <= std::max(tc.y0, tc.y1))
                    << name << " " << Where(x, y);
                // The distance of the pixel from the ideal line is at most half a pixel
                // along the minor axis.
                const double cross = static_cast<double>((x - tc.x0) * (tc.y1 - tc.y0) -
                                                         (y - tc.y0) * (tc.x1 - tc.x0));
                // Dividing by the longer axis turns the cross product into an offset in pixels
                // along the shorter one. On the line from 1,2 to 13,7 the pixel (2, 2) gives 5 /
                // 12 = 0.42. The small extra allows for rounding when the offset is exactly half.
                EXPECT_LE(std::abs(cross) / steps, 0.5 + 1e-9) << name << " " << Where(x, y);
            }
        }
    }
}

TEST(CanvasLine, ZeroLengthThinLineDrawsNothing) {
    Canvas c(8, 8);
    c.SetPenColor(kPen);
    c.MoveTo(3, 3);
    // The end point is left out of a thin line, and here it is also the start, so no pixel
    // remains. A wide pen differs: it leaves a round dot.
    c.LineTo(3, 3);
    EXPECT_EQ(CountNot(c, kBg), 0);
}

TEST(CanvasLine, ThinLineClipsToTheCanvas) {
    Canvas c(10, 10);
    c.SetPenColor(kPen);
    // Width 0 draws the same one-pixel line as width 1.
    c.SetPenWidth(0);
    c.MoveTo(-10, -10);
    c.LineTo(20, 20);
    EXPECT_EQ(CountColor(c, kPen), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(c.Pixel(i, i), kPen) << i;
    c.MoveTo(-50000000, 3);
    // The line is 100 million steps long and only ten of them are visible, so the cost depends on
    // clipping before the steps are taken.
    c.LineTo(50000000, 3);
    EXPECT_EQ(CountColor(c, kPen), 19);  // row 3 shares (3, 3) with the diagonal
}

// Exact reference for a round-capped stroke: a pixel is covered when its centre lies within
// width / 2 of the segment; odd widths centre on pixel centres, even widths on pixel corners.
bool InCapsule(int x, int y, int x0, int y0, int x1, int y1, int w) {
    const std::int64_t off = w % 2;
    // Doubled coordinates again: an odd width adds 1 and so centres on the pixel's centre, an even
    // width stays on its corner. A level line of width 2 at y = 20 has its axis at 40; rows 19 and
    // 20 lie at 39 and 41, within the doubled radius 2, and row 21 at 43 does not.
    const std::int64_t px = 2 * x0 + off, py = 2 * y0 + off, qx = 2 * x1 + off, qy = 2 * y1 + off;
    const std::int64_t X = 2 * x + 1, Y = 2 * y + 1;
    const std::int64_t dx = qx - px, dy = qy - py, len2 = dx * dx + dy * dy;
    // The doubled radius is the width itself, so no half is ever needed.
    const std::int64_t r2 = std::int64_t{w} * w;
    const std::int64_t dot = (X - px) * dx + (Y - py) * dy;
    // Before the start of the segment the distance to the start point counts, which makes the
    // round cap. A segment of no length gives dot = 0 and also ends here, so the lines below never
    // see len2 = 0.
    if (dot <= 0) return (X - px) * (X - px) + (Y - py) * (Y - py) <= r2;
    if (dot >= len2) return (X - qx) * (X - qx) + (Y - qy) * (Y - qy) <= r2;
    const std::int64_t cross = (X - px) * dy - (Y - py) * dx;
    // The distance to the axis is |cross| / sqrt(len2). Both sides are squared and multiplied out,
    // so the comparison is exact and has no rounding at the edge of the stroke.
    return cross * cross <= r2 * len2;
}

TEST(CanvasLine, WideLineCoversExactlyTheRoundCappedStroke) {
    // The first entry is a single point, which must give a plain dot. The last two leave the
    // canvas, so clipping is compared with the same reference.
    const struct {
        int x0, y0, x1, y1;
    } segments[] = {{20, 20, 20, 20}, {10, 20, 40, 20}, {20, 10, 20, 40}, {10, 10, 40, 40},
                    {40, 12, 13, 31}, {15, 30, 45, 22}, {25, 5, 29, 44},  {44, 44, 3, 40},
                    {-5, 20, 30, -8}, {47, 10, 60, 48}};
    for (int w = 2; w <= 9; ++w) {
        for (const auto& s : segments) {
            Canvas c(50, 50);
            c.SetPenColor(kPen);
            c.SetPenWidth(w);
            c.MoveTo(s.x0, s.y0);
            c.LineTo(s.x1, s.y1);
            EXPECT_EQ(c.current_x(), s.x1);
            EXPECT_EQ(c.current_y(), s.y1);
            for (int y = 0; y < 50; ++y) {
                for (int x = 0; x < 50; ++x) {
                    ASSERT_EQ(c.Pixel(x, y) == kPen, InCapsule(x, y, s.x0, s.y0, s.x1, s.y1, w))
                        << "width " << w << " segment " << s.x0 << "," << s.y0 << " -> " << s.x1
                        << "," << s.y1 << " " << Where(x, y);
                }
            }
        }
    }
}

// Long strokes and short ones in every direction, on the canvas and across its edges.
TEST(CanvasLine, LongAndShortWideLinesCoverExactlyTheirStroke) {
    Lcg next(777);
    constexpr int kW = 160, kH = 130;
    for (int round = 0; round < 500; ++round) {
        // Every tenth round may go 3000 pixels in each direction, the other even rounds 150 and
        // the odd rounds 30.
        const int reach = round % 10 == 0 ? 3000 : round % 2 == 0 ? 150 : 30;
        const int x0 = -10 + next(kW + 20), y0 = -10 + next(kH + 20);
        // The end lies between -reach and +reach from the start on both axes, so all directions
        // occur, and now and then a very short stroke.
        const int x1 = x0 - reach + next(2 * reach + 1), y1 = y0 - reach + next(2 * reach + 1);
        const int w = 2 + next(9);
        Canvas c(kW, kH);
        c.SetPenColor(kPen);
        c.SetPenWidth(w);
        c.MoveTo(x0, y0);
        c.LineTo(x1, y1);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                ASSERT_EQ(c.Pixel(x, y) == kPen, InCapsule(x, y, x0, y0, x1, y1, w))
                    << "width " << w << " segment " << x0 << "," << y0 << " -> " << x1 << "," << y1
                    << " " << Where(x, y);
            }
        }
    }
}

// Strokes are remembered by shape, in a fixed amount of memory that the newest shapes reuse.
// A shape drawn again after others have taken its memory is worked out afresh. (A new thread
// starts with no shapes remembered, so the test does not depend on the tests before it.)
TEST(CanvasLine, AStrokeDrawnAgainAfterManyOthersIsTheSame) {
    // Sets the pen each time because the canvases keep their own drawing state. The same arguments
    // give the same stroke shape.
    const auto draw = [](Canvas& c, int x0, int y0, int x1, int y1, int w) {
        c.SetPenColor(kPen);
        c.SetPenWidth(w);
        c.MoveTo(x0, y0);
        c.LineTo(x1, y1);
    };
    Canvas first(120, 120), again(120, 120);
    // The canvases are captured by reference and join() runs in the same statement, so the thread
    // has finished before they are compared.
    std::thread([&] {
        draw(first, 10, 5, 100, 110, 5);
        Canvas scratch(120, 120);  // long strokes, over a hundred thousand rows in all
        // Each i gives another slope and so another shape, about 1000 rows tall. 120 of them are
        // meant to take over the memory in which the first stroke was kept.
        for (int i = 0; i < 120; ++i) draw(scratch, 0, 0, i, 1000, 3);
        draw(again, 10, 5, 100, 110, 5);
    }).join();
    EXPECT_EQ(first.image().pixels, again.image().pixels);
    // Equal pictures alone would also pass if both were wrong in the same way, so the second one
    // is checked against the reference too.
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 120; ++x) {
            ASSERT_EQ(again.Pixel(x, y) == kPen, InCapsule(x, y, 10, 5, 100, 110, 5))
                << Where(x, y);
        }
    }
}

TEST(CanvasLine, WideLineHasItsWidthAndRoundCaps) {
    for (int w = 2; w <= 8; ++w) {
        Canvas c(40, 40);
        c.SetPenColor(kPen);
        c.SetPenWidth(w);
        c.MoveTo(10, 20);
        c.LineTo(30, 20);
        int thickness = 0;
        // Column 20 is halfway along the stroke, more than the largest radius away from both caps,
        // so it measures the straight part alone.
        for (int y = 0; y < 40; ++y) thickness += c.Pixel(20, y) == kPen;
        EXPECT_EQ(thickness, w) << "width " << w;
        // A thin line would leave this pixel out, as it is the end point.
        EXPECT_EQ(c.Pixel(30, 20), kPen) << "the end cap is drawn, width " << w;
    }
    Canvas c(40, 40);
    c.SetPenColor(kPen);
    c.SetPenWidth(5);
    c.MoveTo(10, 10);
    c.LineTo(20, 10);
    // The radius is 2.5 about the centres of pixels 10 and 20, so the stroke covers columns 8 to
    // 22.
    EXPECT_EQ(c.Pixel(8, 10), kPen);
    EXPECT_EQ(c.Pixel(22, 10), kPen);
    EXPECT_EQ(c.Pixel(7, 10), kBg);
    EXPECT_EQ(c.Pixel(23, 10), kBg);
    // In doubled coordinates this pixel is 4 and 4 away from the start: 16 + 16 = 32 is more than
    // 25. The next check has 2 and 4: 4 + 16 = 20 fits within the cap.
    EXPECT_EQ(c.Pixel(8, 8), kBg) << "cap corners are cut";
    EXPECT_EQ(c.Pixel(9, 8), kPen);
}

TEST(CanvasLine, WideLineWithFarEndsDrawsItsVisiblePart) {
    Canvas c(20, 20);
    c.SetPenColor(kPen);
    c.SetPenWidth(3);
    c.MoveTo(-100000000, 10);
    c.LineTo(100000000, 10);
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(c.Pixel(x, 9), kPen) << x;
        EXPECT_EQ(c.Pixel(x, 11), kPen) << x;
    }
    // Rows 9 to 11 over 20 columns and nothing else.
    EXPECT_EQ(CountColor(c, kPen), 60);
}

// Coordinates and widths at the ends of the int range: the arithmetic must neither
// overflow nor crawl, and what reaches the canvas must still be right.
TEST(CanvasExtremes, HugeCoordinatesAndWidthsDrawTheirVisiblePart) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    Canvas c(12, 10);
    c.SetPenColor(kPen);
    c.SetBrushColor(kBrush);
    // The box is 2^32 - 1 wide, more than an int can hold, so even the subtraction of its corners
    // needs a wider type.
    c.FillRect(kMin, kMin, kMax, kMax);
    EXPECT_EQ(CountColor(c, kBrush), 120);

    c.Ellipse(kMin, kMin, kMax, kMax);  // the canvas lies deep inside
    EXPECT_EQ(CountColor(c, kBrush), 120);
    // The canvas is green now and the brush black, so any pixel wrongly touched by the next two
    // ellipses would lower the green count.
    c.SetBrushColor(kBg);
    // The box ends near row -147 million and the next one starts near row 147 million, so neither
    // comes close to the canvas.
    c.Ellipse(0, kMin, 12, kMin + 2000000000);  // far above: no row of it is visited
    c.Ellipse(0, kMax - 2000000000, 12, kMax);  // far below
    EXPECT_EQ(CountColor(c, kBrush), 120);
    c.SetBrushColor(kBrush);

    c.FillRect(0, 0, 12, 10);
    c.SetBrushColor(kBg);
    // Black again, so that the pen pixels of the line below can be counted alone. The brush stays
    // black until the end of the test.
    c.FillRect(0, 0, 12, 10);
    c.MoveTo(kMin, kMin);
    // Both differences are 2^32 - 1, so the line is an exact diagonal through (i, i) and crosses
    // the 12 x 10 canvas in ten pixels.
    c.LineTo(kMax, kMax);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(c.Pixel(i, i), kPen) << i;
    EXPECT_EQ(CountColor(c, kPen), 10);

    // Stays in force for both rectangles below. Half of it is about 1.07 billion, which puts the
    // whole canvas within the stroke along row 5.
    c.SetPenWidth(kMax);
    c.MoveTo(kMin, 5);
    c.LineTo(kMax, 5);
    EXPECT_EQ(CountColor(c, kPen), 120);

    c.FillRect(0, 0, 12, 10);
    // The outline lies about 2.1 billion pixels from the canvas and the band reaches in only half
    // as far, so the canvas receives the black brush.
    c.Rectangle(kMin, kMin, kMax, kMax);  // the band lies far outside
    EXPECT_EQ(CountColor(c, kBg), 120);
    c.Rectangle(2, 2, 5, 5);  // a band wider than the canvas covers it
    EXPECT_EQ(CountColor(c, kPen), 120);

    const Bitmap src = MakeBitmap(2, 1, {0x111111, 0x222222});
    // The middle of this target lies between -1 and 0, so visible columns fall in its right half
    // and read source column 1.
    c.StretchCopy(kMin, kMin, kMax, kMax, src, 0, 0, 2, 1);
    EXPECT_EQ(CountColor(c, 0x222222), 120);  // the canvas sits just right of the middle
    // Twelve columns share 2^32 - 1 source columns, so neighbours read about 358 million apart.
    // None lands on the two columns that the source really has.
    c.StretchCopy(0, 0, 12, 10, src, kMin, 0, kMax, 1);
    EXPECT_EQ(CountColor(c, 0x000000), 120);  // a source box this wide is black here
}

TEST(CanvasComposite, OrCopyCombinesBitsAndBlackAddsNothing) {
    Canvas dst(3, 1), src(3, 1);
    // Replaces the whole pixel vector, so the list must have exactly width * height entries to
    // keep the canvas consistent.
    dst.image().pixels = {0x00FF00, 0x123456, 0x000000};
    src.image().pixels = {0xFF0000, 0x000000, 0x0000FF};
    dst.OrCopy(src);
    EXPECT_EQ(dst.Pixel(0, 0), 0xFFFF00u);
    EXPECT_EQ(dst.Pixel(1, 0), 0x123456u);
    EXPECT_EQ(dst.Pixel(2, 0), 0x0000FFu);
}

TEST(CanvasComposite, OrCopyUsesTheIntersectionOfSizes) {
    Canvas dst(4, 3), src(2, 5);
    src.SetBrushColor(0x0000FF);
    src.FillRect(0, 0, 2, 5);
    dst.OrCopy(src);
    // The shared area is 2 columns by 3 rows. Rows 3 and 4 of the source have no place in the
    // target, and columns 2 and 3 of the target keep their colour.
    EXPECT_EQ(CountColor(dst, 0x0000FF), 6);
    EXPECT_EQ(dst.Pixel(1, 2), 0x0000FFu);
    EXPECT_EQ(dst.Pixel(2, 0), kBg);
}

TEST(CanvasSprite, TransparentDrawSkipsItsKeyColour) {
    const Bitmap sprite = MakeBitmap(2, 2, {0x000000, 0xFF0000, 0x00FF00, 0x000000});
    for (const bool transparent : {false, true}) {
        Canvas c(4, 4);
        c.SetBrushColor(0x0000FF);
        c.FillRect(0, 0, 4, 4);
        // Copied because the flag is changed for each run. The key colour is left at its initial
        // black, which is why the two black pixels are the ones skipped.
        Bitmap s = sprite;
        s.transparent = transparent;
        c.Draw(1, 1, s);
        EXPECT_EQ(c.Pixel(1, 1), transparent ? 0x0000FFu : 0x000000u);
        EXPECT_EQ(c.Pixel(2, 1), 0xFF0000u);
        EXPECT_EQ(c.Pixel(1, 2), 0x00FF00u);
        EXPECT_EQ(c.Pixel(2, 2), transparent ? 0x0000FFu : 0x000000u);
        EXPECT_EQ(c.Pixel(0, 0), 0x0000FFu);
    }
}

TEST(CanvasSprite, DrawAndOrDrawClipAtEveryEdge) {
    Bitmap sprite;
    sprite.Resize(3, 3, 0x010101);
    // A 3 x 3 sprite on a 4 x 4 canvas: at (-1, 3) columns 0 and 1 of the last row remain, 2
    // pixels; at (0, -1) three columns by two rows, 6. At (-3, 0) and (4, 4) the sprite just
    // misses the canvas.
    const struct {
        int x, y, covered;
    } cases[] = {{-2, -2, 1}, {3, 3, 1}, {-1, 3, 2}, {1, 1, 9}, {-3, 0, 0}, {4, 4, 0}, {0, -1, 6}};
    for (const auto& tc : cases) {
        Canvas a(4, 4), b(4, 4);
        a.Draw(tc.x, tc.y, sprite);
        b.OrDraw(tc.x, tc.y, sprite);
        EXPECT_EQ(CountColor(a, 0x010101), tc.covered) << Where(tc.x, tc.y);
        // The canvas is black, so combining bits gives the same result as copying and both calls
        // must clip alike.
        EXPECT_EQ(b.image().pixels, a.image().pixels) << Where(tc.x, tc.y);
    }
}

TEST(CanvasSprite, OrDrawCombinesWithTheSurface) {
    Canvas c(3, 1);
    c.image().pixels = {0x00FF00, 0x00FF00, 0x00FF00};
    // The sprite starts at column 1, so column 0 is never read or written. Its second pixel is
    // black and adds no bits.
    c.OrDraw(1, 0, MakeBitmap(2, 1, {0xFF0000, 0x000000}));
    EXPECT_EQ(c.Pixel(0, 0), 0x00FF00u);
    EXPECT_EQ(c.Pixel(1, 0), 0xFFFF00u);
    EXPECT_EQ(c.Pixel(2, 0), 0x00FF00u);
}

TEST(CanvasStretch, NearestNeighbourDoubling) {
    const Bitmap src = MakeBitmap(2, 2, {1, 2, 3, 4});
    Canvas c(4, 4);
    c.StretchCopy(0, 0, 4, 4, src, 0, 0, 2, 2);
    // Target column x reads source column x * 2 / 4, rounded down: 0 and 1 read column 0, 2 and 3
    // read column 1. Rows work the same way.
    const Color want[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(c.Pixel(x, y), want[y][x]) << Where(x, y);
    }
}

TEST(CanvasStretch, OutsideTheSourceReadsBlack) {
    const Bitmap src = MakeBitmap(2, 2, {1, 2, 3, 4});
    Canvas c(4, 4);
    c.SetBrushColor(0xFFFFFF);
    // Painted white first, to show that pixels outside the source are written as black and not
    // skipped.
    c.FillRect(0, 0, 4, 4);
    // The source box is 4 wide, the same as the target, so target pixel (x, y) reads source pixel
    // (x - 1, y - 1).
    c.StretchCopy(0, 0, 4, 4, src, -1, -1, 3, 3);
    const Color want[4][4] = {{0, 0, 0, 0}, {0, 1, 2, 0}, {0, 3, 4, 0}, {0, 0, 0, 0}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(c.Pixel(x, y), want[y][x]) << Where(x, y);
    }
}

TEST(CanvasStretch, ReversedBoxesMirror) {
    const Bitmap src = MakeBitmap(3, 1, {1, 2, 3});
    // Reversing one of the two boxes mirrors the row. Reversing both cancels out, as in the last
    // entry.
    const struct {
        int dx1, dx2, sx1, sx2;
        Color a, b, c;
    } cases[] = {
        {0, 3, 0, 3, 1, 2, 3}, {0, 3, 3, 0, 3, 2, 1}, {3, 0, 0, 3, 3, 2, 1}, {3, 0, 3, 0, 1, 2, 3}};
    for (const auto& tc : cases) {
        Canvas c(3, 1);
        c.StretchCopy(tc.dx1, 0, tc.dx2, 1, src, tc.sx1, 0, tc.sx2, 1);
        EXPECT_EQ(c.Pixel(0, 0), tc.a) << tc.dx1 << tc.dx2 << tc.sx1 << tc.sx2;
        EXPECT_EQ(c.Pixel(1, 0), tc.b) << tc.dx1 << tc.dx2 << tc.sx1 << tc.sx2;
        EXPECT_EQ(c.Pixel(2, 0), tc.c) << tc.dx1 << tc.dx2 << tc.sx1 << tc.sx2;
    }
}

TEST(CanvasStretch, CopyOntoItselfReadsTheOriginalPicture) {
    Canvas c(4, 4);
    for (int i = 0; i < 16; ++i) c.image().pixels[i] = static_cast<Color>(i + 1);
    // The expected picture has to be saved here, because the copy overwrites its own source.
    const std::vector<Color> before = c.image().pixels;
    // Row y reads row 3 - y. Without a copy of the source, row 0 would be overwritten with row 3
    // before row 3 came to read it, and the lower half would keep its old picture.
    c.StretchCopy(0, 0, 4, 4, c.image(), 0, 4, 4, 0);  // upside down: rows swap in pairs
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(c.Pixel(x, y), before[(3 - y) * 4 + x]) << Where(x, y);
    }
}

TEST(CanvasStretch, DestinationIsClipped) {
    Bitmap src;
    src.Resize(10, 10, 0x00FF00);
    Canvas c(4, 4);
    // This copy alone covers the canvas, as its box runs from -6 to 6. The next one overlaps only
    // the lower right 2 x 2 pixels in the same colour, so the count stays at 16.
    c.StretchCopy(-6, -6, 6, 6, src, 0, 0, 10, 10);
    c.StretchCopy(2, 2, 2000, 2000, src, 0, 0, 10, 10);
    EXPECT_EQ(CountColor(c, 0x00FF00), 16);
}

}  // namespace
}  // namespace karnea
