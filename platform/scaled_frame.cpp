// scaled_frame.cpp -- pixel-repeating scaling for the window.
#include "platform/scaled_frame.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace karnea {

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
