// virtual_pad.cpp -- SDL's virtual joystick with the standard controller layout.
#include "app/virtual_pad.hpp"

#include <SDL.h>

namespace karnea {

namespace {

// Attaches a controller made by SDL itself and presses its buttons from code. The constructor
// starts the subsystem, attaches the device and opens it, stopping at the first step that fails
// with SDL's reason in error_. The destructor undoes only the steps that succeeded, in reverse
// order. Set maps a PadKey to SDL's button through ButtonOf and reports false while no joystick is
// open.
SDL_GameControllerButton ButtonOf(PadKey key) {
    switch (key) {
        case PadKey::kLeft: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        case PadKey::kUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
        case PadKey::kRight: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        case PadKey::kDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        case PadKey::kZ: return SDL_CONTROLLER_BUTTON_A;
        case PadKey::kX: return SDL_CONTROLLER_BUTTON_B;
        case PadKey::kStart: return SDL_CONTROLLER_BUTTON_START;
        case PadKey::kBack: return SDL_CONTROLLER_BUTTON_BACK;
        case PadKey::kR: return SDL_CONTROLLER_BUTTON_X;
        case PadKey::kH: return SDL_CONTROLLER_BUTTON_Y;
        case PadKey::kP: return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    }
    return SDL_CONTROLLER_BUTTON_INVALID;
}

}  // namespace

VirtualPad::VirtualPad() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error_ = SDL_GetError();
        return;
    }
    // Set only after a successful start, because SDL counts these starts and the destructor's quit
    // must match exactly one of them.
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

VirtualPad::~VirtualPad() {
    if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool VirtualPad::Set(PadKey key, bool down) {
    if (joystick_ == nullptr) return false;
    // SDL only stores the state here; the press shows up at its next joystick update, which
    // pumping events normally brings about.
    return SDL_JoystickSetVirtualButton(joystick_, ButtonOf(key), down ? 1 : 0) == 0;
}

}  // namespace karnea
