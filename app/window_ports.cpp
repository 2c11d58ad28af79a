// window_ports.cpp -- the game window's port: the picture, a window key's note over it.
#include "app/window_ports.hpp"

#include <SDL.h>

#include "platform/sdl/sdl_window.hpp"

namespace karnea {

void RealWindow::Present(const Canvas& c) {
    // A window key's note goes on a copy: the picture itself, and so a screenshot, never
    // holds it.
    if (note_.Showing(static_cast<double>(SDL_GetTicks64()))) {
        noted_.image() = c.image();
        noted_.SetFontLibrary(c.fonts());
        DrawWindowNote(noted_, note_.text());
        window_.Present(noted_);
    } else {
        window_.Present(c);
    }
    if (report_) report_->FirstFramePresented();
}

void RealWindow::Sleep(int ms) { SDL_Delay(static_cast<Uint32>(ms)); }

void RealWindow::Note(std::string text) {
    if (!text.empty()) note_.Show(std::move(text), static_cast<double>(SDL_GetTicks64()));
}

}  // namespace karnea
