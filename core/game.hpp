// game.hpp -- the game context: state, surfaces, and the window, media and host it talks to.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/game_state.hpp"
#include "core/screen.hpp"
#include "media/media.hpp"
#include "platform/canvas.hpp"
#include "platform/clock.hpp"

namespace karnea {

constexpr int kFieldWidth = 300;
constexpr int kFieldHeight = 400;

// The play field and its two hidden layers, composited by OR.
struct Surfaces {
    Canvas cg;    // the play field shown in the window: stars, cat, enemies, items, shots
    Canvas bak;   // the effects and texts, ORed into cg before the bullets are drawn
    Canvas bak2;  // most of the bullets, ORed into cg last
};

enum class MessageButtons { kOk, kYesNo };
enum class MessageAnswer { kOk, kYes, kNo };

// What the game asks of the window around it.
class Host {
public:
    virtual ~Host() = default;
    // Presents the window now (used inside a frame by the zoom wipes).
    virtual void Repaint() = 0;
    // Waits inside a frame; the headless runner does not wait.
    virtual void Sleep(int ms) = 0;
    // Opens a modal message box drawn in the window. Ticks go on while it is open; `then`
    // runs once it has been answered.
    virtual void ShowMessage(std::string text, MessageButtons buttons,
                             std::function<void(MessageAnswer)> then) = 0;
};

struct Game {
    Game(Screen& screen, Media& m, Host& h, Clock& c) : ui(screen), media(m), host(h), clock(c) {}

    GameState st;
    Surfaces sf;
    Screen& ui;
    Media& media;
    Host& host;
    Clock& clock;
};

}  // namespace karnea
