// image_io_test.cpp -- JPEG round trips and damaged files, PNG output read back with libpng.
#include "platform/image_io.hpp"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace karnea {
namespace {

namespace fs = std::filesystem;

class ImageIo : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("karnea_image_io_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

// Flat colour blocks: JPEG keeps them close at high quality, and a swapped channel,
// a flipped row order or chroma subsampling across the block edges would show.
Bitmap Blocks(int w, int h) {
    const Color colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFFFFFF};
    Bitmap b;
    b.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.pixels[static_cast<std::size_t>(y) * w + x] = colours[(x / 8 + 3 * (y / 8)) % 6];
    return b;
}

int ChannelDistance(Color a, Color b) {
    int worst = 0;
    for (int shift : {16, 8, 0}) {
        const int d =
            std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        worst = std::max(worst, d);
    }
    return worst;
}

std::vector<unsigned char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ImageIo, JpegRoundTripKeepsSizeAndColours) {
    // 8-pixel blocks of pure colours: 4:4:4 keeps every block's hue; 4:2:0 would smear the
    // chroma of neighbouring blocks into each other at the edges.
    const Bitmap original = Blocks(40, 24);
    std::string error;
    ASSERT_TRUE(SaveJpeg(Path("a.jpg"), original, 95, error)) << error;
    Bitmap decoded;
    ASSERT_TRUE(LoadJpeg(Path("a.jpg"), decoded, error)) << error;
    ASSERT_EQ(decoded.width, 40);
    ASSERT_EQ(decoded.height, 24);
    int worst = 0;
    for (std::size_t i = 0; i < original.pixels.size(); ++i) {
        EXPECT_EQ(decoded.pixels[i] >> 24, 0u);
        worst = std::max(worst, ChannelDistance(original.pixels[i], decoded.pixels[i]));
    }
    EXPECT_LE(worst, 24);
}

TEST_F(ImageIo, JpegEncoderUsesFullChromaResolution) {
    // SOF0 lists each component's sampling factors: 0x11 is 1x1, i.e. 4:4:4.
    std::string error;
    ASSERT_TRUE(SaveJpeg(Path("s.jpg"), Blocks(16, 16), 90, error)) << error;
    const auto bytes = ReadAll(Path("s.jpg"));
    std::size_t sof = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            sof = i;
            break;
        }
    ASSERT_NE(sof, 0u);
    ASSERT_LT(sof + 19, bytes.size());
    EXPECT_EQ(bytes[sof + 9], 3);  // components
    for (int c = 0; c < 3; ++c) EXPECT_EQ(bytes[sof + 11 + 3 * c], 0x11) << "component " << c;
}

// Writes a one-component (grayscale) JPEG with libjpeg itself: our encoder writes only RGB.
std::vector<unsigned char> GrayscaleJpeg(int w, int h) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(w));
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < w; ++x) row[x] = static_cast<JSAMPLE>(x * 16 + cinfo.next_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

TEST_F(ImageIo, GrayscaleJpegDecodesToGreyPixels) {
    const auto bytes = GrayscaleJpeg(16, 8);
    Bitmap decoded;
    std::string error;
    ASSERT_TRUE(DecodeJpeg(bytes.data(), bytes.size(), decoded, error)) << error;
    ASSERT_EQ(decoded.width, 16);
    ASSERT_EQ(decoded.height, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const Color c = decoded.at(x, y);
            const Color v = c & 0xFF;
            EXPECT_EQ(c, v * 0x010101u) << x << "," << y;
            EXPECT_LE(std::abs(static_cast<int>(v) - (x * 16 + y)), 3) << x << "," << y;
        }
}

// Busy pixels, so that the entropy-coded data fills most of the file.
Bitmap Noise(int w, int h) {
    Bitmap b;
    b.Resize(w, h);
    std::uint32_t s = 12345;
    for (Color& c : b.pixels) {
        s = s * 1664525u + 1013904223u;
        c = s >> 8;
    }
    return b;
}

TEST_F(ImageIo, DamagedJpegFailsWithReasonAndKeepsOutput) {
    std::string error;
    ASSERT_TRUE(SaveJpeg(Path("t.jpg"), Noise(64, 64), 90, error)) << error;
    const auto whole = ReadAll(Path("t.jpg"));
    ASSERT_GT(whole.size(), 4000u);  // the headers are a small part of it
    // Cut in the middle of the scan: libjpeg itself only warns and pads with grey.
    const std::vector<unsigned char> truncated(whole.begin(), whole.begin() + whole.size() / 2);
    std::vector<unsigned char> garbage(300);
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<unsigned char>(i * 37 + 11);
    // Valid headers, scrambled entropy data without marker bytes: warnings only, again.
    std::vector<unsigned char> bad_body = whole;
    for (std::size_t i = bad_body.size() / 3; i + 2 < bad_body.size(); i += 5)
        if (bad_body[i] != 0xFF && bad_body[i] != 0xAA) bad_body[i] ^= 0x55;

    const struct {
        const char* what;
        const std::vector<unsigned char>* bytes;
    } cases[] = {{"truncated", &truncated}, {"garbage", &garbage}, {"bad body", &bad_body}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap out;
        out.Resize(2, 2, 0x123456);
        error.clear();
        EXPECT_FALSE(DecodeJpeg(c.bytes->data(), c.bytes->size(), out, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out.width, 2);
        EXPECT_EQ(out.pixels[0], 0x123456u);
    }
}

// Files that are not pictures fail with the reason alone (the caller names the file), and none
// of them hangs (a FIFO with no writer), reads forever (/dev/zero) or throws (a folder).
TEST_F(ImageIo, MissingEmptyAndSpecialJpegFilesFailWithTheirReason) {
    std::ofstream(Path("empty.jpg")).flush();
    fs::create_directory(Path("folder.jpg"));
    ASSERT_EQ(mkfifo(Path("fifo.jpg").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", Path("zero.jpg"));
    // Holes read as zeros: a file larger than any picture, without taking the disk.
    fs::resize_file((std::ofstream(Path("huge.jpg")).flush(), Path("huge.jpg")), 64u << 20);
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"missing.jpg", "No such file or directory"},
        {"empty.jpg", "empty JPEG data"},
        {"folder.jpg", "is a folder, not a file"},
        {"fifo.jpg", "not a regular file"},
        {"zero.jpg", "not a regular file"},
        {"huge.jpg", "too large for this kind of file (more than 8388608 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap out;
        std::string error;
        EXPECT_FALSE(LoadJpeg(Path(c.name), out, error));
        EXPECT_EQ(error, c.reason);
        EXPECT_TRUE(out.empty());
    }
}

TEST_F(ImageIo, SaveRefusesUnwritablePathAndEmptyPicture) {
    std::string error;
    EXPECT_FALSE(SaveJpeg(Path("no/such/dir.jpg"), Blocks(8, 8), 90, error));
    EXPECT_FALSE(SavePng(Path("no/such/dir.png"), Blocks(8, 8), error));
    EXPECT_FALSE(SavePng(Path("e.png"), Bitmap{}, error));
    EXPECT_FALSE(fs::exists(Path("e.png")));
}

struct PngImage {
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour_type = 0;
    std::vector<Color> pixels;
};

// Reads an 8-bit RGB PNG with libpng; false on any libpng error.
bool ReadPng(const std::string& path, PngImage& img) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    bool ok = false;
    if (!setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        img.width = png_get_image_width(png, info);
        img.height = png_get_image_height(png, info);
        img.depth = png_get_bit_depth(png, info);
        img.colour_type = png_get_color_type(png, info);
        png_bytepp data = png_get_rows(png, info);
        if (img.colour_type == PNG_COLOR_TYPE_RGB && img.depth == 8) {
            for (png_uint_32 y = 0; y < img.height; ++y)
                for (png_uint_32 x = 0; x < img.width; ++x) {
                    const png_bytep p = data[y] + 3 * x;
                    img.pixels.push_back((Color{p[0]} << 16) | (Color{p[1]} << 8) | p[2]);
                }
        }
        ok = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return ok;
}

TEST_F(ImageIo, PngIsWrittenExactly) {
    Bitmap b = Blocks(13, 7);
    b.pixels[0] = 0x010203;
    b.pixels.back() = 0xFEFDFC;
    std::string error;
    ASSERT_TRUE(SavePng(Path("p.png"), b, error)) << error;
    PngImage img;
    ASSERT_TRUE(ReadPng(Path("p.png"), img));
    EXPECT_EQ(img.width, 13u);
    EXPECT_EQ(img.height, 7u);
    EXPECT_EQ(img.depth, 8);
    EXPECT_EQ(img.colour_type, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(img.pixels, b.pixels);
}

}  // namespace
}  // namespace karnea
