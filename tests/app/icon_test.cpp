// icon_test.cpp -- the icon: the sprite on a see-through square, sharp where whole steps fit.
#include "app/icon.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>

#include "tests/app/scratch.hpp"

namespace karnea {
namespace {

// 10 x 10: a black (see-through) frame around an 8 x 8 square, red with one blue pixel at (1, 1).
Bitmap Sprite() {
    Bitmap b;
    b.Resize(10, 10, 0x000000);
    for (int y = 1; y < 9; ++y) {
        for (int x = 1; x < 9; ++x) b.pixels[static_cast<std::size_t>(y) * 10 + x] = 0xFF0000;
    }
    // Index 11 is row 1, column 1 (1 * 10 + 1). The one blue pixel sits off centre, so a flipped
    // or shifted sprite shows up in the tests below.
    b.pixels[11] = 0x0000FF;
    return b;
}

// Pixels lie row after row, each 0xAARRGGBB, so >> 24 gives the opacity. x and y must lie in
// 0..size-1.
std::uint32_t At(const std::vector<std::uint32_t>& p, int size, int x, int y) {
    return p[static_cast<std::size_t>(y) * size + x];
}

TEST(Icon, EverySizeIsSeeThroughAroundAnOpaqueCat) {
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const auto p = IconPixels(Sprite(), size);
        // An ASSERT, because At below indexes p by size and a shorter vector would be read past
        // its end.
        ASSERT_EQ(p.size(), static_cast<std::size_t>(size) * size);
        for (const auto& [x, y] :
             {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
            EXPECT_EQ(At(p, size, x, y) >> 24, 0u) << x << "," << y;
        }
        EXPECT_EQ(At(p, size, size / 2, size / 2), 0xFFFF0000u) << "the middle is the sprite's red";
    }
}

TEST(Icon, WholeStepsKeepThePixelsSharp) {
    // 64 / 10: steps of 6 pixels, the sprite's 60 x 60 centred at 2.
    const auto p = IconPixels(Sprite(), 64);
    // Sprite pixel (1, 1) covers steps 6 to 11 from the offset, so its first and last icon pixels
    // are 8 and 13. Pixel 14 already belongs to the red (2, 2), and pixel 7 is the last of the
    // frame's (0, 0).
    EXPECT_EQ(At(p, 64, 2 + 6, 2 + 6), 0xFF0000FFu);
    EXPECT_EQ(At(p, 64, 2 + 11, 2 + 11), 0xFF0000FFu);
    EXPECT_EQ(At(p, 64, 2 + 12, 2 + 12), 0xFFFF0000u);
    EXPECT_EQ(At(p, 64, 2 + 5, 2 + 5) >> 24, 0u) << "the black frame is see-through";
}

TEST(Icon, ASmallerSizeIsAveragedWithPartlySeeThroughEdges) {
    // 7 / 10: no whole step fits, the sprite shrinks to 15/16 of 7 pixels: its edges blend.
    const auto p = IconPixels(Sprite(), 7);
    bool partial = false;
    for (const std::uint32_t px : p) {
        const std::uint32_t a = px >> 24;
        partial = partial || (a > 0 && a < 255);
    }
    EXPECT_TRUE(partial);
    // The middle icon pixel draws only on sprite pixels around 4 and 5 each way, all red and
    // opaque, so averaging must leave it exactly red.
    EXPECT_EQ(At(p, 7, 3, 3), 0xFFFF0000u);
}

TEST(Icon, ThePngKeepsTheSeeThroughPixels) {
    testing::Scratch dir;
    const auto p = IconPixels(Sprite(), 32);
    std::string error;
    ASSERT_TRUE(SaveIconPng((dir / "icon.png").string(), p, 32, error)) << error;
    png_image image{};
    // libpng refuses the image unless version is set before the read begins; the other fields must
    // start at zero.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "icon.png").c_str()));
    // Checked before format is overwritten: from then on it says what is asked for, and libpng
    // would fill in full opacity for a file without alpha.
    EXPECT_NE(image.format & PNG_FORMAT_FLAG_ALPHA, 0u);
    image.format = PNG_FORMAT_RGBA;  // bytes in this order on every processor
    std::vector<unsigned char> bytes(32 * 32 * 4);
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr));
    std::vector<std::uint32_t> back(32 * 32);
    for (std::size_t i = 0; i < back.size(); ++i) {
        const unsigned char* px = &bytes[i * 4];
        // Each byte is widened to 32 bits before its shift, since 255 << 24 does not fit an int.
        // Bytes FF 00 00 FF become 0xFFFF0000, the layout of p.
        back[i] = std::uint32_t{px[3]} << 24 | std::uint32_t{px[0]} << 16 |
                  std::uint32_t{px[1]} << 8 | px[2];
    }
    EXPECT_EQ(back, p);

    EXPECT_FALSE(SaveIconPng((dir / "no/such/folder/icon.png").string(), p, 32, error));
}

// The scalable icon read back: every rect painted into a grid gives the pixels it was made from.
TEST(Icon, TheSvgPaintsEveryOpaquePixelInItsColourAndNothingElse) {
    std::vector<std::uint32_t> p = IconPixels(Sprite(), 10);
    p[5 * 10 + 5] = 0x80123456;  // a half see-through pixel keeps its opacity
    const std::string svg = IconSvg(p, 10);
    ASSERT_TRUE(svg.starts_with("<?xml")) << svg;
    EXPECT_NE(svg.find("viewBox=\"0 0 10 10\""), std::string::npos) << svg;
    std::vector<std::uint32_t> back(100, 0);
    std::size_t at = 0;
    int rects = 0;
    while ((at = svg.find("<rect ", at)) != std::string::npos) {
        int x = 0, y = 0, w = 0, h = 0;
        unsigned rgb = 0;
        ASSERT_EQ(std::sscanf(svg.c_str() + at,
                              "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#%6X\"",
                              &x, &y, &w, &h, &rgb),
                  5)
            << svg.substr(at, 80);
        const std::size_t end = svg.find("/>", at);
        unsigned alpha = 255;
        const std::size_t opacity = svg.find("fill-opacity=\"", at);
        // The search may run on into a later rect, so the attribute counts only if it comes before
        // this rect's end. When there is none, npos is larger than end and alpha stays 255.
        if (opacity < end) {
            // 14 is the length of fill-opacity=" and stod stops at the closing quote. Adding 0.5
            // rounds: 0x80 is 128, written as about 0.502, and comes back as 128.
            alpha = static_cast<unsigned>(std::stod(svg.substr(opacity + 14)) * 255.0 + 0.5);
        }
        for (int i = 0; i < w; ++i) {
            EXPECT_EQ(back[static_cast<std::size_t>(y) * 10 + x + i], 0u) << "painted twice";
            back[static_cast<std::size_t>(y) * 10 + x + i] = alpha << 24 | rgb;
        }
        // The loop above paints a single row, so a taller rect would leave pixels of back
        // unpainted.
        EXPECT_EQ(h, 1);
        ++rects;
        at = end;
    }
    EXPECT_EQ(back, p);
    // Eleven rects are enough here: two in row 1 (blue, then red), three in row 5, which the half
    // see-through pixel splits, and one in each of the other six rows.
    EXPECT_LT(rects, 20) << "runs of a colour, not a rect a pixel";
    EXPECT_EQ(IconSvg(p, 9), "") << "pixels that are not size x size";
}

}  // namespace
}  // namespace karnea
