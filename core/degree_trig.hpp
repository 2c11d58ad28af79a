// degree_trig.hpp -- cosines and sines of whole degrees, looked up instead of worked out.
//
// The game turns degrees into radians as deg * pi / 180 with its own rounded pi (3.1415 for
// the bullets and most effects, 3.14 for one). A table entry is made with exactly that
// expression and the same library calls, so it equals the direct computation bit for bit;
// degrees outside the table are worked out directly.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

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

    explicit DegreeTrig(double pi) : pi_(pi), table_(static_cast<std::size_t>(kEnd - kFirst)) {
        for (std::int32_t d = kFirst; d < kEnd; ++d) {
            table_[static_cast<std::size_t>(d - kFirst)] = CosSinOfDegrees(d, pi);
        }
    }

    CosSin At(std::int32_t deg) const {
        if (deg >= kFirst && deg < kEnd) return table_[static_cast<std::size_t>(deg - kFirst)];
        return CosSinOfDegrees(deg, pi_);
    }
    double pi() const { return pi_; }

private:
    double pi_;
    std::vector<CosSin> table_;
};

// The tables of the two values of pi the game uses.
inline const DegreeTrig& TrigWithPi3_1415() {
    static const DegreeTrig table(3.1415);
    return table;
}
inline const DegreeTrig& TrigWithPi3_14() {
    static const DegreeTrig table(3.14);
    return table;
}

// The cosine and sine of deg degrees with the given pi, from a table where there is one.
inline CosSin DegreesCosSin(std::int32_t deg, double pi) {
    if (pi == 3.1415) return TrigWithPi3_1415().At(deg);
    if (pi == 3.14) return TrigWithPi3_14().At(deg);
    return CosSinOfDegrees(deg, pi);
}

}  // namespace karnea
