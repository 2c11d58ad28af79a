// main.cpp -- the game's program: the window and its event loop, or the headless runner.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "media/asset_media.hpp"
#include "platform/font.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_bmp.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "ui/front_end.hpp"
#include "ui/scenario.hpp"

namespace karnea {
namespace {

constexpr const char* kCaption = "カルネア6 ver1.2";
constexpr double kTickMs = 62.5;  // a 50 ms timer on a 15.625 ms clock
constexpr int kMixerChannels = 5;

struct Options {
    bool headless = false;
    std::string script;
    std::string root;
    std::optional<std::uint64_t> seed;
};

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

bool ParseOptions(int argc, char** argv, Options& opt) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--headless") {
            opt.headless = true;
        } else if (a == "--script" && has_value) {
            opt.script = argv[++i];
        } else if (a == "--root" && has_value) {
            opt.root = argv[++i];
        } else if (a == "--seed" && has_value) {
            char* end = nullptr;
            const char* text = argv[++i];
            opt.seed = std::strtoull(text, &end, 10);
            if (*text == '\0' || *end != '\0') return false;
        } else {
            return false;
        }
    }
    return !opt.headless || !opt.script.empty();
}

int KeyFromSdl(SDL_Keycode k) {
    switch (k) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return kKeyEnter;
        case SDLK_SPACE: return kKeySpace;
        case SDLK_LEFT: return kKeyLeft;
        case SDLK_UP: return kKeyUp;
        case SDLK_RIGHT: return kKeyRight;
        case SDLK_DOWN: return kKeyDown;
        case SDLK_x: return kKeyX;
        case SDLK_z: return kKeyZ;
        case SDLK_ESCAPE: return kKeyEscape;
        default: return 0;
    }
}

class NullWindow final : public WindowPort {
public:
    void Present(const Canvas&) override {}
    void Sleep(int) override {}
};

class RealWindow final : public WindowPort {
public:
    explicit RealWindow(SdlWindow& w) : window_(w) {}
    void Present(const Canvas& c) override { window_.Present(c); }
    void Sleep(int ms) override { SDL_Delay(static_cast<Uint32>(ms)); }

private:
    SdlWindow& window_;
};

// Headless: each tick moves the virtual clock by one tick period.
class VirtualTicks final : public TickSource {
public:
    explicit VirtualTicks(VirtualClock& c) : clock_(c) {}
    bool RunTicks(FrontEnd& fe, int n) override {
        for (int i = 0; i < n; ++i) {
            clock_.AdvanceMs(kTickMs);
            fe.Tick();
        }
        return true;
    }

private:
    VirtualClock& clock_;
};

// The window's event loop: waits for events until the next tick is due, then ticks. A late
// tick is one tick: there is no catching up.
class EventLoop final : public TickSource {
public:
    EventLoop(AssetMedia& media, WindowPort& window) : media_(media), window_(window) {}

    bool RunTicks(FrontEnd& fe, int n) override {
        for (int done = 0; done < n;) {
            if (!Pump(fe)) return false;
            const double now = NowMs();
            if (now >= next_tick_) {
                next_tick_ = std::max(next_tick_ + kTickMs, now);
                fe.Tick();
                window_.Present(fe.Render());
                ++done;
            }
        }
        return true;
    }
    // Runs until the window closes.
    void RunForever(FrontEnd& fe) {
        while (RunTicks(fe, 1 << 30)) {
        }
    }

private:
    static double NowMs() {
        return std::chrono::duration<double, std::milli>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    // Handles the events that arrive before the next tick; false once the window closed.
    bool Pump(FrontEnd& fe) {
        const double wait = next_tick_ - NowMs();
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, wait > 0 ? static_cast<int>(wait) + 1 : 0)) return true;
        do {
            if (!Handle(fe, e)) return false;
        } while (SDL_PollEvent(&e));
        if (closing_ && fe.OpenMessage() == nullptr) {
            fe.FormDestroy();
            return false;
        }
        window_.Present(fe.Render());
        return true;
    }

    bool Handle(FrontEnd& fe, const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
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
                if (const int k = KeyFromSdl(e.key.keysym.sym)) fe.KeyDown(k);
                break;
            case SDL_KEYUP:
                if (const int k = KeyFromSdl(e.key.keysym.sym)) fe.KeyUp(k);
                break;
            case SDL_MOUSEBUTTONDOWN: fe.MouseDown(e.button.x, e.button.y); break;
            case SDL_MOUSEBUTTONUP: fe.MouseUp(e.button.x, e.button.y); break;
            case SDL_MOUSEMOTION: fe.MouseMove(e.motion.x, e.motion.y); break;
            default:
                if (e.type == SdlAudio::ChannelFinishedEvent()) {
                    media_.sounds().OnChannelFinished(e.user.code);
                }
                break;
        }
        return true;
    }

    AssetMedia& media_;
    WindowPort& window_;
    double next_tick_ = 0.0;
    bool closing_ = false;  // the close handler ran; waiting for its message box
};

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(
        std::chrono::system_clock::now().time_since_epoch().count());
}

int Run(const Options& opt) {
    const std::filesystem::path exe_dir = ExecutableDir();
    const std::string root = opt.root.empty() ? exe_dir.string() : opt.root;

    std::string script;
    if (!opt.script.empty()) {
        std::ifstream in(opt.script, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "karnea6: cannot read the script %s\n", opt.script.c_str());
            return 2;
        }
        std::ostringstream text;
        text << in.rdbuf();
        script = text.str();
    }

    if (opt.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "karnea6: SDL could not start: %s\n", SDL_GetError());
        return 1;
    }
    std::unique_ptr<SdlWindow> sdl_window;
    if (!opt.headless) {
        std::string error;
        sdl_window = SdlWindow::Open(kCaption, kWindowWidth, kWindowHeight, error);
        if (!sdl_window) {
            std::fprintf(stderr,
                         "karnea6: no display to open the game window on (%s); run it on a "
                         "desktop session, or use --headless with --script.\n",
                         error.c_str());
            SDL_Quit();
            return 1;
        }
    }

    FontLibrary fonts((exe_dir / "fonts" / "ipagp.ttf").string(),
                      (exe_dir / "fonts" / "ipag.ttf").string());
    SdlAudio audio(kMixerChannels, (exe_dir / "soundfont" / "TimGM6mb.sf2").string());
    AssetMedia media(root, audio.mixer(), audio.midi(), LoadBmp);
    SteadyClock steady;
    VirtualClock virtual_clock;
    NullWindow null_window;
    std::unique_ptr<RealWindow> real_window;
    if (sdl_window) real_window = std::make_unique<RealWindow>(*sdl_window);
    WindowPort& port = real_window ? static_cast<WindowPort&>(*real_window) : null_window;
    Clock& clock = opt.headless ? static_cast<Clock&>(virtual_clock) : steady;

    auto fe = std::make_unique<FrontEnd>(root, media, clock, &fonts, port);
    fe->FormCreate(opt.seed.value_or(ClockSeed()));

    int status = 0;
    if (opt.headless) {
        VirtualTicks ticks(virtual_clock);
        const ScenarioResult r = RunScenario(*fe, ticks, script);
        if (!r.ok) {
            std::fprintf(stderr, "%s:%d: %s\n", opt.script.c_str(), r.line, r.message.c_str());
            status = 2;
        }
    } else {
        EventLoop loop(media, port);
        port.Present(fe->Render());
        if (!script.empty()) {
            const ScenarioResult r = RunScenario(*fe, loop, script);
            if (!r.ok) {
                std::fprintf(stderr, "%s:%d: %s\n", opt.script.c_str(), r.line,
                             r.message.c_str());
                status = 2;
            }
        } else {
            loop.RunForever(*fe);
        }
    }
    fe.reset();
    sdl_window.reset();
    SDL_Quit();
    return status;
}

}  // namespace
}  // namespace karnea

int main(int argc, char** argv) {
    karnea::Options opt;
    if (!karnea::ParseOptions(argc, argv, opt)) {
        std::fprintf(stderr,
                     "usage: karnea6 [--headless] [--script FILE] [--root DIR] [--seed N]\n"
                     "  --headless needs --script\n");
        return 2;
    }
    return karnea::Run(opt);
}
