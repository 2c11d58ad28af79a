// web_main.cpp -- the game in a browser page. The page hands over a command line as the
// desktop's (--script, --replay, --record, --seed, --lang); the data is in /game, the records in
// /records, which the page keeps in the browser's storage. With no script nor replay the window
// runs on the real clock from the browser's frames; a script runs in virtual time and a replay
// on its own clock, each tick shown on the canvas, and the page is told when either ends.
#include <SDL.h>
#include <emscripten.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "app/command_line.hpp"
#include "app/exit_report.hpp"
#include "app/language_choice.hpp"
#include "app/replay.hpp"
#include "app/run_keeper.hpp"
#include "app/ticks.hpp"
#include "app/window_controls.hpp"
#include "media/asset_media.hpp"
#include "platform/files.hpp"
#include "platform/font.hpp"
#include "platform/save_watch.hpp"
#include "platform/sdl/sdl_bmp.hpp"
#include "platform/sdl/sdl_gamepad.hpp"
#include "platform/web/web_audio.hpp"
#include "platform/web/web_window.hpp"
#include "ui/actions.hpp"
#include "ui/front_end.hpp"
#include "ui/layout.hpp"
#include "ui/pad_router.hpp"
#include "ui/scenario.hpp"
#include "ui/screens/title_labels.hpp"

namespace karnea {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCaption = "カルネア6 ver1.2";
constexpr const char* kData = "/game";
constexpr int kMixerChannels = 5;
constexpr std::size_t kMaxScriptBytes = 16 << 20;

// The page's hooks (web/page.js): a run's end, a save written to the browser's storage.
EM_JS(void, TellPageJs, (const char* what, int value), {
    if (Module.karneaEvent) Module.karneaEvent(UTF8ToString(what), value);
});

void TellPage(const char* what, int value) { TellPageJs(what, value); }

// The records folder starts with the first records, as a new player's folder does.
bool FirstRecords(const fs::path& root) {
    std::error_code ec;
    fs::create_directories(root / "dat", ec);
    if (ec) return false;
    for (const char* name : {"my.dat", "name.dat"}) {
        if (fs::exists(root / "dat" / name, ec)) continue;
        fs::copy_file(fs::path(kData) / "dat" / name, root / "dat" / name, ec);
        if (ec) return false;
    }
    return true;
}

class CanvasPort final : public WindowPort {
public:
    explicit CanvasPort(WebWindow* w) : window_(w) {}
    void Present(const Canvas& c, const FrameDamage& damage) override {
        if (window_ != nullptr) window_->Present(c, damage);
    }
    void Sleep(int) override {}

private:
    WebWindow* window_;
};

// The language the page shows its texts in (set up by Run before any session).
LanguageInUse* language_in_use = nullptr;

// Every mode's set-up: the window, fonts, sound, media, the front end and what records runs.
struct WebSession {
    WebSession(const Options& opt, const std::string& records, Clock& clock, std::uint64_t seed,
               std::unique_ptr<WebWindow> w)
        : root(records),
          window(std::move(w)),
          port(window.get()),
          fonts(std::string(kData) + "/fonts/ipagp.ttf", std::string(kData) + "/fonts/ipag.ttf"),
          audio(kMixerChannels, std::string(kData) + "/music"),
          media(kData, audio.mixer(), audio.midi(), LoadBmp),
          game_media(media),
          fe(std::make_unique<FrontEnd>(root, game_media, clock, &fonts, port)),
          recorder(*fe, opt.script.empty() && opt.replay.empty()),
          keeper(*fe, recorder, root),
          title_labels(root, root, game_media, &fonts, port),
          // Only the page's own play keeps settings (in the records' storage): a script or a
          // replay runs as the native runner does without a settings file.
          controls(nullptr, audio, root, fs::path(root) / "settings.txt",
                   opt.script.empty() && opt.replay.empty()),
          run_seed(seed) {
        controls.Apply();
        if (LanguageInUse* shown = language_in_use) {
            controls.SetLanguageSwitch(
                [shown](const std::string& lang) { return shown->Use(lang); }, shown->Available(),
                shown->current());
        }
        if (!opt.replay.empty()) fe->PlayBack();
        fe->SetPictureFolder(kData);
        title_labels.SetPictureFolder(kData);
        fe->FormCreate(seed);
        if (!opt.replay.empty()) {
            keeper.KeepNothing();
            return;
        }
        // A playback never opens the options, as on the desktop.
        fe->SetOptionsHost(&controls);
        recorder.Start(seed);
        fe->SetObserver(&keeper);
        fe->Keep(title_labels);
    }

    // The replay of the run: to replays/last.rpy and to --record's file.
    void Finish(const Options& opt) {
        if (!opt.replay.empty()) return;
        keeper.Finish();
        fe->SetObserver(nullptr);
        fe->Drop(title_labels);
        recorder.Finish();
        std::error_code ec;
        fs::create_directories(fs::path(root) / "replays", ec);
        std::string error;
        WriteReplay(SystemFileOps(), fs::path(root) / "replays" / "last.rpy", recorder.text(),
                    error);
        if (!opt.record.empty() &&
            !WriteReplay(SystemFileOps(), opt.record, recorder.text(), error)) {
            std::fprintf(stderr, "karnea6: cannot write the replay %s: %s\n", opt.record.c_str(),
                         error.c_str());
        }
    }

    const std::string root;
    std::unique_ptr<WebWindow> window;
    CanvasPort port;
    FontLibrary fonts;
    WebAudio audio;
    AssetMedia media;
    // The title's music is remembered, to come back after the replay theatre played its own.
    TrackedMedia game_media;
    std::unique_ptr<FrontEnd> fe;
    ReplayRecorder recorder;
    RunKeeper keeper;
    TitleLabels title_labels;
    WindowControls controls;
    std::uint64_t run_seed;
};

// A script's ticks in virtual time, each one shown.
class ShownTicks final : public TickSource {
public:
    explicit ShownTicks(VirtualClock& c) : clock_(c) {}
    bool RunTicks(FrontEnd& fe, int n) override {
        for (int i = 0; i < n; ++i) {
            if (!fe.ScreenCovers()) clock_.AdvanceMs(kTickMs);
            fe.Tick();
            fe.Repaint();
        }
        return true;
    }

private:
    VirtualClock& clock_;
};

// A replay's ticks on its own clock, each one shown.
class ShownPlayback final : public TickSource {
public:
    bool RunTicks(FrontEnd& fe, int n) override {
        for (int i = 0; i < n; ++i) {
            fe.Tick();
            fe.Repaint();
        }
        return true;
    }
};

int KeyFromSdl(const SDL_Keysym& key) {
    return KeyOfSdl(static_cast<int>(key.sym), (key.mod & KMOD_CTRL) != 0);
}

bool PadOfButton(int button, PadKey& key) {
    const PadBinding* binding = PadOfSdl(button);
    if (binding == nullptr) return false;
    key = binding->pad;
    return true;
}

// The window on the real clock: the browser calls Frame at its display's rate; the game ticks
// on the desktop's fixed grid, a stalled tick dropped rather than caught up.
struct Live {
    SteadyClock steady;
    RecordingClock clock{steady};
    Options opt;
    std::unique_ptr<WebSession> s;
    std::unique_ptr<SdlGamepads> pads;
    PadRouter pad_router;
    std::vector<PadKeyEvent> pad_keys;
    double next_tick = 0;
    long long saves_seen = 0;
    bool closed = false;

    void Handle(const SDL_Event& e) {
        FrontEnd& fe = *s->fe;
        pad_keys.clear();
        if (pads && pads->Handle(e, pad_keys)) {
            for (const PadKeyEvent& k : pad_keys) pad_router.Feed(fe, k);
            return;
        }
        switch (e.type) {
            case SDL_KEYDOWN:
                if (const int k = KeyFromSdl(e.key.keysym)) {
                    e.key.repeat != 0 ? fe.KeyRepeat(k) : fe.KeyDown(k);
                }
                break;
            case SDL_KEYUP:
                if (const int k = KeyFromSdl(e.key.keysym)) fe.KeyUp(k);
                break;
            case SDL_MOUSEBUTTONDOWN: fe.MouseDown(e.button.x, e.button.y); break;
            case SDL_MOUSEBUTTONUP: fe.MouseUp(e.button.x, e.button.y); break;
            case SDL_MOUSEMOTION: fe.MouseMove(e.motion.x, e.motion.y); break;
            case SDL_MOUSEWHEEL: fe.MouseWheel(e.wheel.y); break;
            default:
                if (e.type == WebAudio::ChannelFinishedEvent()) {
                    s->media.sounds().OnChannelFinished(e.user.code);
                }
                break;
        }
    }

    void Frame() {
        if (closed) return;
        FrontEnd& fe = *s->fe;
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
        const double now = emscripten_get_now();
        if (now >= next_tick) {
            next_tick += kTickMs;
            if (next_tick <= now) next_tick = now + kTickMs - std::fmod(now - next_tick, kTickMs);
            fe.Tick();
        }
        fe.Repaint();
        // A Yes to the quit box ends the run as the window's close does; the page stays.
        if (fe.QuitRequested() && fe.OpenMessage() == nullptr) {
            fe.FormClose();
            fe.FormDestroy();
            s->Finish(opt);
            closed = true;
        }
        // What was saved is put in the browser's storage before the page says so.
        const long long last = LastSaveActivityMs();
        if (last != saves_seen && !AnySaveUnderWay()) {
            saves_seen = last;
            TellPage("saved", 0);
        }
        if (closed) TellPage("closed", 0);
    }
};

Live* live = nullptr;

void LiveFrame() { live->Frame(); }

std::unique_ptr<WebWindow> OpenWindow() {
    std::string error;
    std::string caption = kCaption;
    if (const TextTranslator* t = Canvas::text_translator()) t->Translate(kCaption, caption);
    auto w = WebWindow::Open(caption, kWindowWidth, kWindowHeight, error);
    if (!w) std::fprintf(stderr, "karnea6: no canvas to draw on: %s\n", error.c_str());
    return w;
}

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(emscripten_get_now() * 1000.0) ^
           static_cast<std::uint64_t>(std::time(nullptr));
}

int Run(const Options& opt) {
    std::string script;
    if (!opt.script.empty()) {
        std::string error;
        if (!ReadWholeFile(opt.script, kMaxScriptBytes, script, error)) {
            std::fprintf(stderr, "karnea6: cannot read the script %s: %s\n", opt.script.c_str(),
                         error.c_str());
            return 2;
        }
    }
    Replay replay;
    if (!opt.replay.empty()) {
        std::string error;
        if (LoadReplay(SystemFileOps(), opt.replay, replay, error) != ReplayFile::kRead) {
            std::fprintf(stderr, "karnea6: %s: %s\n", opt.replay.c_str(), error.c_str());
            return 2;
        }
    }
    const std::string root = opt.root.empty() ? "/records" : opt.root;
    if (!FirstRecords(root)) {
        std::fprintf(stderr, "karnea6: cannot set up the records in %s\n", root.c_str());
        return 1;
    }
    Folders found;
    found.data = kData;
    found.player = root;
    found.settings = fs::path(root) / "settings.txt";
    static LanguageInUse language(found.data);
    language.Use(
        ChooseLanguage(opt, found, [](const char* v) -> const char* { return std::getenv(v); }));
    language_in_use = &language;
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "karnea6: SDL could not start: %s\n", SDL_GetError());
        return 1;
    }
    // A script's screenshots and dumps go to /out, where the page reads them.
    if (!opt.script.empty() && chdir("/out") != 0) {
        std::fprintf(stderr, "karnea6: no folder for the script's files\n");
        return 1;
    }
    if (!opt.replay.empty()) {
        ReplayClock clock(replay);
        WebSession s(opt, root, clock, replay.seed, OpenWindow());
        ShownPlayback ticks;
        const int status = ReportPlayback(opt.replay, PlayReplay(*s.fe, clock, ticks, replay));
        s.Finish(opt);
        s.window.release();  // the canvas keeps the last frame for the page
        return status;
    }
    if (!opt.script.empty()) {
        // --headless: nothing is shown, as the native headless runner shows nothing.
        VirtualClock clock;
        WebSession s(opt, root, clock, opt.seed.value_or(ClockSeed()),
                     opt.headless ? nullptr : OpenWindow());
        ShownTicks shown(clock);
        VirtualTicks bare(clock);
        TickSource& ticks = opt.headless ? static_cast<TickSource&>(bare) : shown;
        const double start = emscripten_get_now();
        const ScenarioResult result = RunScenario(*s.fe, ticks, script);
        TellPage("runms", static_cast<int>(emscripten_get_now() - start));
        int status = ReportScenario(opt.script, result);
        status = ReportCloseError(s.fe->close_error(), status);
        s.Finish(opt);
        s.window.release();  // the canvas keeps the last frame for the page
        if (root == "/records") TellPage("saved", 0);
        return status;
    }
    live = new Live();
    live->opt = opt;
    live->s = std::make_unique<WebSession>(opt, root, live->clock, opt.seed.value_or(ClockSeed()),
                                           OpenWindow());
    live->clock.Attach(&live->s->recorder);
    live->s->fe->Repaint();
    live->pads = std::make_unique<SdlGamepads>(PadOfButton);
    live->saves_seen = LastSaveActivityMs();
    live->next_tick = emscripten_get_now();
    // What the start wrote (the first records, a damaged file's copy) is stored at once.
    TellPage("flush", 0);
    TellPage("started", 0);
    // The browser's frames drive the loop; main returns and the page lives on.
    emscripten_set_main_loop(LiveFrame, 0, 0);
    return 0;
}

}  // namespace
}  // namespace karnea

int main(int argc, char** argv) {
    using karnea::CommandLine;
    const CommandLine cl = karnea::ParseCommandLine(argc, argv);
    if (cl.action != CommandLine::Action::kRun) {
        std::fprintf(stderr, "karnea6: %s\n", cl.error.c_str());
        karnea::TellPage("ended", 2);
        return 2;
    }
    const bool live = cl.options.script.empty() && cl.options.replay.empty();
    const int status = karnea::Run(cl.options);
    if (!live || status != 0) karnea::TellPage("ended", status);
    return status;
}
