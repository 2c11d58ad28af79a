// degree_trig.hpp -- cosines and sines of whole degrees, looked up instead of worked out.
//
// The game turns degrees into radians as deg * pi / 180 with its own rounded pi (3.1415 for
// the bullets and most effects, 3.14 for one). The tables (core/degree_tables.cpp, written by
// tools/trig) hold for each degree the cosine and sine of exactly that double angle, correctly
// rounded: the same numbers on every processor, where C libraries differ in the last bit.
// Degrees outside the tables are worked out directly by the C library.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace karnea {

struct CosSin {
    double cos;
    double sin;
};

inline CosSin CosSinOfDegrees(std::int32_t deg, double pi) {
    const double rad = static_cast<double>(deg) * pi / 180;
    return {std::cos(rad), std::sin(rad)};
}

class DegreeTrig {
public:
    static constexpr std::int32_t kFirst = -1080;
    static constexpr std::int32_t kEnd = 2160;  // one past the last tabled degree
    static constexpr std::size_t kSize = static_cast<std::size_t>(kEnd - kFirst);

    constexpr DegreeTrig(double pi, const CosSin* table) : pi_(pi), table_(table) {}

    CosSin At(std::int32_t deg) const {
        if (deg >= kFirst && deg < kEnd) return table_[static_cast<std::size_t>(deg - kFirst)];
        return CosSinOfDegrees(deg, pi_);
    }
    double pi() const { return pi_; }

private:
    double pi_;
    const CosSin* table_;
};

extern const CosSin kDegreesWithPi3_1415[DegreeTrig::kSize];
extern const CosSin kDegreesWithPi3_14[DegreeTrig::kSize];

// The tables of the two values of pi the game uses.
inline const DegreeTrig& TrigWithPi3_1415() {
    static constexpr DegreeTrig table(3.1415, kDegreesWithPi3_1415);
    return table;
}
inline const DegreeTrig& TrigWithPi3_14() {
    static constexpr DegreeTrig table(3.14, kDegreesWithPi3_14);
    return table;
}

// The cosine and sine of deg degrees with the given pi, from a table where there is one.
inline CosSin DegreesCosSin(std::int32_t deg, double pi) {
    if (pi == 3.1415) return TrigWithPi3_1415().At(deg);
    if (pi == 3.14) return TrigWithPi3_14().At(deg);
    return CosSinOfDegrees(deg, pi);
}

}  // namespace karnea
