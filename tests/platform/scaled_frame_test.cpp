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
    for (std::size_t i = 0; i < b.pixels.size(); ++i)
        b.pixels[i] = static_cast<Color>(i * 2654435761u) & 0xFFFFFF;
    return b;
}

// Every changed pixel in exactly one box, no two boxes meeting, every box made of whole tiles
// (cut at the picture's edge) each holding a change.
void ExpectBoxesHoldTheChanges(const Bitmap& before, const Bitmap& now, const char* what) {
    std::vector<PixelBox> boxes;
    ChangedBoxes(before, now, boxes);
    std::vector<int> owners(now.pixels.size(), 0);
    for (const PixelBox& b : boxes) {
        ASSERT_FALSE(b.empty()) << what;
        EXPECT_EQ(b.x1 % kChangeTile, 0) << what;
        EXPECT_EQ(b.y1 % kChangeTile, 0) << what;
        EXPECT_TRUE(b.x2 % kChangeTile == 0 || b.x2 == now.width) << what;
        EXPECT_TRUE(b.y2 % kChangeTile == 0 || b.y2 == now.height) << what;
        for (int y = b.y1; y < b.y2; ++y) {
            for (int x = b.x1; x < b.x2; ++x) ++owners[static_cast<std::size_t>(y) * now.width + x];
        }
        // Each tile of the box holds a change.
        for (int ty = b.y1; ty < b.y2; ty += kChangeTile) {
            for (int tx = b.x1; tx < b.x2; tx += kChangeTile) {
                bool changed = false;
                for (int y = ty; y < std::min(ty + kChangeTile, b.y2); ++y) {
                    for (int x = tx; x < std::min(tx + kChangeTile, b.x2); ++x) {
                        changed |= before.at(x, y) != now.at(x, y);
                    }
                }
                EXPECT_TRUE(changed) << what << ": tile (" << tx << ", " << ty << ") unchanged";
            }
        }
    }
    for (int y = 0; y < now.height; ++y) {
        for (int x = 0; x < now.width; ++x) {
            const int n = owners[static_cast<std::size_t>(y) * now.width + x];
            EXPECT_LE(n, 1) << what << ": boxes meet at (" << x << ", " << y << ")";
            if (before.at(x, y) != now.at(x, y)) {
                EXPECT_EQ(n, 1) << what << ": change at (" << x << ", " << y << ") in no box";
            }
        }
    }
}

TEST(ChangedBoxes, HoldEveryChangeInDisjointRunsOfTiles) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> changed;
        std::size_t boxes;
    };
    // A picture whose size is no multiple of the tile: 481 x 100.
    const Case cases[] = {
        {"nothing", {}, 0},
        {"the first pixel", {{0, 0}}, 1},
        {"the last pixel", {{480, 99}}, 1},
        {"two tiles side by side", {{40, 5}, {70, 5}}, 1},
        {"two tiles apart on a row", {{40, 5}, {200, 5}}, 2},
        {"a column of tiles", {{100, 1}, {100, 40}, {100, 70}, {100, 99}}, 1},
        {"an L: the runs differ", {{10, 1}, {10, 40}, {45, 40}}, 2},
        {"three tiles apart on a band", {{5, 5}, {250, 0}, {470, 10}}, 3},
    };
    const Bitmap before = Numbered(481, 100);
    for (const Case& c : cases) {
        Bitmap now = before;
        for (const auto& [x, y] : c.changed)
            now.pixels[static_cast<std::size_t>(y) * 481 + x] ^= 0x10;
        ExpectBoxesHoldTheChanges(before, now, c.what);
        std::vector<PixelBox> boxes;
        ChangedBoxes(before, now, boxes);
        EXPECT_EQ(boxes.size(), c.boxes) << c.what;
    }
    // Changes scattered at random.
    Bitmap now = before;
    std::uint32_t seed = 9;
    for (int i = 0; i < 60; ++i) {
        seed = seed * 1664525u + 1013904223u;
        now.pixels[(seed >> 8) % now.pixels.size()] ^= 1;
    }
    ExpectBoxesHoldTheChanges(before, now, "scattered");
    // Another size, or nothing shown yet: the whole picture.
    std::vector<PixelBox> boxes;
    ChangedBoxes(Bitmap{}, before, boxes);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].x2, 481);
    EXPECT_EQ(boxes[0].y2, 100);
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
                const bool inside =
                    x < 7 * s && sx >= box.x1 && sx < box.x2 && sy >= box.y1 && sy < box.y2;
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
