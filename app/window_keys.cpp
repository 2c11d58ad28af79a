// window_keys.cpp -- which SDL key is which of the window's own keys; screenshot file names.
#include "app/window_keys.hpp"

#include <cstdio>

namespace karnea {

// The table spells these SDL keycodes as numbers.
static_assert(SdlKeyOfScancode(64) == SDLK_F7 && SdlKeyOfScancode(69) == SDLK_F12 &&
              SdlKeyOf('m') == SDLK_m);

WindowKey WindowKeyFor(SDL_Keycode key, Uint16 mod) {
    // Alt+Enter is the window's before the table's Enter is the game's.
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT) != 0) {
        return WindowKey::kFullscreen;
    }
    return WindowKeyOfSdl(static_cast<int>(key), (mod & KMOD_SHIFT) != 0);
}

std::string ScreenshotName(const std::tm& local, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "karnea6-%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::string name = buf;
    if (n > 1) name += "-" + std::to_string(n);
    return name + ".png";
}

}  // namespace karnea
