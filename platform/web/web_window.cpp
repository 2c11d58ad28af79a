// web_window.cpp -- the canvas through SDL's window surface (a 2D context's image data).
#include "platform/web/web_window.hpp"

#include <SDL.h>

#include <algorithm>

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
    // The canvas's words are 0x00RRGGBB; the surface has the page's byte order (RGBA).
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_XRGB8888, img.pixels.data(),
                      img.width * static_cast<int>(sizeof(Color)), surface->format->format,
                      surface->pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window_);
    ++frames_;
}

}  // namespace karnea
