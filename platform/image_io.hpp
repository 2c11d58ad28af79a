// image_io.hpp -- JPEG decode/encode (libjpeg) and PNG encode (libpng).
#pragma once

#include <string>

#include "platform/bitmap.hpp"

namespace karnea {

// Decodes a JPEG file: a regular file of at most a few MB, opened without blocking. On failure
// returns false with a one-line reason in error (without the path, which the caller knows);
// a damaged, special or oversized file never ends the process.
bool LoadJpeg(const std::string& path, Bitmap& out, std::string& error);
bool DecodeJpeg(const unsigned char* data, std::size_t size, Bitmap& out, std::string& error);
// Encodes with 4:4:4 sampling at the given quality (1..100).
bool SaveJpeg(const std::string& path, const Bitmap& image, int quality, std::string& error);
bool SavePng(const std::string& path, const Bitmap& image, std::string& error);

}  // namespace karnea
