// bmp_file.hpp -- writing pictures as 24-bit Windows bitmaps (BITMAPINFOHEADER, bottom-up).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap.hpp"

namespace karnea::art {

constexpr int kBmpHeaderBytes = 54;  // 14-byte file header + 40-byte info header

// Each row is 3 bytes a pixel (blue, green, red), padded with zeros to a multiple of 4.
int BmpRowStride(int width);
std::vector<std::uint8_t> EncodeBmp(const Bitmap& image);
// Returns false with a one-line reason in error when the file cannot be written.
bool WriteBmp(const std::string& path, const Bitmap& image, std::string& error);

}  // namespace karnea::art
