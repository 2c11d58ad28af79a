// compare_shots.cpp -- two screenshots of the same moment from two processors: in a run the
// field (the 300 x 400 playing area at the window's top left) must be the same pixel for pixel;
// elsewhere, and everywhere on a screen of text such as the title (--text), a channel may differ
// by one level (FreeType's anti-aliasing rounds a few glyph pixels differently on some
// processors). Prints what differs; exit status 0 when within those bounds, 1 when not, 2 when
// a file cannot be read.
//   compare_shots [--text] REFERENCE.png OTHER.png
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

std::optional<Image> Read(const char* path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    Image out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

constexpr int kFieldWidth = 300;
constexpr int kFieldHeight = 400;

}  // namespace

int main(int argc, char** argv) {
    const bool text = argc == 4 && std::string_view(argv[1]) == "--text";
    if (argc != (text ? 4 : 3)) {
        std::fprintf(stderr, "usage: compare_shots [--text] REFERENCE.png OTHER.png\n");
        return 2;
    }
    const char* first = argv[text ? 2 : 1];
    const char* second = argv[text ? 3 : 2];
    const std::optional<Image> a = Read(first);
    const std::optional<Image> b = Read(second);
    if (!a || !b) {
        std::printf("cannot read %s\n", !a ? first : second);
        return 2;
    }
    if (a->width != b->width || a->height != b->height) {
        std::printf("sizes differ: %dx%d against %dx%d\n", a->width, a->height, b->width,
                    b->height);
        return 1;
    }
    int field = 0;
    int within = 0;
    int beyond = 0;
    for (int y = 0; y < a->height; ++y) {
        for (int x = 0; x < a->width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * a->width + x) * 4;
            int most = 0;
            for (int c = 0; c < 4; ++c) {
                const int d = std::abs(a->rgba[at + c] - b->rgba[at + c]);
                if (d > most) most = d;
            }
            if (most == 0) continue;
            if (!text && x < kFieldWidth && y < kFieldHeight) {
                ++field;
            } else if (most <= 1) {
                ++within;
            } else {
                ++beyond;
            }
        }
    }
    std::printf("%d field pixels differ, %d others by one level, %d others by more\n", field,
                within, beyond);
    return field == 0 && beyond == 0 ? 0 : 1;
}
