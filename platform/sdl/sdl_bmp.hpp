// sdl_bmp.hpp -- BMP files (24-bit and 8-bit palettised) into 32-bit bitmaps.
#pragma once

#include <string>

#include "platform/bitmap.hpp"

namespace karnea {

bool LoadBmp(const std::string& path, Bitmap& out);

}  // namespace karnea
