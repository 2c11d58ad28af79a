// media.hpp -- the game's view of sound, music and pictures: what the core may ask for.
#pragma once

#include <string_view>

#include "platform/bitmap.hpp"

namespace karnea {

class Media {
public:
    virtual ~Media() = default;
    // Queues a wave from dat/ on mixer channel 0..3 behind what that channel plays.
    virtual void PlaySound(int channel, std::string_view name) = 0;
    // Loads a wave into the handle of every channel without playing it (start-up).
    virtual void PreloadSound(std::string_view name) = 0;
    // Starts a MIDI file from dat/ looping; "not" stops the music; an empty name does nothing.
    virtual void PlayMusic(std::string_view name) = 0;
    // Loads a sprite from cg/ into out; false (out untouched) when the file cannot be read.
    virtual bool LoadSprite(std::string_view name, Bitmap& out) = 0;
};

}  // namespace karnea
