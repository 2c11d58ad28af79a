// rng.hpp -- the game's one random source: PCG32 with an unbiased bounded draw.
#pragma once

#include <cstdint>

namespace karnea {

class Random {
public:
    void Seed(std::uint64_t seed) {
        state_ = 0;
        Next();
        state_ += seed;
        Next();
    }
    // Uniform integer 0..n-1; 0 when n <= 0.
    std::int32_t operator()(std::int32_t n) {
        if (n <= 0) return 0;
        const std::uint32_t bound = static_cast<std::uint32_t>(n);
        const std::uint32_t threshold = (0u - bound) % bound;  // reject the biased low range
        for (;;) {
            const std::uint32_t r = Next();
            if (r >= threshold) return static_cast<std::int32_t>(r % bound);
        }
    }
    std::uint64_t state() const { return state_; }
    void set_state(std::uint64_t s) { state_ = s; }

private:
    std::uint32_t Next() {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + kIncrement;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31u));
    }
    static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
    std::uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace karnea
