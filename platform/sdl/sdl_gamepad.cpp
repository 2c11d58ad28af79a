// sdl_gamepad.cpp -- SDL GameController events turned into the game's key presses.
#include "platform/sdl/sdl_gamepad.hpp"

#include <SDL.h>

namespace karnea {

SdlGamepads::SdlGamepads(ButtonMap buttons) : buttons_(buttons) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    // Remembers that the subsystem was started, so the destructor quits it only then.
    ok_ = true;
    // The plugged-in controllers arrive as SDL_CONTROLLERDEVICEADDED events too.
}

SdlGamepads::~SdlGamepads() {
    // Closed before the subsystem quits, since the handles belong to it.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (ok_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The index is only a place in SDL's current device list; the instance id read below stays with
// the controller, and later events carry it.
void SdlGamepads::Open(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(device_index);
    if (pad == nullptr) return;
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads_.count(id) != 0) {
        SDL_GameControllerClose(pad);  // already open; the open above only added a reference
        return;
    }
    pads_[id] = pad;
}

bool SdlGamepads::Handle(const SDL_Event& e, std::vector<PadKeyEvent>& out) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            const int id = e.cdevice.which;
            // Releases go out before the state is dropped, or keys held at unplugging would stay
            // down in the game. With no earlier input this makes an empty entry and emits nothing.
            keys_[id].ReleaseAll(out);
            keys_.erase(id);
            if (const auto it = pads_.find(id); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadKey key{};
            if (buttons_(e.cbutton.button, key)) {
                // Emits only when the key's combined state changes: A pressed twice without a
                // release gives one event.
                keys_[e.cbutton.which].Set(key, PadKeys::kButton,
                                           e.type == SDL_CONTROLLERBUTTONDOWN, out);
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            // Other axes are consumed without a key event. On the left stick, 12000 presses
            // nothing new, but keeps an already held Right down.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                keys_[e.caxis.which].Axis(e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX, e.caxis.value,
                                          out);
            }
            return true;
        default: return false;
    }
}

}  // namespace karnea
