// wav_file.hpp -- 16-bit PCM mono RIFF/WAVE encoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace karnea::sound {

// The bytes of a complete .wav file: RIFF header, "fmt " chunk (PCM, one channel,
// 16 bits) and the "data" chunk with the samples in little-endian order.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sample_rate);

// Writes bytes to path through a temporary file and a rename, so a reader never sees
// half a file. On failure returns false with a reason in error.
bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                         std::string& error);

}  // namespace karnea::sound
