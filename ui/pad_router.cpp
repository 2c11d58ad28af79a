// pad_router.cpp -- a controller's buttons by what the window shows.
#include "ui/pad_router.hpp"

#include "ui/actions.hpp"
#include "ui/front_end.hpp"
#include "ui/state_notes.hpp"

namespace karnea {

void PadRouter::Feed(FrontEnd& fe, const PadKeyEvent& e) {
    int& held = held_[static_cast<std::size_t>(e.key)];
    if (!e.down) {
        if (held != 0) fe.KeyUp(held);
        held = 0;
        return;
    }
    if (held != 0) return;      // already down
    int key = KeyOfPad(e.key);  // what the table says; Z, X and Start by the screen
    WindowScreen* top = fe.TopScreen();
    if (top == nullptr || !top->Pad(fe, e.key, key)) {
        switch (e.key) {
            case PadKey::kZ: key = kKeyZ; break;
            case PadKey::kX: key = kKeyX; break;
            case PadKey::kStart: key = RunScreenShowing(fe.screen()) ? kKeySpace : kKeyEnter; break;
            default: break;
        }
    }
    if (key == 0) return;
    held = key;
    fe.KeyDown(key);
}

}  // namespace karnea
