// screen_painter.cpp -- redraws only the boxes of the window model that changed.
#include "ui/screen_painter.hpp"

#include <xxhash.h>

#include "ui/screen_draw.hpp"

namespace karnea {

namespace {

// A picture's pixels change in place (the play field every frame): it is known by its size and
// a 64-bit hash of its pixels, one read of them, where a copy to compare with would take two
// reads and a write.
std::uint64_t PictureHash(const Bitmap& b) {
    return XXH3_64bits(b.pixels.data(), b.pixels.size() * sizeof(Color));
}

}  // namespace

void ScreenPainter::Paint(const Screen& s, Canvas& client, bool whole) {
    whole = whole || !drawn_ || client.width() != width_ || client.height() != height_;
    dirty_.Clear();
    // Where each control shows, clipped to its parents, and what of it it paints over wholly.
    std::array<PixelBox, kControlCount> boxes{};
    std::array<PixelBox, kControlCount> opaque{};
    for (int i = 0; i < kControlCount; ++i) {
        const Ctl id = static_cast<Ctl>(i);
        boxes[static_cast<std::size_t>(i)] = ShownBox(s, id);
        opaque[static_cast<std::size_t>(i)] =
            Intersect(boxes[static_cast<std::size_t>(i)], OpaqueBox(s, id));
    }
    // A box that a later control paints over wholly shows nothing of what the earlier
    // controls drew there.
    const auto covered = [&](int i, const PixelBox& b) {
        for (int j = i + 1; j < kControlCount; ++j) {
            if (Holds(opaque[static_cast<std::size_t>(j)], b)) return true;
        }
        return false;
    };
    for (int i = 0; i < kControlCount; ++i) {
        const Ctl id = static_cast<Ctl>(i);
        const Control& ctl = s[id];
        Seen& seen = seen_[static_cast<std::size_t>(i)];
        const PixelBox now = boxes[static_cast<std::size_t>(i)];
        const bool showing = s.Showing(id);
        // Hidden under another control, what changed in it does not matter (its box is drawn
        // again when the other one goes).
        if (!whole && (!showing || covered(i, now)) && (!seen.showing || covered(i, seen.box))) {
            continue;
        }
        const Bitmap* picture = ctl.kind == ControlKind::kImage && showing ? ctl.picture : nullptr;
        const std::uint64_t hash = picture != nullptr ? PictureHash(*picture) : 0;
        const bool picture_same =
            ctl.kind != ControlKind::kImage || !showing ||
            (picture == nullptr
                 ? !seen.has_picture
                 : seen.has_picture && picture->width == seen.picture_w &&
                       picture->height == seen.picture_h && hash == seen.picture_hash);
        const bool same = showing == seen.showing &&
                          (!showing || (now == seen.box && ctl == seen.control && picture_same));
        if (same && !whole) continue;
        if (!whole) {
            if (seen.showing) dirty_.Add(seen.box);
            if (showing) dirty_.Add(now);
        }
        seen.showing = showing;
        seen.box = now;
        seen.control = ctl;
        seen.has_picture = picture != nullptr;
        seen.picture_w = picture != nullptr ? picture->width : 0;
        seen.picture_h = picture != nullptr ? picture->height : 0;
        seen.picture_hash = hash;
    }
    width_ = client.width();
    height_ = client.height();
    drawn_ = true;
    // Changes in more boxes than the damage keeps are drawn as one whole paint.
    if (whole || dirty_.whole()) {
        dirty_.AddWhole();
        DrawScreen(s, client);
        return;
    }
    for (const PixelBox& b : dirty_.boxes()) DrawScreenPart(s, client, b);
}

}  // namespace karnea
