// exact_double_test.cpp -- the integer sum and quotient round once, as IEEE double arithmetic
// does, on every processor; and the gate's clock reads the days a 64-bit x86 reads.
#include "platform/exact_double.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>

#include "platform/clock.hpp"

namespace karnea {
namespace {

std::uint64_t Bits(double d) { return std::bit_cast<std::uint64_t>(d); }

constexpr double kGateDays = 60.0 / 86400000.0;  // the frame gate's period

struct SumCase {
    double a;
    double b;
    std::uint64_t sum;
};

// Each row's exact sum lies just off a halfway point between two doubles: rounded first to a
// 64-bit mantissa (as the x87 does) it lands on that halfway point and then goes the wrong way.
// The others: ties to even both ways, a carry into the next power of two, far-apart magnitudes.
TEST(ExactDouble, SumsRoundOnceToNearestEven) {
    const SumCase cases[] = {
        {1.0, 0x1p-53 + 0x1p-64, 0x3ff0000000000001},            // above the tie: up
        {1.0 + 0x1p-52, 0x1p-53 - 0x1p-65, 0x3ff0000000000001},  // below the tie: down
        {1.0, 0x1p-53, 0x3ff0000000000000},                      // a tie, to the even 1.0
        {1.0 + 0x1p-52, 0x1p-53, 0x3ff0000000000002},            // a tie, up to the even
        {2.0 - 0x1p-52, 0x1p-52, 0x4000000000000000},            // the carry
        {0x1.fffffffffffffp0, 0x1.8p-53, 0x4000000000000000},    // rounds up across 2
        {46000.0, 0x1p-200, 0x40e6760000000000},                 // far below the last bit
        {0x1p-200, 46000.0, 0x40e6760000000000},                 // either order
        {0.0, 3.5, 0x400c000000000000},
        {2.5, 0.0, 0x4004000000000000},
    };
    for (const SumCase& c : cases) {
        EXPECT_EQ(Bits(ExactSum(c.a, c.b)), c.sum) << c.a << " + " << c.b;
    }
}

struct QuotientCase {
    double a;
    std::uint32_t n;
    std::uint64_t quotient;
};

TEST(ExactDouble, QuotientsRoundOnceToNearestEven) {
    const QuotientCase cases[] = {
        {1.0, 3, 0x3fd5555555555555},          // 1/3 rounds down
        {2.0, 3, 0x3fe5555555555555},          // 2/3 rounds up
        {60.0, 86400000, 0x3ea74d3b7ba75828},  // the gate's period in days
        {62.5, 86400000, 0x3ea845c8a0ce5129},  // one tick of the virtual clock
        {7.0, 7, 0x3ff0000000000000},          // exact
        {0x1.fffffffffffffp1023, 1, 0x7fefffffffffffff},
        {0.0, 86400000, 0},
        {3.0, 4294967295u, 0x3e08000000180000},
    };
    for (const QuotientCase& c : cases) {
        EXPECT_EQ(Bits(ExactQuotient(c.a, c.n)), c.quotient) << c.a << " / " << c.n;
    }
}

// The virtual clock over a long run, with the gate's next time after each reading: fixed points
// of what a 64-bit x86 computed with the plain expressions, so that any processor checks them.
TEST(ExactDouble, TheVirtualClockReadsTheSameDaysEverywhere) {
    struct Reading {
        long long tick;
        std::uint64_t days;
        std::uint64_t gate;
    };
    const Reading readings[] = {
        {0, 0x40e6760000000000, 0x40e67600000174d4},
        {1, 0x40e676000001845d, 0x40e676000002f931},
        {16, 0x40e67600001845c9, 0x40e676000019ba9d},
        {1000, 0x40e6760005ed097b, 0x40e6760005ee7e4f},
        {123457, 0x40e67602db98d76b, 0x40e67602db9a4c3f},
        {6000000, 0x40e6768ae38e38e4, 0x40e6768ae38fadb8},
    };
    for (const Reading& r : readings) {
        VirtualClock clock;
        clock.AdvanceMs(static_cast<double>(r.tick) * 62.5);
        EXPECT_EQ(Bits(clock.NowDays()), r.days) << "tick " << r.tick;
        EXPECT_EQ(Bits(ExactSum(clock.NowDays(), kGateDays)), r.gate) << "tick " << r.tick;
    }
}

#if FLT_EVAL_METHOD == 0
// Where the processor's doubles are plain IEEE doubles: the same bits as its own + and /.
TEST(ExactDouble, AgreesWithThisProcessorsDoubles) {
    std::mt19937_64 rng(28);
    std::uniform_int_distribution<int> exponent(-60, 60);
    std::uniform_real_distribution<double> fraction(1.0, 2.0);
    std::uniform_int_distribution<std::uint32_t> divisor(1, 0xFFFFFFFFu);
    for (int i = 0; i < 200000; ++i) {
        const double a = std::ldexp(fraction(rng), exponent(rng));
        const double b = std::ldexp(fraction(rng), exponent(rng));
        const std::uint32_t n = i % 2 == 0 ? divisor(rng) : 86400000u;
        ASSERT_EQ(Bits(ExactSum(a, b)), Bits(a + b)) << a << " + " << b;
        ASSERT_EQ(Bits(ExactQuotient(a, n)), Bits(a / n)) << a << " / " << n;
    }
    for (long long tick = 0; tick < 200000; ++tick) {
        const double ms = static_cast<double>(tick) * 62.5;
        const double days = 46000.0 + ms / 86400000.0;
        ASSERT_EQ(Bits(DaysAfterStart(ms)), Bits(days)) << "tick " << tick;
        ASSERT_EQ(Bits(ExactSum(days, kGateDays)), Bits(days + kGateDays));
    }
}
#endif

}  // namespace
}  // namespace karnea
