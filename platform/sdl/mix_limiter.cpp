// mix_limiter.cpp -- the make-up gain and the soft knee above it.
#include "platform/sdl/mix_limiter.hpp"

#include <cmath>

namespace karnea {

// Multiplies each sample in place by kMixHeadroomDivisor, then bends magnitudes above the knee
// with tanh, whose slope of 1 there leaves no kink, so that they level off at kLimiterCeiling of
// full scale.
void LimitMix(std::int16_t* samples, std::size_t count) {
    constexpr double kFull = 32767.0;
    constexpr double kKnee = kLimiterKnee * kFull;
    constexpr double kRoom = (kLimiterCeiling - kLimiterKnee) * kFull;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = static_cast<double>(samples[i]) * kMixHeadroomDivisor;
        double a = std::fabs(x);
        if (a > kKnee) a = kKnee + kRoom * std::tanh((a - kKnee) / kRoom);
        samples[i] = static_cast<std::int16_t>(std::lround(std::copysign(a, x)));
    }
}

}  // namespace karnea
