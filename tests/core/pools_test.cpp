// pools_test.cpp -- spawn cursors: the busy rules, the bullet search and the effect ring.
#include "core/pools.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace karnea {
namespace {

// One row describes a pool through member pointers, so the same two tests run against every
// single-step pool. The last field is the highest index the cursor reaches before it wraps, not a
// record count.
struct CursorCase {
    const char* pool;
    int (*take)(GameState&);
    Pool GameState::*records;
    i32 GameState::*cursor;
    int last;
};

class SingleStepPools : public ::testing::TestWithParam<CursorCase> {};

TEST_P(SingleStepPools, TakesTheNextRecordAndWrapsPastTheLast) {
    const CursorCase& c = GetParam();
    auto st = std::make_unique<GameState>();
    // The cursor moves before it takes, so starting one short of the end yields the last record.
    // For EnemyPool, 48 gives 49 and the next call gives 0.
    st.get()->*c.cursor = c.last - 1;
    EXPECT_EQ(c.take(*st), c.last);
    EXPECT_EQ((st.get()->*c.records)[c.last].alive(), 1);
    EXPECT_EQ(c.take(*st), 0);
    EXPECT_EQ(st.get()->*c.cursor, 0);
}

TEST_P(SingleStepPools, DropsTheSpawnWhenTheNextRecordIsBusy) {
    const CursorCase& c = GetParam();
    auto st = std::make_unique<GameState>();
    st.get()->*c.cursor = 4;
    (st.get()->*c.records)[5].alive() = 37;
    EXPECT_EQ(c.take(*st), kNoRecord);
    // The cursor advances even though the spawn is lost, so the next call tries record 6 instead
    // of sticking on the busy one. Any nonzero alive value, such as 37, counts as busy.
    EXPECT_EQ(st.get()->*c.cursor, 5);
    EXPECT_EQ((st.get()->*c.records)[5].alive(), 37);  // untouched
    EXPECT_EQ((st.get()->*c.records)[6].alive(), 0);   // no other record tried
}

// The pool string becomes part of each test's name, so it must be unique and hold only letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Cursors, SingleStepPools,
    ::testing::Values(
        CursorCase{"EnemyPool", TakeEnemyRecord, &GameState::EnemyPool, &GameState::enemy_slot, 49},
        CursorCase{"ShotPool", TakeShotRecord, &GameState::ShotPool, &GameState::shot_slot, 99},
        CursorCase{"SubShotPool", TakeSubShotRecord, &GameState::SubShotPool,
                   &GameState::subshot_slot, 50}),
    [](const auto& p) { return std::string(p.param.pool); });

TEST(BulletPool, SearchesPastBusyRecords) {
    auto st = std::make_unique<GameState>();
    // The search steps to 699, which is busy, wraps to 0, also busy, and takes 1.
    st->bullet_slot = 698;
    st->BulletPool[699].alive() = 1;
    st->BulletPool[0].alive() = 1;
    EXPECT_EQ(TakeBulletRecord(*st), 1);
    EXPECT_EQ(st->bullet_slot, 1);
}

TEST(BulletPool, FullPoolDropsTheSpawnAndEndsOneStepPastItsStart) {
    auto st = std::make_unique<GameState>();
    for (int i = 0; i <= kLastBullet; ++i) st->BulletPool[i].alive() = 1;
    st->bullet_slot = 123;
    EXPECT_EQ(TakeBulletRecord(*st), kNoRecord);
    // A full lap from 123 visits 124 to 699 and then 0 to 123; the cursor rests one step beyond
    // that, at 124.
    EXPECT_EQ(st->bullet_slot, 124);
    EXPECT_EQ(st->BulletPool[700].alive(), 0);  // the spare record past the used range
}

TEST(EffectRing, FirstEffectLandsInEntryOneAndTheRingWrapsAt500) {
    auto st = std::make_unique<GameState>();
    SpawnEffect(*st, 10, 20, "1p.", 5);
    // The index moves before the write, so a fresh ring fills entry 1 first and reaches entry 0
    // only after wrapping.
    EXPECT_EQ(st->fx_index, 1);
    EXPECT_EQ(st->fx.fx_age[1], 1);
    EXPECT_EQ(st->fx.fx_x[1], 10);
    EXPECT_EQ(st->fx.fx_y[1], 20);
    EXPECT_EQ(st->fx.fx_kind[1], 5);
    EXPECT_EQ(st->fx.fx_text[1], "1p.");
    // These 498 calls bring the index from 1 to 499, the last entry before the wrap.
    for (int n = 2; n <= 499; ++n) SpawnEffect(*st, 0, 0, "", 2);
    EXPECT_EQ(st->fx_index, 499);
    // Unlike the record pools, the ring has no busy check: age 9 is replaced by 1, and the oldest
    // effect gives way.
    st->fx.fx_age[0] = 9;  // a live entry is overwritten all the same
    SpawnEffect(*st, 7, 8, "", 3);
    EXPECT_EQ(st->fx_index, 0);
    EXPECT_EQ(st->fx.fx_age[0], 1);
    EXPECT_EQ(st->fx.fx_kind[0], 3);
}

}  // namespace
}  // namespace karnea
