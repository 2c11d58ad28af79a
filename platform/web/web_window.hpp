// web_window.hpp -- the page's canvas as the game's window, one pixel per game pixel; the page
// scales the canvas by a whole number with no smoothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.hpp"
#include "platform/pixel_box.hpp"

struct SDL_Window;

namespace karnea {

class WebWindow {
public:
    // Opens SDL's video on the page's canvas; null with SDL's reason when it cannot.
    static std::unique_ptr<WebWindow> Open(const std::string& caption, int w, int h,
                                           std::string& error);
    ~WebWindow();
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    // Puts the damaged boxes of `client` into the canvas.
    void Present(const Canvas& client, const FrameDamage& damage);
    // Frames presented so far.
    long frames() const { return frames_; }

private:
    WebWindow() = default;
    SDL_Window* window_ = nullptr;
    int w_ = 0;
    int h_ = 0;
    long frames_ = 0;
    std::vector<std::uint8_t> rgba_;  // one box's pixels as the page takes them
};

}  // namespace karnea
