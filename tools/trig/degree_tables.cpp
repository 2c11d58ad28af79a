// degree_tables.cpp -- writes core/degree_tables.cpp: the cosine and sine of every whole degree
// the game tables, for its two values of pi, each the double nearest to the true value.
//
// The angle is deg * pi / 180 rounded to a double at each step, as the game's expression is on a
// 64-bit x86; MPFR then gives its cosine and sine correctly rounded, which no C library promises
// (they differ between processors, and between x86-64 processors with and without FMA). Where
// the x86-64 C library on the processors the game's runs were recorded with (its FMA path) gave
// the neighbour of the correctly rounded value, the table keeps the library's number (kKept):
// the tables are the numbers the game has always used there.
//   karnea_degree_tables > core/degree_tables.cpp
#include <mpfr.h>

#include <bit>
#include <cstdint>
#include <cstdio>

#include "core/degree_trig.hpp"

namespace {

struct Table {
    const char* name;
    double pi;
};

// An entry where the library's value is `ulps` doubles away from the correctly rounded one.
struct Kept {
    double pi;
    std::int32_t deg;
    bool sine;
    std::int64_t ulps;
};

// clang-format off
constexpr Kept kKept[] = {
    {3.1415, -638, false, -1}, {3.1415, -524, true, 1},  {3.1415, -438, false, 1},
    {3.1415, -225, true, 1},   {3.1415, 225, true, 1},   {3.1415, 438, false, 1},
    {3.1415, 524, true, 1},    {3.1415, 638, false, -1}, {3.1415, 1191, false, 1},
    {3.1415, 1270, true, 1},   {3.1415, 1845, false, 1},
    {3.14, -859, true, 1},     {3.14, -523, false, 1},   {3.14, -281, false, 1},
    {3.14, 281, false, 1},     {3.14, 523, false, 1},    {3.14, 859, true, 1},
    {3.14, 1188, false, -1},   {3.14, 1464, true, 1},    {3.14, 1552, false, 1},
    {3.14, 1565, false, 1},    {3.14, 1660, false, -1},  {3.14, 1986, true, 1},
};
// clang-format on

// The double `ulps` steps away from v in magnitude (v and the result have the same sign).
double Step(double v, std::int64_t ulps) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) +
                                 static_cast<std::uint64_t>(ulps));
}

// One entry: the angle rounded like the game's double expression, then its cosine and sine.
void Entry(std::int32_t deg, double pi, double& cos_out, double& sin_out) {
    mpfr_t rad;
    mpfr_t v;
    mpfr_init2(rad, 53);
    mpfr_init2(v, 53);
    mpfr_set_d(rad, pi, MPFR_RNDN);
    mpfr_mul_si(rad, rad, deg, MPFR_RNDN);  // deg * pi, one rounding
    mpfr_div_ui(rad, rad, 180, MPFR_RNDN);  // / 180, one rounding
    mpfr_cos(v, rad, MPFR_RNDN);
    cos_out = mpfr_get_d(v, MPFR_RNDN);
    mpfr_sin(v, rad, MPFR_RNDN);
    sin_out = mpfr_get_d(v, MPFR_RNDN);
    mpfr_clear(rad);
    mpfr_clear(v);
    for (const Kept& k : kKept) {
        if (k.pi != pi || k.deg != deg) continue;
        double& value = k.sine ? sin_out : cos_out;
        value = Step(value, k.ulps);
    }
}

}  // namespace

int main() {
    using karnea::DegreeTrig;
    std::printf(
        "// degree_tables.cpp -- written by karnea_degree_tables (tools/trig); do not edit.\n"
        "// The cosine and sine of each degree from %d to %d, as {cos, sin}.\n"
        "#include \"core/degree_trig.hpp\"\n\n"
        "namespace karnea {\n",
        DegreeTrig::kFirst, DegreeTrig::kEnd - 1);
    const Table tables[] = {{"kDegreesWithPi3_1415", 3.1415}, {"kDegreesWithPi3_14", 3.14}};
    for (const Table& t : tables) {
        std::printf("\n// clang-format off\nconst CosSin %s[DegreeTrig::kSize] = {\n", t.name);
        for (std::int32_t d = DegreeTrig::kFirst; d < DegreeTrig::kEnd; ++d) {
            double c = 0;
            double s = 0;
            Entry(d, t.pi, c, s);
            std::printf("    {%a, %a},\n", c, s);
        }
        std::printf("};\n// clang-format on\n");
    }
    std::printf("\n}  // namespace karnea\n");
    return 0;
}
