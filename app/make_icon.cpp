// make_icon.cpp -- build tool: the desktop icons, the cat's sprite on a see-through square.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/icon.hpp"
#include "platform/bitmap.hpp"
#include "platform/sdl/sdl_bmp.hpp"

// Reads a BMP sprite and writes it as a PNG of a given size or, without a size, as an SVG. Both
// forms go through IconPixels; for the SVG it is asked for the sprite's larger side. The exit
// status is 2 for a bad command line and 1 when a file cannot be read or written.
int main(int argc, char** argv) {
    if (argc != 4 && argc != 3) {
        std::fprintf(stderr,
                     "usage: karnea6_icon SPRITE.bmp ICON.png SIZE\n"
                     "       karnea6_icon SPRITE.bmp ICON.svg\n");
        return 2;
    }
    karnea::Bitmap sprite;
    if (!karnea::LoadBmp(argv[1], sprite) || sprite.empty()) {
        std::fprintf(stderr, "karnea6_icon: cannot read %s\n", argv[1]);
        return 1;
    }
    if (argc == 3) {
        // The scalable icon: the sprite pixel for pixel on its square.
        const int side = std::max(sprite.width, sprite.height);
        const std::string svg = karnea::IconSvg(karnea::IconPixels(sprite, side), side);
        std::FILE* out = std::fopen(argv[2], "wb");
        const bool written =
            out != nullptr && std::fwrite(svg.data(), 1, svg.size(), out) == svg.size();
        // fclose comes before the look at written, so the file is closed after a short write too;
        // its own result catches data that failed on the last flush.
        if (out == nullptr || std::fclose(out) != 0 || !written) {
            std::fprintf(stderr, "karnea6_icon: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    const int size = std::atoi(argv[3]);
    if (size <= 0 || size > 4096) {
        std::fprintf(stderr, "karnea6_icon: bad size %s\n", argv[3]);
        return 2;
    }
    std::string error;
    if (!karnea::SaveIconPng(argv[2], karnea::IconPixels(sprite, size), size, error)) {
        std::fprintf(stderr, "karnea6_icon: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    return 0;
}
