// scaled_frame_test.cpp -- the window's pixel-repeating scaling.
#include "platform/scaled_frame.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace karnea {
namespace {

Bitmap Numbered(int w, int h) {
    Bitmap b;
    b.Resize(w, h);
    for (std::size_t i = 0; i < b.pixels.size(); ++i)
        b.pixels[i] = static_cast<Color>(i * 2654435761u) & 0xFFFFFF;
    return b;
}

TEST(ScaleBox, EachPixelBecomesASquareAndNothingOutsideTheBoxIsWritten) {
    const Bitmap src = Numbered(13, 5);
    // Rows wider than the picture, by an odd number of pixels or to whole 16-byte lines; boxes
    // inside, at the left edge and across the whole width.
    struct Case {
        PixelBox box;
        bool whole_lines;
    };
    const Case cases[] = {{{2, 1, 6, 4}, false}, {{4, 0, 11, 5}, true}, {{0, 2, 13, 3}, true}};
    for (const Case& c : cases) {
        for (int s = 1; s <= 5; ++s) {
            const std::size_t pitch = c.whole_lines ? (13 * s + 3) / 4 * 4 + 4 : 13 * s + 3;
            std::vector<std::uint32_t> dst(pitch * 5 * s, 0xDEADBEEF);
            ScaleBox(src, c.box, s, dst.data(), pitch);
            for (int y = 0; y < 5 * s; ++y) {
                for (int x = 0; x < static_cast<int>(pitch); ++x) {
                    const int sx = x / s, sy = y / s;
                    const bool inside = x < 13 * s && sx >= c.box.x1 && sx < c.box.x2 &&
                                        sy >= c.box.y1 && sy < c.box.y2;
                    const std::uint32_t want = inside ? src.at(sx, sy) : 0xDEADBEEF;
                    ASSERT_EQ(dst[static_cast<std::size_t>(y) * pitch + x], want)
                        << "box at " << c.box.x1 << ", scale " << s << " at (" << x << ", " << y
                        << ")";
                }
            }
        }
    }
}

}  // namespace
}  // namespace karnea
