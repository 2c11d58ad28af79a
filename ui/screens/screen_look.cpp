// screen_look.cpp -- texts, buttons and pages of the window's own screens.
#include "ui/screens/screen_look.hpp"

#include "ui/screen_draw.hpp"

namespace karnea {

// Draws the pieces the window's screens share straight onto the canvas, keeping no state between
// calls. Each drawing function sets the font or brush it needs first, so they can be called in any
// order, but none puts the earlier setting back.
void ScreenText(Canvas& c, int x, int y, std::string_view text, Color colour, int px, bool italic) {
    SetWindowFont(c, px, colour, true, italic);
    c.TextOut(x, y, text);
}

int ScreenTextWidth(Canvas& c, std::string_view text, int px, bool italic) {
    // The colour has no part in the width; size, bold and slant must match ScreenText's.
    SetWindowFont(c, px, kLime, true, italic);
    return c.TextWidth(text);
}

void ScreenButton(Canvas& c, const ScreenBox& b, std::string_view text, int px, bool lit) {
    c.SetBrushStyle(BrushStyle::kSolid);
    c.SetBrushColor(lit ? kLitGreen : kButtonGreen);
    c.FillRect(b.x1, b.y1, b.x2, b.y2);
    SetWindowFont(c, px, lit ? kChosenYellow : kLime, true, true);
    // Measured only once the font is set. A text wider than the box gets a negative offset and
    // sticks out on both sides.
    const int w = c.TextWidth(text);
    c.TextOut(b.x1 + (b.x2 - b.x1 - w) / 2, b.y1 + (b.y2 - b.y1 - c.TextHeight()) / 2, text);
}

void ScreenPage(Canvas& c) {
    c.SetBrushStyle(BrushStyle::kSolid);
    c.SetBrushColor(0x000000);
    c.FillRect(0, 0, kWindowWidth, kWindowHeight);
    c.SetBrushColor(kPageGreen);
    c.FillRect(kPagePanel.x1, kPagePanel.y1, kPagePanel.x2, kPagePanel.y2);
}

std::string Shorten(std::string s, std::size_t n) {
    // The dots come on top of n: with n 10, 11 bytes become 13.
    if (s.size() > n) s = s.substr(0, n) + "...";
    return s;
}

void ChosenRow(Canvas& c, int top, int height) {
    c.SetBrushStyle(BrushStyle::kSolid);
    c.SetBrushColor(kLitGreen);
    // Stops short of the next row: top 58 and height 22 end at 78, and the next row starts at 80.
    c.FillRect(kPageRowLeft, top, kPageRowRight, top + height - 2);
}

}  // namespace karnea
