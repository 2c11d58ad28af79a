// screen_draw.hpp -- draws the window model onto the client-area canvas.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/screen.hpp"
#include "platform/canvas.hpp"
#include "platform/pixel_box.hpp"

namespace karnea {

// Splits a label's text into display lines: at every CR, and with word wrap also where the
// next word (or Japanese character) would pass the width.
std::vector<std::string> LayoutLines(Canvas& c, std::string_view text, bool word_wrap, int width);

// Draws every showing control in creation order, each clipped to its parents.
void DrawScreen(const Screen& s, Canvas& client);
// The same, inside the box only: what DrawScreen leaves there.
void DrawScreenPart(const Screen& s, Canvas& client, PixelBox box);

// Where a control shows on the window, clipped to its parents; empty when it does not show.
PixelBox ShownBox(const Screen& s, Ctl id);
// What a showing control paints over wholly, so that nothing drawn before it shows through
// there: a panel's box, an opaque label's or memo's, an opaque picture's; empty for the rest.
// On the window, not clipped to the parents.
PixelBox OpaqueBox(const Screen& s, Ctl id);

// The window's own texts (boxes, notes, the screens beside the game): IPA P Gothic at `px`
// pixels, anti-aliased, drawn without a background.
void SetWindowFont(Canvas& c, int px, Color colour, bool bold = true, bool italic = false);
// A rounded rectangle as the toolkit's shape draws it: pen-coloured rim of the pen's width
// around a filled body, corners rounded by a quarter of the shorter side.
void RoundRect(Canvas& c, int x1, int y1, int x2, int y2, Color rim, int rim_width, Color body);

}  // namespace karnea
