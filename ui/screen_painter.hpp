// screen_painter.hpp -- draws the window model onto the client canvas where it changed since
// the last time: the boxes of controls that moved, showed, hid or changed their text, look or
// picture, with everything that lies over them.
#pragma once

#include <array>
#include <cstdint>

#include "core/screen.hpp"
#include "platform/canvas.hpp"
#include "platform/pixel_box.hpp"

namespace karnea {

class ScreenPainter {
public:
    // Leaves the client as DrawScreen would. With `whole`, or on the first call, everything is
    // drawn (as when something else drew on the client since).
    void Paint(const Screen& s, Canvas& client, bool whole = false);
    // Where the last Paint drew: the pixels outside it are as they were before it.
    const FrameDamage& painted() const { return dirty_; }

private:
    struct Seen {
        bool showing = false;
        PixelBox box;  // on the window, clipped to the parents
        Control control;
        // The picture as it was drawn: its size and a hash of its pixels.
        bool has_picture = false;
        int picture_w = 0, picture_h = 0;
        std::uint64_t picture_hash = 0;
    };
    std::array<Seen, kControlCount> seen_;
    FrameDamage dirty_;
    bool drawn_ = false;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace karnea
