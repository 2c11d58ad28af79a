// screen_painter.hpp -- draws the window model onto the client canvas where it changed since
// the last time: the boxes of controls that moved, showed, hid or changed their text, look or
// picture, with everything that lies over them.
#pragma once

#include <array>
#include <vector>

#include "core/screen.hpp"
#include "platform/canvas.hpp"

namespace karnea {

// A box on the window, x1 <= x < x2, y1 <= y < y2.
struct PaintBox {
    int x1, y1, x2, y2;
    bool empty() const { return x1 >= x2 || y1 >= y2; }
};

class ScreenPainter {
public:
    // Leaves the client as DrawScreen would. With `whole`, or on the first call, everything is
    // drawn (as when something else drew on the client since).
    void Paint(const Screen& s, Canvas& client, bool whole = false);

private:
    struct Seen {
        bool showing = false;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // on the window, clipped to the parents
        Control control;
        Bitmap picture;  // a copy of the picture's pixels when it was drawn
    };
    std::array<Seen, kControlCount> seen_;
    std::vector<PaintBox> dirty_;  // this paint's boxes, kept to spare an allocation a frame
    bool drawn_ = false;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace karnea
