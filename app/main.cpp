// main.cpp -- the game's program: the window and its event loop, or the headless runner.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/data_folders.hpp"
#include "app/replay.hpp"
#include "app/signals.hpp"
#include "app/startup_report.hpp"
#include "app/window_extras.hpp"
#include "media/asset_media.hpp"
#include "platform/font.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_bmp.hpp"
#include "platform/sdl/sdl_gamepad.hpp"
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
    std::string replay;  // play this replay back
    std::string record;  // also write the run's replay here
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
        } else if (a == "--replay" && has_value) {
            opt.replay = argv[++i];
        } else if (a == "--record" && has_value) {
            opt.record = argv[++i];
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
    if (!opt.replay.empty()) {
        // A playback is its own input: no script, no seed of its own, nothing recorded.
        return opt.script.empty() && !opt.seed && opt.record.empty();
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

int KeyFromPad(PadKey k) {
    switch (k) {
        case PadKey::kLeft: return kKeyLeft;
        case PadKey::kUp: return kKeyUp;
        case PadKey::kRight: return kKeyRight;
        case PadKey::kDown: return kKeyDown;
        case PadKey::kZ: return kKeyZ;
        case PadKey::kX: return kKeyX;
        case PadKey::kSpace: return kKeySpace;
        case PadKey::kEnter: return kKeyEnter;
    }
    return 0;
}

class NullWindow final : public WindowPort {
public:
    void Present(const Canvas&) override {}
    void Sleep(int) override {}
};

class RealWindow final : public WindowPort {
public:
    RealWindow(SdlWindow& w, std::optional<StartupReport> report)
        : window_(w), report_(std::move(report)) {}
    void Present(const Canvas& c) override {
        window_.Present(c);
        if (report_) report_->FirstFramePresented();
    }
    void Sleep(int ms) override { SDL_Delay(static_cast<Uint32>(ms)); }

private:
    SdlWindow& window_;
    std::optional<StartupReport> report_;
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

// Headless playback: the replay moves its own clock.
class BareTicks final : public TickSource {
public:
    bool RunTicks(FrontEnd& fe, int n) override {
        for (int i = 0; i < n; ++i) fe.Tick();
        return true;
    }
};

// The window's event loop: waits for events until the next tick is due, then ticks. A late
// tick is one tick: there is no catching up.
class EventLoop final : public TickSource {
public:
    // playback: the window shows a replay; the player's keys and mouse do not reach the game,
    // and closing it writes nothing.
    EventLoop(AssetMedia& media, WindowPort& window, WindowExtras* extras, SdlGamepads* pads,
              bool playback = false)
        : media_(media), window_(window), extras_(extras), pads_(pads), playback_(playback) {}

    bool RunTicks(FrontEnd& fe, int n) override {
        for (int done = 0; done < n;) {
            if (!Pump(fe)) return false;
            const double now = NowMs();
            if (now >= next_tick_) {
                // Ticks keep to their grid; ticks missed in a stall are dropped, not caught up.
                next_tick_ += kTickMs;
                if (next_tick_ <= now) next_tick_ = now + kTickMs - std::fmod(now - next_tick_, kTickMs);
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
        if (QuitSignalled()) return CloseForSignal(fe);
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

    // SIGTERM or SIGINT: the records are saved as at a close, and the window goes without
    // waiting for a box to be answered; what a box would have said goes to stderr.
    bool CloseForSignal(FrontEnd& fe) {
        if (playback_) return false;
        if (!closing_) {
            closing_ = true;
            fe.FormClose();
        }
        if (const MessageBox* box = fe.OpenMessage()) {
            std::fprintf(stderr, "karnea6: %s\n", box->text.c_str());
        }
        fe.FormDestroy();
        return false;
    }

    // The window's own keys go no further: the game's key handler never sees them.
    bool TakeExtraKey(FrontEnd& fe, const SDL_Event& e) {
        if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
        const SDL_Keycode sym = e.key.keysym.sym;
        const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
        // The release of Alt+Enter's Enter is the window's too, whichever key is let go first.
        if (e.type == SDL_KEYUP && enter && alt_enter_down_) {
            alt_enter_down_ = false;
            return true;
        }
        const ExtraKey key = ExtraKeyFor(sym, e.key.keysym.mod);
        if (key == ExtraKey::kNone) return false;
        if (enter) alt_enter_down_ = e.type == SDL_KEYDOWN;
        const bool toggle = key == ExtraKey::kFullscreen || key == ExtraKey::kMute ||
                            key == ExtraKey::kScreenshot;
        if (extras_ != nullptr && e.type == SDL_KEYDOWN && !(toggle && e.key.repeat != 0)) {
            extras_->Do(key, fe);
        }
        return true;
    }

    bool Handle(FrontEnd& fe, const SDL_Event& e) {
        if (TakeExtraKey(fe, e)) return true;
        // A controller's buttons arrive as the keys they stand for.
        pad_keys_.clear();
        if (pads_ != nullptr && pads_->Handle(e, pad_keys_)) {
            for (const PadKeyEvent& k : pad_keys_) {
                if (playback_) continue;
                if (k.down) {
                    fe.KeyDown(KeyFromPad(k.key));
                } else {
                    fe.KeyUp(KeyFromPad(k.key));
                }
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
                if (const int k = KeyFromSdl(e.key.keysym.sym)) fe.KeyDown(k);
                break;
            case SDL_KEYUP:
                if (playback_) break;
                if (const int k = KeyFromSdl(e.key.keysym.sym)) fe.KeyUp(k);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (!playback_) fe.MouseDown(e.button.x, e.button.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (!playback_) fe.MouseUp(e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (!playback_) fe.MouseMove(e.motion.x, e.motion.y);
                break;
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
    WindowExtras* extras_ = nullptr;
    SdlGamepads* pads_ = nullptr;
    std::vector<PadKeyEvent> pad_keys_;
    bool playback_ = false;
    bool alt_enter_down_ = false;
    double next_tick_ = 0.0;
    bool closing_ = false;  // the close handler ran; waiting for its message box
};

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(
        std::chrono::system_clock::now().time_since_epoch().count());
}

bool ReadWhole(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Writes through a temporary file, so a cut-short write never leaves half a replay.
bool WriteWhole(const std::filesystem::path& path, const std::string& text) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << text;
        if (!out.flush()) return false;
    }
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

int ReportPlayback(const std::string& file, const PlaybackResult& r) {
    using S = PlaybackResult::Status;
    switch (r.status) {
        case S::kMatched:
            std::printf("karnea6: replay %s matched to its end (tick %lld)\n", file.c_str(), r.tick);
            return 0;
        case S::kStopped:
            std::printf("karnea6: replay %s stopped at tick %lld\n", file.c_str(), r.tick);
            return 0;
        case S::kBadRecords:
            std::fprintf(stderr, "karnea6: replay %s: %s\n", file.c_str(), r.error.c_str());
            return 2;
        case S::kDiffers:
            std::fprintf(stderr,
                         "karnea6: replay %s went out of step at tick %lld: the state's check "
                         "value is %016llx, the recording has %016llx\n",
                         file.c_str(), r.tick, static_cast<unsigned long long>(r.replayed),
                         static_cast<unsigned long long>(r.recorded));
            return 3;
    }
    return 3;
}

int Run(const Options& opt) {
    const std::filesystem::path game_dir = GameFolder(ExecutableDir());
    const std::string assets = opt.root.empty() ? game_dir.string() : opt.root;
    // The records and the player's other files: the game folder, or the player's own when the
    // game folder is read-only (an installed game). A folder given by --root is used as it is.
    std::string root_error;
    const std::string root = opt.root.empty() ? PlayerFolder(game_dir, root_error).string() : opt.root;
    if (root.empty()) {
        std::fprintf(stderr, "karnea6: nowhere to keep the records: %s\n", root_error.c_str());
        return 1;
    }

    std::string script;
    if (!opt.script.empty() && !ReadWhole(opt.script, script)) {
        std::fprintf(stderr, "karnea6: cannot read the script %s\n", opt.script.c_str());
        return 2;
    }
    const bool playback = !opt.replay.empty();
    Replay replay;
    if (playback) {
        std::string text;
        std::string error;
        if (!ReadWhole(opt.replay, text)) {
            std::fprintf(stderr, "karnea6: cannot read the replay %s\n", opt.replay.c_str());
            return 2;
        }
        if (!ParseReplay(text, replay, error)) {
            std::fprintf(stderr, "karnea6: %s: %s\n", opt.replay.c_str(), error.c_str());
            return 2;
        }
    }

    if (opt.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    // A window closes on SIGTERM or SIGINT through the game's own handler (see signals.hpp),
    // within 2 s whatever the audio thread does.
    if (!opt.headless) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "karnea6: SDL could not start: %s\n", SDL_GetError());
        return 1;
    }
    std::unique_ptr<SdlWindow> sdl_window;
    if (!opt.headless) {
        InstallQuitSignals(1800);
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

    FontLibrary fonts((game_dir / "fonts" / "ipagp.ttf").string(),
                      (game_dir / "fonts" / "ipag.ttf").string());
    // FluidSynth takes some 40 ms to open a MIDI file: the title music loads while the window
    // shows its first frame, and a change of music never holds up a tick.
    SdlAudio audio(kMixerChannels, (game_dir / "soundfont" / "TimGM6mb.sf2").string(),
                   MusicLoading::kInBackground);
    if (sdl_window && !audio.ok()) {
        std::fprintf(stderr, "karnea6: no sound device could be opened; playing without sound\n");
    }
    AssetMedia media(assets, audio.mixer(), audio.midi(), LoadBmp);
    SteadyClock steady;
    RecordingClock recording_clock(steady);
    VirtualClock virtual_clock;
    ReplayClock replay_clock(replay);
    NullWindow null_window;
    std::unique_ptr<RealWindow> real_window;
    if (sdl_window) {
        real_window = std::make_unique<RealWindow>(*sdl_window, StartupReport::FromEnvironment());
    }
    WindowPort& port = real_window ? static_cast<WindowPort&>(*real_window) : null_window;
    Clock& clock = playback       ? static_cast<Clock&>(replay_clock)
                   : opt.headless ? static_cast<Clock&>(virtual_clock)
                                  : static_cast<Clock&>(recording_clock);

    auto fe = std::make_unique<FrontEnd>(root, media, clock, &fonts, port);
    const std::uint64_t seed = playback ? replay.seed : opt.seed.value_or(ClockSeed());
    fe->FormCreate(seed);
    std::unique_ptr<WindowExtras> extras;
    std::unique_ptr<SdlGamepads> pads;
    if (sdl_window) {
        extras = std::make_unique<WindowExtras>(*sdl_window, audio, root);
        extras->Apply();
    }
    ReplayRecorder recorder(*fe, !opt.headless);
    if (!playback) {
        recorder.Start(seed);
        fe->SetObserver(&recorder);
        if (!opt.headless) recording_clock.Attach(&recorder);
    }

    int status = 0;
    if (playback) {
        BareTicks bare;
        if (!opt.headless) {
            port.Present(fe->Render());
            pads = std::make_unique<SdlGamepads>();
        }
        EventLoop loop(media, port, extras.get(), pads.get(), true);
        TickSource& ticks = opt.headless ? static_cast<TickSource&>(bare) : loop;
        status = ReportPlayback(opt.replay, PlayReplay(*fe, replay_clock, ticks, replay));
    } else if (opt.headless) {
        VirtualTicks ticks(virtual_clock);
        const ScenarioResult r = RunScenario(*fe, ticks, script);
        if (!r.ok) {
            std::fprintf(stderr, "%s:%d: %s\n", opt.script.c_str(), r.line, r.message.c_str());
            status = 2;
        }
    } else {
        port.Present(fe->Render());
        // The controllers open after the first frame: it does not need them. Those plugged in
        // arrive as device-added events.
        pads = std::make_unique<SdlGamepads>();
        EventLoop loop(media, port, extras.get(), pads.get());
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
    if (!playback) {
        recording_clock.Attach(nullptr);
        fe->SetObserver(nullptr);
        recorder.Finish();
        // The last run's replay stays beside the records; failing to keep it is not an error.
        WriteWhole(std::filesystem::path(root) / "replays" / "last.rpy", recorder.text());
        if (!opt.record.empty() && !WriteWhole(opt.record, recorder.text())) {
            std::fprintf(stderr, "karnea6: cannot write the replay %s\n", opt.record.c_str());
            if (status == 0) status = 2;
        }
    }
    fe.reset();
    pads.reset();
    sdl_window.reset();
    if (audio.Stalled()) {
        // Closing the device would wait for an audio thread that holds its lock for good.
        std::fflush(nullptr);
        std::_Exit(status);
    }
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
                     "               [--record FILE] [--replay FILE]\n"
                     "  --headless needs --script or --replay; --replay takes no script,\n"
                     "  seed or record of its own\n");
        return 2;
    }
    return karnea::Run(opt);
}
