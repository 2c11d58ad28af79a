// event_loop.cpp -- the window's events: the window's own keys, the game's keys and mouse,
// the controllers' buttons, the close and the sound channels' ends; ticks on the timer's grid.
#include "app/event_loop.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/signals.hpp"
#include "app/ticks.hpp"
#include "app/window_controls.hpp"
#include "app/window_ports.hpp"
#include "media/asset_media.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_gamepad.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "ui/front_end.hpp"

namespace karnea {
namespace {

// The table of actions spells SDL's keycodes as numbers; these are the ones it uses.
static_assert(SdlKeyOf('\r') == SDLK_RETURN && SdlKeyOfScancode(88) == SDLK_KP_ENTER);
static_assert(SdlKeyOfScancode(80) == SDLK_LEFT && SdlKeyOfScancode(82) == SDLK_UP);
static_assert(SdlKeyOfScancode(79) == SDLK_RIGHT && SdlKeyOfScancode(81) == SDLK_DOWN);
static_assert(SdlKeyOfScancode(58) == SDLK_F1 && SdlKeyOf('\x1b') == SDLK_ESCAPE);
static_assert(SdlKeyOf(' ') == SDLK_SPACE && SdlKeyOf('\t') == SDLK_TAB);
static_assert(SdlKeyOf('z') == SDLK_z && SdlKeyOf('1') == SDLK_1);

int KeyFromSdl(const SDL_Keysym& key) {
    return KeyOfSdl(static_cast<int>(key.sym), (key.mod & KMOD_CTRL) != 0);
}

double NowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

EventLoop::EventLoop(AssetMedia& media, WindowPort& window, WindowControls* controls,
                     SdlGamepads* pads, bool playback)
    : media_(media),
      window_(window),
      notes_(dynamic_cast<RealWindow*>(&window)),
      wait_(notes_ != nullptr ? notes_->sdl().handle() : nullptr),
      controls_(controls),
      pads_(pads),
      playback_(playback) {}

std::string EventLoop::Pad(FrontEnd& fe, int button, bool down) {
    if (!virtual_pad_) {
        virtual_pad_ = std::make_unique<VirtualPad>();
        if (!virtual_pad_->error().empty())
            return "no virtual controller: " + virtual_pad_->error();
        // Wait for its device-added event to open it as a controller.
        for (int i = 0; i < 100 && !pads_opened_; ++i) {
            if (!Pump(fe)) return {};
        }
        if (!pads_opened_) return "the virtual controller was not opened";
    }
    if (!virtual_pad_->Set(button, down))
        return std::string("cannot press the virtual controller: ") + SDL_GetError();
    const int before = pad_events_;
    for (int i = 0; i < 100 && pad_events_ == before; ++i) {
        if (!Pump(fe)) return {};
    }
    if (pad_events_ == before) return "the virtual controller's press did not arrive";
    return {};
}

bool EventLoop::RunTicks(FrontEnd& fe, int n) {
    for (int done = 0; done < n;) {
        if (!Pump(fe)) return false;
        const double now = NowMs();
        if (now >= next_tick_) {
            // Ticks keep to their grid; ticks missed in a stall are dropped, not caught up.
            next_tick_ += kTickMs;
            if (next_tick_ <= now)
                next_tick_ = now + kTickMs - std::fmod(now - next_tick_, kTickMs);
            fe.Tick();
            fe.Repaint();
            ++done;
        }
    }
    return true;
}

void EventLoop::RunForever(FrontEnd& fe) {
    while (RunTicks(fe, 1 << 30)) {
    }
}

bool EventLoop::Pump(FrontEnd& fe) {
    if (QuitSignalled()) return CloseForSignal(fe);
    const double wait = next_tick_ - NowMs();
    SDL_Event e;
    if (!wait_.Next(e, wait > 0 ? static_cast<int>(wait) + 1 : 0)) return true;
    do {
        if (!Handle(fe, e)) return false;
    } while (SDL_PollEvent(&e));
    // A Yes to the quit box closes the window as its close button does.
    if (!playback_ && !closing_ && fe.QuitRequested()) {
        closing_ = true;
        fe.FormClose();
    }
    if (closing_ && fe.OpenMessage() == nullptr) {
        fe.FormDestroy();
        return false;
    }
    fe.Repaint();
    return true;
}

// SIGTERM or SIGINT: the records are saved as at a close, and the window goes without waiting
// for a box to be answered (a failed save is told on stderr as the window closes).
bool EventLoop::CloseForSignal(FrontEnd& fe) {
    if (playback_) return false;
    if (!closing_) {
        closing_ = true;
        fe.FormClose();
    }
    fe.FormDestroy();
    return false;
}

bool EventLoop::TakeWindowKey(FrontEnd& fe, const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
    const SDL_Keycode sym = e.key.keysym.sym;
    const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    // The release of Alt+Enter's Enter is the window's too, whichever key is let go first.
    if (e.type == SDL_KEYUP && enter && alt_enter_down_) {
        alt_enter_down_ = false;
        return true;
    }
    const WindowKey key = WindowKeyFor(sym, e.key.keysym.mod);
    if (key == WindowKey::kNone) return false;
    if (enter) alt_enter_down_ = e.type == SDL_KEYDOWN;
    const bool toggle =
        key == WindowKey::kFullscreen || key == WindowKey::kMute || key == WindowKey::kScreenshot;
    if (controls_ != nullptr && e.type == SDL_KEYDOWN && !(toggle && e.key.repeat != 0)) {
        std::string note = controls_->Do(key, fe);
        if (notes_ != nullptr) notes_->Note(std::move(note));
    }
    return true;
}

// The mouse in game pixels, whatever the scale and the margins around the picture: presses,
// moves and the wheel outside the picture go nowhere; a release there still ends a press,
// on no control.
void EventLoop::Mouse(FrontEnd& fe, const SDL_Event& e) {
    const auto at = [this](int wx, int wy, int& x, int& y) {
        if (notes_ == nullptr) {
            x = wx;
            y = wy;
            return true;
        }
        return notes_->sdl().ToPicture(wx, wy, x, y);
    };
    int x = 0;
    int y = 0;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (at(e.button.x, e.button.y, x, y)) fe.MouseDown(x, y);
            break;
        case SDL_MOUSEBUTTONUP:
            at(e.button.x, e.button.y, x, y);
            fe.MouseUp(x, y);
            break;
        case SDL_MOUSEMOTION:
            if (at(e.motion.x, e.motion.y, x, y)) fe.MouseMove(x, y);
            break;
        case SDL_MOUSEWHEEL:
            if (at(e.wheel.mouseX, e.wheel.mouseY, x, y)) fe.MouseWheel(e.wheel.y);
            break;
        default: break;
    }
}

bool EventLoop::Handle(FrontEnd& fe, const SDL_Event& e) {
    // A new binding being chosen takes the next key or button as it is, bound or not.
    if (!playback_ && fe.CatchingKeys()) {
        if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
            fe.CatchKey(static_cast<int>(e.key.keysym.sym));
            return true;
        }
        if (e.type == SDL_CONTROLLERBUTTONDOWN) {
            ++pad_events_;
            fe.CatchButton(e.cbutton.button);
            return true;
        }
    }
    if (TakeWindowKey(fe, e)) return true;
    // A controller's buttons arrive as the keys they stand for.
    pad_keys_.clear();
    if (pads_ != nullptr && pads_->Handle(e, pad_keys_)) {
        if (e.type == SDL_CONTROLLERDEVICEADDED) pads_opened_ = true;
        // A button arrived, whether or not it is bound to anything.
        if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP) ++pad_events_;
        for (const PadKeyEvent& k : pad_keys_) {
            if (!playback_) pad_router_.Feed(fe, k);
        }
        return true;
    }
    switch (e.type) {
        case SDL_QUIT:
            if (playback_) return false;
            if (!closing_) {
                closing_ = true;
                fe.FormClose();
                // A failed save opens a box: the window stays until it is answered,
                // or until a second close.
                if (fe.OpenMessage() != nullptr) break;
            }
            fe.FormDestroy();
            return false;
        case SDL_KEYDOWN:
            if (playback_) break;
            if (const int k = KeyFromSdl(e.key.keysym)) {
                e.key.repeat != 0 ? fe.KeyRepeat(k) : fe.KeyDown(k);
            }
            break;
        case SDL_KEYUP:
            if (playback_) break;
            if (const int k = KeyFromSdl(e.key.keysym)) fe.KeyUp(k);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            if (!playback_) Mouse(fe, e);
            break;
        default:
            if (e.type == SdlAudio::ChannelFinishedEvent()) {
                media_.sounds().OnChannelFinished(e.user.code);
            }
            break;
    }
    return true;
}

}  // namespace karnea
