// pools.cpp -- spawn cursors: one step and drop when busy, or the bullet pool's bounded search.
#include "core/pools.hpp"

namespace karnea {

namespace {

// The cursor moves before it is used, so a cursor starting at 0 hands out record 1 first and
// reaches record 0 only after wrapping.
void StepCursor(i32& cursor, int last) {
    cursor += 1;
    if (cursor > last) cursor = 0;
}

int Claim(Pool& pool, i32 cursor) {
    te& rec = pool[cursor];
    if (rec.alive() != 0) return kNoRecord;
    rec.alive() = 1;
    return cursor;
}

// The cursor moves even when the spawn is dropped, so the next call tries the following record and
// does not stick on a busy one.
int TakeOneStep(Pool& pool, i32& cursor, int last) {
    StepCursor(cursor, last);
    return Claim(pool, cursor);
}

}  // namespace

int TakeEnemyRecord(GameState& st) { return TakeOneStep(st.EnemyPool, st.enemy_slot, kLastEnemy); }
int TakeShotRecord(GameState& st) { return TakeOneStep(st.ShotPool, st.shot_slot, kLastShot); }
int TakeSubShotRecord(GameState& st) {
    return TakeOneStep(st.SubShotPool, st.subshot_slot, kLastSubShot);
}

int TakeBulletRecord(GameState& st) {
    StepCursor(st.bullet_slot, kLastBullet);
    // With all 700 records busy, the 700 further steps bring the cursor round to where the loop
    // began, and Claim then returns kNoRecord.
    for (int steps = 0; st.BulletPool[st.bullet_slot].alive() != 0 && steps < kLastBullet + 1;
         ++steps) {
        StepCursor(st.bullet_slot, kLastBullet);
    }
    return Claim(st.BulletPool, st.bullet_slot);
}

void SpawnEffect(GameState& st, i32 x, i32 y, std::string_view text, i32 kind) {
    // There is no busy test: the 501st spawn overwrites the first.
    StepCursor(st.fx_index, kRingEntries - 1);
    const i32 i = st.fx_index;
    st.fx.fx_age[i] = 1;
    st.fx.fx_x[i] = x;
    st.fx.fx_y[i] = y;
    st.fx.fx_kind[i] = kind;
    st.fx.fx_text[i].assign(text);
}

}  // namespace karnea
