// screen.cpp -- control lookup, visibility through parents, and gauge clamping.
#include "core/screen.hpp"

#include <algorithm>

namespace karnea {

namespace {

// Expands the control list into a compile-time table in which each entry's index equals its Ctl
// value, then copies that table into every new Screen. Name lookups read the table directly, while
// visibility and window position come from walking parent links until Ctl::None.
struct ControlInfo {
    std::string_view name;
    ControlKind kind;
    Ctl parent;
};

constexpr std::array<ControlInfo, kControlCount> kControlInfo{{
#define KARNEA_CTL_INFO(name, script_name, kind, parent) \
    {#script_name, ControlKind::kind, Ctl::parent},
    KARNEA_CONTROLS(KARNEA_CTL_INFO)
#undef KARNEA_CTL_INFO
}};

}  // namespace

Screen::Screen() {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        controls_[i].name = kControlInfo[i].name;
        controls_[i].kind = kControlInfo[i].kind;
        controls_[i].parent = kControlInfo[i].parent;
    }
}

Ctl Screen::Find(std::string_view name) {
    for (std::size_t i = 0; i < kControlInfo.size(); ++i) {
        if (kControlInfo[i].name == name) return static_cast<Ctl>(i);
    }
    return Ctl::None;
}

std::string_view Screen::Name(Ctl id) {
    // None is numerically kControlCount, one past the table's last entry, so it must not reach the
    // index below.
    if (id == Ctl::None) return {};
    return kControlInfo[static_cast<std::size_t>(id)].name;
}

bool Screen::Showing(Ctl id) const {
    for (Ctl c = id; c != Ctl::None; c = (*this)[c].parent) {
        if (!(*this)[c].visible) return false;
    }
    return true;
}

void Screen::SetGaugePosition(Ctl id, int value) {
    Control& g = (*this)[id];
    // std::clamp requires its lower bound not to exceed the upper, so a max below min is raised to
    // min: with min 0 and max -5, any value gives 0.
    g.position = std::clamp(value, g.min, std::max(g.min, g.max));
}

void Screen::SetGaugeMax(Ctl id, int max) {
    Control& g = (*this)[id];
    g.max = max;
    g.position = std::clamp(g.position, g.min, std::max(g.min, g.max));
}

void Screen::WindowOrigin(Ctl id, int& x, int& y) const {
    x = 0;
    y = 0;
    for (Ctl c = id; c != Ctl::None; c = (*this)[c].parent) {
        x += (*this)[c].left;
        y += (*this)[c].top;
    }
}

}  // namespace karnea
