// overlay.hpp -- a screen of the window that is not the game's own: it takes over the window
// (ticks, input, drawing) while it is open, and the game and its replay recorder never see it.
#pragma once

#include "platform/canvas.hpp"

namespace karnea {

class FrontEnd;

class Overlay {
public:
    virtual ~Overlay() = default;
    // True while the overlay holds the window.
    virtual bool Active() const = 0;
    // Input on the game's own screens before the game sees it (no message box open): true
    // when the overlay took it, having opened itself.
    virtual bool TakeKey(FrontEnd& fe, int key) = 0;
    virtual bool TakeClick(FrontEnd& fe, int x, int y) = 0;
    // While active: the timer tick and the input.
    virtual void Tick() = 0;
    virtual void KeyDown(int key) = 0;
    virtual void MouseDown(int x, int y) = 0;
    virtual void MouseMove(int x, int y) = 0;
    virtual void Wheel(int steps) = 0;  // > 0: away from the player (up the list)
    // Draws onto the window: all of it while active, else what it adds to the game's screens.
    virtual void Draw(FrontEnd& fe, Canvas& client) = 0;
    // The front end whose game the window shows while active (a replay), or nullptr.
    virtual FrontEnd* Shown() = 0;
};

}  // namespace karnea
