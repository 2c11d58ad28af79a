// web_window.cpp -- the canvas: SDL's window on it (its size, the keys and the mouse), and the
// picture put into its 2D context box by box, only where the frame changed.
#include "platform/web/web_window.hpp"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>

namespace karnea {
namespace {

// Puts `w` x `h` RGBA pixels at (x, y) of the page's canvas.
EM_JS(void, PutPixels, (const std::uint8_t* rgba, int x, int y, int w, int h), {
    const canvas = Module.canvas;
    if (!canvas) return;
    if (!Module.karneaContext) Module.karneaContext = canvas.getContext('2d');
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4);
    Module.karneaContext.putImageData(new ImageData(bytes, w, h), x, y);
});

}  // namespace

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
    if (win->window_ == nullptr) {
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
    if (damage.none()) return;
    const Bitmap& img = client.image();
    const PixelBox all{0, 0, std::min(w_, img.width), std::min(h_, img.height)};
    const std::vector<PixelBox> whole{all};
    for (const PixelBox& b : damage.whole() ? whole : damage.boxes()) {
        const PixelBox box = Intersect(b, all);
        if (box.empty()) continue;
        const int w = box.x2 - box.x1;
        const int h = box.y2 - box.y1;
        rgba_.resize(static_cast<std::size_t>(w) * h * 4);
        std::uint8_t* out = rgba_.data();
        // The canvas's words are 0x00RRGGBB; the page wants R, G, B, A bytes.
        for (int y = box.y1; y < box.y2; ++y) {
            const Color* row = img.pixels.data() + static_cast<std::size_t>(y) * img.width;
            for (int x = box.x1; x < box.x2; ++x) {
                const Color c = row[x];
                *out++ = static_cast<std::uint8_t>(c >> 16);
                *out++ = static_cast<std::uint8_t>(c >> 8);
                *out++ = static_cast<std::uint8_t>(c);
                *out++ = 0xff;
            }
        }
        PutPixels(rgba_.data(), box.x1, box.y1, w, h);
    }
    ++frames_;
}

}  // namespace karnea
