// bmp_file.cpp -- writing pictures as 24-bit Windows bitmaps (BITMAPINFOHEADER, bottom-up).
#include "tools/art/bmp_file.hpp"

#include <string_view>

#include "platform/files.hpp"
#include "tools/little_endian.hpp"

namespace karnea::art {

int BmpRowStride(int width) { return (width * 3 + 3) / 4 * 4; }

std::vector<std::uint8_t> EncodeBmp(const Bitmap& image) {
    const int stride = BmpRowStride(image.width);
    const auto data_bytes = static_cast<std::uint32_t>(stride * image.height);
    std::vector<std::uint8_t> out;
    out.reserve(kBmpHeaderBytes + data_bytes);
    // File header.
    out.push_back('B');
    out.push_back('M');
    Put32(out, kBmpHeaderBytes + data_bytes);
    Put32(out, 0);  // reserved
    Put32(out, kBmpHeaderBytes);
    // Info header: a positive height means the rows run bottom-up.
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(image.width));
    Put32(out, static_cast<std::uint32_t>(image.height));
    Put16(out, 1);   // planes
    Put16(out, 24);  // bits per pixel
    Put32(out, 0);   // no compression
    Put32(out, data_bytes);
    Put32(out, 2835);  // 72 dots per inch, in pixels per metre
    Put32(out, 2835);
    Put32(out, 0);  // no colour table
    Put32(out, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            Color c = image.at(x, y);
            out.push_back(static_cast<std::uint8_t>(c & 0xFF));
            out.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
            out.push_back(static_cast<std::uint8_t>((c >> 16) & 0xFF));
        }
        for (int pad = image.width * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

bool WriteBmp(const std::string& path, const Bitmap& image, std::string& error) {
    const std::vector<std::uint8_t> bytes = EncodeBmp(image);
    std::string why;
    if (!ReplaceWholeFile(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            why)) {
        error = path + ": cannot be written: " + why;
        return false;
    }
    return true;
}

}  // namespace karnea::art
