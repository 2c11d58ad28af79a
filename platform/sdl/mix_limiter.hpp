// mix_limiter.hpp -- headroom for the mix: the music and the effects are mixed at half level,
// so their sum has room, and the sum is brought back up with its peaks rounded off below full
// scale. Loud passages sound as before; where effects land on loud music nothing clips.
#pragma once

#include <cstddef>
#include <cstdint>

namespace karnea {

// The level the mixer's channels and music play at, of what the player's volume asks for.
constexpr int kMixHeadroomDivisor = 2;
// Below the knee a sample comes out exactly doubled; above it bends towards the ceiling and
// never reaches it (both of 32767).
constexpr double kLimiterKnee = 0.6;
constexpr double kLimiterCeiling = 0.97;

// Makes up the headroom on a buffer of signed 16-bit samples, in place.
void LimitMix(std::int16_t* samples, std::size_t count);

}  // namespace karnea
