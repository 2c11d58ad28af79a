// degree_trig_test.cpp -- the degree tables hold the numbers the game has always used (the
// x86-64 C library's), and degrees outside them are worked out as before.
#include "core/degree_trig.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace karnea {
namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The game's runs were recorded on x86-64 processors with FMA, whose C library path for cos and
// sin gave these numbers; elsewhere the library's numbers differ in the last bit here and there,
// which is why the tables are constants.
TEST(DegreeTrig, TheTablesHoldTheX86_64LibrarysNumbers) {
#if defined(__x86_64__) && defined(__GLIBC__)
    if (!__builtin_cpu_supports("fma")) GTEST_SKIP() << "a processor without FMA";
    for (const double pi : {3.1415, 3.14}) {
        for (std::int32_t deg = DegreeTrig::kFirst; deg < DegreeTrig::kEnd; ++deg) {
            volatile double rad = static_cast<double>(deg) * pi / 180;  // no folding
            const CosSin cs = DegreesCosSin(deg, pi);
            ASSERT_TRUE(SameBits(cs.cos, std::cos(rad))) << "cos of " << deg << " with pi " << pi;
            ASSERT_TRUE(SameBits(cs.sin, std::sin(rad))) << "sin of " << deg << " with pi " << pi;
        }
    }
#else
    GTEST_SKIP() << "the reference numbers come from the x86-64 C library";
#endif
}

TEST(DegreeTrig, TheTablesAreTheGamesTwoPisAndOtherDegreesAreWorkedOut) {
    // Spot values of the tables (the same on every processor) against the C library's
    // direct computation, which every library gets right for these.
    EXPECT_TRUE(SameBits(DegreesCosSin(0, 3.1415).cos, 1.0));
    EXPECT_TRUE(SameBits(DegreesCosSin(0, 3.14).sin, 0.0));
    EXPECT_TRUE(SameBits(DegreesCosSin(-1080, 3.1415).cos, kDegreesWithPi3_1415[0].cos));
    EXPECT_TRUE(
        SameBits(DegreesCosSin(2159, 3.14).sin, kDegreesWithPi3_14[DegreeTrig::kSize - 1].sin));
    for (const std::int32_t deg : {DegreeTrig::kFirst - 1, DegreeTrig::kEnd, -2000000000}) {
        for (const double pi : {3.1415, 3.14}) {
            volatile double rad = static_cast<double>(deg) * pi / 180;
            const CosSin cs = DegreesCosSin(deg, pi);
            EXPECT_TRUE(SameBits(cs.cos, std::cos(rad))) << deg;
            EXPECT_TRUE(SameBits(cs.sin, std::sin(rad))) << deg;
        }
    }
    // Any other pi is worked out directly.
    volatile double rad = 90.0 * 3.14159265358979 / 180;
    EXPECT_TRUE(SameBits(DegreesCosSin(90, 3.14159265358979).cos, std::cos(rad)));
}

}  // namespace
}  // namespace karnea
