// window_notes.hpp -- the short note in the window's corner that answers a window key
// ("BGM 60%", "ミュート", a screenshot's file). Drawn on a copy of the picture as it is shown,
// so a screenshot never holds it.
#pragma once

#include <string>
#include <string_view>

#include "platform/canvas.hpp"

namespace karnea {

// How long a note stays, in milliseconds.
constexpr double kWindowNoteMs = 1500.0;

// Draws the note in the window's top-left corner.
void DrawWindowNote(Canvas& c, std::string_view text);

// A note that shows until its time is up; the time is given by the caller's clock.
class WindowNote {
public:
    void Show(std::string text, double now_ms) {
        text_ = std::move(text);
        until_ms_ = now_ms + kWindowNoteMs;
    }
    bool Showing(double now_ms) const { return !text_.empty() && now_ms < until_ms_; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    double until_ms_ = 0.0;
};

}  // namespace karnea
