// little_endian.hpp -- appending 16- and 32-bit values low byte first, as the bitmap and wave
// headers store them.
#pragma once

#include <cstdint>
#include <vector>

namespace karnea {

inline void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace karnea
