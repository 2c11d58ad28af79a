// virtual_pad.hpp -- a controller made by SDL inside the program, for scripts that press a
// pad's buttons in a real window: its presses arrive as any plugged-in controller's do.
#pragma once

#include <string>

#include "platform/sdl/sdl_gamepad.hpp"

struct _SDL_Joystick;

namespace karnea {

class VirtualPad {
public:
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    // Empty when the controller is attached, else SDL's reason.
    const std::string& error() const { return error_; }
    // Presses or lets go of a button by SDL's number.
    bool Set(int button, bool down);

private:
    bool subsystem_ = false;
    int device_ = -1;
    _SDL_Joystick* joystick_ = nullptr;
    std::string error_;
};

}  // namespace karnea
