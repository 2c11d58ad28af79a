// font_test.cpp -- UTF-8 decoding, glyph metrics and text drawing on the canvas.
#include "platform/font.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>

#include "platform/canvas.hpp"

namespace karnea {
namespace {

// A fresh canvas is expected to be this colour already: several tests compare against it without
// filling first.
constexpr Color kBg = 0x000000;
constexpr Color kInk = 0xFFFFFF;
constexpr Color kBrush = 0x0000FF;
const std::string kFontDir = KARNEA_FONT_DIR;

// The edges are inclusive, so a width is right - left + 1. The starting values lie outside any
// canvas used here, so the first ink pixel replaces all four; with a count of 0 they stay and mean
// nothing.
struct Bounds {
    int count = 0, left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};

// Matches the colour exactly, so blended edge pixels of anti-aliased text would not count as ink.
Bounds InkBounds(const Canvas& c, Color ink) {
    Bounds b;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            if (c.Pixel(x, y) != ink) continue;
            ++b.count;
            b.left = std::min(b.left, x), b.right = std::max(b.right, x);
            b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        }
    }
    return b;
}

TEST(Utf8, DecodesAndReplacesBadBytesWithoutReadingPastTheEnd) {
    // next is where decoding resumes. A byte that can't continue the sequence is left for the next
    // call, so E3 41 42 moves on by 1 and keeps the 'A'. A sequence of the right shape but with a
    // forbidden value is consumed whole: E0 80 AF moves on by 3 for one replacement character.
    const struct {
        std::string text;
        char32_t cp;
        std::size_t next;
    } cases[] = {
        {"A", U'A', 1},
        {"\xC3\xA9x", U'\u00E9', 2},
        {"\xE3\x82\xAB", U'\u30AB', 3},  // カ
        {"\xE2\x85\xA5", U'\u2165', 3},  // Ⅵ
        {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"\xE3\x82", 0xFFFD, 2},          // cut short at the end
        {"\xE3\x41\x42", 0xFFFD, 1},      // broken: resume at 'A'
        {"\x80z", 0xFFFD, 1},             // lone continuation byte
        {"\xC0\xAF", 0xFFFD, 1},          // overlong lead
        {"\xE0\x80\xAF", 0xFFFD, 3},      // overlong three-byte form
        {"\xED\xA0\x80", 0xFFFD, 3},      // surrogate
        {"\xF4\x90\x80\x80", 0xFFFD, 4},  // above U+10FFFF
        {"\xFF", 0xFFFD, 1},
    };
    for (const auto& tc : cases) {
        std::size_t pos = 0;
        EXPECT_EQ(NextCodePoint(tc.text, pos), tc.cp) << testing::PrintToString(tc.text);
        EXPECT_EQ(pos, tc.next) << testing::PrintToString(tc.text);
    }
    // A view that ends inside a sequence stops at its end even when more bytes follow.
    const std::string full = "\xE3\x82\xAB";
    std::size_t pos = 0;
    EXPECT_EQ(NextCodePoint(std::string_view(full).substr(0, 2), pos), char32_t{0xFFFD});
    EXPECT_EQ(pos, 2u);
    // At the end the result is 0 and the position stays put, so a loop over a text has to stop on
    // the position, as the rendering test below does.
    EXPECT_EQ(NextCodePoint(std::string_view(full).substr(0, 2), pos), char32_t{0});
    EXPECT_EQ(pos, 2u);
}

// Sets up 12-point text, a 16-pixel cell, in white with a clear brush. fonts_ is declared before
// canvas_, so it is built first and destroyed last, and the canvas's pointer to it stays valid
// throughout.
class FontTest : public testing::Test {
protected:
    FontTest() : fonts_(kFontDir + "/ipagp.ttf", kFontDir + "/ipag.ttf"), canvas_(200, 60) {
        canvas_.SetFontLibrary(&fonts_);
        canvas_.SetFontColor(kInk);
        canvas_.SetBrushStyle(BrushStyle::kClear);
        canvas_.SetFontSize(12);
    }
    // Wipes the canvas and draws at (10, 10), leaving the font settings alone, so a test can
    // change one style between two calls and compare the results. The picture stays on the canvas
    // for further checks.
    Bounds Draw(std::string_view text) {
        canvas_.SetBrushColor(kBg);
        canvas_.FillRect(0, 0, canvas_.width(), canvas_.height());
        // Has to follow the fill: setting a brush colour makes the brush solid again, which the
        // solid cell test relies on too, and a solid brush would paint the text's cell.
        canvas_.SetBrushStyle(BrushStyle::kClear);
        canvas_.TextOut(10, 10, text);
        return InkBounds(canvas_, kInk);
    }

    FontLibrary fonts_;
    Canvas canvas_;
};

TEST_F(FontTest, BothFacesOpenAndTheCellIsOneEm) {
    ASSERT_TRUE(fonts_.ok());
    for (const FontFace face : {FontFace::kPGothic, FontFace::kGothic}) {
        for (const int h : {13, 16, 20, 33, 53}) {
            FontSpec spec;
            spec.face = face;
            spec.height_px = h;
            EXPECT_EQ(fonts_.CellHeight(spec), h);
            // Whole-number arithmetic: for a height of 13 the bound is 9, so the ascent must be
            // 10, 11 or 12.
            EXPECT_GT(fonts_.Ascent(spec), h * 3 / 4);
            EXPECT_LT(fonts_.Ascent(spec), h);
        }
    }
    EXPECT_EQ(canvas_.TextHeight(), 16);
}

TEST_F(FontTest, SolidBrushFillsTheCellFirst) {
    // The colour alone is enough to leave the fixture's clear style and get a filled cell.
    canvas_.SetBrushColor(kBrush);
    canvas_.TextOut(10, 10, "Ab");
    const int w = canvas_.TextWidth("Ab");
    const int h = canvas_.TextHeight();
    ASSERT_GT(w, 0);
    int ink = 0;
    for (int y = 0; y < canvas_.height(); ++y) {
        for (int x = 0; x < canvas_.width(); ++x) {
            const Color p = canvas_.Pixel(x, y);
            // The cell runs from the point given to TextOut, as wide as TextWidth and as high as
            // TextHeight. Inside it each pixel is brush or ink, and outside it nothing may change,
            // so an overhanging stroke would fail too.
            if (x >= 10 && x < 10 + w && y >= 10 && y < 10 + h) {
                ASSERT_TRUE(p == kBrush || p == kInk) << x << "," << y;
                ink += p == kInk;
            } else {
                ASSERT_EQ(p, kBg) << x << "," << y;
            }
        }
    }
    EXPECT_GT(ink, 10);
}

TEST_F(FontTest, ClearBrushDrawsOnlyExactInkOverTheBackground) {
    canvas_.SetBrushColor(0x202020);
    canvas_.FillRect(0, 0, canvas_.width(), canvas_.height());
    canvas_.SetBrushStyle(BrushStyle::kClear);
    canvas_.SetFontColor(0x00FF00);
    canvas_.TextOut(5, 5, "Stage 1 名前 エナジー:");
    std::set<Color> colours(canvas_.image().pixels.begin(), canvas_.image().pixels.end());
    // Equality of the sets works both ways: a blended shade adds a colour, and text that draws
    // nothing leaves one out.
    EXPECT_EQ(colours, (std::set<Color>{0x202020, 0x00FF00}));
}

TEST_F(FontTest, AntialiasedTextBlendsItsEdges) {
    canvas_.SetFontAntialias(true);
    canvas_.TextOut(5, 5, "Stage");
    std::set<Color> colours(canvas_.image().pixels.begin(), canvas_.image().pixels.end());
    // More than three colours means at least two greys between the black ground and the white ink.
    EXPECT_GT(colours.size(), 3u);
    for (const Color c : colours) {
        const Color r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
        EXPECT_TRUE(r == g && g == b) << std::hex << c;  // white over black stays grey
    }
}

TEST_F(FontTest, BoldIsWiderAndHeavier) {
    const Bounds regular = Draw("Karnea");
    const int regular_width = canvas_.TextWidth("Karnea");
    canvas_.SetFontBold(true);
    const Bounds bold = Draw("Karnea");
    // Asks for over a fifth more ink: 100 regular pixels need at least 121 bold ones.
    EXPECT_GT(bold.count, regular.count * 6 / 5);
    EXPECT_GT(canvas_.TextWidth("Karnea"), regular_width);
    EXPECT_GT(bold.right - bold.left, regular.right - regular.left);
}

TEST_F(FontTest, ItalicLeansRight) {
    canvas_.SetFontHeight(40);
    const Bounds upright = Draw("l");
    canvas_.SetFontItalic(true);
    const Bounds italic = Draw("l");
    ASSERT_GT(upright.count, 0);
    // The stem's top row moves right of its bottom row by about a fifth of its height.
    const auto row_left = [&](int y) {
        for (int x = 0; x < canvas_.width(); ++x) {
            if (canvas_.Pixel(x, y) == kInk) return x;
        }
        return -1;
    };
    const int lean = row_left(italic.top) - row_left(italic.bottom);
    // The bound is looser than the slant itself, to allow for rounding: over 30 rows a fifth would
    // be 6 pixels, and 3 are enough.
    EXPECT_GE(lean, (italic.bottom - italic.top) / 8);
    // The width comes from the advance, not from the ink, so the overhang of a slanted letter
    // isn't measured.
    EXPECT_EQ(canvas_.TextWidth("l"), fonts_.Glyph(canvas_.font(), U'l')->advance);
}

// Measuring piece by piece must equal measuring the joined text, which rules out kerning between
// neighbours and rounding that depends on the whole string.
TEST_F(FontTest, TextWidthIsTheSumOfAdvancesAndGlyphsFollowIt) {
    const std::string parts[] = {"エ", "ナ", "ジ", "ー", ":", "1", "i", "W"};
    int sum = 0;
    std::string all;
    for (const auto& p : parts) {
        sum += canvas_.TextWidth(p);
        all += p;
    }
    EXPECT_EQ(canvas_.TextWidth(all), sum);
    EXPECT_LT(canvas_.TextWidth("i"), canvas_.TextWidth("W")) << "proportional face";
    canvas_.SetFontFace(FontFace::kGothic);
    EXPECT_EQ(canvas_.TextWidth("i"), canvas_.TextWidth("W")) << "fixed-pitch face";
    // The fixture's em is 16 pixels, so a half-width character such as "i" comes to 8 in this
    // face.
    EXPECT_EQ(canvas_.TextWidth("名"), 16) << "full-width characters are one em";
    EXPECT_EQ(canvas_.TextWidth("i") * 2, canvas_.TextWidth("名"));
}

TEST_F(FontTest, JapaneseTitlesAndSymbolsRender) {
    const struct {
        const char* text;
        int height_px;
    } cases[] = {
        {"カルネアⅥ", 33}, {"★", 16}, {"名前", 13}, {"エナジー:", 16}, {"GAME CLEAR!!", 20}};
    for (const auto& tc : cases) {
        canvas_.SetFontHeight(tc.height_px);
        const Bounds b = Draw(tc.text);
        EXPECT_GT(b.count, tc.height_px) << tc.text;
        // Each character leaves ink of its own: no glyph is blank or missing.
        std::size_t pos = 0;
        const std::string_view view(tc.text);
        // Walks the same text through the decoder and looks at each cached glyph, because the ink
        // count of the whole string could hide one blank character among others.
        while (pos < view.size()) {
            const char32_t cp = NextCodePoint(view, pos);
            if (cp == U' ') continue;
            const GlyphImage* g = fonts_.Glyph(canvas_.font(), cp);
            // Counts only full coverage, 255, which is stricter than the 128 that binary drawing
            // needs.
            const int ink =
                static_cast<int>(std::count(g->coverage, g->coverage + g->width * g->height, 255));
            EXPECT_GT(ink, 0) << tc.text << " U+" << std::hex << static_cast<unsigned>(cp);
        }
        EXPECT_GE(b.top, 10) << tc.text;
        // The bottom is inclusive, so this allows one row below the cell: at 16 pixels the cell
        // ends at row 25 and ink may reach row 26.
        EXPECT_LE(b.bottom, 10 + canvas_.TextHeight()) << tc.text;
    }
}

// Callers may hold on to a glyph pointer while others are loaded, so the cache must neither move
// nor drop an entry as it grows.
TEST_F(FontTest, GlyphsAreCachedPerStyleAndStayPut) {
    const GlyphImage* a = fonts_.Glyph(canvas_.font(), U'A');
    FontSpec bold = canvas_.font();
    bold.bold = true;
    const GlyphImage* bold_a = fonts_.Glyph(bold, U'A');
    EXPECT_NE(a, bold_a);
    FontSpec size = canvas_.font();
    // 52 sizes of 93 characters ask for 4836 glyphs, enough to show up storage that moves when it
    // grows or a small limit on the cache.
    for (int h = 8; h < 60; ++h) {
        size.height_px = h;
        for (char32_t cp = U'!'; cp < U'~'; ++cp) fonts_.Glyph(size, cp);
    }
    EXPECT_EQ(fonts_.Glyph(canvas_.font(), U'A'), a);
    EXPECT_EQ(fonts_.Glyph(bold, U'A'), bold_a);
    EXPECT_GT(a->width, 0);
    EXPECT_GT(a->advance, 0);
}

TEST_F(FontTest, TextIsClippedAtTheEdges) {
    canvas_.SetFontHeight(30);
    canvas_.SetBrushColor(kBrush);
    // The 30-pixel cell covers rows -12 to 17, so the corner pixel (0, 0) lies inside it. The
    // second text starts 15 pixels from the right and bottom edges and covers the opposite corner.
    // Both corners have to show the brush, so the cell is cut at the edge and not skipped.
    canvas_.TextOut(-15, -12, "カルネア");
    canvas_.TextOut(185, 45, "カルネア");
    EXPECT_GT(InkBounds(canvas_, kInk).count, 0);
    EXPECT_EQ(canvas_.Pixel(0, 0), kBrush);
    EXPECT_EQ(canvas_.Pixel(199, 59), kBrush);
}

// Binary text sets exactly the pixels of coverage 128 and over, whether the glyph lies wholly
// on the canvas or runs off an edge, for short strokes and long ones alike.
TEST_F(FontTest, BinaryGlyphsSetExactlyTheirInkedPixels) {
    // Must stay in step with texts: the same index gives the character to look up and the string
    // to draw.
    const char32_t chars[] = {U'X', U'2', U'ー', U'■', U'カ'};
    const char* texts[] = {"X", "2", "ー", "■", "カ"};
    // One place inside and one for each edge. Whether a glyph really runs off depends on its size:
    // at y = 40 a 13-pixel cell ends at 53 and fits the 60 rows, while a 24-pixel one ends at 64.
    const struct { int x, y; } places[] = {{60, 5}, {-7, 10}, {185, 20}, {80, -9}, {100, 40}};
    for (const int height : {13, 24, 35, 53}) {
        for (const bool bold : {false, true}) {
            for (std::size_t c = 0; c < std::size(chars); ++c) {
                // Has to describe the same style as the canvas calls below, or the expected
                // coverage would belong to another glyph. The face is left at its default in both.
                FontSpec spec;
                spec.height_px = height;
                spec.bold = bold;
                // Stays in use while the canvas draws at each place, so it depends on the cache
                // keeping glyphs where they are.
                const GlyphImage* g = fonts_.Glyph(spec, chars[c]);
                ASSERT_NE(g, nullptr);
                for (const auto& at : places) {
                    canvas_.SetBrushColor(kBg);
                    canvas_.FillRect(0, 0, canvas_.width(), canvas_.height());
                    canvas_.SetBrushStyle(BrushStyle::kClear);
                    canvas_.SetFontHeight(height);
                    canvas_.SetFontBold(bold);
                    canvas_.TextOut(at.x, at.y, texts[c]);
                    // Top left of the coverage image on the canvas. With at.x = -7 and a left
                    // offset of 1 it is -6, so canvas column 0 must show coverage column 6:
                    // clipping has to skip into the glyph, not shift it.
                    const int gx = at.x + g->left, gy = at.y + g->top;
                    for (int y = 0; y < canvas_.height(); ++y) {
                        for (int x = 0; x < canvas_.width(); ++x) {
                            const bool in =
                                x >= gx && x < gx + g->width && y >= gy && y < gy + g->height;
                            // The position test must come first, since outside the glyph the index
                            // would run past the coverage array or before it.
                            const bool inked =
                                in && g->coverage[(y - gy) * g->width + (x - gx)] >= 128;
                            // Checks each of the 12000 pixels, so stray ink fails just as a
                            // missing pixel does.
                            ASSERT_EQ(canvas_.Pixel(x, y), inked ? kInk : kBg)
                                << texts[c] << " at " << height << " px" << (bold ? " bold" : "")
                                << " drawn at " << at.x << "," << at.y << ": pixel " << x << ","
                                << y;
                        }
                    }
                }
            }
        }
    }
}

TEST(FontMissing, MissingFilesDrawNothingAndMeasureZero) {
    // A missing font is a state to live with, not a failure to start: the library can still be
    // built and handed to a canvas.
    FontLibrary fonts("/nonexistent/ipagp.ttf", "/nonexistent/ipag.ttf");
    EXPECT_FALSE(fonts.ok());
    Canvas c(50, 30);
    c.SetFontLibrary(&fonts);
    c.SetFontColor(kInk);
    c.SetBrushColor(kBrush);
    c.TextOut(2, 2, "カルネア");
    EXPECT_EQ(c.TextWidth("カルネア"), 0);
    EXPECT_EQ(c.TextHeight(), 0);
    // The brush is solid here, but a cell of zero width and height fills nothing, so all 1500
    // pixels keep their first colour.
    EXPECT_EQ(InkBounds(c, kBg).count, 50 * 30);
}

TEST(FontMissing, OneMissingFaceLeavesTheOtherWorking) {
    FontLibrary fonts(kFontDir + "/ipagp.ttf", "/nonexistent/ipag.ttf");
    // ok() needs both faces, so false doesn't mean that no text can be drawn: the proportional
    // face still measures and just the fixed-pitch one gives 0.
    EXPECT_FALSE(fonts.ok());
    Canvas c(50, 30);
    c.SetFontLibrary(&fonts);
    EXPECT_GT(c.TextWidth("ab"), 0);
    c.SetFontFace(FontFace::kGothic);
    EXPECT_EQ(c.TextWidth("ab"), 0);
}

// A FIFO with no writer, a device and a folder in place of a font are no font: none hangs the
// start or reads forever, and the good face beside them still works.
TEST(FontMissing, SpecialFilesInPlaceOfAFontAreNoFont) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("karnea_font_" + std::to_string(::getpid()));
    // Creates the parent folder along with the one posing as a font, so the FIFO below has a place
    // to go.
    std::filesystem::create_directories(dir / "folder.ttf");
    ASSERT_EQ(mkfifo((dir / "fifo.ttf").c_str(), 0600), 0);
    // Each would fail in its own way if simply read: opening the FIFO would wait for a writer, and
    // /dev/zero has no end.
    for (const std::string& bad :
         {(dir / "fifo.ttf").string(), std::string("/dev/zero"), (dir / "folder.ttf").string()}) {
        SCOPED_TRACE(bad);
        FontLibrary fonts(kFontDir + "/ipagp.ttf", bad);
        EXPECT_FALSE(fonts.ok());
        Canvas c(50, 30);
        c.SetFontLibrary(&fonts);
        EXPECT_GT(c.TextWidth("ab"), 0);
        c.SetFontFace(FontFace::kGothic);
        EXPECT_EQ(c.TextWidth("ab"), 0);
    }
    // The loop uses only EXPECT, which doesn't leave the test, so a failed check there still gets
    // to this cleanup.
    std::filesystem::remove_all(dir);
}

// A canvas without a library has to behave like one whose fonts are missing: no ink, no filled
// cell and zero measures, without following a null pointer.
TEST(FontMissing, CanvasWithoutALibraryDrawsNoText) {
    Canvas c(20, 20);
    c.SetBrushColor(kBrush);
    c.TextOut(0, 0, "abc");
    EXPECT_EQ(c.TextWidth("abc"), 0);
    EXPECT_EQ(c.TextHeight(), 0);
    EXPECT_EQ(InkBounds(c, kBg).count, 400);
}

}  // namespace
}  // namespace karnea
