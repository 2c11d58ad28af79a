// art_bmp_test.cpp -- the 24-bit BMP writer: header fields, bottom-up rows, row padding.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/art/bmp_file.hpp"

namespace karnea::art {
namespace {

// Checks the BMP writer by taking its bytes apart with small little-endian readers and comparing
// them with a generated picture. The tests go from the header fields to the order and padding of
// the rows, and end with the file on disk, which must equal the encoded bytes.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The top byte is made unsigned before the shift, since a plain byte promotes to int and a
    // value of 0x80 or more would reach the sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

Bitmap Gradient(int w, int h) {
    Bitmap img;
    img.Resize(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Red follows x, green follows y and blue follows both, so swapped channels or flipped
            // rows show up. Pixel (2, 1) is red 81, green 52, blue 6. The sizes used here keep
            // each channel below 256.
            img.pixels[static_cast<std::size_t>(y) * w + x] =
                static_cast<Color>((x * 40 + 1) << 16 | (y * 50 + 2) << 8 | (x + y + 3));
        }
    }
    return img;
}

TEST(ArtBmp, HeaderDescribesA24BitBottomUpPicture) {
    std::vector<std::uint8_t> b = EncodeBmp(Gradient(3, 2));
    ASSERT_GE(b.size(), 54u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(U32(b, 2), b.size());  // file size
    EXPECT_EQ(U32(b, 10), 54u);      // pixel data offset
    EXPECT_EQ(U32(b, 14), 40u);      // BITMAPINFOHEADER
    EXPECT_EQ(static_cast<std::int32_t>(U32(b, 18)), 3);
    EXPECT_EQ(static_cast<std::int32_t>(U32(b, 22)), 2);  // positive: bottom-up
    EXPECT_EQ(U16(b, 26), 1);                             // planes
    EXPECT_EQ(U16(b, 28), 24);                            // bits per pixel
    EXPECT_EQ(U32(b, 30), 0u);                            // no compression
    // Three pixels take 9 bytes, which round up to 12.
    EXPECT_EQ(U32(b, 34), 24u);                           // 2 rows of 12 bytes
    EXPECT_EQ(U32(b, 46), 0u);                            // no colour table
}

TEST(ArtBmp, RowsRunBottomUpInBlueGreenRedWithZeroPadding) {
    // Widths 1 to 4 need 1, 2, 3 and 0 padding bytes, so each possible amount is covered.
    for (int w = 1; w <= 6; ++w) {
        const int h = 3;
        Bitmap img = Gradient(w, h);
        std::vector<std::uint8_t> b = EncodeBmp(img);
        // Rounds the row up to a multiple of 4 by integer division: width 2 gives (6 + 3) / 4 * 4
        // = 8.
        const int stride = (w * 3 + 3) / 4 * 4;
        ASSERT_EQ(BmpRowStride(w), stride);
        // Fatal on a mismatch, because the loops below index b by this layout.
        ASSERT_EQ(b.size(), 54u + static_cast<std::size_t>(stride * h)) << "width " << w;
        for (int row = 0; row < h; ++row) {
            const int y = h - 1 - row;  // the first stored row is the bottom one
            const std::size_t base = 54 + static_cast<std::size_t>(row * stride);
            for (int x = 0; x < w; ++x) {
                const Color c = img.at(x, y);
                const std::size_t p = base + static_cast<std::size_t>(x * 3);
                EXPECT_EQ(b[p], c & 0xFF) << w << ":" << x << "," << y;
                EXPECT_EQ(b[p + 1], (c >> 8) & 0xFF);
                EXPECT_EQ(b[p + 2], (c >> 16) & 0xFF);
            }
            for (int pad = w * 3; pad < stride; ++pad) EXPECT_EQ(b[base + pad], 0) << "width " << w;
        }
    }
}

TEST(ArtBmp, WriteStoresTheEncodedBytesAndReportsAFailure) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "art_bmp_test";
    std::filesystem::create_directories(dir);
    const Bitmap img = Gradient(5, 4);
    std::string error;
    ASSERT_TRUE(WriteBmp((dir / "g.bmp").string(), img, error)) << error;
    std::ifstream in(dir / "g.bmp", std::ios::binary);
    std::vector<std::uint8_t> stored((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(stored, EncodeBmp(img));

    // The parent folder is not created, so the write has to fail, and the message must name the
    // path.
    const std::string bad = (dir / "no_such_folder" / "g.bmp").string();
    EXPECT_FALSE(WriteBmp(bad, img, error));
    EXPECT_NE(error.find(bad), std::string::npos);
}

}  // namespace
}  // namespace karnea::art
