// pixel_box.cpp -- merging damage boxes.
#include "platform/pixel_box.hpp"

namespace karnea {

void FrameDamage::Add(PixelBox b) {
    if (whole_ || b.empty()) return;
    // A hull can meet boxes that the box alone did not: look again until none meets.
    for (std::size_t i = 0; i < boxes_.size();) {
        if (Meet(boxes_[i], b)) {
            b = Hull(b, boxes_[i]);
            boxes_[i] = boxes_.back();
            boxes_.pop_back();
            i = 0;
        } else {
            ++i;
        }
    }
    boxes_.push_back(b);
    if (static_cast<int>(boxes_.size()) > kMaxBoxes) AddWhole();
}

void FrameDamage::Add(const FrameDamage& d) {
    if (d.whole()) {
        AddWhole();
        return;
    }
    for (const PixelBox& b : d.boxes()) Add(b);
}

}  // namespace karnea
