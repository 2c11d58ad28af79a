// exact_double.hpp -- a sum and a quotient of doubles worked out in integers, rounded once to
// the nearest double (ties to even) as IEEE double arithmetic does.
//
// The frame gate's date-time is a double whose bits go into every replay check. Where the
// processor's floating point is wider than a double (the x87 of 32-bit x86 keeps 64-bit
// mantissas, and the compiler may keep a value there unrounded), a + b and a / n can round
// twice or not at all; these give every processor the bits a 64-bit x86 gives.
#pragma once

#include <bit>
#include <cstdint>
#include <utility>

namespace karnea {

namespace exact_detail {

constexpr std::uint64_t kHidden = std::uint64_t{1} << 52;
constexpr std::uint64_t kFraction = kHidden - 1;
constexpr int kGuard = 8;  // bits kept below the last mantissa bit while rounding

// A finite positive normal double: its bits' exponent field, between 1 and 2046.
constexpr bool IsPositiveNormal(std::uint64_t bits) {
    const std::uint64_t e = bits >> 52;
    return e >= 1 && e <= 2046;
}

// The double nearest to (sig + s) * 2^exp2, where s is in (0, 1) when sticky and 0 otherwise;
// sig is at least 2^(52 + kGuard) whenever sticky is set, and the result is normal.
constexpr double RoundToDouble(std::uint64_t sig, int exp2, bool sticky) {
    constexpr std::uint64_t kTop = std::uint64_t{1} << (53 + kGuard);
    while (sig >= kTop) {
        sticky = sticky || (sig & 1) != 0;
        sig >>= 1;
        ++exp2;
    }
    while (sig < kTop / 2) {  // only exact values come here (see above)
        sig <<= 1;
        --exp2;
    }
    if (sticky) sig |= 1;
    constexpr std::uint64_t kHalf = std::uint64_t{1} << (kGuard - 1);
    const std::uint64_t rest = sig & ((std::uint64_t{1} << kGuard) - 1);
    std::uint64_t m = sig >> kGuard;
    exp2 += kGuard;
    if (rest > kHalf || (rest == kHalf && (m & 1) != 0)) ++m;
    if (m == (kHidden << 1)) {
        m >>= 1;
        ++exp2;
    }
    const auto biased = static_cast<std::uint64_t>(exp2 + 52 + 1023);
    return std::bit_cast<double>((biased << 52) | (m & kFraction));
}

}  // namespace exact_detail

// a + b for a and b zero or positive, finite and normal (a sum past the largest double is not
// handled); anything else is left to the processor.
constexpr double ExactSum(double a, double b) {
    using namespace exact_detail;
    std::uint64_t x = std::bit_cast<std::uint64_t>(a);
    std::uint64_t y = std::bit_cast<std::uint64_t>(b);
    if (x == 0) return b;
    if (y == 0) return a;
    if (!IsPositiveNormal(x) || !IsPositiveNormal(y)) return a + b;
    if (y > x) std::swap(x, y);
    const int ex = static_cast<int>(x >> 52);
    const int ey = static_cast<int>(y >> 52);
    const std::uint64_t mx = ((x & kFraction) | kHidden) << kGuard;
    std::uint64_t my = ((y & kFraction) | kHidden) << kGuard;
    const int shift = ex - ey;
    bool sticky = false;
    if (shift >= 64) {
        sticky = true;
        my = 0;
    } else if (shift > 0) {
        sticky = (my & ((std::uint64_t{1} << shift) - 1)) != 0;
        my >>= shift;
    }
    return RoundToDouble(mx + my, ex - 1075 - kGuard, sticky);
}

// a / n for a zero or positive, finite and normal, and n from 1 to 2^32 - 1 (a quotient below
// the smallest normal double is not handled); anything else is left to the processor.
constexpr double ExactQuotient(double a, std::uint32_t n) {
    using namespace exact_detail;
    const std::uint64_t x = std::bit_cast<std::uint64_t>(a);
    if (x == 0 && n != 0) return 0.0;
    if (n == 0 || !IsPositiveNormal(x)) return a / n;
    const int ex = static_cast<int>(x >> 52);
    const std::uint64_t m = (x & kFraction) | kHidden;
    // Long division of m * 2^k by n, one bit at a time: the remainder stays below n, and k is
    // chosen so that the quotient has at least 53 + kGuard bits.
    const int k = std::bit_width(n) + kGuard;
    std::uint64_t q = 0;
    std::uint64_t r = 0;
    for (int i = 52 + k; i >= 0; --i) {
        const std::uint64_t bit = i >= k ? (m >> (i - k)) & 1 : 0;
        r = (r << 1) | bit;
        q <<= 1;
        if (r >= n) {
            r -= n;
            q |= 1;
        }
    }
    return RoundToDouble(q, ex - 1075 - k, r != 0);
}

}  // namespace karnea
