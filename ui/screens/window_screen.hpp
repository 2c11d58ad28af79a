// window_screen.hpp -- what every screen and box the window lays over the game (or in place of
// it) has in common: the front end keeps them on a stack, the newest on top. The top one takes
// the input first; every open one draws, oldest first.
#pragma once

#include "platform/canvas.hpp"

namespace karnea {

class FrontEnd;
enum class PadKey;

class WindowScreen {
public:
    virtual ~WindowScreen() = default;

    // On the front end's stack. FrontEnd::Open or Keep puts a screen there; Close takes it off
    // once the handler that closed it has returned, so a screen may close itself from any
    // handler.
    bool open() const { return open_; }
    void Close() { open_ = false; }

    // A screen beside the game (the replay theatre, the table of best runs, a watched replay,
    // the title's labels): the game's recorder never hears the input it takes.
    virtual bool BesideGame() const { return false; }
    // It draws the whole window in place of the game: while it is open the game neither ticks
    // nor sees any input, and the screens under it are not drawn.
    virtual bool Covers() const { return false; }
    // A box: while it shows, every key and click is its own (taken or dropped).
    virtual bool TakesAllInput() const { return false; }
    // The game waits while it shows, as if paused (the help, the quit box).
    virtual bool HoldsGame() const { return false; }

    // Input. Each returns true when the screen took it; the front end offers what is not taken
    // to the screen under it and, at the bottom of the stack, to the game.
    virtual bool Key(FrontEnd&, int /*key*/) { return false; }
    // A controller button, before it becomes a key: true when the screen decided, with `key` the
    // key to press (0: none, the screen having acted itself). `key` comes in as the table's.
    virtual bool Pad(FrontEnd&, PadKey /*button*/, int& /*key*/) { return false; }
    virtual bool MouseDown(FrontEnd&, int /*x*/, int /*y*/) { return false; }
    virtual bool MouseMove(FrontEnd&, int /*x*/, int /*y*/) { return false; }
    // steps > 0: away from the player (up a list).
    virtual bool Wheel(FrontEnd&, int /*steps*/) { return false; }

    // A timer tick: before the game's own, or in its place while the screen covers the window.
    virtual void Tick(FrontEnd&) {}
    // Draws over what is under it (all of the window when it covers).
    virtual void Draw(FrontEnd&, Canvas&) {}
    // The front end whose game the window shows while this covers it (a replay), or nullptr.
    virtual FrontEnd* Shown() { return nullptr; }

private:
    friend class FrontEnd;
    bool open_ = false;
};

}  // namespace karnea
