// sprite_slots.hpp -- the 52 bitmap slots and the rules that fill them for a run.
#pragma once

#include <array>

#include "media/media.hpp"
#include "platform/bitmap.hpp"

namespace karnea {

constexpr int kSpriteSlots = 52;
constexpr int kCatSlot = 51;
using SpriteSlots = std::array<Bitmap, kSpriteSlots>;

// Slot 51 from my.bmp (cat 0) or my2.bmp .. my9.bmp (cats 1..8); a failed load keeps the old
// picture.
void LoadCatSprite(SpriteSlots& slots, int cat, Media& media);
// Slots 0..35 from e0.bmp .. e35.bmp, each made transparent on black even when its load
// failed; then ea.bmp over slot 0 when cat 2 plays.
void LoadEnemySprites(SpriteSlots& slots, int cat, Media& media);

}  // namespace karnea
