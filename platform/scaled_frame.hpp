// scaled_frame.hpp -- what the window shows of the game's picture: a box of it scaled by a whole
// factor, each pixel repeated.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/bitmap.hpp"
#include "platform/pixel_box.hpp"

namespace karnea {

// Writes the box of `src`, each pixel as a scale x scale square, onto a 32-bit picture whose
// rows are `pitch` pixels apart, the box's corner going to (box.x1 * scale, box.y1 * scale).
void ScaleBox(const Bitmap& src, PixelBox box, int scale, std::uint32_t* dst, std::size_t pitch);

}  // namespace karnea
