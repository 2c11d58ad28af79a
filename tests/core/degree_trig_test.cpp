// degree_trig_test.cpp -- the degree tables give what the direct computation gives, bit for bit.
#include "core/degree_trig.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace karnea {
namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(DegreeTrig, EveryDegreeMatchesTheDirectComputation) {
    for (const double pi : {3.1415, 3.14, 3.14159265358979}) {
        for (std::int32_t deg = DegreeTrig::kFirst - 5; deg < DegreeTrig::kEnd + 5; ++deg) {
            volatile double rad = static_cast<double>(deg) * pi / 180;  // no folding into a table
            const CosSin cs = DegreesCosSin(deg, pi);
            ASSERT_TRUE(SameBits(cs.cos, std::cos(rad))) << "cos of " << deg << " with pi " << pi;
            ASSERT_TRUE(SameBits(cs.sin, std::sin(rad))) << "sin of " << deg << " with pi " << pi;
        }
    }
    const CosSin far = DegreesCosSin(-2000000000, 3.1415);
    volatile double rad = -2000000000.0 * 3.1415 / 180;
    EXPECT_TRUE(SameBits(far.cos, std::cos(rad)));
}

}  // namespace
}  // namespace karnea
