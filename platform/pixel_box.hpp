// pixel_box.hpp -- boxes of pixels, and the damage of a picture: where it may differ from the
// picture shown before it.
#pragma once

#include <algorithm>
#include <vector>

namespace karnea {

// A half-open box of pixels, x1 <= x < x2, y1 <= y < y2.
struct PixelBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool empty() const { return x1 >= x2 || y1 >= y2; }
    bool operator==(const PixelBox&) const = default;
};

inline PixelBox Intersect(PixelBox a, PixelBox b) {
    return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

// The smallest box holding both.
inline PixelBox Hull(PixelBox a, PixelBox b) {
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

inline bool Meet(PixelBox a, PixelBox b) {
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

// Whether `outer` holds all of `inner`.
inline bool Holds(PixelBox outer, PixelBox inner) {
    return outer.x1 <= inner.x1 && outer.y1 <= inner.y1 && outer.x2 >= inner.x2 &&
           outer.y2 >= inner.y2;
}

// Disjoint boxes that hold every pixel that may have changed, or the whole picture. Boxes that
// meet are merged into their hull, so no pixel is in two; past kMaxBoxes it becomes whole.
class FrameDamage {
public:
    static constexpr int kMaxBoxes = 24;

    bool whole() const { return whole_; }
    bool none() const { return !whole_ && boxes_.empty(); }
    const std::vector<PixelBox>& boxes() const { return boxes_; }

    void Add(PixelBox b);
    void Add(const FrameDamage& d);
    void AddWhole() {
        whole_ = true;
        boxes_.clear();
    }
    void Clear() {
        whole_ = false;
        boxes_.clear();
    }

private:
    bool whole_ = false;
    std::vector<PixelBox> boxes_;
};

}  // namespace karnea
