// scaled_frame_test.cpp -- the window's changed box and its pixel-repeating scaling.
#include "platform/scaled_frame.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace karnea {
namespace {

Bitmap Numbered(int w, int h) {
    Bitmap b;
    b.Resize(w, h);
    for (std::size_t i = 0; i < b.pixels.size(); ++i) b.pixels[i] = static_cast<Color>(i * 2654435761u) & 0xFFFFFF;
    return b;
}

TEST(ChangedBox, BoundsEveryChangedPixel) {
    struct Case {
        std::vector<std::pair<int, int>> changed;
        PixelBox want;
    };
    const Case cases[] = {
        {{}, {0, 0, 0, 0}},
        {{{0, 0}}, {0, 0, 1, 1}},
        {{{12, 8}}, {12, 8, 13, 9}},
        {{{3, 5}, {9, 2}}, {3, 2, 10, 6}},
        {{{12, 0}, {0, 8}}, {0, 0, 13, 9}},  // opposite corners
        {{{5, 4}, {5, 6}, {7, 5}}, {5, 4, 8, 7}},
    };
    const Bitmap before = Numbered(13, 9);
    for (const Case& c : cases) {
        Bitmap now = before;
        for (const auto& [x, y] : c.changed) now.pixels[static_cast<std::size_t>(y) * 13 + x] ^= 0x10;
        const PixelBox got = ChangedBox(before, now);
        if (c.want.empty()) {
            EXPECT_TRUE(got.empty());
            continue;
        }
        EXPECT_EQ(got.x1, c.want.x1);
        EXPECT_EQ(got.y1, c.want.y1);
        EXPECT_EQ(got.x2, c.want.x2);
        EXPECT_EQ(got.y2, c.want.y2);
    }
    // Rows wider than the blocks they are compared by.
    const Bitmap wide = Numbered(70, 3);
    for (const auto& [xa, xb] : {std::pair{33, 50}, std::pair{15, 16}, std::pair{0, 69}, std::pair{47, 47}}) {
        Bitmap now = wide;
        now.pixels[static_cast<std::size_t>(70 + xa)] ^= 1;
        now.pixels[static_cast<std::size_t>(140 + xb)] ^= 1;
        const PixelBox got = ChangedBox(wide, now);
        EXPECT_EQ(got.x1, xa);
        EXPECT_EQ(got.x2, xb + 1);
        EXPECT_EQ(got.y1, 1);
        EXPECT_EQ(got.y2, 3);
    }
    // Another size, or nothing shown yet: everything.
    const PixelBox all = ChangedBox(Bitmap{}, before);
    EXPECT_EQ(all.x2, 13);
    EXPECT_EQ(all.y2, 9);
}

TEST(ScaleBox, EachPixelBecomesASquareAndNothingOutsideTheBoxIsWritten) {
    const Bitmap src = Numbered(7, 5);
    const PixelBox box{2, 1, 6, 4};
    for (int s = 1; s <= 5; ++s) {
        const std::size_t pitch = 7 * s + 3;  // rows wider than the picture
        std::vector<std::uint32_t> dst(pitch * 5 * s, 0xDEADBEEF);
        ScaleBox(src, box, s, dst.data(), pitch);
        for (int y = 0; y < 5 * s; ++y) {
            for (int x = 0; x < static_cast<int>(pitch); ++x) {
                const int sx = x / s, sy = y / s;
                const bool inside = x < 7 * s && sx >= box.x1 && sx < box.x2 && sy >= box.y1 && sy < box.y2;
                const std::uint32_t want = inside ? src.at(sx, sy) : 0xDEADBEEF;
                ASSERT_EQ(dst[static_cast<std::size_t>(y) * pitch + x], want)
                    << "scale " << s << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(CopyBox, CopiesOnlyTheBox) {
    const Bitmap now = Numbered(6, 4);
    Bitmap before;
    before.Resize(6, 4, 7);
    CopyBox(now, {1, 1, 3, 4}, before);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x < 3 && y >= 1;
            EXPECT_EQ(before.at(x, y), inside ? now.at(x, y) : 7u) << x << ", " << y;
        }
    }
}

}  // namespace
}  // namespace karnea
