// bullets.cpp -- enemy bullets: spawning, the seventeen kinds' motion and drawing, the hit test.
#include "core/bullets.hpp"

#include <array>
#include <cmath>
#include <span>

#include "core/cat.hpp"
#include "core/degree_trig.hpp"
#include "core/pools.hpp"

namespace karnea {

namespace {

constexpr int kBulletKinds = 17;

// ---------------------------------------------------------------------------------------------
// Spawn values

enum class SpawnExtra {
    kNotFired,   // kind 4: no enemy fires it, so a request for it takes no record
    kJitter,     // x and y scattered by -5..5 around the spawn point
    kTowardCat,  // dx = +3 or -3, toward the cat's side
    kByParity,   // dx = -2 in even records, +2 in odd ones
    kAcross,     // dx = +10 left of the middle, else -10: it crosses the field
    kRay,        // the ray starts at the spawn point
    kHoming,     // a ray that homes on where the cat is now
};

void ApplySpawnExtra(GameState& st, te& b, int index, SpawnExtra extra) {
    const i32 x = b[BulletField::x];
    switch (extra) {
        case SpawnExtra::kJitter:
            b[BulletField::x] += st.rand(11) - 5;
            b[BulletField::y] += st.rand(11) - 5;
            break;
        case SpawnExtra::kTowardCat: b[BulletField::dx] = x < st.my.x ? 3 : -3; break;
        case SpawnExtra::kByParity: b[BulletField::dx] = index % 2 == 0 ? -2 : 2; break;
        case SpawnExtra::kAcross: b[BulletField::dx] = x < 150 ? 10 : -10; break;
        case SpawnExtra::kHoming:
            b[BulletField::tx] = st.my.x;
            b[BulletField::ty] = st.my.y;
            [[fallthrough]];
        case SpawnExtra::kRay:
            b[BulletField::ox] = x;
            b[BulletField::oy] = b[BulletField::y];
            break;
        case SpawnExtra::kNotFired: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

struct Tone {
    Color pen;
    Color brush;
};

// Each shape picks one of its two looks anew every frame, so bullets flicker.
Color FlickerLook(GameState& st, Color a, Color b) { return st.rand(2) == 0 ? a : b; }
Tone FlickerLook(GameState& st, Tone a, Tone b) { return st.rand(2) == 0 ? a : b; }

constexpr Tone kDimGreenA{0x0D3900, 0x166400};
constexpr Tone kDimGreenB{0x104800, 0x1C7B00};
constexpr Tone kGreenA{0x00FF00, 0xDCFCF0};
constexpr Tone kGreenB{0x00D540, 0x17FF5C};

// A disc of radius r about (cx, cy); the pen width is whatever the layer holds.
void Ball(Canvas& c, i32 cx, i32 cy, i32 r, Tone tone) {
    c.SetPenColor(tone.pen);
    c.SetBrushColor(tone.brush);
    c.Ellipse(cx - r, cy - r, cx + r, cy + r);
}

struct Point {
    i32 x;
    i32 y;
};

// A bullet's ray: the point at distance r from its origin along its angle.
struct Ray {
    i32 ox;
    i32 oy;
    double cos_a;
    double sin_a;

    explicit Ray(const te& b) : Ray(b, DegreesCosSin(b[BulletField::angle], 3.1415)) {}
    Ray(const te& b, CosSin cs)
        : ox(b[BulletField::ox]), oy(b[BulletField::oy]), cos_a(cs.cos), sin_a(cs.sin) {}
    Point At(i32 r) const {
        return {ox + static_cast<i32>(cos_a * r), oy + static_cast<i32>(sin_a * r)};
    }
};

// A distance on the ray relative to the bullet's parameter r: r + per_l * L + plus.
struct Reach {
    i32 per_l;
    i32 plus;
};

struct Band {
    i32 from;
    i32 to;
    Color color;
};

enum class Layer { kBak2, kCg };
enum class Tint {
    kNone,        // no such line
    kPair,        // one of two colours per frame
    kHeightBand,  // by the bullet's height, from the line's bands
    kJittered,    // one of two colours, each end's x shaken by -3..3 (the glow of 7 and 16)
};

struct LineLook {
    Tint tint = Tint::kNone;
    Layer layer = Layer::kBak2;
    int width = 0;
    Color a = 0;
    Color b = 0;
    Reach from{};
    Reach to{};
    std::span<const Band> bands{};  // kHeightBand only
};

// A line kind: length base L = per_size * size + plus, an outer line on bak2, an inner line
// (some straight onto cg so that it covers the effect layer), and where the head lands.
struct RayLook {
    i32 per_size;
    i32 plus;
    LineLook outer;
    LineLook inner;
    Reach head;
};

// Outside the bands no colour is set and the pen keeps the colour cg last had.
void TintByHeight(Canvas& c, std::span<const Band> bands, i32 y) {
    for (const Band& band : bands) {
        if (y >= band.from && y <= band.to) {
            c.SetPenColor(band.color);
            c.SetBrushColor(band.color);
            return;
        }
    }
}

// One line of a ray kind. The brush takes the pen's colour, which shows nowhere; the width
// goes back to 1 afterwards, and later drawings on the layer rely on that.
void DrawLine(Game& g, const te& b, const Ray& ray, i32 r, i32 len, const LineLook& line) {
    if (line.tint == Tint::kNone) return;
    Canvas& c = line.layer == Layer::kCg ? g.sf.cg : g.sf.bak2;
    Point from = ray.At(r + line.from.per_l * len + line.from.plus);
    Point to = ray.At(r + line.to.per_l * len + line.to.plus);
    c.SetPenWidth(line.width);
    if (line.tint == Tint::kHeightBand) {
        TintByHeight(c, line.bands, b[BulletField::y]);
    } else {
        const Color color = FlickerLook(g.st, line.a, line.b);
        c.SetPenColor(color);
        c.SetBrushColor(color);
    }
    if (line.tint == Tint::kJittered) {
        from.x += -3 + g.st.rand(7);
        to.x += -3 + g.st.rand(7);
    }
    c.MoveTo(from.x, from.y);
    c.LineTo(to.x, to.y);
    c.SetPenWidth(1);
}

// Draws a line kind around distance r on its ray and moves the head to the front end.
void DrawRay(Game& g, te& b, const RayLook& look, i32 r) {
    const Ray ray(b);
    const i32 len = look.per_size * b[BulletField::size] + look.plus;
    DrawLine(g, b, ray, r, len, look.outer);
    DrawLine(g, b, ray, r, len, look.inner);
    const Point head = ray.At(r + look.head.per_l * len + look.head.plus);
    b[BulletField::x] = head.x;
    b[BulletField::y] = head.y;
}

// ---------------------------------------------------------------------------------------------
// Motion by kind

struct BulletKind;
// One frame of a kind: its move and its drawing.
using Step = void (*)(Game& g, te& b, const BulletKind& kind);

// Kinds 0..3: falling pellets.
void StepPellet(Game& g, te& b, const BulletKind&) {
    GameState& st = g.st;
    Canvas& c = g.sf.bak2;
    const i32 kind = b[BulletField::kind];
    const i32 size = b[BulletField::size];
    switch (kind) {
        case 0: {
            b[BulletField::y] += 5;
            const i32 glow = size + st.rand(size);
            Ball(c, b[BulletField::x], b[BulletField::y] - 1, glow, {0x004821, 0x0057AE});
            const Tone core = FlickerLook(st, kGreenA, {0x99FE01, 0x17FF5C});
            Ball(c, b[BulletField::x], b[BulletField::y], size, core);
            break;
        }
        case 1:
        case 2: {
            b[BulletField::y] += kind == 1 ? 7 : 5;
            b[BulletField::x] += b[BulletField::dx];
            const i32 glow = (kind == 1 ? size : 2 * size) + st.rand(size);
            const Tone glow_tone = FlickerLook(st, kDimGreenA, kDimGreenB);
            Ball(c, b[BulletField::x], b[BulletField::y], glow, glow_tone);
            const i32 core = (kind == 1 ? 1 : size) + st.rand(size);
            const Tone core_tone = FlickerLook(st, kGreenA, kGreenB);
            Ball(c, b[BulletField::x], b[BulletField::y], core, core_tone);
            break;
        }
        default: {  // 3
            b[BulletField::y] += 12;
            Ball(c, b[BulletField::x], b[BulletField::y], size, FlickerLook(st, kGreenA, kGreenB));
            break;
        }
    }
}

struct StairRow {
    i32 from;
    i32 to;
    i32 dx_sign;
    i32 dy;
};

// Down, across, down, across, down, back, up, across, across: then the cycle repeats.
constexpr std::array<StairRow, 9> kStairs{{
    {2, 10, 0, 10},
    {11, 20, 1, 0},
    {21, 30, 0, 10},
    {31, 40, 1, 0},
    {41, 50, 0, 10},
    {51, 60, -1, 0},
    {61, 70, 0, -10},
    {71, 80, 1, 0},
    {81, 81, 1, 0},
}};
constexpr i32 kStairCycleEnd = 81;

// Kind 8.
void StepStaircase(Game& g, te& b, const BulletKind&) {
    i32& age = b.alive();
    age += 1;
    for (const StairRow& row : kStairs) {
        if (age < row.from || age > row.to) continue;
        b[BulletField::x] += row.dx_sign * b[BulletField::dx];
        b[BulletField::y] += row.dy;
    }
    if (age == kStairCycleEnd) age = 1;
    const i32 r = b[BulletField::size] + g.st.rand(5);
    Ball(g.sf.bak2, b[BulletField::x], b[BulletField::y], r, FlickerLook(g.st, kGreenA, kGreenB));
}

// Kinds 9 and 14: an orb carried along its ray; kind 14 gains speed every frame.
void StepOrb(Game& g, te& b, const BulletKind&) {
    GameState& st = g.st;
    Canvas& c = g.sf.bak2;
    const bool accelerating = b[BulletField::kind] == 14;
    const i32 r = b.alive() * b[BulletField::speed];
    if (accelerating) b[BulletField::speed] += 1;
    const Point p = Ray(b).At(r);
    b[BulletField::x] = p.x;
    b[BulletField::y] = p.y;
    b.alive() += 1;
    // The orbs leave their pen width behind for whatever draws on bak2 next.
    if (accelerating) {
        c.SetPenWidth(2 + st.rand(2));
        const Tone tone = FlickerLook(st, {0x300060, 0xCB97FF}, {0x8000FF, 0xDDBBFF});
        Ball(c, p.x, p.y, 2 * b[BulletField::size], tone);
    } else {
        c.SetPenWidth(2 + st.rand(4));
        const Tone tone = FlickerLook(st, {0xFF6060, 0xFF8484}, {0xDC5081, 0xFF6060});
        Ball(c, p.x, p.y, b[BulletField::size], tone);
    }
}

// Kind 10: above the cat's line plus 45 it swings toward the cat's column, about its origin.
void SwingTowardCat(const tmy& my, te& b) {
    const bool above = b[BulletField::y] < my.y + 45;
    if (b[BulletField::x] > my.x - 15 && above) b[BulletField::angle] += 1;
    if (b[BulletField::x] < my.x + 15 && above) b[BulletField::angle] -= 1;
}

// Kind 11: a needle flying down toward a side wall restarts there, mirrored downwards.
void TurnAtWall(te& b) {
    const i32 angle = b[BulletField::angle];
    i32 turn = 0;
    if (b[BulletField::x] < 0 && angle > 90 && angle < 180) turn = -90;
    if (b[BulletField::x] > 300 && angle > 0 && angle < 90) turn = 90;
    if (turn == 0) return;
    b[BulletField::ox] = b[BulletField::x];
    b[BulletField::oy] = b[BulletField::y];
    b.alive() = 1;
    b[BulletField::angle] += turn;
}

// Kinds 12 and 16: five degrees a frame by the head's quarter around the target, and the
// next frame's ray starts at this frame's head.
void HomeOnTarget(te& b) {
    const i32 x = b[BulletField::x];
    const i32 y = b[BulletField::y];
    const i32 tx = b[BulletField::tx];
    const i32 ty = b[BulletField::ty];
    i32& angle = b[BulletField::angle];
    if (x >= tx && y <= ty) angle += 5;
    if (x <= tx && y <= ty) angle -= 5;
    if (x > tx && y > ty) angle += 5;
    if (x < tx && y > ty) angle -= 5;
    b[BulletField::ox] = x;
    b[BulletField::oy] = y;
}

// Kind 15: the spark's parameter is the distance itself, and its speed decays to 2.
void SlowSpark(te& b) {
    i32& speed = b[BulletField::speed];
    b.alive() += speed;
    speed -= speed / 5 + 1;
    if (speed < 2) speed = 2;
}

struct BulletKind {
    i32 size;
    SpawnExtra spawn;
    Step step;  // nullptr: the kind neither moves nor shows
    const RayLook* look = nullptr;
};

// Kinds 5, 6, 7 and 13: straight rays.
void StepRay(Game& g, te& b, const BulletKind& kind) {
    DrawRay(g, b, *kind.look, b.alive() * b[BulletField::speed]);
    b.alive() += 1;
}

void StepSwingingRay(Game& g, te& b, const BulletKind& kind) {
    StepRay(g, b, kind);
    SwingTowardCat(g.st.my, b);
}

void StepWallNeedle(Game& g, te& b, const BulletKind& kind) {
    StepRay(g, b, kind);
    TurnAtWall(b);
}

// The homing rays do not age: each frame's ray starts afresh at the head.
void StepHomingRay(Game& g, te& b, const BulletKind& kind) {
    DrawRay(g, b, *kind.look, b.alive() * b[BulletField::speed]);
    HomeOnTarget(b);
}

void StepSpark(Game& g, te& b, const BulletKind& kind) {
    DrawRay(g, b, *kind.look, b.alive());
    SlowSpark(b);
}

// ---------------------------------------------------------------------------------------------
// The kinds

// clang-format off
// Reach: {per_l, plus}. Lines: tint, layer, pen width, two colours, from and to.
constexpr RayLook kGreenRayLook{
    .per_size = 1, .plus = 0,
    .outer = {Tint::kPair, Layer::kBak2, 2, 0x2C6516, 0x3C8A1E, {-2, -1}, {-1, -1}},
    .inner = {Tint::kPair, Layer::kBak2, 2, 0x00FF00, 0x00D540, {-1, -1}, {1, 1}},
    .head = {1, 1}};
constexpr RayLook kTealRayLook{
    .per_size = 1, .plus = 3,
    .outer = {Tint::kPair, Layer::kBak2, 2, 0x2C6516, 0x007B69, {-3, -1}, {-1, -1}},
    .inner = {Tint::kPair, Layer::kBak2, 3, 0x01FEA6, 0x01BA79, {-1, -1}, {1, 1}},
    .head = {1, 1}};
// Kinds 7 and 16: a flickering glow around a narrow core of the same length.
constexpr RayLook kLaserLook{
    .per_size = 10, .plus = 0,
    .outer = {Tint::kJittered, Layer::kBak2, 6, 0x0CF37A, 0x00FFFF, {-1, -1}, {1, 1}},
    .inner = {Tint::kPair, Layer::kBak2, 4, 0x01FEA6, 0xFFFFFF, {-1, -1}, {1, 1}},
    .head = {1, 1}};
constexpr RayLook kPaleNeedleLook{
    .per_size = 1, .plus = 0,
    .outer = {},
    .inner = {Tint::kPair, Layer::kBak2, 3, 0x01FEA6, 0xB3FFEE, {-1, -1}, {1, 1}},
    .head = {1, 1}};
constexpr RayLook kWallNeedleLook{
    .per_size = 2, .plus = 0,
    .outer = {Tint::kPair, Layer::kBak2, 4, 0x001080, 0x004080, {-1, -4}, {1, 4}},
    .inner = {Tint::kPair, Layer::kCg, 2, 0x80FF80, 0x00FF00, {-1, -2}, {1, 2}},
    .head = {1, 2}};

// Kind 12's inner line changes colour with height, a rainbow down the field.
constexpr std::array<Band, 14> kHeightBands{{
    {0, 50, 0x0080FF},
    {51, 100, 0x00FFFF},
    {101, 150, 0x00FF00},
    {151, 180, 0xDFFF00},
    {181, 200, 0xFFBF00},
    {201, 250, 0xFB9204},
    {251, 280, 0xFD1C02},
    {281, 310, 0xFF0093},
    {311, 340, 0xD102FD},
    {341, 360, 0x8000FF},
    {361, 370, 0x0080FF},
    {371, 380, 0x00F9FF},
    {381, 390, 0x00FF66},
    {391, 400, 0xABFD02},
}};
constexpr RayLook kRainbowLook{
    .per_size = 1, .plus = 0,
    .outer = {Tint::kPair, Layer::kBak2, 4, 0x001080, 0x004080, {-1, -3}, {1, 3}},
    .inner = {Tint::kHeightBand, Layer::kCg, 2, 0, 0, {-1, -2}, {1, 2}, kHeightBands},
    .head = {1, 2}};
constexpr RayLook kEmberRayLook{
    .per_size = 1, .plus = 0,
    .outer = {Tint::kPair, Layer::kBak2, 2, 0x800A00, 0xC60000, {-2, -1}, {2, 1}},
    .inner = {Tint::kPair, Layer::kCg, 2, 0xFFC671, 0xFEB572, {-1, -1}, {1, 1}},
    .head = {1, 1}};
constexpr RayLook kSparkLook{
    .per_size = 1, .plus = 0,
    .outer = {Tint::kPair, Layer::kBak2, 4, 0x001080, 0x004080, {-1, -4}, {1, 4}},
    .inner = {Tint::kPair, Layer::kCg, 3, 0x80FF80, 0x00FF00, {-1, -2}, {1, 2}},
    .head = {1, 2}};
// clang-format on

using enum SpawnExtra;

// Everything about a kind: its size, how a spawn sets it up, its step and its line look.
constexpr std::array<BulletKind, kBulletKinds> kBulletKindRows{{
    /*  0 */ {.size = 2, .spawn = kJitter, .step = StepPellet},
    /*  1 */ {.size = 3, .spawn = kTowardCat, .step = StepPellet},
    /*  2 */ {.size = 3, .spawn = kByParity, .step = StepPellet},
    /*  3 */ {.size = 2, .spawn = kJitter, .step = StepPellet},
    /*  4 */ {.size = 0, .spawn = kNotFired, .step = nullptr},
    /*  5 */ {.size = 3, .spawn = kRay, .step = StepRay, .look = &kGreenRayLook},
    /*  6 */ {.size = 4, .spawn = kRay, .step = StepRay, .look = &kTealRayLook},
    /*  7 */ {.size = 6, .spawn = kRay, .step = StepRay, .look = &kLaserLook},
    /*  8 */ {.size = 4, .spawn = kAcross, .step = StepStaircase},
    /*  9 */ {.size = 4, .spawn = kRay, .step = StepOrb},
    /* 10 */ {.size = 2, .spawn = kRay, .step = StepSwingingRay, .look = &kPaleNeedleLook},
    /* 11 */ {.size = 3, .spawn = kRay, .step = StepWallNeedle, .look = &kWallNeedleLook},
    /* 12 */ {.size = 3, .spawn = kHoming, .step = StepHomingRay, .look = &kRainbowLook},
    /* 13 */ {.size = 3, .spawn = kRay, .step = StepRay, .look = &kEmberRayLook},
    /* 14 */ {.size = 3, .spawn = kRay, .step = StepOrb},
    /* 15 */ {.size = 1, .spawn = kRay, .step = StepSpark, .look = &kSparkLook},
    /* 16 */ {.size = 3, .spawn = kHoming, .step = StepHomingRay, .look = &kLaserLook},
}};

// Unknown kinds neither move nor show.
void MoveAndDraw(Game& g, te& b) {
    const i32 kind = b[BulletField::kind];
    if (kind < 0 || kind >= kBulletKinds) return;
    const BulletKind& row = kBulletKindRows[static_cast<std::size_t>(kind)];
    if (row.step != nullptr) row.step(g, b, row);
}

bool OutOfField(const te& b) {
    return b[BulletField::y] > 430 || b[BulletField::y] < -50 || b[BulletField::x] > 330 ||
           b[BulletField::x] < -30;
}

// The cat's box is 10 x 10 around its centre; touching edges do not count.
bool HitsCat(const tmy& my, const te& b) {
    const i32 s = b[BulletField::size];
    return b.alive() >= 1 && my.invuln == 1 && b[BulletField::x] - s < my.x + 5 &&
           b[BulletField::x] + s > my.x - 5 && b[BulletField::y] - s < my.y + 5 &&
           b[BulletField::y] + s > my.y - 5;
}

}  // namespace

void SpawnBullet(Game& g, i32 x, i32 y, i32 angle, i32 speed, i32 kind) {
    if (kind < 0 || kind >= kBulletKinds) return;
    const BulletKind& row = kBulletKindRows[static_cast<std::size_t>(kind)];
    if (row.spawn == SpawnExtra::kNotFired) return;
    const int i = TakeBulletRecord(g.st);
    if (i == kNoRecord) return;
    te& b = g.st.BulletPool[i];
    b[BulletField::angle] = angle;
    b[BulletField::speed] = speed;
    b[BulletField::x] = x;
    b[BulletField::y] = y;
    b[BulletField::tx] = x;
    b[BulletField::ty] = y;
    b[BulletField::kind] = kind;
    b[BulletField::size] = row.size;
    ApplySpawnExtra(g.st, b, i, row.spawn);
}

void StepBullets(Game& g) {
    for (int i = 0; i <= kLastBullet; ++i) {
        te& b = g.st.BulletPool[i];
        if (b.alive() == 0) continue;
        MoveAndDraw(g, b);
        if (OutOfField(b)) b.alive() = 0;
        if (HitsCat(g.st.my, b)) {
            b.alive() = 0;
            HurtCat(g, 1);
        }
    }
}

}  // namespace karnea
