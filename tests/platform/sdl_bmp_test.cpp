// sdl_bmp_test.cpp -- hand-made 24-bit and 8-bit BMP files load to the right pixels; bad ones fail.
#include "platform/sdl/sdl_bmp.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace karnea {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

void Put16(Bytes& b, int v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(Bytes& b, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

// File and info headers of a bottom-up BI_RGB bitmap; `pixels` follows the palette.
Bytes Headers(int w, int h, int bpp, int palette_colours, int pixel_bytes) {
    const int offset = 14 + 40 + 4 * palette_colours;
    Bytes b = {'B', 'M'};
    Put32(b, offset + pixel_bytes);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, w);
    Put32(b, h);
    Put16(b, 1);
    Put16(b, bpp);
    Put32(b, 0);  // BI_RGB
    Put32(b, pixel_bytes);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, palette_colours);
    Put32(b, 0);
    return b;
}

class SdlBmp : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("karnea_bmp_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const char* name, const Bytes& bytes) const {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    fs::path dir_;
};

// The picture both files hold, top row first: 3 x 2, so 24-bit rows need padding.
const Color kExpected[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0x000000, 0xFFFFFF, 0x123456}};

void ExpectPicture(const Bitmap& b) {
    ASSERT_EQ(b.width, 3);
    ASSERT_EQ(b.height, 2);
    ASSERT_EQ(b.pixels.size(), 6u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(b.at(x, y), kExpected[y][x]) << x << "," << y;
}

Bytes TwentyFourBit() {
    Bytes b = Headers(3, 2, 24, 0, 2 * 12);
    for (int y = 1; y >= 0; --y) {  // bottom row first
        for (int x = 0; x < 3; ++x) {
            const Color c = kExpected[y][x];
            b.push_back(static_cast<unsigned char>(c));        // blue
            b.push_back(static_cast<unsigned char>(c >> 8));   // green
            b.push_back(static_cast<unsigned char>(c >> 16));  // red
        }
        b.insert(b.end(), 3, 0xEE);  // row padding to 12 bytes
    }
    return b;
}

TEST_F(SdlBmp, Loads24BitPixels) {
    Bitmap b;
    ASSERT_TRUE(LoadBmp(Write("a.bmp", TwentyFourBit()), b));
    ExpectPicture(b);
}

TEST_F(SdlBmp, Loads8BitPalettisedPixels) {
    const Color palette[] = {0x123456, 0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0xFFFFFF};
    const unsigned char rows[2][3] = {{4, 5, 0}, {1, 2, 3}};  // bottom row first
    Bytes b = Headers(3, 2, 8, 6, 2 * 4);
    for (const Color c : palette) {
        b.push_back(static_cast<unsigned char>(c));
        b.push_back(static_cast<unsigned char>(c >> 8));
        b.push_back(static_cast<unsigned char>(c >> 16));
        b.push_back(0);
    }
    for (const auto& row : rows) {
        b.insert(b.end(), row, row + 3);
        b.push_back(0xEE);  // padding to 4 bytes
    }
    Bitmap out;
    ASSERT_TRUE(LoadBmp(Write("p.bmp", b), out));
    ExpectPicture(out);
}

TEST_F(SdlBmp, UnreadableFilesFailAndLeaveTheBitmapAlone) {
    Bytes garbage(200);
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<unsigned char>(i * 73 + 5);
    Bytes truncated = TwentyFourBit();
    truncated.resize(14 + 40 + 5);
    // Headers that claim far more pixels than any picture of ours (and than the file holds).
    Bytes huge = Headers(1 << 20, 1 << 20, 24, 0, 12);
    huge.insert(huge.end(), 12, 0);
    Bytes wide = Headers(16000, -16000, 8, 0, 12);
    wide.insert(wide.end(), 12, 0);

    const struct {
        const char* name;
        const Bytes* bytes;
    } cases[] = {{"garbage.bmp", &garbage},
                 {"truncated.bmp", &truncated},
                 {"huge.bmp", &huge},
                 {"wide.bmp", &wide}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap out;
        out.Resize(1, 1, 0xABCDEF);
        EXPECT_FALSE(LoadBmp(Write(c.name, *c.bytes), out));
        EXPECT_EQ(out.width, 1);
        EXPECT_EQ(out.pixels[0], 0xABCDEFu);
    }
    Bitmap out;
    EXPECT_FALSE(LoadBmp((dir_ / "missing.bmp").string(), out));
    EXPECT_TRUE(out.empty());
    // Nor does a special file in a sprite's place hang (a FIFO with no writer), read forever
    // (/dev/zero) or throw (a folder).
    fs::create_directory(dir_ / "folder.bmp");
    ASSERT_EQ(mkfifo((dir_ / "fifo.bmp").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir_ / "zero.bmp");
    for (const char* name : {"folder.bmp", "fifo.bmp", "zero.bmp"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(LoadBmp((dir_ / name).string(), out));
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace
}  // namespace karnea
