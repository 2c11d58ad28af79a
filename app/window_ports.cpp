// window_ports.cpp -- the game window's port: the picture, a window key's note over it.
#include "app/window_ports.hpp"

#include <SDL.h>

#include "platform/sdl/sdl_window.hpp"

namespace karnea {

void RealWindow::Present(const Canvas& c, const FrameDamage& damage) {
    // A window key's note goes on a copy: the picture itself, and so a screenshot, never
    // holds it. The box of the last note is looked at again, as it goes or is drawn again.
    FrameDamage shown = damage;
    shown.Add(note_drawn_);
    note_drawn_.Clear();
    if (note_.Showing(static_cast<double>(SDL_GetTicks64()))) {
        noted_.image() = c.image();
        noted_.SetFontLibrary(c.fonts());
        noted_.TrackWrites(&note_drawn_);
        DrawWindowNote(noted_, note_.text());
        noted_.TrackWrites(nullptr);
        shown.Add(note_drawn_);
        window_.Present(noted_, shown);
    } else {
        window_.Present(c, shown);
    }
    if (report_) report_->FirstFramePresented();
}

void RealWindow::Sleep(int ms) { SDL_Delay(static_cast<Uint32>(ms)); }

void RealWindow::Note(std::string text) {
    if (!text.empty()) note_.Show(std::move(text), static_cast<double>(SDL_GetTicks64()));
}

}  // namespace karnea
