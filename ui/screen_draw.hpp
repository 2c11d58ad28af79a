// screen_draw.hpp -- draws the window model onto the client-area canvas.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/screen.hpp"
#include "platform/canvas.hpp"

namespace karnea {

// Splits a label's text into display lines: at every CR, and with word wrap also where the
// next word (or Japanese character) would pass the width.
std::vector<std::string> LayoutLines(Canvas& c, std::string_view text, bool word_wrap, int width);

// Draws every showing control in creation order, each clipped to its parents.
void DrawScreen(const Screen& s, Canvas& client);
// The same, inside the box (x1, y1)-(x2, y2) only: what DrawScreen leaves there.
void DrawScreenPart(const Screen& s, Canvas& client, int x1, int y1, int x2, int y2);

// A rounded rectangle as the toolkit's shape draws it: pen-coloured rim of the pen's width
// around a filled body, corners rounded by a quarter of the shorter side.
// The window's own texts (boxes, notes, the screens beside the game): IPA P Gothic at `px`
// pixels, anti-aliased, drawn without a background.
void SetWindowFont(Canvas& c, int px, Color colour, bool bold = true, bool italic = false);
void RoundRect(Canvas& c, int x1, int y1, int x2, int y2, Color rim, int rim_width, Color body);

}  // namespace karnea
