// sdl_gamepad.hpp -- game controllers' d-pad, left stick, A, B, Start and Back as held keys
// (what each stands for is the window's choice); controllers come and go while the game runs.
#pragma once

#include <array>
#include <map>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace karnea {

// The controller's inputs the game uses: the arrows, A (kZ), B (kX), Start and Back; kR, kH
// and kP (the X and Y buttons and the right shoulder) open the replay theatre and the table of
// best runs and switch stage practice; kO (the left shoulder) opens the options. Which SDL button
// is which the window's table of actions says; SdlGamepads is given it.
enum class PadKey { kLeft, kUp, kRight, kDown, kZ, kX, kStart, kBack, kR, kH, kP, kO };
constexpr int kPadKeys = 12;

struct PadKeyEvent {
    bool down = false;
    PadKey key = PadKey::kLeft;
    bool operator==(const PadKeyEvent&) const = default;
};

// One controller's held inputs turned into key presses and releases. A key is held while any
// of its sources holds it (the d-pad's Left and the stick pushed left are one Left), so a
// release comes only when the last source lets go. No SDL here: the adapter below feeds it.
class PadKeys {
public:
    enum Source { kButton = 0, kStick = 1 };
    // The stick counts as pushed beyond this (of 32767), and as let go below half of it.
    static constexpr int kStickOn = 16000;
    static constexpr int kStickOff = 8000;

    void Set(PadKey key, Source source, bool held, std::vector<PadKeyEvent>& out);
    // Stick axis: x (horizontal) or y, value -32768..32767 (y grows downwards).
    void Axis(bool x, int value, std::vector<PadKeyEvent>& out);
    // Releases everything held (the controller was unplugged).
    void ReleaseAll(std::vector<PadKeyEvent>& out);

private:
    std::array<std::array<bool, 2>, kPadKeys> held_{};
};

inline void PadKeys::Set(PadKey key, Source source, bool held, std::vector<PadKeyEvent>& out) {
    auto& h = held_[static_cast<std::size_t>(key)];
    const bool was = h[0] || h[1];
    h[static_cast<std::size_t>(source)] = held;
    const bool now = h[0] || h[1];
    if (was != now) out.push_back({now, key});
}

inline void PadKeys::Axis(bool x, int value, std::vector<PadKeyEvent>& out) {
    const PadKey low = x ? PadKey::kLeft : PadKey::kUp;
    const PadKey high = x ? PadKey::kRight : PadKey::kDown;
    const auto held = [&](PadKey k) { return held_[static_cast<std::size_t>(k)][kStick]; };
    // Hysteresis: a stick resting near the threshold does not chatter.
    const bool low_on = held(low) ? value < -kStickOff : value < -kStickOn;
    const bool high_on = held(high) ? value > kStickOff : value > kStickOn;
    // Releases first: a stick swung straight across lets go of one side, then presses the other.
    if (!low_on) Set(low, kStick, false, out);
    if (!high_on) Set(high, kStick, false, out);
    if (low_on) Set(low, kStick, true, out);
    if (high_on) Set(high, kStick, true, out);
}

inline void PadKeys::ReleaseAll(std::vector<PadKeyEvent>& out) {
    for (int k = 0; k < kPadKeys; ++k) {
        Set(static_cast<PadKey>(k), kButton, false, out);
        Set(static_cast<PadKey>(k), kStick, false, out);
    }
}

class SdlGamepads {
public:
    // Which input an SDL controller button is (false: one the game does not use).
    using ButtonMap = bool (*)(int button, PadKey& key);
    // Opens the controllers already plugged in; without the subsystem it does nothing.
    explicit SdlGamepads(ButtonMap buttons);
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;
    // A controller event (plug, unplug, button, axis) as key events; false for other events.
    bool Handle(const SDL_Event& e, std::vector<PadKeyEvent>& out);

private:
    void Open(int device_index);
    ButtonMap buttons_;
    bool ok_ = false;
    std::map<int, _SDL_GameController*> pads_;  // by joystick instance id
    std::map<int, PadKeys> keys_;
};

}  // namespace karnea
