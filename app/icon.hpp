// icon.hpp -- the game's icon: the first cat's sprite on a see-through square, at any size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap.hpp"

namespace karnea {

// size x size pixels, 0xAARRGGBB, row-major. The sprite's black is see-through. It is enlarged
// by whole pixels when at least one whole step fits the square well, else shrunk smoothly to fit.
std::vector<std::uint32_t> IconPixels(const Bitmap& sprite, int size);

// Writes pixels from IconPixels as an RGBA PNG.
bool SaveIconPng(const std::string& path, const std::vector<std::uint32_t>& pixels, int size,
                 std::string& error);

// The sprite as a scalable picture: one square of the viewBox a pixel, drawn as runs of equal
// colour along each row; the see-through pixels are left out. size: the square's side in sprite
// pixels (IconPixels with the sprite's larger side gives it pixel for pixel).
std::string IconSvg(const std::vector<std::uint32_t>& pixels, int size);

class SdlWindow;

// Gives the window the icon made from data/cg/my.bmp; without the sprite it keeps the default.
void SetWindowIcon(SdlWindow& window, const std::string& data);

}  // namespace karnea
