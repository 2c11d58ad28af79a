// extra_draw.cpp -- texts, buttons and pages of the screens beside the game's own.
#include "ui/extra_draw.hpp"

#include "ui/layout.hpp"
#include "ui/screen_draw.hpp"

namespace karnea {

// Draws texts, buttons and page backgrounds directly on a Canvas, setting the font or brush each
// needs, so a caller prepares nothing but finds those settings changed afterwards.
void ExtraText(Canvas& c, int x, int y, std::string_view text, Color colour, int px, bool italic) {
    SetWindowFont(c, px, colour, true, italic);
    c.TextOut(x, y, text);
}

int ExtraTextWidth(Canvas& c, std::string_view text, int px, bool italic) {
    // The colour has no effect on the width; px and italic must match the later ExtraText call.
    SetWindowFont(c, px, kExtraLime, true, italic);
    return c.TextWidth(text);
}

void ExtraButton(Canvas& c, const ExtraBox& b, std::string_view text, int px, bool lit) {
    c.SetBrushStyle(BrushStyle::kSolid);
    c.SetBrushColor(lit ? 0x004600 : 0x001300);
    c.FillRect(b.x1, b.y1, b.x2, b.y2);
    SetWindowFont(c, px, lit ? kExtraYellow : kExtraLime, true, true);
    // Measured after the font is set; a 40-pixel label in a 100-pixel box starts 30 pixels in.
    const int w = c.TextWidth(text);
    c.TextOut(b.x1 + (b.x2 - b.x1 - w) / 2, b.y1 + (b.y2 - b.y1 - c.TextHeight()) / 2, text);
}

void ExtraPage(Canvas& c) {
    c.SetBrushStyle(BrushStyle::kSolid);
    c.SetBrushColor(0x000000);
    c.FillRect(0, 0, kWindowWidth, kWindowHeight);
    c.SetBrushColor(0x002000);
    c.FillRect(12, 11, 465, 432);
}

}  // namespace karnea
