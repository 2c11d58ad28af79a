// items.cpp -- the five bonus items: armed from the top, falling, drawn on cg and picked up.
#include <array>
#include <string_view>

#include "core/pools.hpp"
#include "core/stage.hpp"

namespace karnea {

namespace {

struct ItemKind {
    Item GameState::*slot;
    int sprite;
    i32 odds;  // armed when rand(odds) = 0; 0 for the energy item, armed by distance
    void (*gain)(GameState&);
    std::string_view sound;
    std::string_view text;
};

constexpr std::array<ItemKind, 5> kItems{{
    {&GameState::item_energy, 9, 0, [](GameState& st) { st.my.energy += 1; }, "energy.wav",
     "エナジー+1"},
    {&GameState::item_energy3, 10, 700, [](GameState& st) { st.my.energy += 3; }, "energy.wav",
     "エナジー+3"},
    {&GameState::item_power, 23, 800, [](GameState& st) { st.my.power += 1; }, "str.wav",
     "ショットUP"},
    {&GameState::item_hp, 24, 1000, [](GameState& st) { st.my.hp += 1; }, "hp.wav", "HP +1"},
    {&GameState::item_lv, 35, 1000,
     [](GameState& st) {
         st.lv_bonus += 4;
         st.lv_bonus_time = 150;
     },
     "up.wav", "LV BONUS + 4"},
}};

constexpr i32 kEnergyItemEvery = 300;
constexpr i32 kPickUpReach = 13;  // the cat's half size for items; an item's is 10

void ArmItem(GameState& st, Item& item) {
    item.on = 1;
    item.x = 30 + st.rand(270);
    item.y = -30;
}

// One draw per random item on every frame, whether or not it can be armed.
void ArmRandomItems(GameState& st) {
    const i32 km = st.my.km;
    for (const ItemKind& kind : kItems) {
        if (kind.odds == 0) continue;
        Item& item = st.*kind.slot;
        const bool hit = st.rand(kind.odds) == 0;
        if (hit && km > 100 && km < 800 && item.on == 0) ArmItem(st, item);
    }
}

bool TouchesCat(const Item& item, const tmy& my) {
    return item.x - 10 < my.x + kPickUpReach && item.x + 10 > my.x - kPickUpReach &&
           item.y - 10 < my.y + kPickUpReach && item.y + 10 > my.y - kPickUpReach;
}

void PickUp(Game& g, const ItemKind& kind, Item& item) {
    GameState& st = g.st;
    item.on = 0;
    kind.gain(st);
    st.my.invuln = 15;
    g.media.PlaySound(1, kind.sound);
    SpawnEffect(st, item.x, item.y, kind.text, 4);
    SpawnEffect(st, st.my.x, st.my.y, "", 13);
}

void FallAndCollect(Game& g, const ItemKind& kind) {
    GameState& st = g.st;
    Item& item = st.*kind.slot;
    if (item.on != 1) return;
    item.y += 5;
    if (item.y > 430) item.on = 0;
    g.sf.cg.Draw(item.x - 10, item.y - 10, st.bmp[static_cast<std::size_t>(kind.sprite)]);
    // A cat that is down (invuln 0) collects nothing.
    if (item.on == 1 && st.my.invuln != 0 && TouchesCat(item, st.my)) PickUp(g, kind, item);
}

}  // namespace

void StepItems(Game& g) {
    GameState& st = g.st;
    // Re-armed even while the last one still falls: there is one slot.
    if (st.my.km % kEnergyItemEvery == 0) ArmItem(st, st.item_energy);
    ArmRandomItems(st);
    for (const ItemKind& kind : kItems) FallAndCollect(g, kind);
}

}  // namespace karnea
