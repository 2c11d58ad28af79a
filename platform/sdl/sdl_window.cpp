// sdl_window.cpp -- an SDL2 window showing the game's picture scaled by whole pixels into its
// surface, where it may have changed only.
#include "platform/sdl/sdl_window.hpp"

#include <SDL.h>

#include <algorithm>

#include "platform/scaled_frame.hpp"

namespace karnea {

// Every failure returns null with the reason in error. A success leaves the video subsystem
// initialised until the destructor quits it.
std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& caption, int w, int h,
                                           std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Without a desktop SDL falls back to its offscreen driver: a window nobody can see.
    const std::string driver = SDL_GetCurrentVideoDriver();
    // Naming a driver in SDL_VIDEODRIVER lets even these two through, so a run without a display
    // has to be asked for.
    if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no desktop session found";
        return nullptr;
    }
    // From here the destructor undoes the initialisation on each early return; before this point
    // it has to be done by hand, as above.
    std::unique_ptr<SdlWindow> win(new SdlWindow());
    win->width_ = w;
    win->height_ = h;
    SDL_Rect usable{0, 0, w, h};
    // With a usable area of 1920 x 1040 and a 640 x 480 picture, min(1904 / 640, 992 / 480) gives
    // 2. A desktop too small for the picture still gets 1, and so does a failed query.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        // Leave room for the window frame.
        win->scale_ = std::max(1, std::min((usable.w - 16) / w, (usable.h - 48) / h));
    }
    win->max_scale_ = win->scale_;
    // The window's own surface in memory, shown by the desktop without OpenGL (which takes
    // some 70 ms to set up); the same variable in the environment overrides this.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    win->window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    w * win->scale_, h * win->scale_, 0);
    if (win->window_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    // The window's own surface is made now, so that a window that cannot show anything says so
    // at once.
    if (SDL_GetWindowSurface(win->window_) == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    // SDL keeps this raw pointer. The object stays at its heap address when the unique_ptr is
    // moved, and the destructor removes the watch.
    SDL_AddEventWatch(&SdlWindow::WatchEvent, win.get());
    return win;
}

SdlWindow::~SdlWindow() {
    // The watch goes first, so that events sent while the window is destroyed no longer reach this
    // object.
    SDL_DelEventWatch(&SdlWindow::WatchEvent, this);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::SetScale(int scale) {
    // Stored before the fullscreen check, so that a scale chosen in fullscreen takes effect when
    // SetFullscreen(false) calls back here.
    scale_ = std::clamp(scale, 1, max_scale_);
    if (fullscreen_) return;
    SDL_SetWindowSize(window_, width_ * scale_, height_ * scale_);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void SdlWindow::SetFullscreen(bool on) {
    if (on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    // Set only once SDL has agreed, and before SetScale, which would otherwise return without
    // resizing the window.
    fullscreen_ = on;
    whole_ = true;
    if (!on) SetScale(scale_);
}

// SDL calls this as an event is queued, so whole_ is set whether or not the game ever looks at the
// event.
int SdlWindow::WatchEvent(void* self, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT) {
        switch (event->window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED: static_cast<SdlWindow*>(self)->whole_ = true; break;
            default: break;
        }
    }
    return 1;
}

bool SdlWindow::ChooseBoxes(const FrameDamage& damage) {
    boxes_.clear();
    const PixelBox picture{0, 0, width_, height_};
    if (whole_ || damage.whole()) {
        boxes_.push_back(picture);
        return true;
    }
    for (const PixelBox& b : damage.boxes()) {
        const PixelBox box = Intersect(picture, b);
        if (!box.empty()) boxes_.push_back(box);
    }
    return !boxes_.empty();
}

void SdlWindow::Place(int w, int h) {
    shown_scale_ = std::max(1, std::min(w / width_, h / height_));
    shown_x_ = std::max(0, (w - width_ * shown_scale_) / 2);
    shown_y_ = std::max(0, (h - height_ * shown_scale_) / 2);
}

bool SdlWindow::ToPicture(int window_x, int window_y, int& x, int& y) const {
    int s = shown_scale_;
    int ox = shown_x_;
    int oy = shown_y_;
    if (s == 0) {
        // Nothing shown yet: where the first present will put it.
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        s = std::max(1, std::min(w / width_, h / height_));
        ox = std::max(0, (w - width_ * s) / 2);
        oy = std::max(0, (h - height_ * s) / 2);
    }
    // Rounded down, also left of and above the picture.
    const auto down = [s](int v) { return v >= 0 ? v / s : -((-v + s - 1) / s); };
    x = down(window_x - ox);
    y = down(window_y - oy);
    return x >= 0 && x < width_ && y >= 0 && y < height_;
}

void SdlWindow::Present(const Canvas& client, const FrameDamage& damage) {
    const Bitmap& img = client.image();
    // A picture not shown leaves the damage unknown: the next one is looked at whole.
    if (img.width != width_ || img.height != height_) {
        whole_ = true;
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
        whole_ = true;
        return;
    }
    if (surface->w != surface_w_ || surface->h != surface_h_) {
        surface_w_ = surface->w;
        surface_h_ = surface->h;
        whole_ = true;
    }
    // The largest whole scale that fits, centred on black (the window's own size at its
    // scale, a larger one in fullscreen).
    Place(surface->w, surface->h);
    const int s = shown_scale_;
    const int ox = shown_x_;
    const int oy = shown_y_;
    if (surface->w < width_ * s || surface->h < height_ * s) {  // not yet resized
        whole_ = true;
        return;
    }
    if (!ChooseBoxes(damage)) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        whole_ = true;
        return;
    }
    const SDL_PixelFormat* f = surface->format;
    const bool direct = f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0x00FF00 &&
                        f->Bmask == 0x0000FF && surface->pitch % 4 == 0;
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    if (whole_) SDL_memset4(pixels, 0, static_cast<std::size_t>(surface->pitch) * surface->h / 4);
    rects_.clear();
    for (const PixelBox& box : boxes_) {
        const SDL_Rect rect{ox + box.x1 * s, oy + box.y1 * s, (box.x2 - box.x1) * s,
                            (box.y2 - box.y1) * s};
        rects_.push_back(rect);
        if (direct) {
            auto* origin = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(oy) *
                                                                         surface->pitch) +
                           ox;
            ScaleBox(img, box, s, origin, static_cast<std::size_t>(surface->pitch) / 4);
            continue;
        }
        // Scaled in the picture's own format, then converted into the surface's.
        const auto pitch = static_cast<std::size_t>(rect.w);
        convert_.resize(pitch * static_cast<std::size_t>(rect.h));
        const PixelBox local{0, 0, box.x2 - box.x1, box.y2 - box.y1};
        Bitmap part;
        part.Resize(local.x2, local.y2);
        for (int y = 0; y < local.y2; ++y) {
            std::copy_n(img.pixels.data() + static_cast<std::size_t>(box.y1 + y) * width_ + box.x1,
                        local.x2, part.pixels.data() + static_cast<std::size_t>(y) * local.x2);
        }
        ScaleBox(part, local, s, convert_.data(), pitch);
        SDL_ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_RGB888, convert_.data(),
                          static_cast<int>(pitch * 4), f->format,
                          pixels + static_cast<std::size_t>(rect.y) * surface->pitch +
                              static_cast<std::size_t>(rect.x) * f->BytesPerPixel,
                          surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (whole_) {
        SDL_UpdateWindowSurface(window_);
    } else {
        SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
    }
    whole_ = false;
}

// The surface borrows argb without copying it, and SDL makes its own copy for the icon, so the
// pixels need to last only for this call.
void SdlWindow::SetIcon(const std::uint32_t* argb, int size) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(argb), size, size, 32, size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

}  // namespace karnea
