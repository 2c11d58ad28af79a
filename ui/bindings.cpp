// bindings.cpp -- the player's keys and buttons over the table of actions.
#include "ui/bindings.hpp"

#include <utility>

namespace karnea {

namespace {

// Keys fill the first slot first, unless it is fixed: a binding reads back as it was written.
void Compact(Binding& b) {
    // Clearing the first of the keys {A, B} gives {B, 0}; with both slots empty the swap changes
    // nothing.
    if (b.keys[0] == 0 && !Bindings::SlotFixed(b, 0)) std::swap(b.keys[0], b.keys[1]);
}

Bindings& InForce() {
    // Built from the action table at the first call, so it does not depend on the order in which
    // globals are set up.
    static Bindings bindings;
    return bindings;
}

}  // namespace

Bindings::Bindings() {
    for (const Action& a : Actions()) {
        // An action without a binding name gets no entry and so cannot be rebound.
        if (a.bind.empty()) continue;
        Binding b;
        // Only the address is kept, so the action table must outlive every Bindings made from it.
        b.action = &a;
        b.keys = {a.sdl, a.sdl_also};
        if (a.pad) b.button = static_cast<int>(a.pad->button);
        bindings_.push_back(b);
    }
}

const Binding* Bindings::Find(std::string_view name) const {
    for (const Binding& b : bindings_) {
        if (b.name() == name) return &b;
    }
    return nullptr;
}

Binding* Bindings::Mutable(std::string_view name) {
    // Casting const away is sound here: Find returns an element of this object's own vector, and
    // this object is not const.
    return const_cast<Binding*>(std::as_const(*this).Find(name));
}

const Binding* Bindings::OfKey(int sdl) const {
    // Empty slots hold 0, so without this test a search for 0 would find the first binding with a
    // free slot.
    if (sdl == 0) return nullptr;
    for (const Binding& b : bindings_) {
        if (b.keys[0] == sdl || b.keys[1] == sdl) return &b;
    }
    return nullptr;
}

const Binding* Bindings::OfButton(int button) const {
    // Bindings without a button hold kNoButton, which must not count as a match.
    if (button == kNoButton) return nullptr;
    for (const Binding& b : bindings_) {
        if (b.button == button) return &b;
    }
    return nullptr;
}

bool Bindings::FixedKey(int sdl) {
    // The range covers SDL's four arrow scancodes, which are consecutive: right, left, down, up.
    return sdl == SdlKeyOf('\r') || sdl == SdlKeyOf('\x1b') ||
           (sdl >= SdlKeyOfScancode(79) && sdl <= SdlKeyOfScancode(82));
}

bool Bindings::FixedButton(int button) {
    return button == static_cast<int>(SdlButton::kStart) ||
           (button >= static_cast<int>(SdlButton::kDpadUp) &&
            button <= static_cast<int>(SdlButton::kDpadRight));
}

bool Bindings::SlotFixed(const Binding& b, int slot) {
    // The table's default decides, not the key the slot holds now.
    const int table = slot == 0 ? b.action->sdl : b.action->sdl_also;
    return FixedKey(table);
}

bool Bindings::TakesButton(const Binding& b) {
    return b.action->pad && !FixedButton(static_cast<int>(b.action->pad->button));
}

bool Bindings::SetKey(std::string_view name, int slot, int sdl, std::string_view* lost) {
    if (lost != nullptr) *lost = {};
    Binding* b = Mutable(name);
    // Every refusal comes before the first change, so false means the bindings are as they were.
    if (b == nullptr || slot < 0 || slot >= kKeysPerBinding || SlotFixed(*b, slot)) return false;
    if (sdl != 0 && FixedKey(sdl)) return false;
    auto& keys = b->keys;
    const std::size_t at = static_cast<std::size_t>(slot);
    // With keys {A, B}, putting B in slot 0 empties slot 1 and gives {B, 0}; nothing counts as
    // lost.
    if (sdl != 0 && keys[1 - at] == sdl) {
        keys[1 - at] = 0;  // moved within its own binding
    } else if (const Binding* other = OfKey(sdl); other != nullptr && other != b) {
        // The old owner must give the key up, since OfKey returns its first match and could go on
        // finding that owner.
        Binding& o = *Mutable(other->name());
        for (int& k : o.keys) {
            if (k == sdl) k = 0;
        }
        Compact(o);
        if (lost != nullptr) *lost = o.name();
    }
    keys[at] = sdl;
    Compact(*b);
    return true;
}

bool Bindings::SetButton(std::string_view name, int button, std::string_view* lost) {
    if (lost != nullptr) *lost = {};
    Binding* b = Mutable(name);
    if (b == nullptr || !TakesButton(*b)) return false;
    if (button != kNoButton && (button < 0 || FixedButton(button))) return false;
    // Clearing takes nothing from another binding, because OfButton answers kNoButton with
    // nullptr.
    if (const Binding* other = OfButton(button); other != nullptr && other != b) {
        Mutable(other->name())->button = kNoButton;
        if (lost != nullptr) *lost = other->name();
    }
    b->button = button;
    return true;
}

const Bindings& BindingsInForce() { return InForce(); }

// The one shared object is assigned to, so references from BindingsInForce see the change, but
// Binding pointers taken from it earlier may no longer be valid.
void SetBindingsInForce(const Bindings& bindings) { InForce() = bindings; }

}  // namespace karnea
