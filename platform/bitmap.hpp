// bitmap.hpp -- a plain 32-bit picture: sprites, title images and canvas pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace karnea {

using Color = std::uint32_t;  // 0x00RRGGBB

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<Color> pixels;  // row-major, width * height
    bool transparent = false;   // Draw skips pixels equal to transparent_color
    Color transparent_color = 0x000000;

    bool empty() const { return width <= 0 || height <= 0; }
    void Resize(int w, int h, Color fill = 0) {
        width = w;
        height = h;
        pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill);
    }
    Color at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace karnea
