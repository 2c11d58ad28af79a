// title_art.hpp -- where the title pictures begin on each window row, for the tests that keep
// the title's texts clear of them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/screen.hpp"
#include "platform/image_io.hpp"

namespace karnea {

constexpr int kWindowColumns = 481;
constexpr int kWindowRows = 446;

// The first lit column of any of the four title images on each window row (kWindowColumns on a
// row they leave dark). The art starts at three lit pixels side by side: single stars do not
// count.
inline std::vector<int> TitleArtLeft(const Screen& s) {
    const Control& art = s[Ctl::title_cg];
    std::vector<int> left(static_cast<std::size_t>(kWindowRows), kWindowColumns);
    for (int i = 1; i <= 4; ++i) {
        Bitmap image;
        std::string error;
        const std::string path =
            std::string(KARNEA_RUNTIME_DIR) + "/cg/r" + std::to_string(i) + ".jpg";
        EXPECT_TRUE(LoadJpeg(path, image, error)) << path << ": " << error;
        for (int y = 0; y < image.height && art.top + y < kWindowRows; ++y) {
            int run = 0;
            for (int x = 0; x < image.width; ++x) {
                const Color p = image.at(x, y);
                const int lit = std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF});
                run = lit >= 48 ? run + 1 : 0;
                if (run < 3) continue;
                int& l = left[static_cast<std::size_t>(art.top + y)];
                l = std::min(l, art.left + x - 2);
                break;
            }
        }
    }
    return left;
}

}  // namespace karnea
