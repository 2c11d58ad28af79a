// schedule.hpp -- stage schedules as tables of distance rows, for the play stages and the ending.
// Implemented in schedule.cpp (the play stages and the row runner) and staff_roll.cpp (the
// ending).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/game.hpp"

namespace karnea {

constexpr i32 kEndingStage = 7;

// Where a scheduled enemy enters at the top of the field.
enum class EntryX : std::uint8_t {
    kFixed,     // at x
    kRandom,    // at x + rand(span)
    kDistance,  // at my.km: the pair of stage 2 closes in as the stage goes on
    kMirrored,  // at 300 - my.km
};

struct Entry {
    i32 kind = -1;  // -1 ends a row's list
    EntryX rule = EntryX::kFixed;
    i32 x = 0;
    i32 span = 0;
};

// On which frames of its distance range a row fires.
struct Cadence {
    bool chance = false;  // rand(n) = 0, drawn on every frame of the range
    i32 n = 1;            // otherwise frame_no mod n = r
    i32 r = 0;
};

enum class RowAction : std::uint8_t { kSpawn, kFieldClear, kLine, kHoldDistance };

constexpr int kMaxEntries = 5;

struct ScheduleRow {
    i32 from = 0;  // distance range, inclusive
    i32 to = 0;
    Cadence when;
    RowAction action = RowAction::kSpawn;
    std::array<Entry, kMaxEntries> entries{};
    std::string_view line;  // kLine: a rising text from (30, 400)
};

// Cadences.
constexpr Cadence kAlways{};
constexpr Cadence Every(i32 n) { return {false, n, 0}; }
constexpr Cadence EveryAt(i32 n, i32 r) { return {false, n, r}; }
constexpr Cadence OneIn(i32 n) { return {true, n, 0}; }

// Entries.
constexpr Entry At(i32 kind, i32 x) { return {kind, EntryX::kFixed, x, 0}; }
constexpr Entry Between(i32 kind, i32 x, i32 span) { return {kind, EntryX::kRandom, x, span}; }
constexpr Entry Anywhere(i32 kind) { return Between(kind, 30, 270); }
constexpr Entry AtDistance(i32 kind) { return {kind, EntryX::kDistance, 0, 0}; }
constexpr Entry AtMirroredDistance(i32 kind) { return {kind, EntryX::kMirrored, 0, 0}; }

// Rows.
template <typename... E>
constexpr ScheduleRow Row(i32 from, i32 to, Cadence when, E... entries) {
    static_assert(sizeof...(E) >= 1 && sizeof...(E) <= kMaxEntries);
    return {from, to, when, RowAction::kSpawn, {entries...}, {}};
}
template <typename... E>
constexpr ScheduleRow RowAt(i32 km, E... entries) {
    return Row(km, km, kAlways, entries...);
}
// Every boss enters in the middle on the last frame before the distance holds.
constexpr ScheduleRow Boss(i32 kind) { return RowAt(999, At(kind, 150)); }
constexpr ScheduleRow FieldClearAt(i32 km) {
    return {km, km, kAlways, RowAction::kFieldClear, {}, {}};
}
// A line of text that rises up the field from its foot, as the staff roll does.
constexpr ScheduleRow RisingTextAt(i32 km, std::string_view text) {
    return {km, km, kAlways, RowAction::kLine, {}, text};
}
constexpr ScheduleRow HoldDistance(i32 from, i32 to) {
    return {from, to, kAlways, RowAction::kHoldDistance, {}, {}};
}

// Runs, in table order, every row whose range holds my.km and whose cadence fires.
void RunSchedule(Game& g, std::span<const ScheduleRow> rows);
// Every enemy record with hit points left is blown up, for no score.
void ClearField(Game& g);
// The ending stage: the staff roll and the parade, the distance held below 1000.
std::span<const ScheduleRow> EndingSchedule();

}  // namespace karnea
