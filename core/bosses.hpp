// bosses.hpp -- the timed scripts of the seven bosses and the five hovering elite kinds.
// Implemented in bosses.cpp (the table runner) and boss_scripts.cpp (each kind's tables).
#pragma once

#include <array>
#include <span>

#include "core/game.hpp"

namespace karnea {

// Kinds 3, 4, 5, 8, 13, 14, 32 (bosses) and 19, 21, 31, 33, 34 (elites).
bool HasBossScript(i32 kind);
// One frame of that kind's script for the record: movement, then firing.
void RunBossScript(Game& g, te& enemy);

namespace boss_script {

// A per-frame step. `sway` counts halves of the record's dx, so the scripts' dx/2 (rounded
// toward zero), dx, 2dx and 3dx are 1, 2, 4 and 6, negative to go back.
struct Move {
    i32 x = 0;
    i32 y = 0;
    i32 sway = 0;
};

// Fires (or, for the extra rules, also moves) from the record's current position and age.
using Fire = void (*)(Game& g, te& enemy);

// One inclusive range of ages, seen after the frame's increment.
struct Row {
    i32 from;
    i32 to;
    Move move;
    Fire fire;
};

// Each table holds at most one row per age; the moves of all matching rows come before their
// fires. At loop_at the age is set to loop_to; the extra rules then see the age so set.
struct Script {
    std::array<std::span<const Row>, 3> tables;
    i32 loop_at;
    i32 loop_to;
    Fire extras;
};

// The script of a kind, or nullptr for kinds that have none here.
const Script* ScriptOf(i32 kind);

// Each timed kind's script, named in its row of the enemy kinds' table. The bosses of the
// seven stages in order (kinds 3, 4, 5, 8, 13, 14, 32), then the elites (kinds 19, 21, 31, 33, 34).
extern const Script kStatue, kGreatBird, kRuinEngine, kIronSpider, kMole, kJadeSerpent, kStarCore;
extern const Script kBronzeHawk, kHaloGuardian, kHornedMask, kWingedOrb, kTwinLaser;

}  // namespace boss_script

// One frame of a script for the record.
void RunTimedScript(Game& g, te& enemy, const boss_script::Script& script);

}  // namespace karnea
