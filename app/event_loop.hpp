// event_loop.hpp -- the window's event loop: keys, mouse, controllers and the close, between
// ticks on the timer's grid.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "app/virtual_pad.hpp"
#include "platform/sdl/event_wait.hpp"
#include "ui/pad_router.hpp"
#include "ui/scenario.hpp"

namespace karnea {

class AssetMedia;
class FrontEnd;
class RealWindow;
class WindowControls;
class WindowPort;

// The window's event loop: waits for events until the next tick is due, then ticks. A late
// tick is one tick: there is no catching up.
class EventLoop final : public TickSource {
public:
    // playback: the window shows a replay; the player's keys and mouse do not reach the game,
    // and closing it writes nothing.
    EventLoop(AssetMedia& media, WindowPort& window, WindowControls* controls, SdlGamepads* pads,
              bool playback = false);

    // A script's pad press: on a virtual controller, then the events run until it arrived.
    std::string Pad(FrontEnd& fe, int button, bool down) override;
    bool RunTicks(FrontEnd& fe, int n) override;
    // Runs until the window closes.
    void RunForever(FrontEnd& fe);

private:
    // Handles the events that arrive before the next tick; false once the window closed.
    bool Pump(FrontEnd& fe);
    bool CloseForSignal(FrontEnd& fe);
    // The window's own keys go no further: the game's key handler never sees them.
    bool TakeWindowKey(FrontEnd& fe, const SDL_Event& e);
    bool Handle(FrontEnd& fe, const SDL_Event& e);
    void Mouse(FrontEnd& fe, const SDL_Event& e);

    AssetMedia& media_;
    WindowPort& window_;
    RealWindow* notes_ = nullptr;  // shows the window keys' notes
    EventWait wait_;
    WindowControls* controls_ = nullptr;
    SdlGamepads* pads_ = nullptr;
    std::vector<PadKeyEvent> pad_keys_;
    PadRouter pad_router_;
    std::unique_ptr<VirtualPad> virtual_pad_;  // made by the first pad line of a script
    bool pads_opened_ = false;
    int pad_events_ = 0;
    bool playback_ = false;
    bool alt_enter_down_ = false;
    double next_tick_ = 0.0;
    bool closing_ = false;  // the close handler ran; waiting for its message box
};

}  // namespace karnea
