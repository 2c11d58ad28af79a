// pools.hpp -- the spawn cursors of the four pools and the effect ring, each with its busy rule.
#pragma once

#include <string_view>

#include "core/game_state.hpp"

namespace karnea {

constexpr int kNoRecord = -1;

// Each Take* advances its pool's wrapping cursor and, when the record there is free, marks it
// in use (alive = 1) and returns its index; a busy record drops the spawn (kNoRecord).
int TakeEnemyRecord(GameState& st);
int TakeShotRecord(GameState& st);
int TakeSubShotRecord(GameState& st);
// Steps on past busy records, at most 700 further steps, before giving up.
int TakeBulletRecord(GameState& st);

// Writes the next ring entry, whatever it holds: fx_age = 1 and the given place, text and kind.
void SpawnEffect(GameState& st, i32 x, i32 y, std::string_view text, i32 kind);

}  // namespace karnea
