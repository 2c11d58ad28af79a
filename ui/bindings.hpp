// bindings.hpp -- the keys and controller button the player chose for each action of the table
// (ui/actions.cpp): up to two keys and one button each, the table's own until changed. Enter,
// Escape and the arrows stay with their actions, as do the d-pad and Start, so that menus and
// boxes always answer and no choice locks the player out. The game's key codes never change:
// a binding only says which physical key or button produces them.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "ui/actions.hpp"

namespace karnea {

constexpr int kNoButton = -1;
constexpr int kKeysPerBinding = 2;

struct Binding {
    const Action* action = nullptr;           // its first row: name, what it does, defaults
    std::array<int, kKeysPerBinding> keys{};  // SDL keycodes; 0 for none
    int button = kNoButton;                   // SDL controller button
    std::string_view name() const { return action->bind; }
    bool operator==(const Binding&) const = default;
};

class Bindings {
public:
    Bindings();  // the table's keys and buttons

    std::span<const Binding> all() const { return bindings_; }
    const Binding* Find(std::string_view name) const;
    // The binding holding the keycode (or button); nullptr for none.
    const Binding* OfKey(int sdl) const;
    const Binding* OfButton(int button) const;

    // Enter, Escape and the arrows: never bound to anything but their own actions.
    static bool FixedKey(int sdl);
    // The d-pad and Start.
    static bool FixedButton(int button);
    // A slot that holds one of those keys by default stays as it is.
    static bool SlotFixed(const Binding& b, int slot);
    // Whether a button can be chosen for it: an action a controller button stands for, other
    // than the d-pad's and Start's.
    static bool TakesButton(const Binding& b);

    // Puts the key in the slot (0 clears it). Refused (false) for a fixed slot or a fixed key.
    // A key bound elsewhere leaves there, and `lost` is that binding's name (else empty).
    bool SetKey(std::string_view name, int slot, int sdl, std::string_view* lost = nullptr);
    // The same for the controller button (kNoButton clears it).
    bool SetButton(std::string_view name, int button, std::string_view* lost = nullptr);

    bool operator==(const Bindings&) const = default;

private:
    Binding* Mutable(std::string_view name);
    std::vector<Binding> bindings_;
};

// The bindings the window's keys and buttons go through, for the whole process.
const Bindings& BindingsInForce();
void SetBindingsInForce(const Bindings& bindings);

}  // namespace karnea
