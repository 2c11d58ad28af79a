// sprite_slots.cpp -- fills the cat and enemy sprite slots from cg/ at the start of a run.
#include "media/sprite_slots.hpp"

#include <string>

namespace karnea {
namespace {

constexpr int kEnemySprites = 36;  // e0.bmp .. e35.bmp into slots 0..35

// "prefix" + n + ".bmp", built by appending (GCC 12 misreports operator+ chains here).
std::string NumberedFile(const char* prefix, int n) {
    std::string name = prefix;
    name += std::to_string(n);
    name += ".bmp";
    return name;
}

void MakeTransparentOnBlack(Bitmap& slot) {
    slot.transparent = true;
    slot.transparent_color = 0x000000;
}

}  // namespace

void LoadCatSprite(SpriteSlots& slots, int cat, Media& media) {
    if (cat < 0 || cat > 8) return;
    const std::string name = cat == 0 ? std::string("my.bmp") : NumberedFile("my", cat + 1);
    media.LoadSprite(name, slots[kCatSlot]);
}

void LoadEnemySprites(SpriteSlots& slots, int cat, Media& media) {
    for (int n = 0; n < kEnemySprites; ++n) {
        media.LoadSprite(NumberedFile("e", n), slots[n]);
        // Even when the file is missing: an empty slot simply draws nothing.
        MakeTransparentOnBlack(slots[n]);
    }
    if (cat == 2) {
        media.LoadSprite("ea.bmp", slots[0]);
        MakeTransparentOnBlack(slots[0]);
    }
}

}  // namespace karnea
