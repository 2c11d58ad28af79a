// sdl_bmp.hpp -- BMP files (24-bit and 8-bit palettised) into 32-bit bitmaps.
#pragma once

#include <cstddef>
#include <string>

#include "platform/bitmap.hpp"

namespace karnea {

// Loads a regular file of at most a few MB, opened without blocking (a FIFO or a device is
// refused). false on any failure, with `out` left as it was.
bool LoadBmp(const std::string& path, Bitmap& out);
// The same on bytes in memory.
bool DecodeBmp(const unsigned char* data, std::size_t size, Bitmap& out);

}  // namespace karnea
