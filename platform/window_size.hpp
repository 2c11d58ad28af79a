// window_size.hpp -- what the window's own keys and the options change of a window: its integer
// scale and fullscreen (SdlWindow on the desktop; the page scales itself).
#pragma once

namespace karnea {

class WindowSize {
public:
    virtual ~WindowSize() = default;
    virtual int scale() const = 0;
    // The largest integer scale that fits the screen.
    virtual int max_scale() const = 0;
    virtual bool fullscreen() const = 0;
    virtual void SetScale(int scale) = 0;
    virtual void SetFullscreen(bool on) = 0;
};

}  // namespace karnea
