// scaled_frame.hpp -- what the window shows of the game's picture: the part that changed since
// the last frame shown, scaled by a whole factor with each pixel repeated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bitmap.hpp"
#include "platform/pixel_box.hpp"

namespace karnea {

// Changes are found by tiles of this many pixels a side.
constexpr int kChangeTile = 32;

// Disjoint boxes that hold every pixel where `now` differs from `before`, each a run of tiles
// (a tile is in one when any of its pixels changed); one box of the whole picture when their
// sizes differ, none when they are the same. Given `damage`, only the tiles that meet it are
// compared: the caller knows the pixels outside it are the same.
void ChangedBoxes(const Bitmap& before, const Bitmap& now, std::vector<PixelBox>& boxes,
                  const FrameDamage* damage = nullptr);

// Copies `now` over `before` inside the box (both of the same size).
void CopyBox(const Bitmap& now, PixelBox box, Bitmap& before);
// The same inside each box of the damage, or everywhere when it is whole.
void CopyDamage(const Bitmap& now, const FrameDamage& damage, Bitmap& before);

// Writes the box of `src`, each pixel as a scale x scale square, onto a 32-bit picture whose
// rows are `pitch` pixels apart, the box's corner going to (box.x1 * scale, box.y1 * scale).
void ScaleBox(const Bitmap& src, PixelBox box, int scale, std::uint32_t* dst, std::size_t pitch);

}  // namespace karnea
