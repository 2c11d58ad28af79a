// wave_chunk.cpp -- a sound effect's file decoded into the mixer's own buffer.
#include "platform/sdl/wave_chunk.hpp"

#include <cstddef>

#include "platform/files.hpp"

namespace karnea {

namespace {

constexpr std::size_t kMaxWaveBytes = std::size_t{8} << 20;

}  // namespace

Mix_Chunk* LoadWaveChunk(const std::string& path) {
    std::string bytes, error;
    if (!ReadWholeFile(path, kMaxWaveBytes, bytes, error)) return nullptr;
    // The mixer decodes the wave into a buffer of its own: the bytes may go after the call.
    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (file == nullptr) return nullptr;
    return Mix_LoadWAV_RW(file, 1);
}

}  // namespace karnea
