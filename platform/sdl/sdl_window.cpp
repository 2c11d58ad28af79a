// sdl_window.cpp -- an SDL2 window with a streaming texture scaled by whole pixels.
#include "platform/sdl/sdl_window.hpp"

#include <SDL.h>

#include <algorithm>

namespace karnea {

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& caption, int w, int h,
                                           std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Without a desktop SDL falls back to its offscreen driver: a window nobody can see.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no desktop session found";
        return nullptr;
    }
    std::unique_ptr<SdlWindow> win(new SdlWindow());
    win->width_ = w;
    win->height_ = h;
    SDL_Rect usable{0, 0, w, h};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        // Leave room for the window frame.
        win->scale_ = std::max(1, std::min((usable.w - 16) / w, (usable.h - 48) / h));
    }
    win->max_scale_ = win->scale_;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A 481 x 446 picture scaled by whole pixels is cheap for SDL's software renderer, which
    // opens in well under a millisecond where OpenGL takes some 70 ms to set up. Without the
    // framebuffer hint SDL would still set up OpenGL to show the software renderer's frames.
    // The same variables in the environment override these.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    win->window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, w * win->scale_, h * win->scale_, 0);
    if (win->window_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    win->renderer_ = SDL_CreateRenderer(win->window_, -1, 0);
    if (win->renderer_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_RenderSetLogicalSize(win->renderer_, w, h);
    SDL_RenderSetIntegerScale(win->renderer_, SDL_TRUE);
    win->texture_ = SDL_CreateTexture(win->renderer_, SDL_PIXELFORMAT_RGB888,
                                      SDL_TEXTUREACCESS_STREAMING, w, h);
    if (win->texture_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawColor(win->renderer_, 0, 0, 0, 255);
    SDL_RenderClear(win->renderer_);
    SDL_RenderPresent(win->renderer_);
    return win;
}

SdlWindow::~SdlWindow() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::SetScale(int scale) {
    scale_ = std::clamp(scale, 1, max_scale_);
    if (fullscreen_) return;
    SDL_SetWindowSize(window_, width_ * scale_, height_ * scale_);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void SdlWindow::SetFullscreen(bool on) {
    if (on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    fullscreen_ = on;
    // The logical size with integer scaling centres the picture on black bars.
    if (!on) SetScale(scale_);
}

void SdlWindow::Present(const Canvas& client) {
    const Bitmap& img = client.image();
    if (img.width != width_ || img.height != height_) return;
    SDL_UpdateTexture(texture_, nullptr, img.pixels.data(), width_ * 4);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlWindow::SetIcon(const std::uint32_t* argb, int size) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(argb), size, size, 32, size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

}  // namespace karnea
