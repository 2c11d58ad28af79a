// wave_chunk.hpp -- a sound effect's file decoded into the mixer's own buffer.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace karnea {

// The wave at `path` as a mixer chunk (the caller frees it with Mix_FreeChunk), or nullptr when
// the file cannot be read, is over 8 MiB or does not decode.
Mix_Chunk* LoadWaveChunk(const std::string& path);

}  // namespace karnea
