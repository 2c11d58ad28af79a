// effects.hpp -- the effect ring: explosions, sparks, the bomb, texts and pop-ups.
// Implemented in effects.cpp (the ring and its kinds) and blast_effects.cpp (the level blasts).
#pragma once

#include <array>
#include <cstddef>
#include <limits>

#include "core/game.hpp"

namespace karnea {

// Frame step 10: ages, draws and retires every live ring entry.
void StepEffects(Game& g);

// A point of the play field.
struct FxPoint {
    i32 x;
    i32 y;
};

constexpr double kFxPi = 3.1415;

// The point at angle `deg` (degrees, turned into radians with `pi`) and distance d from
// (x, y), each offset truncated toward zero.
FxPoint PointAt(i32 x, i32 y, i32 deg, i32 d, double pi = kFxPi);
// A dot of radius r: the ellipse in the box p - r .. p + r, filled with the brush.
void DrawDot(Canvas& c, FxPoint p, i32 r);

// Colour tables are rows over inclusive key ranges; kFxAndAbove closes an open-ended range.
constexpr i32 kFxAndAbove = std::numeric_limits<i32>::max();

struct FxColourRow {
    i32 from;
    i32 to;
    Color color;
};

struct FxBrushPenRow {
    i32 from;
    i32 to;
    Color brush;
    Color pen;
};

// The row of a colour table whose inclusive key range from..to holds key, or nullptr: an
// unlisted key leaves the colours as the previous drawing set them.
template <class Row, std::size_t N>
constexpr const Row* FindRow(const std::array<Row, N>& table, i32 key) {
    for (const Row& row : table) {
        if (key >= row.from && key <= row.to) return &row;
    }
    return nullptr;
}

// The level-blast bursts, kinds 15..20, at age a (blast_effects.cpp).
void DrawLevelBlast(Game& g, i32 kind, i32 a, i32 x, i32 y);

}  // namespace karnea
