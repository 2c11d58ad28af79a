// cat.cpp -- the cat's latches, movement, sprite, main and sub shots, HurtCat and GameOver.
#include "core/cat.hpp"

#include <algorithm>
#include <array>

#include "core/cat_table.hpp"
#include "core/pools.hpp"

namespace karnea {

namespace {

// Turns the player's fire and direction state into shots and motion, and draws the cat and its
// shots. StepCat runs the fire latches, which take records from the shot pools, then moves and
// draws the cat; StepShots advances the live records and frees those that leave the top. The field
// invuln links the parts: HurtCat sets it to 15 for a hit or 0 for death, StepCat counts it down
// to 1 and rests there, and 0 stops the latches.
constexpr Color kShotBrush = 0xCEFFFF;
constexpr Color kShotPen = 0xACFFFF;

struct PenBrush {
    Color pen, brush;
};

// Ball colours by alive mod 3.
constexpr std::array<PenBrush, 3> kBallColours{
    {{0x800000, 0xFF0000}, {0x930000, 0xFF4242}, {0xDB0000, 0xFF7979}}};

// Beam colours by alive / 2, from 1 to 7; past 7 the layer keeps what it had.
constexpr std::array<PenBrush, 7> kBeamColours{{{0x00B9FF, 0x00FFFF},
                                                {0x0093FF, 0x00B9FF},
                                                {0x0059FF, 0x0093FF},
                                                {0x011FC9, 0x0059FF},
                                                {0x010489, 0x011FC9},
                                                {0x01035F, 0x010489},
                                                {0x010238, 0x01035F}}};

void SetColours(Canvas& c, PenBrush pb) {
    c.SetPenColor(pb.pen);
    c.SetBrushColor(pb.brush);
}

// State 2 is tested before 1 is promoted to it, so a new press fires on a later call, and then on
// even frames. A pending fire_x also waits at 1 until energy has run down to 0.
void StepLatches(Game& g) {
    GameState& st = g.st;
    tmy& my = st.my;
    const bool even = st.frame_no % 2 == 0;
    if (st.fire_x == 2 && my.energy <= 0 && even) {
        my.energy = 0;
        FireSubShot(g);
    }
    if (st.fire_x == 1 && my.energy <= 0) {
        my.energy = 0;
        st.fire_x = 2;
    }
    if (st.fire_z == 2 && even) FireMainShot(g);
    if (st.fire_z == 1) st.fire_z = 2;
}

// Stops at 0 instead of crossing it: 1 reduced by 2 gives 0, not -1.
i32 TowardZero(i32 v, i32 by) {
    if (v > 0) return std::max(0, v - by);
    if (v < 0) return std::min(0, v + by);
    return 0;
}

void Move(GameState& st) {
    tmy& my = st.my;
    const i32 limit = my.speed_max;
    auto clamp = [limit](i32 v) { return std::max(-limit, std::min(limit, v)); };
    if (my.friction == 0) {
        // Free inertia: the position moves before the clamp.
        if (st.key_up) my.vy -= 1;
        if (st.key_down) my.vy += 1;
        if (st.key_left) my.vx -= 1;
        if (st.key_right) my.vx += 1;
        my.x += my.vx;
        my.y += my.vy;
        my.vx = clamp(my.vx);
        my.vy = clamp(my.vy);
    } else {
        my.vx = TowardZero(my.vx, my.friction);
        my.vy = TowardZero(my.vy, my.friction);
        // With speed_max 6 and friction 2 the push is 3, so a held key gives speeds 3, 4, 5, 6 and
        // then stays at 6.
        const i32 push = my.speed_max / 2;
        if (st.key_up) my.vy -= push;
        if (st.key_down) my.vy += push;
        if (st.key_left) my.vx -= push;
        if (st.key_right) my.vx += push;
        my.vx = clamp(my.vx);
        my.vy = clamp(my.vy);
        my.x += my.vx;
        my.y += my.vy;
    }
    // Only the position is limited. A frictionless cat pressed against an edge at speed 5 must
    // first lose that speed, one unit a frame, before it can leave.
    my.x = std::clamp(my.x, 15, 285);
    my.y = std::clamp(my.y, 15, 390);
}

void StepMainShot(Game& g, te& s) {
    // The speed is read from the player each frame, so a change also affects shots already in
    // flight.
    s.y() -= g.st.my.shot_speed;
    const i32 p = s[ShotField::power];
    Canvas& bak2 = g.sf.bak2;
    bak2.SetBrushColor(kShotBrush);
    bak2.SetPenColor(kShotPen);
    bak2.Rectangle(s.x() - p, s.y() - 3 * p, s.x() + p, s.y() + 3 * p);
    if (s.y() < -30) s.alive() = 0;
}

void StepSubShot(Game& g, te& s) {
    Canvas& bak2 = g.sf.bak2;
    const i32 p = s[ShotField::power];
    if (SubShotIsBall(g.st.cat)) {
        // For a ball, alive is both the in-use mark and the speed, so it climbs one pixel faster
        // each frame.
        s.y() -= s.alive();
        s.alive() += 1;
        SetColours(bak2, kBallColours[static_cast<std::size_t>(s.alive() % 3)]);
        const i32 r = 10 * p;
        bak2.Ellipse(s.x() - r, s.y() - r, s.x() + r, s.y() + r);
        if (s.y() < -10) s.alive() = 0;
    } else {
        s.y() -= 40;
        s.alive() += 1;
        const i32 shade = s.alive() / 2;
        if (shade >= 1 && shade <= 7) {
            SetColours(bak2, kBeamColours[static_cast<std::size_t>(shade - 1)]);
        }
        // The beam reaches 80 * p above y but only p below it, so once y passes -30 the whole beam
        // is above the field.
        bak2.Ellipse(s.x() - 2 * p, s.y() - 80 * p, s.x() + p, s.y() + p);
        if (s.y() < -30) s.alive() = 0;
    }
}

// A sub shot at (my.x + dx, my.y + dy), scattered over `spread` pixels when spread > 0. The
// scatter is drawn only once the record is known to be free.
void AddSubShot(GameState& st, i32 spread, i32 dx, i32 dy) {
    const int i = TakeSubShotRecord(st);
    if (i == kNoRecord) return;
    te& s = st.SubShotPool[i];
    s[ShotField::power] = 1;
    s.x() = st.my.x + dx + (spread > 0 ? st.rand(spread) - spread / 2 : 0);
    s.y() = st.my.y + dy;
    if (st.my.km <= 1000) st.my.shot_count += 1;
}

}  // namespace

bool SubShotIsBall(int cat) {
    const CatRow* row = CatRowOf(cat);
    return row != nullptr && row->ball_sub_shots;
}

void StepCat(Game& g) {
    GameState& st = g.st;
    tmy& my = st.my;
    // Latches run before Move, so new shots start from the position the cat had before this
    // frame's movement.
    if (my.invuln != 0) StepLatches(g);
    Move(st);
    if (my.invuln > 1) my.invuln -= 1;
    // Protection above 1 shows the sprite on even frames only, which makes it blink.
    if (my.hp > 0 && (my.invuln == 1 || st.frame_no % 2 == 0)) {
        g.sf.cg.OrDraw(my.x - 15, my.y - 15, st.bmp[kCatSlot]);
    }
}

void StepShots(Game& g) {
    for (int i = 0; i <= kLastShot; ++i) {
        // Main and sub shots alternate on one layer, so a beam past its last colour can take those
        // of the main shot drawn just before it.
        if (te& s = g.st.ShotPool[i]; s.alive() != 0) StepMainShot(g, s);
        if (te& s = g.st.SubShotPool[i]; s.alive() != 0) StepSubShot(g, s);
    }
}

void FireMainShot(Game& g) {
    GameState& st = g.st;
    const bool triple = st.my.awake_cat0 == 1 && st.my.name == kAwakenedTio;
    for (int n = triple ? 3 : 1; n > 0; --n) {
        const int i = TakeShotRecord(st);
        // A full pool skips the shot before its scatter is drawn, so no random number is used up.
        if (i == kNoRecord) continue;
        te& s = st.ShotPool[i];
        s.x() = st.my.x - 10 + st.rand(20);
        s.y() = st.my.y;
        s[ShotField::power] = st.my.power + 1;
        if (st.my.km <= 1000) st.my.shot_count += 1;
    }
}

void FireSubShot(Game& g) {
    GameState& st = g.st;
    const CatRow* row = CatRowOf(st.cat);
    // A cat index outside 0..8 has no row and fires nothing.
    if (row == nullptr) return;
    for (int n = 0; n < row->volley.count; ++n) {
        const SubShotSpot& spot = row->volley.shots[static_cast<std::size_t>(n)];
        AddSubShot(st, spot.spread, spot.dx, spot.dy);
    }
}

// Does not test invuln itself, so a call during protection still costs a life. The 15 set here
// falls to 1 after 14 StepCat calls.
void HurtCat(Game& g, int sound_channel) {
    tmy& my = g.st.my;
    my.invuln = 15;
    my.hp -= 1;
    my.miss_count += 1;
    SpawnEffect(g.st, my.x, my.y, "", 10);
    g.media.PlaySound(sound_channel, "damage.wav");
    if (my.hp <= 0) {
        my.hp = 0;
        // Replaces the 15 set above, so a dead cat can no longer fire.
        my.invuln = 0;
        SpawnEffect(g.st, my.x, my.y, "", 11);
        GameOver(g);
    }
}

void GameOver(Game& g) {
    g.media.PlaySound(2, "over.wav");
    g.st.game_over = true;
    g.media.PlayMusic("not");
}

}  // namespace karnea
