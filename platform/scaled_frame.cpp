// scaled_frame.cpp -- changed boxes and pixel-repeating scaling for the window.
#include "platform/scaled_frame.hpp"

#include <algorithm>
#include <cstring>

namespace karnea {

PixelBox ChangedBox(const Bitmap& before, const Bitmap& now) {
    if (before.width != now.width || before.height != now.height ||
        before.pixels.size() != now.pixels.size()) {
        return {0, 0, now.width, now.height};
    }
    const int w = now.width;
    const std::size_t row_bytes = static_cast<std::size_t>(w) * sizeof(Color);
    const auto row = [w](const Bitmap& b, int y) {
        return b.pixels.data() + static_cast<std::size_t>(y) * w;
    };
    int y1 = 0;
    while (y1 < now.height && std::memcmp(row(before, y1), row(now, y1), row_bytes) == 0) ++y1;
    if (y1 == now.height) return {};
    int y2 = now.height;
    while (std::memcmp(row(before, y2 - 1), row(now, y2 - 1), row_bytes) == 0) --y2;
    // Columns: the first and last differing pixel over the changed rows, found a block of
    // pixels at a time (memcmp is the library's vector compare) before the pixel itself.
    constexpr int kBlock = 16;
    constexpr std::size_t kBlockBytes = kBlock * sizeof(Color);
    int x1 = w, x2 = 0;
    for (int y = y1; y < y2; ++y) {
        const Color* a = row(before, y);
        const Color* b = row(now, y);
        int l = 0;
        while (l + kBlock <= x1 && std::memcmp(a + l, b + l, kBlockBytes) == 0) l += kBlock;
        while (l < x1 && a[l] == b[l]) ++l;
        x1 = l;
        int r = w;
        while (r - kBlock >= x2 && std::memcmp(a + r - kBlock, b + r - kBlock, kBlockBytes) == 0) {
            r -= kBlock;
        }
        while (r > x2 && a[r - 1] == b[r - 1]) --r;
        x2 = r;
    }
    return {x1, y1, x2, y2};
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
        case 1:
            std::memcpy(dst, src, static_cast<std::size_t>(n) * sizeof(Color));
            return;
        case 2:
            return RepeatRow<2>(src, n, dst);
        case 3:
            return RepeatRow<3>(src, n, dst);
        case 4:
            return RepeatRow<4>(src, n, dst);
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
        std::uint32_t* first =
            dst + static_cast<std::size_t>(y) * scale * pitch + static_cast<std::size_t>(box.x1) * scale;
        RepeatRowAny(s, n, scale, first);
        // The other rows of the square are copies of the first.
        for (int k = 1; k < scale; ++k) std::memcpy(first + k * pitch, first, out_bytes);
    }
}

}  // namespace karnea
