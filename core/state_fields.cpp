// state_fields.cpp -- name tables of my, the scalars, the pools' slots and the items.
#include "core/state_fields.hpp"

namespace karnea {

namespace {

using T = NamedField::Type;

// Ties text names to live state, so a caller can read or write a value knowing only its name.
// Scalars come back as typed pointers into the object passed in, which must outlive the list;
// pools and items are shared tables of member pointers that fit any GameState. FindPool gives a
// pool and its last index, and PoolSlot the position inside one of its records.
NamedField Int(std::string_view n, i32& v) { return {n, T::kInt, &v}; }
// The non-const reference makes the compiler reject a field of another type, so the tag matches
// the cast made later by as_bool.
NamedField Flag(std::string_view n, bool& v) { return {n, T::kBool, &v}; }

struct SlotName {
    std::string_view name;
    int slot;
};

// Names such as "x" and "alive" recur in all three tables, each bound to its own record's field
// list, so a slot found for one pool must not be used on another.
constexpr SlotName kEnemySlots[] = {
    {"tough", EnemyField::tough}, {"boss", EnemyField::boss}, {"kind", EnemyField::kind},
    {"x", EnemyField::x},         {"y", EnemyField::y},       {"dx", EnemyField::dx},
    {"size", EnemyField::size},   {"hp", EnemyField::hp},     {"alive", EnemyField::alive}};
constexpr SlotName kShotSlots[] = {{"x", ShotField::x},
                                   {"y", ShotField::y},
                                   {"power", ShotField::power},
                                   {"alive", ShotField::alive}};
constexpr SlotName kBulletSlots[] = {
    {"kind", BulletField::kind},   {"x", BulletField::x},         {"y", BulletField::y},
    {"dx", BulletField::dx},       {"ox", BulletField::ox},       {"oy", BulletField::oy},
    {"tx", BulletField::tx},       {"ty", BulletField::ty},       {"size", BulletField::size},
    {"alive", BulletField::alive}, {"angle", BulletField::angle}, {"speed", BulletField::speed}};

// N is deduced from the array, so a table can gain rows without a count to update.
template <std::size_t N>
int LookUp(const SlotName (&table)[N], std::string_view name) {
    for (const SlotName& s : table) {
        if (s.name == name) return s.slot;
    }
    return -1;
}

}  // namespace

std::vector<NamedField> PlayerFields(tmy& my) {
    // Built by hand, so nothing checks the tag at compile time: as_text casts this pointer back to
    // std::string, and the field must keep that type.
    return {{"name", T::kText, &my.name},
            Int("score_rate", my.score_rate),
            Int("friction", my.friction),
            Int("best_stage", my.best_stage),
            Int("play_count", my.play_count),
            Int("best_combo", my.best_combo),
            Int("miss_count", my.miss_count),
            Int("shot_count", my.shot_count),
            Int("exp", my.exp),
            Int("kept_8", my.kept_8),
            Int("energy_max", my.energy_max),
            Int("hp", my.hp),
            Int("energy", my.energy),
            Int("power", my.power),
            Int("kept_4", my.kept_4),
            Int("kept_5", my.kept_5),
            Int("kept_3", my.kept_3),
            Int("kept_6", my.kept_6),
            Int("kept_7", my.kept_7),
            Int("kept_2", my.kept_2),
            Int("kept_1", my.kept_1),
            Int("best_lv_bonus", my.best_lv_bonus),
            Int("barrier", my.barrier),
            Int("combo_grace", my.combo_grace),
            Int("speed_max", my.speed_max),
            Int("shot_speed", my.shot_speed),
            Int("lv_rate", my.lv_rate),
            Int("lv", my.lv),
            Int("km", my.km),
            Int("invuln", my.invuln),
            Int("kept_9", my.kept_9),
            Int("kept_10", my.kept_10),
            Int("kept_11", my.kept_11),
            Int("hi_score", my.hi_score),
            Int("score", my.score),
            Int("stage", my.stage),
            Int("x", my.x),
            Int("y", my.y),
            Int("vx", my.vx),
            Int("vy", my.vy),
            Int("awake_cat0", my.awake_cat0),
            Int("awake_cat2", my.awake_cat2),
            Int("awake_cat1", my.awake_cat1)};
}

std::vector<NamedField> StateScalars(GameState& st) {
    // Writes through these entries skip the game's own bookkeeping. Setting combo to 600 leaves a
    // lower max_combo as it is until the next AwardKill steps combo to 601 and copies it over.
    return {Int("frame_no", st.frame_no),
            Int("title_tick", st.title_tick),
            Int("combo", st.combo),
            Int("combo_time", st.combo_time),
            Int("max_combo", st.max_combo),
            Int("lv_bonus", st.lv_bonus),
            Int("lv_bonus_time", st.lv_bonus_time),
            Int("fire_z", st.fire_z),
            Int("fire_x", st.fire_x),
            Flag("key_up", st.key_up),
            Flag("key_down", st.key_down),
            Flag("key_left", st.key_left),
            Flag("key_right", st.key_right),
            Flag("paused", st.paused),
            Flag("game_over", st.game_over),
            Flag("ending", st.ending),
            Int("sel_cat", st.sel_cat),
            Int("cat", st.cat),
            Int("story_page", st.story_page),
            Int("enemy_slot", st.enemy_slot),
            Int("bullet_slot", st.bullet_slot),
            Int("shot_slot", st.shot_slot),
            Int("subshot_slot", st.subshot_slot),
            Int("fx_index", st.fx_index)};
}

const std::vector<PoolInfo>& Pools() {
    // Built on the first call and not changed afterwards. The last index is inclusive, so loops
    // run with i <= last.
    static const std::vector<PoolInfo> pools = {
        {"EnemyPool", &GameState::EnemyPool, kLastEnemy},
        {"ShotPool", &GameState::ShotPool, kLastShot},
        {"SubShotPool", &GameState::SubShotPool, kLastSubShot},
        {"BulletPool", &GameState::BulletPool, kLastBullet}};
    return pools;
}

const PoolInfo* FindPool(std::string_view name) {
    // Iterating by reference matters: the address returned is that of the static table's element
    // and stays valid after the call, which a loop copy's would not.
    for (const PoolInfo& p : Pools()) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

int PoolSlot(std::string_view pool, std::string_view slot_name) {
    if (pool == "EnemyPool") return LookUp(kEnemySlots, slot_name);
    // Both shot pools share one record layout, so "power" gives the same slot in either, while
    // "hp" gives -1.
    if (pool == "ShotPool" || pool == "SubShotPool") return LookUp(kShotSlots, slot_name);
    if (pool == "BulletPool") return LookUp(kBulletSlots, slot_name);
    // An unknown pool and an unknown slot name both end in -1; FindPool tells them apart by
    // returning null only for the pool.
    return -1;
}

const std::vector<ItemInfo>& Items() {
    static const std::vector<ItemInfo> items = {{"item_energy", &GameState::item_energy},
                                                {"item_energy3", &GameState::item_energy3},
                                                {"item_power", &GameState::item_power},
                                                {"item_hp", &GameState::item_hp},
                                                {"item_lv", &GameState::item_lv}};
    return items;
}

}  // namespace karnea
