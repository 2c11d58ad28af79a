// x11_scaler.hpp -- shows the game's picture in an X11 window scaled by the display server: the
// changed boxes go to the server at one pixel per game pixel (through shared memory when the
// server is on this machine) and the RENDER extension repeats each pixel into the window. The
// process never touches the scaled frame, which is four or sixteen times larger.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/bitmap.hpp"
#include "platform/pixel_box.hpp"

namespace karnea {

class X11Scaler {
public:
    // The display and window SDL opened; nullptr when the server has no RENDER extension or
    // the window's visual is not 24-bit true colour laid out as the game's pixels are.
    static std::unique_ptr<X11Scaler> Attach(void* display, unsigned long window, int width,
                                             int height);
    ~X11Scaler();
    X11Scaler(const X11Scaler&) = delete;
    X11Scaler& operator=(const X11Scaler&) = delete;

    // Shows the boxes of the picture (width x height, as attached) scaled s times with its
    // top-left corner at (ox, oy) of the window. `black_around` first paints the rest of a
    // window of window_w x window_h black (after it was resized or exposed).
    void Present(const Bitmap& picture, std::span<const PixelBox> boxes, int s, int ox, int oy,
                 int window_w, int window_h, bool black_around);
    // The window's size as the server has it (one round trip): SDL's own idea of it can be
    // ahead, as in fullscreen without a window manager to make the window fill the screen.
    void WindowSize(int& w, int& h) const;

private:
    struct Impl;
    explicit X11Scaler(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace karnea
