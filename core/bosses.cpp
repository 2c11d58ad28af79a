// bosses.cpp -- the table runner: age step, row lookup, moves, fires, loop and extra rules.
#include "core/bosses.hpp"

#include "core/enemies.hpp"

namespace karnea {

namespace {

using boss_script::Move;
using boss_script::Row;
using boss_script::Script;

// Both ends of a range count, and the first matching row wins. An age in a gap gives nullptr,
// which Walk and FireRow take as nothing to do.
const Row* RowAt(std::span<const Row> rows, i32 age) {
    for (const Row& r : rows) {
        if (r.from <= age && age <= r.to) return &r;
    }
    return nullptr;
}

// Whole multiples are taken directly, so 3dx wraps as 3 * dx does rather than as 6 * dx / 2.
i32 SwayStep(i32 halves, i32 dx) {
    if (halves % 2 == 0) return halves / 2 * dx;
    // Halving before negating keeps both directions equal: with dx = 5, sway 1 adds 2 and sway -1
    // takes 2 back.
    return halves > 0 ? dx / 2 : -(dx / 2);
}

void Walk(te& enemy, const Row* row) {
    if (row == nullptr) return;
    const Move& m = row->move;
    enemy[EnemyField::x] += m.x + SwayStep(m.sway, enemy[EnemyField::dx]);
    enemy[EnemyField::y] += m.y;
}

void FireRow(Game& g, te& enemy, const Row* row) {
    if (row != nullptr && row->fire != nullptr) row->fire(g, enemy);
}

}  // namespace

// nullptr covers both a kind without a table row and a row without a timed script.
const Script* boss_script::ScriptOf(i32 kind) {
    const EnemyKind* row = EnemyKindOf(kind);
    return row != nullptr ? row->timed : nullptr;
}

bool HasBossScript(i32 kind) { return boss_script::ScriptOf(kind) != nullptr; }

void RunBossScript(Game& g, te& enemy) {
    if (const Script* script = boss_script::ScriptOf(enemy[EnemyField::kind])) {
        RunTimedScript(g, enemy, *script);
    }
}

void RunTimedScript(Game& g, te& enemy, const Script& script) {
    enemy.alive() += 1;
    const i32 age = enemy.alive();
    std::array<const Row*, 3> rows{};
    // All rows are picked from the saved age before anything runs, so a fire that changes the
    // record's age cannot switch rows mid-frame.
    for (std::size_t t = 0; t < rows.size(); ++t) rows[t] = RowAt(script.tables[t], age);
    for (const Row* row : rows) Walk(enemy, row);
    for (const Row* row : rows) FireRow(g, enemy, row);
    // The next frame increments first: with loop_to = 20, the rows resume at age 21.
    if (age == script.loop_at) enemy.alive() = script.loop_to;
    if (script.extras != nullptr) script.extras(g, enemy);
}

}  // namespace karnea
