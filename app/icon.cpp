// icon.cpp -- the icon picture from the cat's sprite, and its PNG.
#include "app/icon.hpp"

#include <png.h>

#include <algorithm>
#include <cstdio>

#include "platform/sdl/sdl_bmp.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace karnea {

namespace {

// Turns a sprite into a square icon and hands it out as a PNG, an SVG text or a window's icon.
// IconPixels makes the square as a flat vector, row after row, and both writers take that vector
// together with its side, refusing it when the length is not the side squared. SetWindowIcon takes
// the same path with a fixed side. Nothing is kept between calls.
constexpr int kSamples = 8;  // per side of a pixel when shrinking

// Looks at the colour bits alone, so the top byte does not matter, and black inside the figure is
// a hole as well.
bool SeeThrough(Color c) { return (c & 0xFFFFFFu) == 0; }

}  // namespace

std::vector<std::uint32_t> IconPixels(const Bitmap& sprite, int size) {
    // The clamp turns a negative size into an empty vector; without it the cast to size_t would
    // ask for a huge one.
    std::vector<std::uint32_t> out(static_cast<std::size_t>(std::max(size, 0)) * std::max(size, 0),
                                   0);
    if (sprite.empty() || size <= 0) return out;
    const int side = std::max(sprite.width, sprite.height);
    // Whole-pixel steps keep the pixel art sharp; they are used when they fill at least 60% of
    // the square, else the sprite is shrunk (or grown) to 15/16 of it and averaged.
    const int step = size / side;
    // With a side of 32, size 48 gives step 1 and 320 >= 288, so pixels stay whole; size 60 also
    // gives step 1, but 320 < 360, so the sprite is averaged at scale 56.25 / 32.
    const bool whole = step >= 1 && step * side * 10 >= size * 6;
    const double scale = whole ? step : size * 15.0 / 16.0 / side;
    // Centres the sprite: 32x20 at size 64 has scale 2, left 0 and top 12.
    const double left = (size - sprite.width * scale) / 2.0;
    const double top = (size - sprite.height * scale) / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int n = whole ? 1 : kSamples;
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    // Maps the sample's centre back into the sprite: at scale 2 with left 0, x = 5
                    // gives 5.5 / 2 = 2.75, column 2.
                    const double px = (x + (sx + 0.5) / n - left) / scale;
                    const double py = (y + (sy + 0.5) / n - top) / scale;
                    // The test for negatives must precede the casts below, which cut towards zero
                    // and would turn -0.5 into column 0.
                    if (px < 0 || py < 0 || px >= sprite.width || py >= sprite.height) continue;
                    const Color c = sprite.at(static_cast<int>(px), static_cast<int>(py));
                    if (SeeThrough(c)) continue;
                    r += (c >> 16) & 0xFF;
                    g += (c >> 8) & 0xFF;
                    b += c & 0xFF;
                    a += 1;
                }
            }
            if (a == 0) continue;
            // Divides by the samples that hit the figure, not by n * n, so edge pixels keep their
            // colour and only their alpha falls.
            const auto channel = [a](double sum) {
                return static_cast<std::uint32_t>(std::clamp(sum / a + 0.5, 0.0, 255.0));
            };
            // Alpha is the covered share: 16 of 64 samples give 63.75, rounded to 64.
            const auto alpha = static_cast<std::uint32_t>(a * 255.0 / (n * n) + 0.5);
            out[static_cast<std::size_t>(y) * size + x] =
                alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
        }
    }
    return out;
}

bool SaveIconPng(const std::string& path, const std::vector<std::uint32_t>& pixels, int size,
                 std::string& error) {
    if (size <= 0 || pixels.size() != static_cast<std::size_t>(size) * size) {
        error = "no picture";
        return false;
    }
    // 0xAARRGGBB words as R, G, B, A bytes.
    std::vector<png_byte> bytes(pixels.size() * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t p = pixels[i];
        bytes[i * 4 + 0] = static_cast<png_byte>(p >> 16);
        bytes[i * 4 + 1] = static_cast<png_byte>(p >> 8);
        bytes[i * 4 + 2] = static_cast<png_byte>(p);
        bytes[i * 4 + 3] = static_cast<png_byte>(p >> 24);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    // Row stride 0 tells libpng that the rows are packed tightly, as they are in bytes.
    if (png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) == 0) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

std::string IconSvg(const std::vector<std::uint32_t>& pixels, int size) {
    if (size <= 0 || pixels.size() != static_cast<std::size_t>(size) * size) return {};
    const std::string side = std::to_string(size);
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
        "viewBox=\"0 0 " +
        side + " " + side + "\" shape-rendering=\"crispEdges\">\n";
    // Three ten-digit numbers make a rect of 80 characters, so snprintf never cuts it and its
    // result is the length to append.
    char rect[128];
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size;) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * size + x];
            // Runs compare the whole word, alpha included, so equal colours of different opacity
            // become separate rects.
            int run = 1;
            while (x + run < size && pixels[static_cast<std::size_t>(y) * size + x + run] == p)
                ++run;
            if (p >> 24 != 0) {
                const int n = std::snprintf(rect, sizeof rect,
                                            "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" "
                                            "fill=\"#%06X\"",
                                            x, y, run, static_cast<unsigned>(p & 0xFFFFFFu));
                svg.append(rect, static_cast<std::size_t>(n));
                if (p >> 24 != 255) {
                    const int m = std::snprintf(rect, sizeof rect, " fill-opacity=\"%.3f\"",
                                                static_cast<double>(p >> 24) / 255.0);
                    svg.append(rect, static_cast<std::size_t>(m));
                }
                svg += "/>\n";
            }
            x += run;
        }
    }
    return svg + "</svg>\n";
}

void SetWindowIcon(SdlWindow& window, const std::string& data) {
    constexpr int kWindowIconSize = 64;
    Bitmap sprite;
    if (!LoadBmp(data + "/cg/my.bmp", sprite) || sprite.empty()) return;
    const std::vector<std::uint32_t> pixels = IconPixels(sprite, kWindowIconSize);
    window.SetIcon(pixels.data(), kWindowIconSize);
}

}  // namespace karnea
