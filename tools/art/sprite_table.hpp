// sprite_table.hpp -- every picture the game loads from cg/, with the size it must have.
#pragma once

#include <array>
#include <string_view>

namespace karnea::art {

struct PictureSlot {
    std::string_view name;  // file stem in cg/
    int width;
    int height;
};

constexpr int kTitleWidth = 153;
constexpr int kTitleHeight = 453;

// The cats are 30 x 30. An enemy sprite's side is twice the half size its kind spawns with
// (20, 30, 40 or 60); the items in slots 9, 10, 23, 24 and 35 are 20 x 20; ea is the other
// look of kind 0; z1..z10 are the bestiary's ten 60 x 60 pictures.
constexpr std::array<PictureSlot, 56> kSprites = {{
    {"my", 30, 30},  {"my2", 30, 30}, {"my3", 30, 30}, {"my4", 30, 30}, {"my5", 30, 30},
    {"my6", 30, 30}, {"my7", 30, 30}, {"my8", 30, 30}, {"my9", 30, 30}, {"e0", 20, 20},
    {"e1", 20, 20},  {"e2", 20, 20},  {"e3", 60, 60},  {"e4", 60, 60},  {"e5", 60, 60},
    {"e6", 20, 20},  {"e7", 20, 20},  {"e8", 60, 60},  {"e9", 20, 20},  {"e10", 20, 20},
    {"e11", 30, 30}, {"e12", 40, 40}, {"e13", 60, 60}, {"e14", 60, 60}, {"e15", 20, 20},
    {"e16", 20, 20}, {"e17", 20, 20}, {"e18", 20, 20}, {"e19", 30, 30}, {"e20", 20, 20},
    {"e21", 30, 30}, {"e22", 20, 20}, {"e23", 20, 20}, {"e24", 20, 20}, {"e25", 30, 30},
    {"e26", 30, 30}, {"e27", 30, 30}, {"e28", 20, 20}, {"e29", 20, 20}, {"e30", 20, 20},
    {"e31", 30, 30}, {"e32", 60, 60}, {"e33", 30, 30}, {"e34", 30, 30}, {"e35", 20, 20},
    {"ea", 20, 20},  {"z1", 60, 60},  {"z2", 60, 60},  {"z3", 60, 60},  {"z4", 60, 60},
    {"z5", 60, 60},  {"z6", 60, 60},  {"z7", 60, 60},  {"z8", 60, 60},  {"z9", 60, 60},
    {"z10", 60, 60},
}};

constexpr std::array<std::string_view, 4> kTitleFrames = {"r1", "r2", "r3", "r4"};

}  // namespace karnea::art
