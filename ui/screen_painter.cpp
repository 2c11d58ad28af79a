// screen_painter.cpp -- redraws only the boxes of the window model that changed.
#include "ui/screen_painter.hpp"

#include <algorithm>
#include <cstring>

#include "ui/screen_draw.hpp"

namespace karnea {

namespace {

using Box = PaintBox;

bool Meet(const Box& a, const Box& b) {
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

bool SamePicture(const Bitmap* now, const Bitmap& seen) {
    if (now == nullptr) return seen.pixels.empty() && seen.width == 0;
    return now->width == seen.width && now->height == seen.height &&
           now->pixels.size() == seen.pixels.size() &&
           std::memcmp(now->pixels.data(), seen.pixels.data(),
                       now->pixels.size() * sizeof(Color)) == 0;
}

}  // namespace

void ScreenPainter::Paint(const Screen& s, Canvas& client, bool whole) {
    whole = whole || !drawn_ || client.width() != width_ || client.height() != height_;
    std::vector<Box>& dirty = dirty_;
    dirty.clear();
    const auto add = [&dirty](Box b) {
        if (b.empty()) return;
        // Boxes that meet are merged, so that no pixel is drawn twice in one paint.
        for (std::size_t i = 0; i < dirty.size();) {
            if (Meet(dirty[i], b)) {
                b = {std::min(b.x1, dirty[i].x1), std::min(b.y1, dirty[i].y1),
                     std::max(b.x2, dirty[i].x2), std::max(b.y2, dirty[i].y2)};
                dirty.erase(dirty.begin() + static_cast<std::ptrdiff_t>(i));
                i = 0;
            } else {
                ++i;
            }
        }
        dirty.push_back(b);
    };
    // Where each control shows, clipped to its parents.
    std::array<Box, kControlCount> boxes{};
    std::array<bool, kControlCount> shows{};
    for (int i = 0; i < kControlCount; ++i) {
        const Ctl id = static_cast<Ctl>(i);
        const Control& ctl = s[id];
        shows[static_cast<std::size_t>(i)] = s.Showing(id);
        if (!shows[static_cast<std::size_t>(i)]) continue;
        int x = 0, y = 0;
        s.WindowOrigin(id, x, y);
        Box now{x, y, x + ctl.width, y + ctl.height};
        for (Ctl p = ctl.parent; p != Ctl::None; p = s[p].parent) {
            int px = 0, py = 0;
            s.WindowOrigin(p, px, py);
            now = {std::max(now.x1, px), std::max(now.y1, py), std::min(now.x2, px + s[p].width),
                   std::min(now.y2, py + s[p].height)};
        }
        boxes[static_cast<std::size_t>(i)] = now;
    }
    // A box that a later showing control paints over wholly (a panel, a label with its
    // background) shows nothing of what the earlier controls drew there.
    const auto covered = [&](int i, const Box& b) {
        for (int j = i + 1; j < kControlCount; ++j) {
            const Control& c = s[static_cast<Ctl>(j)];
            const bool opaque =
                c.kind == ControlKind::kPanel ||
                ((c.kind == ControlKind::kLabel || c.kind == ControlKind::kMemo) && !c.transparent);
            const Box& o = boxes[static_cast<std::size_t>(j)];
            if (shows[static_cast<std::size_t>(j)] && opaque && o.x1 <= b.x1 && o.y1 <= b.y1 &&
                o.x2 >= b.x2 && o.y2 >= b.y2) {
                return true;
            }
        }
        return false;
    };
    for (int i = 0; i < kControlCount; ++i) {
        const Ctl id = static_cast<Ctl>(i);
        const Control& ctl = s[id];
        Seen& seen = seen_[static_cast<std::size_t>(i)];
        const bool showing = shows[static_cast<std::size_t>(i)];
        const Box now = showing ? boxes[static_cast<std::size_t>(i)] : Box{0, 0, 0, 0};
        // Hidden under another control, what changed in it does not matter (its box is drawn
        // again when the other one goes).
        if (!whole && (!showing || covered(i, now)) &&
            (!seen.showing || covered(i, {seen.x1, seen.y1, seen.x2, seen.y2}))) {
            continue;
        }
        const Box before{seen.x1, seen.y1, seen.x2, seen.y2};
        const bool picture_same =
            ctl.kind != ControlKind::kImage || !showing || SamePicture(ctl.picture, seen.picture);
        const bool same =
            showing == seen.showing &&
            (!showing || (now.x1 == before.x1 && now.y1 == before.y1 && now.x2 == before.x2 &&
                          now.y2 == before.y2 && ctl == seen.control && picture_same));
        if (!same && !whole) {
            if (seen.showing) add(before);
            if (showing) add(now);
        }
        if (same && !whole) continue;
        seen.showing = showing;
        seen.x1 = now.x1, seen.y1 = now.y1, seen.x2 = now.x2, seen.y2 = now.y2;
        seen.control = ctl;
        if (ctl.kind == ControlKind::kImage && ctl.picture != nullptr && showing) {
            seen.picture.width = ctl.picture->width;
            seen.picture.height = ctl.picture->height;
            seen.picture.pixels.assign(ctl.picture->pixels.begin(), ctl.picture->pixels.end());
        } else {
            seen.picture = Bitmap{};
        }
    }
    width_ = client.width();
    height_ = client.height();
    drawn_ = true;
    if (whole) {
        DrawScreen(s, client);
        return;
    }
    for (const Box& b : dirty) DrawScreenPart(s, client, b.x1, b.y1, b.x2, b.y2);
}

}  // namespace karnea
