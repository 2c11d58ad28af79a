// virtual_pad.cpp -- SDL's virtual joystick with the standard controller layout.
#include "app/virtual_pad.hpp"

#include <SDL.h>

#include "ui/actions.hpp"

namespace karnea {

// The action table numbers the controller's buttons as SDL does.
static_assert(static_cast<int>(SdlButton::kA) == SDL_CONTROLLER_BUTTON_A &&
              static_cast<int>(SdlButton::kB) == SDL_CONTROLLER_BUTTON_B &&
              static_cast<int>(SdlButton::kX) == SDL_CONTROLLER_BUTTON_X &&
              static_cast<int>(SdlButton::kY) == SDL_CONTROLLER_BUTTON_Y &&
              static_cast<int>(SdlButton::kBack) == SDL_CONTROLLER_BUTTON_BACK &&
              static_cast<int>(SdlButton::kStart) == SDL_CONTROLLER_BUTTON_START &&
              static_cast<int>(SdlButton::kLeftShoulder) == SDL_CONTROLLER_BUTTON_LEFTSHOULDER &&
              static_cast<int>(SdlButton::kRightShoulder) == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER &&
              static_cast<int>(SdlButton::kDpadUp) == SDL_CONTROLLER_BUTTON_DPAD_UP &&
              static_cast<int>(SdlButton::kDpadDown) == SDL_CONTROLLER_BUTTON_DPAD_DOWN &&
              static_cast<int>(SdlButton::kDpadLeft) == SDL_CONTROLLER_BUTTON_DPAD_LEFT &&
              static_cast<int>(SdlButton::kDpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);

// Sets up in three steps: the subsystem, the virtual device, then an open handle to it. A step
// that fails stores SDL's reason and leaves the later members at their initial values, so the
// object can still be destroyed and Set returns false.
VirtualPad::VirtualPad() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error_ = SDL_GetError();
        return;
    }
    // Recorded at once, so that the destructor balances this init even when attaching fails.
    subsystem_ = true;
    // A virtual game controller's buttons are numbered as SDL's controller buttons.
    device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device_ < 0) {
        error_ = SDL_GetError();
        return;
    }
    joystick_ = SDL_JoystickOpen(device_);
    if (joystick_ == nullptr) error_ = SDL_GetError();
}

// Undoes the steps in reverse, each only if it succeeded: the handle is closed before its device
// is detached, and the subsystem goes last.
VirtualPad::~VirtualPad() {
    if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool VirtualPad::Set(int button, bool down) {
    // The device was attached with SDL_CONTROLLER_BUTTON_MAX buttons, so valid numbers run from 0
    // to one below that.
    if (joystick_ == nullptr || button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return false;
    // SDL picks the new state up at its next joystick update, so a press let go of before then can
    // pass unseen.
    return SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0) == 0;
}

}  // namespace karnea
