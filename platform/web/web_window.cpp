// web_window.cpp -- the canvas through SDL's window surface (a 2D context's image data).
#include "platform/web/web_window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace karnea {

std::unique_ptr<WebWindow> WebWindow::Open(const std::string& caption, int w, int h,
                                           std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<WebWindow> win(new WebWindow());
    win->w_ = w;
    win->h_ = h;
    win->window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                    SDL_WINDOWPOS_UNDEFINED, w, h, 0);
    if (win->window_ == nullptr || SDL_GetWindowSurface(win->window_) == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    return win;
}

WebWindow::~WebWindow() {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WebWindow::Present(const Canvas& client, const FrameDamage& damage) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || damage.none()) return;
    const Bitmap& img = client.image();
    const int w = std::min({w_, img.width, surface->w});
    const int h = std::min({h_, img.height, surface->h});
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    // The surface's pixels are 0x??RRGGBB words, as the canvas's are.
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     static_cast<std::size_t>(y) * surface->pitch);
        std::memcpy(row, img.pixels.data() + static_cast<std::size_t>(y) * img.width,
                    static_cast<std::size_t>(w) * sizeof(Color));
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window_);
    ++frames_;
}

}  // namespace karnea
