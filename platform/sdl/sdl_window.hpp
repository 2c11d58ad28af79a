// sdl_window.hpp -- the game's one fixed-size window, shown at an integer scale: each present
// scales only the part of the picture that changed into the window's own surface.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.hpp"
#include "platform/scaled_frame.hpp"
#include "platform/window_size.hpp"

struct SDL_Window;
union SDL_Event;
struct SDL_Rect;

namespace karnea {

class SdlWindow final : public WindowSize {
public:
    // Opens a centred window whose client area is w x h game pixels, at the largest integer
    // scale that fits the desktop. nullptr (with the reason) when no display can be used.
    static std::unique_ptr<SdlWindow> Open(const std::string& caption, int w, int h,
                                           std::string& error);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Shows the picture, redrawing the window only inside the damage: the picture is known to
    // be the last one shown everywhere else.
    void Present(const Canvas& client, const FrameDamage& damage);
    int scale() const override { return scale_; }
    // The largest integer scale whose window fits the desktop.
    int max_scale() const override { return max_scale_; }
    // Resizes the window to a scale, clamped to 1..max_scale(); a fullscreen window keeps the
    // scale for when it leaves fullscreen.
    void SetScale(int scale) override;
    // Fullscreen on the desktop's mode: the largest integer scale that fits, centred on black.
    void SetFullscreen(bool on) override;
    bool fullscreen() const override { return fullscreen_; }
    SDL_Window* handle() const { return window_; }
    // A point of the window (as SDL's mouse events give it) in game pixels, by the scale and
    // the black margins the picture was last shown with. False outside the picture; the point
    // is still mapped, beyond its edges.
    bool ToPicture(int window_x, int window_y, int& x, int& y) const;
    // The window's icon: size x size pixels, 0xAARRGGBB, row-major.
    void SetIcon(const std::uint32_t* argb, int size);

private:
    SdlWindow() = default;
    // Marks the whole window for the next present when the desktop lost or resized it.
    static int WatchEvent(void* self, SDL_Event* event);
    // The boxes of the damage to redraw, in game pixels; false when there are none.
    bool ChooseBoxes(const FrameDamage& damage);
    // The largest whole scale whose picture fits a window of w x h, centred on black.
    void Place(int w, int h);
    SDL_Window* window_ = nullptr;
    bool whole_ = true;  // the next present redraws the whole window
    int surface_w_ = 0;  // the window's size in its pixels at the last present
    int surface_h_ = 0;
    std::vector<std::uint32_t> convert_;  // for a surface of another pixel format
    std::vector<PixelBox> boxes_;         // what to redraw, in game pixels
    std::vector<SDL_Rect> rects_;         // the same on the window
    int width_ = 0;
    int height_ = 0;
    int scale_ = 1;
    int max_scale_ = 1;
    int shown_scale_ = 0;  // the picture's place at the last present (0: none yet)
    int shown_x_ = 0;
    int shown_y_ = 0;
    bool fullscreen_ = false;
};

}  // namespace karnea
