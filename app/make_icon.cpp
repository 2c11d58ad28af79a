// make_icon.cpp -- build tool: the desktop icon, a cat sprite enlarged by whole pixels into a PNG.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/bitmap.hpp"
#include "platform/image_io.hpp"
#include "platform/sdl/sdl_bmp.hpp"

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
    const int side = sprite.width > sprite.height ? sprite.width : sprite.height;
    const int scale = size / side > 0 ? size / side : 1;
    // Centred on a square of the sprite's see-through colour (black when it has none).
    karnea::Bitmap icon;
    icon.Resize(size, size, sprite.transparent ? sprite.transparent_color : 0);
    const int left = (size - sprite.width * scale) / 2;
    const int top = (size - sprite.height * scale) / 2;
    for (int y = 0; y < sprite.height * scale; ++y) {
        for (int x = 0; x < sprite.width * scale; ++x) {
            const int tx = left + x;
            const int ty = top + y;
            if (tx < 0 || ty < 0 || tx >= size || ty >= size) continue;
            icon.pixels[static_cast<std::size_t>(ty) * size + tx] = sprite.at(x / scale, y / scale);
        }
    }
    std::string error;
    if (!karnea::SavePng(argv[2], icon, error)) {
        std::fprintf(stderr, "karnea6_icon: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    return 0;
}
