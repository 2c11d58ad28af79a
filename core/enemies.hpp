// enemies.hpp -- enemies: spawning, scripts, drawing, hit tests and body contact.
// Implemented in enemies.cpp (the enemy section, aiming, destruction) and enemy_kinds.cpp
// (the kinds' table and the ordinary kinds' scripts).
#pragma once

#include "core/game.hpp"

namespace karnea {

// Kind numbers 0..34; each kind's sprite is the bitmap slot of the same number.
constexpr int kEnemyKinds = 35;

// Takes the next enemy record (dropped when busy) and starts an enemy of that kind at x.
void SpawnEnemy(Game& g, i32 x, i32 kind);
// Frame step 9: every enemy record 0..49.
void StepEnemies(Game& g);

namespace boss_script {
struct Script;
}

// How a spawn sets dx.
struct SpawnDx {
    enum class Rule {
        kKeep,            // not set: the record keeps its old dx
        kTowardMiddle,    // +step below x 150, -step from 150 on
        kTowardCat,       // +step when spawned left of the cat, else -step
        kTowardMiddleOr0  // like kTowardMiddle, but 0 at exactly 150
    };
    Rule rule = Rule::kKeep;
    i32 step = 0;
};

// Everything about an enemy kind: what a spawn writes into its record, and its script, which
// is either an ordinary kind's function (enemy_kinds.cpp) or a boss's or elite's age tables
// (boss_scripts.cpp). A kind with neither only drifts as its record says.
struct EnemyKind {
    i32 hp = 0;
    i32 size = 0;
    SpawnDx dx{};
    i32 tough = 0;
    i32 boss = 0;
    bool keeps_body = false;  // the spawn leaves hp, size and dx as the record held them
    void (*script)(Game& g, te& enemy) = nullptr;  // movement, then firing
    const boss_script::Script* timed = nullptr;
};

// The row of kind 0..34 (enemy_kinds.cpp), or nullptr for any other number.
const EnemyKind* EnemyKindOf(i32 kind);

// The aim of many scripts at the cat, from the enemy's position after this frame's move.
i32 AimStepped(GameState& st, const te& enemy);
// One degree per pixel of horizontal offset; `start` is the angle used straight below.
i32 AimLinear(GameState& st, const te& enemy);
i32 AimLinearFrom(GameState& st, const te& enemy, i32 start);

// Destruction, whatever the cause: freed with its burst; a stage boss at distance 1000 ends
// the stage, any other enemy pays its kill value.
void DestroyEnemy(Game& g, te& enemy, i32 kill_value, bool by_main_shot);
// A stage boss falls at distance 1000: bullets cleared, the tally starts.
void StageBossDown(Game& g, te& boss);
// A stage boss leaves the field at distance 1000: it is freed and the stage goes on to the
// tally as if it had fallen, but nothing is paid and no piano plays.
void StageBossEscaped(Game& g, te& boss);

}  // namespace karnea
