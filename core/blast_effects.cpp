// blast_effects.cpp -- the level-blast bursts, kinds 15..20, richer as the level bonus climbs.
#include <algorithm>
#include <array>

#include "core/effects.hpp"

namespace karnea {
namespace {

// Kind 15: brush and pen by a div 2.
constexpr std::array<FxBrushPenRow, 7> kSwirlColours = {{
    {1, 1, 0xFFBBFF, 0xFF71FF},
    {2, 2, 0xFF71FF, 0xC53CFF},
    {3, 3, 0xC53CFF, 0x731FFE},
    {4, 4, 0x731FFE, 0x1D02D9},
    {5, 5, 0x1D02D9, 0x001775},
    {6, 6, 0x001775, 0x000055},
    {7, kFxAndAbove, 0x000055, 0x000033},
}};

struct SpokeRow {
    i32 from;
    i32 to;
    Color spoke_pen;
    Color spoke_brush;
    Color ring;
};

// Kind 16: spoke and ring colours by a div 3.
constexpr std::array<SpokeRow, 8> kSpokeColours = {{
    {0, 0, 0xFFFFFF, 0xFFBBFF, 0xFFBBFF},
    {1, 1, 0x6AFFE1, 0xFF71FF, 0xFF71FF},
    {2, 2, 0x6A88FF, 0xC53CFF, 0xC53CFF},
    {3, 3, 0x8F4EFE, 0x731FFE, 0x731FFE},
    {4, 4, 0xB818FC, 0x1D02D9, 0x1D02D9},
    {5, 5, 0xDD00DD, 0x001775, 0x001775},
    {6, 6, 0x970075, 0x000055, 0x000055},
    {7, kFxAndAbove, 0x6F003A, 0x000033, 0x000033},
}};

// Two pen-and-brush pairs for the two parts of a burst.
struct TwoPartRow {
    i32 from;
    i32 to;
    Color first_pen;
    Color first_brush;
    Color second_pen;
    Color second_brush;
};

// Kind 17 by a div 3: the large cross, then the small cross and its dots.
constexpr std::array<TwoPartRow, 8> kCrossColours = {{
    {0, 0, 0x00A9FB, 0xFFBBFF, 0xFFFFFF, 0xFFFFFF},
    {1, 1, 0x0080C0, 0xFF71FF, 0x68FFA8, 0xFFFFFF},
    {2, 2, 0x006697, 0xC53CFF, 0x68FFF8, 0x68FFA8},
    {3, 3, 0x233974, 0x731FFE, 0x15B4FF, 0x68FFF8},
    {4, 4, 0x572F68, 0x1D02D9, 0x0589C9, 0x15B4FF},
    {5, 5, 0x580E47, 0x001775, 0x934EB8, 0x0589C9},
    {6, 6, 0x580E33, 0x000055, 0x8E2880, 0x934EB8},
    {7, kFxAndAbove, 0x3D0F22, 0x000033, 0x7D0F4F, 0x8E2880},
}};

// Kind 19 by a: the square on the field, then the dots.
constexpr std::array<TwoPartRow, 10> kSquareColours = {{
    {2, 2, 0x00FFFF, 0x00FF80, 0x00FFFF, 0x00FF80},
    {3, 3, 0xBC62FF, 0x00FFFF, 0xBC62FF, 0x00FFFF},
    {4, 4, 0xA833FF, 0xBC62FF, 0xA833FF, 0xBC62FF},
    {5, 5, 0xA833FF, 0xBC62FF, 0x8B00F2, 0xA833FF},
    {6, 6, 0x8B00F2, 0xA833FF, 0x8500B0, 0x8B00F2},
    {7, 7, 0x8B00F2, 0xA833FF, 0x580075, 0x8500B0},
    {8, 8, 0x8500B0, 0x8B00F2, 0x3C004F, 0x530075},
    {9, 9, 0x8500B0, 0x8B00F2, 0x3C004F, 0x530075},
    {10, 11, 0x580075, 0x8500B0, 0x3C004F, 0x530075},
    {12, kFxAndAbove, 0x3C004F, 0x530075, 0x3C004F, 0x530075},
}};

// Kind 18: the ring's pen by a.
constexpr std::array<FxColourRow, 6> kDiscRing = {{
    {2, 2, 0xFF8000},
    {3, 6, 0xFF0000},
    {7, 9, 0xFE019F},
    {10, 11, 0xE006F9},
    {12, 12, 0x9300FF},
    {13, kFxAndAbove, 0x3301A7},
}};

// Kind 20: the green of the texts and dots by a.
constexpr std::array<FxColourRow, 7> kXGreens = {{
    {2, 2, 0x00FF00},
    {3, 3, 0x00C700},
    {4, 4, 0x00A100},
    {5, 5, 0x008000},
    {6, 6, 0x006000},
    {7, 7, 0x004000},
    {8, kFxAndAbove, 0x002000},
}};

void SetPenAndBrush(Canvas& c, Color pen, Color brush) {
    c.SetPenColor(pen);
    c.SetBrushColor(brush);
}

void Line(Canvas& c, FxPoint from, FxPoint to) {
    c.MoveTo(from.x, from.y);
    c.LineTo(to.x, to.y);
}

// A ring of n dots, the u-th at angle step u + turn.
void DrawDotRing(Canvas& c, i32 x, i32 y, i32 n, i32 step, i32 turn, i32 d, i32 r) {
    for (i32 u = 1; u <= n; ++u) DrawDot(c, PointAt(x, y, step * u + turn, d), r);
}

// Kind 15: twenty dots fly out and fall back, swirling two degrees a frame.
void DrawSwirlBurst(Canvas& bak, i32 a, i32 x, i32 y) {
    bak.SetPenWidth(1);
    if (const FxBrushPenRow* row = FindRow(kSwirlColours, a / 2)) {
        SetPenAndBrush(bak, row->pen, row->brush);
    }
    const i32 p = std::min(a, 30);
    DrawDotRing(bak, x, y, 20, 40, 2 * p, p * (30 - p) / 7, 6 - a / 5);
}

// Kind 16: twelve spokes slide outward on bak, a hollow ring widens on bak2.
void DrawSpokeBurst(Surfaces& sf, i32 a, i32 x, i32 y) {
    const SpokeRow* row = FindRow(kSpokeColours, a / 3);
    // Past a = 29 the width goes negative and the spokes keep the width left before.
    sf.bak.SetPenWidth(4 - a / 6);
    if (row != nullptr) SetPenAndBrush(sf.bak, row->spoke_pen, row->spoke_brush);
    const i32 p = std::min(a, 30);
    for (i32 u = 1; u <= 12; ++u) {
        Line(sf.bak, PointAt(x, y, 30 * u, p + 10), PointAt(x, y, 30 * u, p - p / 3 + 20));
    }
    Canvas& bak2 = sf.bak2;
    bak2.SetPenWidth(std::max(4 - a / 30, 0));
    if (row != nullptr) SetPenAndBrush(bak2, row->ring, row->ring);
    bak2.SetBrushStyle(BrushStyle::kClear);
    const i32 r = a + 20;
    bak2.Ellipse(x - r, y - r, x + r, y + r);
    bak2.SetBrushStyle(BrushStyle::kSolid);
}

void DrawCross(Canvas& c, i32 x, i32 y, i32 arm) {
    Line(c, {x, y - arm}, {x, y + arm});
    Line(c, {x - arm, y}, {x + arm, y});
}

// Kind 17: a large cross on bak2 and a small one on bak open and close; six dots circle.
void DrawCrossBurst(Surfaces& sf, i32 a, i32 x, i32 y) {
    const TwoPartRow* row = FindRow(kCrossColours, a / 3);
    const i32 p = std::min(a, 14);
    const i32 s = p * (14 - p) / 3;
    sf.bak2.SetPenWidth(std::max(6 - a / 5, 0));
    if (row != nullptr) SetPenAndBrush(sf.bak2, row->first_pen, row->first_brush);
    DrawCross(sf.bak2, x, y, 2 * s);
    sf.bak.SetPenWidth(std::max(3 - a / 6, 0));
    if (row != nullptr) SetPenAndBrush(sf.bak, row->second_pen, row->second_brush);
    DrawCross(sf.bak, x, y, s);
    DrawDotRing(sf.bak, x, y, 6, 60, 2 * a, a + 20, a < 5 ? 2 : 1);
}

// Kind 18: a black disc punched into the field drawing, edged by a ring; red dots on bak.
void DrawBlackDisc(Surfaces& sf, i32 a, i32 x, i32 y) {
    Canvas& cg = sf.cg;
    cg.SetPenWidth(std::max(3 - a / 6, 0));
    cg.SetBrushColor(0x000000);
    if (const FxColourRow* row = FindRow(kDiscRing, a)) cg.SetPenColor(row->color);
    const i32 p = std::min(a, 15);
    const i32 r = p * (15 - p) / 3;
    cg.Ellipse(x - r, y - r, x + r, y + r);
    sf.bak.SetPenWidth(1);
    SetPenAndBrush(sf.bak, 0xFF0000, 0xFF0000);
    DrawDotRing(sf.bak, x, y, 4, 90, 0, a + 10, a / 5 > 3 ? 1 : 5 - a / 5);
}

// Kind 19: a shrinking square painted over the field, seventeen dots widening on bak.
void DrawSquareBurst(Surfaces& sf, i32 a, i32 x, i32 y) {
    const TwoPartRow* row = FindRow(kSquareColours, a);
    Canvas& cg = sf.cg;
    cg.SetPenWidth(1);
    if (row != nullptr) SetPenAndBrush(cg, row->first_pen, row->first_brush);
    const i32 h = 20 - std::min(a, 15);
    cg.Rectangle(x - h, y - h, x + h, y + h);
    sf.bak.SetPenWidth(1);
    if (row != nullptr) SetPenAndBrush(sf.bak, row->second_pen, row->second_brush);
    DrawDotRing(sf.bak, x, y, 17, 20, 0, a + 10, a <= 3 ? 2 : 1);
}

// Kind 20: five shrinking green "X"s jitter on the field, seventeen dots widening on bak.
void DrawXBurst(GameState& st, Surfaces& sf, i32 a, i32 x, i32 y) {
    const FxColourRow* green = FindRow(kXGreens, a);
    Canvas& cg = sf.cg;
    if (green != nullptr) cg.SetFontColor(green->color);
    cg.SetFontSize(30 - 2 * std::min(a, 15));
    cg.SetBrushStyle(BrushStyle::kClear);
    for (int n = 0; n < 5; ++n) {
        const i32 dx = st.rand(21);
        const i32 dy = st.rand(21);
        cg.TextOut(x + dx - 20, y + dy - 20, "X");
    }
    cg.SetBrushStyle(BrushStyle::kSolid);
    sf.bak.SetPenWidth(1);
    if (green != nullptr) SetPenAndBrush(sf.bak, green->color, green->color);
    DrawDotRing(sf.bak, x, y, 17, 20, 0, 2 * a + 10, a <= 3 ? 2 : 1);
}

}  // namespace

void DrawLevelBlast(Game& g, i32 kind, i32 a, i32 x, i32 y) {
    switch (kind) {
        case 15: DrawSwirlBurst(g.sf.bak, a, x, y); break;
        case 16: DrawSpokeBurst(g.sf, a, x, y); break;
        case 17: DrawCrossBurst(g.sf, a, x, y); break;
        case 18: DrawBlackDisc(g.sf, a, x, y); break;
        case 19: DrawSquareBurst(g.sf, a, x, y); break;
        case 20: DrawXBurst(g.st, g.sf, a, x, y); break;
        default: break;
    }
}

}  // namespace karnea
