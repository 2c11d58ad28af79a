// window_keys.hpp -- the window's own keys (screenshot, fullscreen, scale, volume, mute), taken
// before the game's key handler, which never sees them.
#pragma once

#include <SDL.h>

#include <ctime>
#include <string>

#include "ui/actions.hpp"

namespace karnea {

WindowKey WindowKeyFor(SDL_Keycode key, Uint16 mod);

// "karnea6-YYYYMMDD-HHMMSS.png" for a local time; n > 1 adds "-n" for a second shot that second.
std::string ScreenshotName(const std::tm& local, int n);

}  // namespace karnea
