// mix_limiter_test.cpp -- the mix's make-up gain: exact below the knee, never full scale above.
#include "platform/sdl/mix_limiter.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace karnea {
namespace {

TEST(MixLimiter, DoublesQuietSamplesExactlyAndNeverReachesFullScale) {
    struct Case {
        std::int16_t in;
        std::int16_t out;
    };
    // The knee is at 0.6 of full scale: 9830 doubled is 19660, still below it.
    for (const Case c : {Case{0, 0}, Case{1, 2}, Case{-1, -2}, Case{1000, 2000},
                         Case{-9830, -19660}, Case{9830, 19660}}) {
        std::int16_t s = c.in;
        LimitMix(&s, 1);
        EXPECT_EQ(s, c.out) << c.in;
    }
    std::vector<std::int16_t> all;
    for (int v = -32768; v <= 32767; ++v) all.push_back(static_cast<std::int16_t>(v));
    std::vector<std::int16_t> out = all;
    LimitMix(out.data(), out.size());
    const int ceiling = static_cast<int>(kLimiterCeiling * 32767.0) + 1;
    for (std::size_t i = 1; i < out.size(); ++i) {
        ASSERT_LT(std::abs(static_cast<int>(out[i])), ceiling) << all[i];
        ASSERT_GE(out[i], out[i - 1]) << "louder in is never quieter out, at " << all[i];
    }
    EXPECT_GT(out.back(), 31000) << "the loudest sample stays loud";
}

}  // namespace
}  // namespace karnea
