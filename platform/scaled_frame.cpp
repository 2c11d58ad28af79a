// scaled_frame.cpp -- pixel-repeating scaling for the window.
#include "platform/scaled_frame.hpp"

#include <emmintrin.h>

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

// Scales 2 and 4 with streaming stores: the window's picture is only written here and read by
// the display server, so its lines need not be read into the cache first. Rows 16-byte aligned.
template <int S>
void StreamRows(const Color* src, int n, std::uint32_t* dst, std::size_t pitch) {
    static_assert(S == 2 || S == 4);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i out[S];
        if constexpr (S == 2) {
            out[0] = _mm_unpacklo_epi32(v, v);
            out[1] = _mm_unpackhi_epi32(v, v);
        } else {
            out[0] = _mm_shuffle_epi32(v, 0x00);
            out[1] = _mm_shuffle_epi32(v, 0x55);
            out[2] = _mm_shuffle_epi32(v, 0xAA);
            out[3] = _mm_shuffle_epi32(v, 0xFF);
        }
        for (int k = 0; k < S; ++k) {
            auto* row =
                reinterpret_cast<__m128i*>(dst + k * pitch + static_cast<std::size_t>(i) * S);
            for (int j = 0; j < S; ++j) _mm_stream_si128(row + j, out[j]);
        }
    }
    for (; i < n; ++i) {
        for (int k = 0; k < S; ++k) {
            std::fill_n(dst + k * pitch + static_cast<std::size_t>(i) * S, S, src[i]);
        }
    }
}

void ScaleBox(const Bitmap& src, PixelBox box, int scale, std::uint32_t* dst, std::size_t pitch) {
    if (box.empty() || scale < 1) return;
    const int n = box.x2 - box.x1;
    const std::size_t out_bytes = static_cast<std::size_t>(n) * scale * sizeof(std::uint32_t);
    std::uint32_t* const corner = dst + static_cast<std::size_t>(box.y1) * scale * pitch +
                                  static_cast<std::size_t>(box.x1) * scale;
    const bool aligned = reinterpret_cast<std::uintptr_t>(corner) % 16 == 0 && pitch % 4 == 0;
    for (int y = box.y1; y < box.y2; ++y) {
        const Color* s = src.pixels.data() + static_cast<std::size_t>(y) * src.width + box.x1;
        std::uint32_t* first = dst + static_cast<std::size_t>(y) * scale * pitch +
                               static_cast<std::size_t>(box.x1) * scale;
        if (aligned && scale == 2) {
            StreamRows<2>(s, n, first, pitch);
            continue;
        }
        if (aligned && scale == 4) {
            StreamRows<4>(s, n, first, pitch);
            continue;
        }
        RepeatRowAny(s, n, scale, first);
        // The other rows of the square are copies of the first.
        for (int k = 1; k < scale; ++k) std::memcpy(first + k * pitch, first, out_bytes);
    }
    // The streamed stores are done before anyone is told to read them.
    _mm_sfence();
}

}  // namespace karnea
