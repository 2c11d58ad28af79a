// extra_draw.hpp -- drawing for the screens beside the game's own: texts, buttons and a page,
// in the game's green look.
#pragma once

#include <string_view>

#include "platform/canvas.hpp"

namespace karnea {

constexpr Color kExtraLime = 0x00FF00;
constexpr Color kExtraDim = 0x00A000;
constexpr Color kExtraYellow = 0xFFFF00;

struct ExtraBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool Has(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};

// A text at (x, y), its top-left corner; `px` is the character height.
void ExtraText(Canvas& c, int x, int y, std::string_view text, Color colour, int px,
               bool italic = true);
int ExtraTextWidth(Canvas& c, std::string_view text, int px, bool italic = true);
// A label like the title's: lime, bold and italic, centred on dark green.
void ExtraButton(Canvas& c, const ExtraBox& b, std::string_view text, int px, bool lit = false);
// The whole window as a page: black, with a green panel inside.
void ExtraPage(Canvas& c);

}  // namespace karnea
