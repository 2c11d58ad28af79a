// extra_keys.hpp -- the window's own keys (screenshot, fullscreen, scale, volume, mute), taken
// before the game's key handler, which never sees them.
#pragma once

#include <SDL.h>

#include <ctime>
#include <string>

namespace karnea {

enum class ExtraKey {
    kNone,
    kScreenshot,   // F12
    kFullscreen,   // F11, Alt+Enter
    kScaleDown,    // F9
    kScaleUp,      // F10
    kMusicDown,    // F7
    kMusicUp,      // F8
    kEffectsDown,  // Shift+F7
    kEffectsUp,    // Shift+F8
    kMute,         // M
};

ExtraKey ExtraKeyFor(SDL_Keycode key, Uint16 mod);

// "karnea6-YYYYMMDD-HHMMSS.png" for a local time; n > 1 adds "-n" for a second shot that second.
std::string ScreenshotName(const std::tm& local, int n);

}  // namespace karnea
