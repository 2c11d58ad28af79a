// effects.cpp -- the effect loop and its kinds: bursts, sparks, the bomb, texts and pop-ups.
#include "core/effects.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "core/cat_table.hpp"
#include "core/degree_trig.hpp"
#include "core/pools.hpp"
#include "core/scoring.hpp"
#include "platform/text_codec.hpp"

namespace karnea {

FxPoint PointAt(i32 x, i32 y, i32 deg, i32 d, double pi) {
    const CosSin cs = DegreesCosSin(deg, pi);
    return {x + static_cast<i32>(cs.cos * d), y + static_cast<i32>(cs.sin * d)};
}

void DrawDot(Canvas& c, FxPoint p, i32 r) { c.Ellipse(p.x - r, p.y - r, p.x + r, p.y + r); }

namespace {

// The explosion's and shock wave's pen colour by a div 2 (kinds 2 and 14); 0 and 1 are not
// listed.
constexpr std::array<FxColourRow, 23> kBlastPens = {{
    {2, 2, 0xFFFFFF},   {24, 24, 0xFFFFFF}, {3, 3, 0xFFA4FF},   {23, 23, 0xFFA4FF},
    {4, 4, 0xFF71FF},   {22, 22, 0xFF71FF}, {5, 5, 0xFF3EFF},   {21, 21, 0xFF3EFF},
    {6, 6, 0xFF09FF},   {20, 20, 0xFF09FF}, {7, 7, 0xC014EB},   {19, 19, 0xC014EB},
    {8, 8, 0x7A18E7},   {18, 18, 0x7A18E7}, {9, 9, 0x2E24DB},   {17, 17, 0x2E24DB},
    {10, 10, 0x3270CD}, {16, 16, 0x3270CD}, {11, 11, 0x3684B1}, {15, 15, 0x3684B1},
    {12, 12, 0x48999F}, {14, 14, 0x48999F}, {13, 13, 0x62867B},
}};

// The bomb outlines' pen colour by r div 3.
constexpr std::array<FxColourRow, 23> kBombOutlinePens = {{
    {1, 1, 0xFFFFFF},   {2, 2, 0xFFFF00},   {3, 3, 0x8DB72D},    {4, 4, 0x4A9972},
    {5, 5, 0x479C9A},   {6, 6, 0x46699D},   {7, 7, 0x4A41A3},    {8, 8, 0x48789B},
    {9, 9, 0x4D7579},   {10, 10, 0x435F58}, {11, 11, 0x467D55},  {12, 12, 0x407836},
    {13, 13, 0x49A925}, {14, 14, 0xFFFFFF}, {15, 15, 0xFFFF00},  {16, 16, 0x8DB72D},
    {17, 17, 0x4A9972}, {18, 18, 0x479C9A}, {19, 19, 0x46699D},  {20, 20, 0x4A41A3},
    {21, 21, 0x48789B}, {22, 22, 0x4D7579}, {23, 999, 0x435F58},
}};

// The bomb spark's brush and pen by a div 2.
constexpr std::array<FxBrushPenRow, 7> kBombSparkColours = {{
    {1, 1, 0x00FFFF, 0xBC79FF},
    {2, 2, 0xBC79FF, 0xA346FF},
    {3, 3, 0xA346FF, 0x8E1EFF},
    {4, 4, 0x8E1EFF, 0x7C00F9},
    {5, 5, 0x7C00F9, 0x75009B},
    {6, 6, 0x75009B, 0x7D007A},
    {7, 7, 0x7D007A, 0x000000},
}};

// The death burst's brush and pen by a div 2.
constexpr std::array<FxBrushPenRow, 7> kDeathBurstColours = {{
    {1, 1, 0xDD0000, 0xFF0000},
    {2, 2, 0xBB0000, 0xAA002F},
    {3, 3, 0x990000, 0x56012E},
    {4, 4, 0x770000, 0xAA002F},
    {5, 5, 0x550000, 0xFF0000},
    {6, 6, 0x330000, 0xAA002F},
    {7, kFxAndAbove, 0x110000, 0x56012E},
}};

// The rising and score texts' colour by a mod 10 (kinds 4 and 5).
constexpr std::array<FxColourRow, 10> kTextColours = {{
    {0, 0, 0xE6ECF0},
    {1, 1, 0xB3C5D0},
    {9, 9, 0xB3C5D0},
    {2, 2, 0x91ABBB},
    {8, 8, 0x91ABBB},
    {3, 3, 0x6F92A6},
    {7, 7, 0x6F92A6},
    {4, 4, 0x587B8F},
    {6, 6, 0x587B8F},
    {5, 5, 0x466171},
}};

// The damage splash's colour by a div 5.
constexpr std::array<FxColourRow, 5> kSplashColours = {{
    {0, 0, 0xFF0000},
    {1, 1, 0xDD0000},
    {2, 2, 0xBB0000},
    {3, 3, 0x990000},
    {4, 5, 0x770000},
}};

template <std::size_t N>
void SetPenFrom(Canvas& c, const std::array<FxColourRow, N>& table, i32 key) {
    if (const FxColourRow* row = FindRow(table, key)) c.SetPenColor(row->color);
}

template <std::size_t N>
void SetBrushAndPenFrom(Canvas& c, const std::array<FxBrushPenRow, N>& table, i32 key) {
    if (const FxBrushPenRow* row = FindRow(table, key)) {
        c.SetBrushColor(row->brush);
        c.SetPenColor(row->pen);
    }
}

template <std::size_t N>
void SetFontColourFrom(Canvas& c, const std::array<FxColourRow, N>& table, i32 key) {
    if (const FxColourRow* row = FindRow(table, key)) c.SetFontColor(row->color);
}

// A particle of kinds 2 and 3: offsets (mx a) div dx_div, (my a) div dy_div and size
// (30 - a) div s_div + s_add.
struct Particle {
    i32 mx, dx_div, my, dy_div, s_div, s_add;
};

constexpr std::array<Particle, 9> kExplosionParticles = {{
    {1, 1, 1, 1, 10, 0},
    {-1, 1, 2, 1, 10, 1},
    {-1, 2, -2, 1, 10, 0},
    {1, 1, -2, 1, 10, 0},
    {1, 2, -1, 3, 10, 1},
    {1, 2, 1, 1, 10, 1},
    {-1, 1, -1, 3, 10, 1},
    {-1, 3, 2, 1, 13, 0},
    {-3, 1, 2, 1, 15, 0},
}};

constexpr std::array<Particle, 9> kHitSparkParticles = {{
    {1, 1, 1, 1, 10, 0},
    {-1, 1, 2, 1, 10, 1},
    {-2, 1, -1, 2, 10, 0},
    {1, 1, -2, 1, 10, 0},
    {1, 2, -1, 3, 10, 1},
    {1, 2, 1, 1, 10, 1},
    {-1, 1, -1, 2, 10, 1},
    {-1, 3, 2, 1, 13, 0},
    {-2, 1, 3, 1, 15, 0},
}};

// One particle with its table row known at compile time, so that its divisions by the
// row's constants need no divide instruction (hundreds of particles are drawn a frame).
template <Particle p>
void DrawParticle(Canvas& c, i32 a, i32 x, i32 y) {
    const i32 dx = p.mx * a / p.dx_div;
    const i32 dy = p.my * a / p.dy_div;
    const i32 s = (30 - a) / p.s_div + p.s_add;
    c.Ellipse(x + dx - 1, y + dy - 1, x + dx + s + 1, y + dy + s + 1);
}

template <const auto& kParticles, std::size_t... I>
void DrawParticlesOf(Canvas& c, i32 a, i32 x, i32 y, std::index_sequence<I...>) {
    (DrawParticle<kParticles[I]>(c, a, x, y), ...);
}

// The particles in table order.
template <const auto& kParticles>
void DrawParticles(Canvas& c, i32 a, i32 x, i32 y) {
    DrawParticlesOf<kParticles>(c, a, x, y, std::make_index_sequence<kParticles.size()>{});
}

// Kind 2: a ring that swells and narrows, and the burst's particles.
void DrawExplosion(Canvas& c, i32 a, i32 x, i32 y) {
    c.SetBrushStyle(BrushStyle::kClear);
    SetPenFrom(c, kBlastPens, a / 2);
    const i32 width = 10 - a / 2;
    c.SetPenWidth(width <= 0 ? 1 : width);
    const i32 m = 10 - a <= 0 ? 1 : 10 - a;
    const i32 r = a * m;
    c.Ellipse(x - r, y - r, x + r, y + r);
    c.SetBrushColor(0xFFFFFF);
    c.SetPenColor(0xFF00FF);
    DrawParticles<kExplosionParticles>(c, a, x, y);
    c.SetPenWidth(1);
}

// Kind 3: pink particles with the pen width the previous drawing left.
void DrawHitSpark(Canvas& c, i32 a, i32 x, i32 y) {
    c.SetBrushColor(0xFF95FF);
    c.SetPenColor(0xFF00FF);
    DrawParticles<kHitSparkParticles>(c, a, x, y);
}

void DrawBoldText(Canvas& c, i32 points, i32 a, i32 x, i32 y, std::string_view text) {
    c.SetBrushStyle(BrushStyle::kClear);
    c.SetFontSize(points);
    c.SetFontBold(true);
    SetFontColourFrom(c, kTextColours, a % 10);
    c.TextOut(x, y, text);
}

// Kind 4: bonus-item and staff-roll texts rise one pixel a frame.
void DrawRisingText(Canvas& c, i32 a, i32 x, i32 y, std::string_view text) {
    DrawBoldText(c, 10, a, x, y - a, text);
}

// Kind 5: the score pop-up; longer scores are written larger.
void DrawScorePopup(Canvas& c, i32 a, i32 x, i32 y, std::string_view text) {
    const i32 points = std::min(2 * Cp932Length(text) + 4, 40);
    DrawBoldText(c, points, a, x, y - a - 10, text);
}

i32 StepToward(GameState& st, i32 anchor, i32 point) {
    const i32 step = 5 + st.rand(5);
    return anchor < point ? point - step : point + step;
}

// Kind 7: a bolt walks from the cat's current position to the target, new every frame.
void DrawLightning(Game& g, int i, i32 a, i32 x, i32 y) {
    if (a > 6) return;
    GameState& st = g.st;
    Canvas& c = g.sf.bak;
    c.SetPenWidth(1 + st.rand(4));
    const Color colour = a % 2 == 0 ? 0xFF00FF : 0x752275;
    c.SetPenColor(colour);
    c.SetBrushColor(colour);
    i32& bx = st.fx.fx_bolt_x[i];
    i32& by = st.fx.fx_bolt_y[i];
    bx = st.my.x;
    by = st.my.y;
    for (int step = 0; step < 10; ++step) {
        c.MoveTo(bx, by);
        bx = StepToward(st, x, bx);
        by = StepToward(st, y, by);
        c.LineTo(bx, by);
    }
    c.MoveTo(bx, by);
    c.LineTo(x, y);
}

// Three nine-sided outlines; the last one's circumradius is the bomb's reach.
void DrawBombOutlines(Canvas& c, i32 a, i32 x, i32 y) {
    c.SetPenWidth(1);
    for (i32 k = 1; k <= 3; ++k) {
        const i32 r = 3 * k + a;
        const i32 big_r = r + 10;
        SetPenFrom(c, kBombOutlinePens, r / 3);
        const FxPoint start = PointAt(x, y, 40, big_r);
        c.MoveTo(start.x, start.y);
        for (i32 j = 1; j <= 10; ++j) {
            const FxPoint p = PointAt(x, y, 40 * j, big_r);
            c.LineTo(p.x, p.y);
        }
    }
}

// The box (cx, cy) +- half against the square (x, y) +- h, strictly on all four sides.
bool Overlaps(i32 cx, i32 cy, i32 half, i32 x, i32 y, i32 h) {
    return cx - half < x + h && cx + half > x - h && cy - half < y + h && cy + half > y - h;
}

void BombBullets(Game& g, i32 x, i32 y, i32 h) {
    GameState& st = g.st;
    for (int i = 0; i <= kLastBullet; ++i) {
        te& b = st.BulletPool[i];
        if (b.alive() == 0 || !Overlaps(b.x(), b.y(), b[BulletField::size], x, y, h)) continue;
        const i32 kind = b[BulletField::kind];
        // A cat's own needle bursts are immune to its bomb.
        const CatRow* cat = CatRowOf(st.cat);
        if (kind == 15 && cat != nullptr && cat->needle_bursts) continue;
        const i32 bx = b.x();
        const i32 by = b.y();
        b.alive() = 0;
        GainExp(g);
        if (kind == 7 || kind == 16) GainExp(g);
        SpawnEffect(st, bx, by, "", 9);
    }
}

void BombEnemies(Game& g, i32 x, i32 y, i32 h) {
    GameState& st = g.st;
    for (int i = 0; i <= kLastEnemy; ++i) {
        te& e = st.EnemyPool[i];
        if (e.alive() == 0 || !Overlaps(e.x(), e.y(), e[EnemyField::size], x, y, h)) continue;
        e[EnemyField::hp] -= 1;
        // The bomb wears a boss down but never finishes it.
        if (e[EnemyField::boss] != 0 && e[EnemyField::hp] < 1) e[EnemyField::hp] = 1;
        const i32 ex = e.x();
        const i32 ey = e.y();
        if (e[EnemyField::hp] <= 0) {
            e[EnemyField::hp] = 0;
            e.alive() = 0;
            AwardKill(g, ex, ey, 1);
            GainExp(g);
        }
        SpawnEffect(st, ex, ey, "", 9);
    }
}

// Kind 8: the bomb grows a pixel a frame and clears what its hit square covers.
void StepBomb(Game& g, i32 a, i32 x, i32 y) {
    DrawBombOutlines(g.sf.bak2, a, x, y);
    const i32 h = a + 19;
    BombBullets(g, x, y, h);
    BombEnemies(g, x, y, h);
}

// Kind 9: eight dots spiral out and fall.
void DrawBombSpark(GameState& st, Canvas& c, i32 a, i32 x, i32 y) {
    c.SetPenWidth(1);
    SetBrushAndPenFrom(c, kBombSparkColours, a / 2);
    const i32 r = st.rand(2) - a / 3 + 6;
    for (i32 j = 1; j <= 8; ++j) {
        FxPoint p = PointAt(x, y, 40 * j + a, a, 3.14);
        p.y += a;
        DrawDot(c, p, r);
    }
}

// Kind 10: red flecks scattered below the cat.
void DrawDamageSplash(GameState& st, Canvas& c, i32 a, i32 x, i32 y) {
    c.SetPenWidth(1);
    if (const FxColourRow* row = FindRow(kSplashColours, a / 5)) {
        c.SetBrushColor(row->color);
        c.SetPenColor(row->color);
    }
    const i32 s = std::min(a, 12);
    for (i32 j = 1; j <= 6; ++j) {
        const i32 p = std::min(a + j, 15);
        for (i32 u = 1; u <= 10; ++u) {
            if (st.rand(2) != 0) continue;
            const i32 angle = st.rand(15) * u + 15;
            const FxPoint q = PointAt(x, y, angle, 2 * p - 3);
            c.Rectangle(q.x - 2 + s / 4, q.y + 3 * s, q.x + 3 - s / 4, q.y + 2 * s);
        }
    }
}

// Kind 11: three rings of twenty dots fly out and fall back.
void DrawDeathBurst(GameState& st, Canvas& c, i32 a, i32 x, i32 y) {
    c.SetPenWidth(1);
    SetBrushAndPenFrom(c, kDeathBurstColours, a / 2);
    const i32 r = st.rand(2) - a / 3 + 6;
    for (i32 j = 1; j <= 3; ++j) {
        const i32 p = std::min(a + j, 15);
        for (i32 u = 1; u <= 20; ++u) DrawDot(c, PointAt(x, y, 40 * u + 5 * p, p * (15 - p)), r);
    }
}

// Kind 12: the field zooms out from its centre, shown at once, then torn by bars.
void DrawZoomFlash(Game& g, i32 a) {
    Canvas& cg = g.sf.cg;
    const i32 v = 150 - 10 * a;
    cg.StretchCopy(0, 0, kFieldWidth, kFieldHeight, cg.image(), v, v, kFieldWidth - v,
                   kFieldHeight - v);
    g.host.Repaint();
    const Color colour = g.st.rand(2) == 0 ? 0x000000 : 0x007500;
    cg.SetPenColor(colour);
    cg.SetBrushColor(colour);
    cg.SetPenWidth(1 + g.st.rand(2));
    for (int bar = 0; bar < 11; ++bar) {
        const i32 u = g.st.rand(320);
        const i32 w = g.st.rand(10);
        cg.Rectangle(u - w, 0, u + 1, kFieldHeight);
    }
}

// Kind 13: eleven thin green flickers over the cat.
void DrawPickupSparkle(GameState& st, Canvas& c, i32 x, i32 y) {
    for (i32 w = 0; w <= 10; ++w) {
        const Color colour = st.rand(2) == 0 ? 0x00FF00 : 0x004040;
        c.SetPenColor(colour);
        c.SetBrushColor(colour);
        c.SetPenWidth(1 + st.rand(2));
        const i32 u = st.rand(3) + 5 * w;
        const i32 h = 15 - w;
        const i32 top_jitter = st.rand(15);
        const i32 bottom_jitter = st.rand(15);
        c.Rectangle(x + u - 11, y + 2 * h - 5 - top_jitter, x + u - 10,
                    y + 2 * h + 10 + bottom_jitter);
    }
}

void DrawRing(Canvas& c, i32 x, i32 y, i32 r, i32 width) {
    c.SetPenWidth(std::max(width, 1));
    c.Ellipse(x - r, y - r, x + r, y + r);
}

// Kind 14: a wide slow ring and a thin fast one from the fallen boss.
void DrawShockWave(Canvas& c, i32 a, i32 x, i32 y) {
    c.SetBrushStyle(BrushStyle::kClear);
    SetPenFrom(c, kBlastPens, a / 2);
    DrawRing(c, x, y, 2 * a + 150, 30 - a);
    DrawRing(c, x, y, 20 * a + 10, 10 - a);
    c.SetPenWidth(1);
}

// One entry as its kind's drawing sees it: the ring index, kind, age and place.
struct Fx {
    Game& g;
    int i;
    i32 kind;
    i32 a;
    i32 x;
    i32 y;

    std::string_view text() const { return g.st.fx.fx_text[i]; }
};

// Kinds 15..20: the level blasts.
void DrawBlast(const Fx& f) { DrawLevelBlast(f.g, f.kind, f.a, f.x, f.y); }

constexpr i32 kNeverFreed = -1;
constexpr i32 kBombLastAge = -2;

// An effect kind: what it draws each frame (nullptr: nothing) and the last age it lives to.
// Kind 7 keeps its slot after its six frames, and the kinds that draw nothing are never freed
// either: only a reuse ends them.
struct EffectKind {
    void (*draw)(const Fx& f);
    i32 last_age;
};

// clang-format off
constexpr std::array<EffectKind, 21> kEffectKinds{{
    /*  0 */ {.draw = nullptr, .last_age = kNeverFreed},
    /*  1 */ {.draw = nullptr, .last_age = kNeverFreed},
    /*  2 */ {.draw = [](const Fx& f) { DrawExplosion(f.g.sf.bak, f.a, f.x, f.y); },
              .last_age = 30},
    /*  3 */ {.draw = [](const Fx& f) { DrawHitSpark(f.g.sf.bak, f.a, f.x, f.y); },
              .last_age = 40},
    /*  4 */ {.draw = [](const Fx& f) { DrawRisingText(f.g.sf.bak, f.a, f.x, f.y, f.text()); },
              .last_age = 450},
    /*  5 */ {.draw = [](const Fx& f) { DrawScorePopup(f.g.sf.bak, f.a, f.x, f.y, f.text()); },
              .last_age = 30},
    /*  6 */ {.draw = nullptr, .last_age = kNeverFreed},
    /*  7 */ {.draw = [](const Fx& f) { DrawLightning(f.g, f.i, f.a, f.x, f.y); },
              .last_age = kNeverFreed},
    /*  8 */ {.draw = [](const Fx& f) { StepBomb(f.g, f.a, f.x, f.y); },
              .last_age = kBombLastAge},
    /*  9 */ {.draw = [](const Fx& f) { DrawBombSpark(f.g.st, f.g.sf.bak2, f.a, f.x, f.y); },
              .last_age = 14},
    /* 10 */ {.draw = [](const Fx& f) { DrawDamageSplash(f.g.st, f.g.sf.bak, f.a, f.x, f.y); },
              .last_age = 25},
    /* 11 */ {.draw = [](const Fx& f) { DrawDeathBurst(f.g.st, f.g.sf.bak, f.a, f.x, f.y); },
              .last_age = 15},
    /* 12 */ {.draw = [](const Fx& f) { DrawZoomFlash(f.g, f.a); }, .last_age = 15},
    /* 13 */ {.draw = [](const Fx& f) { DrawPickupSparkle(f.g.st, f.g.sf.bak, f.x, f.y); },
              .last_age = 15},
    /* 14 */ {.draw = [](const Fx& f) { DrawShockWave(f.g.sf.bak, f.a, f.x, f.y); },
              .last_age = 40},
    /* 15 */ {.draw = DrawBlast, .last_age = 30},
    /* 16 */ {.draw = DrawBlast, .last_age = 30},
    /* 17 */ {.draw = DrawBlast, .last_age = 20},
    /* 18 */ {.draw = DrawBlast, .last_age = 20},
    /* 19 */ {.draw = DrawBlast, .last_age = 15},
    /* 20 */ {.draw = DrawBlast, .last_age = 15},
}};
// clang-format on

// The bomb lasts longer with the barrier and the level, read on the frame it is tested.
i32 BombLastAge(const tmy& my) { return std::min(my.lv + 30 + my.barrier, my.barrier + 60); }

bool PastLastAge(const GameState& st, const EffectKind& kind, i32 a) {
    if (kind.last_age == kBombLastAge) return a > BombLastAge(st.my);
    return kind.last_age != kNeverFreed && a > kind.last_age;
}

}  // namespace

void StepEffects(Game& g) {
    EffectRing& fx = g.st.fx;
    // One pass in index order: an entry written during the pass (the bomb's sparks, a
    // level-up's bursts) is drawn in this frame when it lands ahead of the cursor, from the
    // next frame when it lands behind it.
    for (int i = 0; i < kRingEntries; ++i) {
        if (fx.fx_age[i] < 1) continue;
        const i32 a = fx.fx_age[i] += 1;
        const i32 kind = fx.fx_kind[i];
        // Unknown kinds draw nothing and are never freed.
        if (kind >= 0 && kind < static_cast<i32>(kEffectKinds.size())) {
            const EffectKind& row = kEffectKinds[static_cast<std::size_t>(kind)];
            if (row.draw != nullptr) row.draw({g, i, kind, a, fx.fx_x[i], fx.fx_y[i]});
            // A bomb that spawned hundreds of sparks may have had its own entry overwritten.
            if (fx.fx_age[i] == a && PastLastAge(g.st, row, a)) fx.fx_age[i] = 0;
        }
        g.sf.bak.SetBrushStyle(BrushStyle::kSolid);
    }
}

}  // namespace karnea
