// scaled_frame.cpp -- changed boxes and pixel-repeating scaling for the window.
#include "platform/scaled_frame.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace karnea {

void ChangedBoxes(const Bitmap& before, const Bitmap& now, std::vector<PixelBox>& boxes) {
    boxes.clear();
    if (before.width != now.width || before.height != now.height ||
        before.pixels.size() != now.pixels.size()) {
        if (!now.empty()) boxes.push_back({0, 0, now.width, now.height});
        return;
    }
    const int w = now.width;
    const auto row = [w](const Bitmap& b, int y) {
        return b.pixels.data() + static_cast<std::size_t>(y) * w;
    };
    // Band by band, the runs of tiles with a changed pixel; a run below one of the same
    // columns in the band above lengthens its box.
    std::size_t above = 0;  // the boxes from here on end at the band above
    for (int y1 = 0; y1 < now.height; y1 += kChangeTile) {
        const int y2 = std::min(y1 + kChangeTile, now.height);
        const std::size_t band_first = boxes.size();
        int run = -1;
        for (int x1 = 0;; x1 += kChangeTile) {
            const bool past = x1 >= w;  // one step past the last tile closes the last run
            bool changed = false;
            if (!past) {
                const int x2 = std::min(x1 + kChangeTile, w);
                const std::size_t bytes = static_cast<std::size_t>(x2 - x1) * sizeof(Color);
                for (int y = y1; y < y2 && !changed; ++y) {
                    changed = std::memcmp(row(before, y) + x1, row(now, y) + x1, bytes) != 0;
                }
            }
            if (changed && run < 0) run = x1;
            if (!changed && run >= 0) {
                const int x2 = std::min(x1, w);
                bool joined = false;
                for (std::size_t i = above; i < band_first; ++i) {
                    PixelBox& b = boxes[i];
                    if (b.x1 == run && b.x2 == x2 && b.y2 == y1) {
                        b.y2 = y2;
                        joined = true;
                        break;
                    }
                }
                if (!joined) boxes.push_back({run, y1, x2, y2});
                run = -1;
            }
            if (past) break;
        }
        // Boxes that did not reach this band are done with.
        std::size_t keep = above;
        for (std::size_t i = above; i < boxes.size(); ++i) {
            if (boxes[i].y2 == y2) continue;
            std::swap(boxes[i], boxes[keep++]);
        }
        above = keep;
    }
}

void CopyBox(const Bitmap& now, PixelBox box, Bitmap& before) {
    if (box.empty()) return;
    for (int y = box.y1; y < box.y2; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * now.width + box.x1;
        std::memcpy(before.pixels.data() + at, now.pixels.data() + at,
                    static_cast<std::size_t>(box.x2 - box.x1) * sizeof(Color));
    }
}

namespace {

// One source row, each pixel repeated S times (S known to the compiler, so the stores are
// straight runs).
template <int S>
void RepeatRow(const Color* src, int n, std::uint32_t* dst) {
    for (int i = 0; i < n; ++i, dst += S) {
        for (int k = 0; k < S; ++k) dst[k] = src[i];
    }
}

void RepeatRowAny(const Color* src, int n, int s, std::uint32_t* dst) {
    switch (s) {
        case 1: std::memcpy(dst, src, static_cast<std::size_t>(n) * sizeof(Color)); return;
        case 2: return RepeatRow<2>(src, n, dst);
        case 3: return RepeatRow<3>(src, n, dst);
        case 4: return RepeatRow<4>(src, n, dst);
        default:
            for (int i = 0; i < n; ++i, dst += s) std::fill(dst, dst + s, src[i]);
    }
}

}  // namespace

void ScaleBox(const Bitmap& src, PixelBox box, int scale, std::uint32_t* dst, std::size_t pitch) {
    if (box.empty() || scale < 1) return;
    const int n = box.x2 - box.x1;
    const std::size_t out_bytes = static_cast<std::size_t>(n) * scale * sizeof(std::uint32_t);
    for (int y = box.y1; y < box.y2; ++y) {
        const Color* s = src.pixels.data() + static_cast<std::size_t>(y) * src.width + box.x1;
        std::uint32_t* first = dst + static_cast<std::size_t>(y) * scale * pitch +
                               static_cast<std::size_t>(box.x1) * scale;
        RepeatRowAny(s, n, scale, first);
        // The other rows of the square are copies of the first.
        for (int k = 1; k < scale; ++k) std::memcpy(first + k * pitch, first, out_bytes);
    }
}

}  // namespace karnea
