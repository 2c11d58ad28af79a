// main.cpp -- the game's program: the window and its event loop, or the headless runner.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/data_folders.hpp"
#include "app/icon.hpp"
#include "app/replay.hpp"
#include "app/replay_store.hpp"
#include "app/replay_theatre.hpp"
#include "app/startup_report.hpp"
#include "app/virtual_pad.hpp"
#include "app/window_extras.hpp"
#include "media/asset_media.hpp"
#include "platform/files.hpp"
#include "platform/font.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_bmp.hpp"
#include "platform/sdl/sdl_gamepad.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "records/records_lock.hpp"
#include "ui/front_end.hpp"
#include "ui/pad_router.hpp"
#include "ui/scenario.hpp"
#include "ui/window_notes.hpp"

namespace karnea {
namespace {

constexpr const char* kCaption = "カルネア6 ver1.2";
constexpr double kTickMs = 62.5;  // a 50 ms timer on a 15.625 ms clock
constexpr int kMixerChannels = 5;

// Far beyond any real one, and small enough to refuse a wrong file at once.
constexpr std::size_t kMaxScriptBytes = 16 << 20;
constexpr std::size_t kMaxReplayBytes = 64 << 20;

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

int KeyFromSdl(const SDL_Keysym& key) {
    if (key.sym == SDLK_q && (key.mod & KMOD_CTRL) != 0) return kKeyCtrlQ;
    switch (key.sym) {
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
        case SDLK_F1: return kKeyF1;
        case SDLK_h: return kKeyH;
        case SDLK_p: return kKeyP;
        case SDLK_r: return kKeyR;
        case SDLK_1: return kKey1;
        case SDLK_2: return kKey2;
        case SDLK_4: return kKey4;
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
    RealWindow(SdlWindow& w, std::optional<StartupReport> report)
        : window_(w), report_(std::move(report)) {}
    void Present(const Canvas& c) override {
        // A window key's note goes on a copy: the picture itself, and so a screenshot, never
        // holds it.
        if (note_.Showing(static_cast<double>(SDL_GetTicks64()))) {
            noted_.image() = c.image();
            noted_.SetFontLibrary(c.fonts());
            DrawWindowNote(noted_, note_.text());
            window_.Present(noted_);
        } else {
            window_.Present(c);
        }
        if (report_) report_->FirstFramePresented();
    }
    void Sleep(int ms) override { SDL_Delay(static_cast<Uint32>(ms)); }
    void Note(std::string text) {
        if (!text.empty()) note_.Show(std::move(text), static_cast<double>(SDL_GetTicks64()));
    }

private:
    SdlWindow& window_;
    std::optional<StartupReport> report_;
    WindowNote note_;
    Canvas noted_;
};

// Headless: each tick moves the virtual clock by one tick period, but not while the replay
// theatre holds the window: the game's recording knows nothing of those ticks.
class VirtualTicks final : public TickSource {
public:
    explicit VirtualTicks(VirtualClock& c) : clock_(c) {}
    bool RunTicks(FrontEnd& fe, int n) override {
        for (int i = 0; i < n; ++i) {
            if (!fe.OverlayOpen()) clock_.AdvanceMs(kTickMs);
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
        : media_(media),
          window_(window),
          notes_(dynamic_cast<RealWindow*>(&window)),
          extras_(extras),
          pads_(pads),
          playback_(playback) {}

    // A script's pad press: on a virtual controller, then the events run until it arrived.
    std::string Pad(FrontEnd& fe, PadKey key, bool down) override {
        if (!virtual_pad_) {
            virtual_pad_ = std::make_unique<VirtualPad>();
            if (!virtual_pad_->error().empty()) return "no virtual controller: " + virtual_pad_->error();
            // Wait for its device-added event to open it as a controller.
            for (int i = 0; i < 100 && !pads_opened_; ++i) {
                if (!Pump(fe)) return {};
            }
            if (!pads_opened_) return "the virtual controller was not opened";
        }
        if (!virtual_pad_->Set(key, down)) return std::string("cannot press the virtual controller: ") + SDL_GetError();
        const int before = pad_events_;
        for (int i = 0; i < 100 && pad_events_ == before; ++i) {
            if (!Pump(fe)) return {};
        }
        if (pad_events_ == before) return "the virtual controller's press did not arrive";
        return {};
    }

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
        const double wait = next_tick_ - NowMs();
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, wait > 0 ? static_cast<int>(wait) + 1 : 0)) return true;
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
        window_.Present(fe.Render());
        return true;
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
            std::string note = extras_->Do(key, fe);
            if (notes_ != nullptr) notes_->Note(std::move(note));
        }
        return true;
    }

    bool Handle(FrontEnd& fe, const SDL_Event& e) {
        if (TakeExtraKey(fe, e)) return true;
        // A controller's buttons arrive as the keys they stand for.
        pad_keys_.clear();
        if (pads_ != nullptr && pads_->Handle(e, pad_keys_)) {
            if (e.type == SDL_CONTROLLERDEVICEADDED) pads_opened_ = true;
            for (const PadKeyEvent& k : pad_keys_) {
                ++pad_events_;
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
                    // The help and quit keys act once a press, not at the key's repeat.
                    if (e.key.repeat != 0 && (k == kKeyF1 || k == kKeyCtrlQ)) break;
                    fe.KeyDown(k);
                }
                break;
            case SDL_KEYUP:
                if (playback_) break;
                if (const int k = KeyFromSdl(e.key.keysym)) fe.KeyUp(k);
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
            case SDL_MOUSEWHEEL:
                if (!playback_) fe.MouseWheel(e.wheel.y);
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
    RealWindow* notes_ = nullptr;  // shows the window keys' notes
    WindowExtras* extras_ = nullptr;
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

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(
        std::chrono::system_clock::now().time_since_epoch().count());
}

// Writes through a temporary file beside it, so a cut-short write never leaves half a replay.
bool WriteReplay(const std::filesystem::path& path, const std::string& text, std::string& error) {
    const bool ok = ReplaceWholeFile(path.string(), text, error);
    // The fixed-name temporary file of earlier versions, left where a save failed.
    std::error_code ec;
    std::filesystem::remove(path.string() + ".tmp", ec);
    return ok;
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
    // The files named on the command line are read before anything is opened or created.
    std::string script;
    if (!opt.script.empty()) {
        std::string error;
        if (!ReadWholeFile(opt.script, kMaxScriptBytes, script, error)) {
            std::fprintf(stderr, "karnea6: cannot read the script %s: %s\n", opt.script.c_str(),
                         error.c_str());
            return 2;
        }
    }
    const bool playback = !opt.replay.empty();
    Replay replay;
    if (playback) {
        std::string text;
        std::string error;
        if (!ReadWholeFile(opt.replay, kMaxReplayBytes, text, error)) {
            std::fprintf(stderr, "karnea6: cannot read the replay %s: %s\n", opt.replay.c_str(),
                         error.c_str());
            return 2;
        }
        if (!ParseReplay(text, replay, error)) {
            std::fprintf(stderr, "karnea6: %s: %s\n", opt.replay.c_str(), error.c_str());
            return 2;
        }
    }

    // The game's data, its fonts and the player's folders, before anything opens: the build's
    // runtime folder keeps everything beside the program, an installed game reads its data in
    // place and keeps the player's files in the XDG folders. --root is used as it is.
    Folders folders;
    GameFonts font_files;
    std::string folder_error;
    if (!SetUpFolders(ExecutableDir(), opt.root, folders, font_files, folder_error)) {
        std::fprintf(stderr, "karnea6: cannot start: %s.\n", folder_error.c_str());
        return 1;
    }
    const std::filesystem::path& game_dir = folders.data;
    const std::string assets = opt.root.empty() ? game_dir.string() : opt.root;
    const std::string root = opt.root.empty() ? folders.player.string() : opt.root;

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

    if (sdl_window) SetWindowIcon(*sdl_window, game_dir.string());
    FontLibrary fonts(font_files.proportional.string(), font_files.fixed.string());
    // FluidSynth takes some 40 ms to open a MIDI file: the title music loads while the window
    // shows its first frame, and a change of music never holds up a tick.
    SdlAudio audio(kMixerChannels, FindSoundfont(game_dir, folders.installed).string(),
                   MusicLoading::kInBackground);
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

    // The title's music is remembered, to come back after the replay theatre played its own.
    TrackedMedia game_media(media);
    auto fe = std::make_unique<FrontEnd>(root, game_media, clock, &fonts, port);
    fe->SetPictureFolder(assets);
    const std::uint64_t seed = playback ? replay.seed : opt.seed.value_or(ClockSeed());
    // One writer of the records: a second copy of the game plays on but saves nothing. A replay
    // saves nothing anyway and leaves the lock to the game.
    std::optional<RecordsLock> lock;
    if (!playback) lock.emplace(root);
    const bool second = lock && lock->state() == RecordsLock::State::kBusy;
    if (second) fe->KeepRecordsUnsaved();
    fe->FormCreate(seed);
    if (second) {
        const std::string why = "Another copy of the game is running with the records in " +
                                root + "/dat, so this one will not save them.";
        if (opt.headless) {
            std::fprintf(stderr, "karnea6: %s\n", why.c_str());
        } else {
            fe->ShowMessage(why, MessageButtons::kOk, nullptr);
        }
    }
    std::unique_ptr<WindowExtras> extras;
    std::unique_ptr<SdlGamepads> pads;
    if (sdl_window) {
        extras = std::make_unique<WindowExtras>(*sdl_window, audio, root, folders.settings);
        extras->Apply();
    }
    ReplayRecorder recorder(*fe, !opt.headless);
    // Every run is kept in replays/ and, unless practised, in the table of best runs.
    RunKeeper keeper(*fe, recorder, root);
    TitleExtras title_extras(root, root, game_media, &fonts, port);
    if (!playback) {
        recorder.Start(seed);
        fe->SetObserver(&keeper);
        fe->SetOverlay(&title_extras);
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
    if (!fe->close_error().empty()) {
        // The window showed it in a box; a headless run has only the terminal.
        std::string text = fe->close_error();
        for (char& c : text) {
            if (c == '\r') c = ' ';
        }
        std::fprintf(stderr, "karnea6: %s\n", text.c_str());
        if (status == 0) status = 1;
    }
    if (!playback) {
        recording_clock.Attach(nullptr);
        keeper.Finish();
        fe->SetObserver(nullptr);
        fe->SetOverlay(nullptr);
        recorder.Finish();
        // The last run's replay stays beside the records; failing to keep it is not an error.
        const std::filesystem::path replays = std::filesystem::path(root) / "replays";
        std::error_code ec;
        std::filesystem::create_directories(replays, ec);
        std::string error;
        WriteReplay(replays / "last.rpy", recorder.text(), error);
        if (!opt.record.empty() && !WriteReplay(opt.record, recorder.text(), error)) {
            std::fprintf(stderr, "karnea6: cannot write the replay %s: %s\n", opt.record.c_str(),
                         error.c_str());
            if (status == 0) status = 2;
        }
    }
    fe.reset();
    pads.reset();
    sdl_window.reset();
    SDL_Quit();
    return status;
}

}  // namespace
}  // namespace karnea

int main(int argc, char** argv) {
    using karnea::CommandLine;
    const CommandLine cl = karnea::ParseCommandLine(argc, argv);
    switch (cl.action) {
        case CommandLine::Action::kHelp:
            std::fputs(karnea::UsageText().c_str(), stdout);
            return 0;
        case CommandLine::Action::kVersion:
            std::fputs(karnea::VersionText().c_str(), stdout);
            return 0;
        case CommandLine::Action::kError:
            std::fprintf(stderr, "karnea6: %s\nTry 'karnea6 --help' for the options.\n",
                         cl.error.c_str());
            return 2;
        case CommandLine::Action::kRun:
            break;
    }
    return karnea::Run(cl.options);
}
