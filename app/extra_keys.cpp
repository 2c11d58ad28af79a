// extra_keys.cpp -- which SDL key is which of the window's own keys; screenshot file names.
#include "app/extra_keys.hpp"

#include <cstdio>

namespace karnea {

// Maps an SDL key code and its modifier bits to one of the window's own actions, and builds the
// name a screenshot is saved under. The two functions share no state and depend on their arguments
// alone.
ExtraKey ExtraKeyFor(SDL_Keycode key, Uint16 mod) {
    const bool shift = (mod & KMOD_SHIFT) != 0;
    switch (key) {
        case SDLK_F12: return ExtraKey::kScreenshot;
        case SDLK_F11: return ExtraKey::kFullscreen;
        case SDLK_RETURN:
        // Plain Enter yields kNone, so it stays available as an ordinary key.
        case SDLK_KP_ENTER: return (mod & KMOD_ALT) != 0 ? ExtraKey::kFullscreen : ExtraKey::kNone;
        case SDLK_F9: return ExtraKey::kScaleDown;
        case SDLK_F10: return ExtraKey::kScaleUp;
        case SDLK_F7: return shift ? ExtraKey::kEffectsDown : ExtraKey::kMusicDown;
        case SDLK_F8: return shift ? ExtraKey::kEffectsUp : ExtraKey::kMusicUp;
        case SDLK_m: return ExtraKey::kMute;
        default: return ExtraKey::kNone;
    }
}

std::string ScreenshotName(const std::tm& local, int n) {
    char buf[64];
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 print as 202501.
    std::snprintf(buf, sizeof buf, "karnea6-%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::string name = buf;
    if (n > 1) name += "-" + std::to_string(n);
    return name + ".png";
}

}  // namespace karnea
