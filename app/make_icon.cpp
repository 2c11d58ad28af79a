// make_icon.cpp -- build tool: the desktop icons, the cat's sprite on a see-through square.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/icon.hpp"
#include "platform/bitmap.hpp"
#include "platform/sdl/sdl_bmp.hpp"

// Reads a BMP sprite, scales it to a square icon and writes that as a PNG, in one pass with no
// options. It exits with 2 for bad arguments, 1 when reading or writing fails, and 0 once the icon
// is written.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: karnea6_icon SPRITE.bmp ICON.png SIZE\n");
        return 2;
    }
    karnea::Bitmap sprite;
    if (!karnea::LoadBmp(argv[1], sprite) || sprite.empty()) {
        std::fprintf(stderr, "karnea6_icon: cannot read %s\n", argv[1]);
        return 1;
    }
    const int size = std::atoi(argv[3]);
    // atoi gives 0 for text without a number, so that is refused here too.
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
