// make_seeds.cpp -- writes the picture seeds (BMP and JPEG) into a corpus folder at run time.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/image_io.hpp"

namespace {

using namespace karnea;
namespace fs = std::filesystem;

// Appends the low bytes of v, least significant first, the order BMP fields use: Le(out, 0x0102,
// 2) pushes 0x02, then 0x01. A count above 4 would shift past the width of v.
void Le(std::vector<unsigned char>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A bottom-up BMP of w x h, 24 bits or 8 bits with a 4-colour palette.
std::vector<unsigned char> Bmp(int w, int h, int bits) {
    const int palette = bits == 8 ? 4 : 0;
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes, padded to
    // 16, and 7 at 8 bits become 8.
    const int stride = ((w * bits / 8) + 3) / 4 * 4;
    // Pixels follow the 14-byte file header, the 40-byte info header and the palette: offset 54 at
    // 24 bits, 70 at 8.
    const std::uint32_t offset = 14 + 40 + palette * 4;
    std::vector<unsigned char> b{'B', 'M'};
    Le(b, offset + static_cast<std::uint32_t>(stride * h), 4);
    Le(b, 0, 4);
    Le(b, offset, 4);
    Le(b, 40, 4);
    Le(b, static_cast<std::uint32_t>(w), 4);
    // A positive height marks the rows as bottom-up, so row y = 0 below is the picture's lowest.
    Le(b, static_cast<std::uint32_t>(h), 4);
    Le(b, 1, 2);
    Le(b, static_cast<std::uint32_t>(bits), 2);
    Le(b, 0, 4);
    Le(b, static_cast<std::uint32_t>(stride * h), 4);
    Le(b, 2835, 4);
    Le(b, 2835, 4);
    Le(b, static_cast<std::uint32_t>(palette), 4);
    Le(b, 0, 4);
    for (const std::uint32_t c : {0x000000u, 0xFF0000u, 0x00FF00u, 0x0000FFu}) {
        // Little-endian output turns 0xRRGGBB into blue, green, red and a zero byte, which is the
        // palette entry layout.
        if (palette) Le(b, c, 4);
    }
    for (int y = 0; y < h; ++y) {
        std::vector<unsigned char> row(static_cast<std::size_t>(stride), 0);
        for (int x = 0; x < w; ++x) {
            if (bits == 8) {
                row[static_cast<std::size_t>(x)] = static_cast<unsigned char>((x + y) % 4);
            } else {
                // Channels go out as blue, green, red.
                row[static_cast<std::size_t>(x * 3)] = static_cast<unsigned char>(x * 40);
                row[static_cast<std::size_t>(x * 3 + 1)] = static_cast<unsigned char>(y * 60);
                row[static_cast<std::size_t>(x * 3 + 2)] = 200;
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

bool Write(const fs::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so the write does nothing and this yields
    // false.
    return static_cast<bool>(out);
}

}  // namespace

// make_seeds BMP_DIR JPEG_DIR
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_seeds BMP_DIR JPEG_DIR\n");
        return 2;
    }
    const fs::path bmp = argv[1];
    const fs::path jpeg = argv[2];
    fs::create_directories(bmp);
    fs::create_directories(jpeg);
    bool ok = Write(bmp / "rgb24.bmp", Bmp(5, 3, 24)) && Write(bmp / "pal8.bmp", Bmp(7, 2, 8));
    Bitmap picture;
    picture.Resize(16, 9);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // The largest values, 15 * 15 = 225 and 8 * 28 = 224, fit a byte, so no channel spills
            // into its neighbour.
            picture.pixels[static_cast<std::size_t>(y * picture.width + x)] =
                static_cast<Color>(x * 15) << 16 | static_cast<Color>(y * 28) << 8 | 0x40;
        }
    }
    std::string error;
    ok = ok && SaveJpeg((jpeg / "small.jpg").string(), picture, 75, error);
    picture.Resize(3, 1, 0xFFFFFF);
    ok = ok && SaveJpeg((jpeg / "tiny.jpg").string(), picture, 20, error);
    // error stays empty when a BMP write failed, since the && chain then skips SaveJpeg; hence the
    // fallback text.
    if (!ok)
        std::fprintf(stderr, "make_seeds: %s\n", error.empty() ? "cannot write" : error.c_str());
    return ok ? 0 : 1;
}
