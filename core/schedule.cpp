// schedule.cpp -- the spawn schedules of the seven play stages and the rows that run them.
#include "core/schedule.hpp"

#include "core/enemies.hpp"
#include "core/pools.hpp"
#include "core/stage.hpp"

namespace karnea {

namespace {

// clang-format off
constexpr std::array kStage0{
    Row(0, 50, Every(10), Anywhere(0)),
    Row(101, 170, OneIn(10), Anywhere(6)),
    Row(201, 300, Every(20), At(15, 30)),
    Row(301, 400, Every(20), At(15, 270)),
    Row(411, 500, Every(3), At(1, 30), At(1, 270)),
    Row(511, 700, Every(50), Anywhere(25)),
    RowAt(750, At(33, 100), At(33, 200)),
    Row(701, 800, Every(50), Anywhere(25)),
    Row(801, 900, Every(50), At(22, 30), At(22, 270)),
    Boss(3),
};

// The row at 700 lies inside the 601..800 row, and both are tried on that frame, since a matching
// row does not stop the search.
constexpr std::array kStage1{
    Row(0, 50, OneIn(10), Anywhere(0)),
    Row(51, 100, Every(60), At(26, 150)),
    Row(111, 300, Every(50), Anywhere(26)),
    Row(301, 400, OneIn(20), Anywhere(20)),
    Row(401, 500, Every(40), At(16, 30)),
    Row(501, 600, Every(40), At(16, 270)),
    Row(601, 800, Every(10), At(2, 150)),
    RowAt(700, At(34, 50), At(34, 250)),
    Row(801, 930, Every(40), At(22, 30), At(22, 270)),
    Boss(4),
};

// The pair of kind 27 enters at km and 300 - km: x 100 and 200 at distance 100, both at 150 at
// distance 150, then crossed over, with 250 and 50 at distance 250.
constexpr std::array kStage2{
    Row(0, 99, Every(5), Anywhere(0)),
    Row(100, 250, Every(50), AtDistance(27), AtMirroredDistance(27)),
    Row(251, 399, Every(50), Anywhere(25)),
    Row(401, 500, Every(50), At(18, 100), At(18, 200), At(33, 150)),
    Row(501, 600, Every(20), At(15, 50), At(15, 250)),
    Row(601, 700, Every(20), At(2, 50), At(2, 100), At(2, 150), At(2, 200), At(2, 250)),
    Row(701, 900, Every(10), At(17, 50), At(17, 250)),
    Row(701, 900, OneIn(10), Anywhere(30)),
    Boss(5),
};

// The two rows over 301..450 keep separate beats, 30 and 70 frames, and fire together when
// frame_no is a multiple of 210.
constexpr std::array kStage3{
    Row(0, 50, OneIn(10), Anywhere(15)),
    Row(51, 150, Every(20), At(20, 30), At(20, 270)),
    Row(151, 300, Every(5), Anywhere(16)),
    Row(301, 450, Every(30), Anywhere(26)),
    Row(301, 450, Every(70), Anywhere(34)),
    Row(451, 600, Every(60), At(19, 30)),
    Row(451, 600, Every(30), At(15, 250)),
    Row(651, 800, Every(40), Anywhere(22)),
    Row(801, 930, Every(10), Anywhere(6)),
    Boss(8),
};

// Range and cadence use different counters: km opens a row, frame_no times it. Over the 60
// distances 701..760, EveryAt(50, 2) fires once or twice, depending on where frame_no stands on
// entry.
constexpr std::array kStage4{
    Row(0, 150, Every(10), Anywhere(29)),
    Row(151, 400, Every(50), Anywhere(19)),
    Row(401, 500, Every(10), At(27, 50), At(27, 250)),
    Row(501, 600, Every(5), At(6, 50), At(20, 100), At(20, 150), At(20, 200), At(6, 250)),
    Row(701, 760, EveryAt(50, 2), Between(21, 100, 200)),
    Row(761, 920, Every(30), Between(28, 100, 200)),
    Boss(13),
};

// Rows with five entries are full: kMaxEntries is 5, and Row refuses a sixth at compile time.
constexpr std::array kStage5{
    Row(10, 110, Every(5), At(1, 50), At(1, 100), At(1, 150), At(1, 200), At(1, 250)),
    Row(111, 200, Every(30), At(6, 50), At(6, 100), At(6, 150), At(6, 200), At(6, 250)),
    Row(211, 280, EveryAt(50, 11), At(28, 150)),
    Row(291, 380, Every(50), At(27, 50), At(27, 250)),
    Row(401, 460, EveryAt(50, 1), At(25, 50), At(25, 100), At(25, 150), At(25, 200), At(25, 250)),
    Row(501, 560, Every(20), At(11, 50), At(11, 100), At(11, 150), At(11, 200), At(11, 250)),
    Row(601, 750, Every(40), At(12, 50), At(12, 100), At(12, 150), At(12, 200), At(12, 250)),
    Row(751, 850, EveryAt(50, 1), At(27, 50), At(27, 250)),
    Row(851, 920, Every(10), At(29, 50), At(29, 100), At(29, 150), At(29, 200), At(29, 250)),
    Boss(14),
};

// The 450..460 row is open for only 11 frames, so it fires only if frame_no mod 50 is 1 within
// them. The field clear at 950 removes the remaining enemies 49 frames before the boss enters at
// 999.
constexpr std::array kStage6{
    Row(10, 110, Every(10), Anywhere(30)),
    Row(151, 200, Every(30), At(21, 50), At(21, 250)),
    Row(211, 270, EveryAt(60, 11), At(31, 200)),
    Row(351, 380, EveryAt(50, 1), At(28, 50), At(33, 100), At(34, 150), At(28, 250)),
    Row(450, 460, EveryAt(50, 1), At(31, 100), At(31, 200)),
    Row(601, 750, Every(10), At(30, 50), At(30, 100), At(30, 150), At(30, 200), At(30, 250)),
    Row(751, 800, EveryAt(50, 1), At(34, 50), At(34, 250), At(34, 100), At(34, 200)),
    Row(851, 900, Every(40), At(28, 50), At(30, 100), At(30, 150), At(30, 200), At(28, 250)),
    FieldClearAt(950),
    Boss(32),
};

// Indexed by my.stage, so the order is the order of play. A table left out of the list would still
// compile and leave an empty span at the end, a stage where nothing spawns.
constexpr std::array<std::span<const ScheduleRow>, kEndingStage> kPlayStages{
    kStage0, kStage1, kStage2, kStage3, kStage4, kStage5, kStage6,
};
// clang-format on

bool Fires(GameState& st, const Cadence& when) {
    // Uses up one random number per call, even when the row does not fire, so adding or moving a
    // chance row shifts every later draw of the game.
    if (when.chance) return st.rand(when.n) == 0;
    // kAlways has n = 1 and r = 0, and any number modulo 1 is 0, so it passes on every frame. n
    // must not be 0.
    return st.frame_no % when.n == when.r;
}

// Turns an entry's rule into the x it spawns at. Anywhere gives 30 + rand(270), so 30..299; at km
// 120 the mirrored rule gives 180. Only kRandom draws a random number.
i32 EntryPoint(GameState& st, const Entry& e) {
    switch (e.rule) {
        case EntryX::kFixed: return e.x;
        case EntryX::kRandom: return e.x + st.rand(e.span);
        case EntryX::kDistance: return st.my.km;
        case EntryX::kMirrored: return 300 - st.my.km;
    }
    return e.x;
}

void SpawnEntries(Game& g, const ScheduleRow& row) {
    for (const Entry& e : row.entries) {
        // Row fills the unused places with default entries of kind -1, so a row of two stops at
        // the third. Kind 0 is a real enemy and must pass this test.
        if (e.kind < 0) break;
        SpawnEnemy(g, EntryPoint(g.st, e), e.kind);
    }
}

void RunRow(Game& g, const ScheduleRow& row) {
    switch (row.action) {
        case RowAction::kSpawn: SpawnEntries(g, row); break;
        case RowAction::kFieldClear: ClearField(g); break;
        case RowAction::kLine: SpawnEffect(g.st, 30, 400, row.line, 4); break;
        // The ending never reaches the boss distance, so its clock never holds at 1000.
        case RowAction::kHoldDistance: g.st.my.km = 998; break;
    }
}

}  // namespace

void RunSchedule(Game& g, std::span<const ScheduleRow> rows) {
    for (const ScheduleRow& row : rows) {
        // Read afresh for each row, because a kHoldDistance row sets km to 998 and the rows below
        // it are then matched against that value. GameTick adds 1 before the next run.
        const i32 km = g.st.my.km;
        if (km < row.from || km > row.to) continue;
        if (Fires(g.st, row.when)) RunRow(g, row);
    }
}

// Picks records by hit points, not by alive, and clears both. The place slots are left as they
// were, so the effect of kind 2 can be put where the enemy stood.
void ClearField(Game& g) {
    GameState& st = g.st;
    for (int i = 0; i <= kLastEnemy; ++i) {
        te& e = st.EnemyPool[i];
        if (e[EnemyField::hp] < 1) continue;
        e[EnemyField::hp] = 0;
        e.alive() = 0;
        SpawnEffect(st, e[EnemyField::x], e[EnemyField::y], "", 2);
    }
}

// Stages 0..6 use the tables here and stage 7 the ending's; any other number spawns nothing.
// StepFrame calls this ahead of StepEnemies, so new enemies are already in the pool when that step
// runs.
void StepSchedule(Game& g) {
    const i32 stage = g.st.my.stage;
    if (stage >= 0 && stage < kEndingStage) {
        RunSchedule(g, kPlayStages[static_cast<std::size_t>(stage)]);
    } else if (stage == kEndingStage) {
        RunSchedule(g, EndingSchedule());
    }
}

}  // namespace karnea
