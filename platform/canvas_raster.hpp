// canvas_raster.hpp -- what the canvas's rasterisers share: span fills, integer helpers,
// doubled coordinates and the per-thread shape caches. Internal to the canvas's sources.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/bitmap.hpp"

namespace karnea::raster {

using i64 = std::int64_t;

// floor(a / b), b != 0.
inline i64 FloorDiv(i64 a, i64 b) {
    i64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Four and eight pixels of one colour, stored unaligned (memcpy) in one go.
using Color4 = Color __attribute__((vector_size(16)));
using Color8 = Color __attribute__((vector_size(32)));

// Fills [p, p + n). Spans of shapes are mostly a few pixels long: they are covered by two
// stores that overlap in the middle, so a span costs no loop and one size test or two.
inline void FillSpan(Color* p, i64 n, Color c) {
    if (n < 4) {
        if (n <= 0) return;
        p[0] = c;  // n = 1, 2, 3: the first, the middle and the last pixel
        p[n >> 1] = c;
        p[n - 1] = c;
        return;
    }
    if (n <= 8) {
        const Color4 v = {c, c, c, c};
        std::memcpy(p, &v, sizeof v);
        std::memcpy(p + n - 4, &v, sizeof v);
        return;
    }
    const Color8 v = {c, c, c, c, c, c, c, c};
    if (n <= 16) {
        std::memcpy(p, &v, sizeof v);
        std::memcpy(p + n - 8, &v, sizeof v);
        return;
    }
    Color* const last = p + n - 8;
    for (; p < last; p += 8) std::memcpy(p, &v, sizeof v);
    std::memcpy(last, &v, sizeof v);
}

// Largest r with r * r <= n, for n >= 0.
inline i64 ISqrt(i64 n) {
    if (n <= 0) return 0;
    auto r = static_cast<i64>(std::sqrt(static_cast<double>(n)));
    while (r * r > n) --r;
    while ((r + 1) * (r + 1) <= n) ++r;
    return r;
}

// Shapes are rasterised in doubled coordinates, where pixel (x, y) has its centre at
// (2x + 1, 2y + 1): every centre, radius and bound below is then an integer.
// First and last pixel index whose doubled centre lies in [lo, hi].
// (Right shifts of negative values floor, as C++20 defines them.)
inline std::pair<i64, i64> PixelsInDoubled(i64 lo, i64 hi) { return {lo >> 1, (hi - 1) >> 1}; }

// Each thread keeps its own shapes (they are made on first use and never change meaning).
// The pointer is constant-initialised, so reaching it costs no guard on each call; the
// holder that frees the shapes at thread exit is set up once.
template <class Shapes>
Shapes& ThreadShapes() {
    thread_local Shapes* shapes = nullptr;
    if (shapes == nullptr) {
        thread_local std::unique_ptr<Shapes> holder = std::make_unique<Shapes>();
        shapes = holder.get();
    }
    return *shapes;
}

}  // namespace karnea::raster
