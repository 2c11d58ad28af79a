// window_notes.cpp -- a small dark box with a line of white text, in the window's top-left
// corner.
#include "ui/window_notes.hpp"

#include <algorithm>

#include "ui/layout.hpp"
#include "ui/screen_draw.hpp"
#include "ui/state_notes.hpp"

namespace karnea {

void DrawWindowNote(Canvas& c, std::string_view text) {
    SetWindowFont(c, 12, kWhite);
    // Long notes (a screenshot's path) take the width they need, up to the window's. The
    // corner is clear on the title: its subtitle starts at x 192, its title at y 32.
    const int w = std::min(c.width() - 8, c.TextWidth(text) + 12);
    const int x1 = 4;
    const int x2 = x1 + w;
    const int y1 = 4;
    const int y2 = y1 + c.TextHeight() + 8;
    DarkenBox(c, x1, y1, x2, y2, 64);
    c.SetBrushColor(kFrameGreen);
    c.FillRect(x1, y2 - 1, x2, y2);
    c.SetBrushStyle(BrushStyle::kClear);
    c.TextOut(x1 + 6, y1 + 4, text);
}

}  // namespace karnea
