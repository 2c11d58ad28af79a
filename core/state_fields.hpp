// state_fields.hpp -- the state's fields by name, for scripted set-up and state dumps.
#pragma once

#include <string_view>
#include <vector>

#include "core/game_state.hpp"

namespace karnea {

// A named integer, flag or text of the state.
struct NamedField {
    enum class Type { kInt, kBool, kText };
    std::string_view name;
    Type type = Type::kInt;
    void* where = nullptr;

    i32& as_int() const { return *static_cast<i32*>(where); }
    bool& as_bool() const { return *static_cast<bool*>(where); }
    std::string& as_text() const { return *static_cast<std::string*>(where); }
};

// The fields of my in declared order, named without the "my." prefix.
std::vector<NamedField> PlayerFields(tmy& my);
// The other scalars of GameState, in dump order.
std::vector<NamedField> StateScalars(GameState& st);

struct PoolInfo {
    std::string_view name;
    Pool GameState::*pool;
    int last;  // last index in use
};
// The four pools in dump order.
const std::vector<PoolInfo>& Pools();
const PoolInfo* FindPool(std::string_view name);
// A slot of a pool record by its name in that pool ("hp", "angle" ...), or -1.
int PoolSlot(std::string_view pool, std::string_view slot_name);

struct ItemInfo {
    std::string_view name;
    Item GameState::*item;
};
// The five bonus items in their declared order.
const std::vector<ItemInfo>& Items();

}  // namespace karnea
