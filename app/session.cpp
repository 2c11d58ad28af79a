// session.cpp -- the program's set-up and take-down around a mode: SDL and the window first,
// then fonts, audio, media and the front end; the records lock and the game's creation; the
// recording of the run and the keeping of its replay.
#include "app/session.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/icon.hpp"
#include "app/signals.hpp"
#include "app/startup_report.hpp"
#include "keep/stale_saves.hpp"
#include "platform/sdl/sdl_bmp.hpp"
#include "ui/actions.hpp"

namespace karnea {
namespace {

// A controller button as the table of actions names it.
bool PadOfButton(int button, PadKey& key) {
    const PadBinding* binding = PadOfSdl(button);
    if (binding == nullptr) return false;
    key = binding->pad;
    return true;
}

constexpr const char* kCaption = "カルネア6 ver1.2";
constexpr int kMixerChannels = 5;

}  // namespace

std::unique_ptr<Session> Session::Open(const Options& opt, const RunFolders& folders, Clock& clock,
                                       std::uint64_t seed) {
    if (opt.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Every mode closes on SIGTERM, SIGINT or SIGHUP through the game's own handler (see
    // signals.hpp), whatever the audio thread does; SDL's would only queue an event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    InstallQuitSignals(1800);
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "karnea6: SDL could not start: %s\n", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlWindow> sdl_window;
    if (!opt.headless) {
        std::string error;
        // The caption in the window's language, as the texts in it.
        std::string caption = kCaption;
        if (const TextTranslator* t = Canvas::text_translator()) t->Translate(kCaption, caption);
        sdl_window = SdlWindow::Open(caption, kWindowWidth, kWindowHeight, error);
        if (!sdl_window) {
            std::fprintf(stderr,
                         "karnea6: no display to open the game window on (%s); run it on a "
                         "desktop session, or use --headless with --script.\n",
                         error.c_str());
            SDL_Quit();
            return nullptr;
        }
        SetWindowIcon(*sdl_window, folders.found.data.string());
    }
    return std::make_unique<Session>(opt, folders, clock, seed, std::move(sdl_window));
}

Session::Session(const Options& opt, const RunFolders& folders, Clock& clock,
                 std::uint64_t run_seed, std::unique_ptr<SdlWindow> sdl_window)
    : root(folders.root),
      record(opt.record),
      seed(run_seed),
      window(std::move(sdl_window)),
      fonts(folders.fonts.proportional.string(), folders.fonts.fixed.string()),
      // FluidSynth takes some 40 ms to open a MIDI file: the title music loads while the window
      // shows its first frame, and a change of music never holds up a tick.
      audio(kMixerChannels, FindSoundfont(folders.found.data, folders.found.installed).string(),
            MusicLoading::kInBackground),
      media(folders.assets, audio.mixer(), audio.midi(), LoadBmp),
      real_window(window ? std::make_unique<RealWindow>(*window, StartupReport::FromEnvironment())
                         : nullptr),
      game_media(media),
      fe(std::make_unique<FrontEnd>(root, game_media, clock, &fonts, port())),
      recorder(*fe, !opt.headless),
      keeper(*fe, recorder, root),
      title_labels(root, root, game_media, &fonts, port()) {
    if (window && !audio.ok()) {
        std::fprintf(stderr, "karnea6: no sound device could be opened; playing without sound\n");
    }
    // One writer of the records: a second copy of the game plays on but saves nothing. A replay
    // saves nothing anyway and leaves the lock to the game; it starts from what the replay
    // holds, not from the records files of today.
    if (opt.replay.empty()) {
        lock.emplace(root);
    } else {
        fe->PlayBack();
    }
    const bool second = lock && lock->state() == RecordsLock::State::kBusy;
    if (second) fe->KeepRecordsUnsaved();
    // Only the lock's holder keeps runs (replays/, highscores.txt): they are read, changed and
    // written under it. It also clears what saves cut short by a kill left behind.
    keeps_runs = lock && lock->state() == RecordsLock::State::kHeld;
    if (!keeps_runs) keeper.KeepNothing();
    if (keeps_runs) RemoveStaleSaves(root);
    if (lock && lock->state() == RecordsLock::State::kUnavailable) {
        std::fprintf(stderr, "karnea6: %s; this run keeps no replays and adds no row to %s\n",
                     lock->error().c_str(), kBestRunsFile);
    }
    fe->SetPictureFolder(folders.assets);
    title_labels.SetPictureFolder(folders.assets);
    fe->FormCreate(seed);
    if (second) {
        const std::string why = "Another copy of the game is running with the records in " + root +
                                "/dat, so this one will not save them, and keeps none of its "
                                "runs: no replays in replays/ (nor last.rpy), no rows in "
                                "highscores.txt.";
        if (opt.headless) {
            std::fprintf(stderr, "karnea6: %s\n", why.c_str());
        } else {
            fe->ShowMessage(why, MessageButtons::kOk, nullptr);
        }
    }
    // A run without a window keeps settings only in a file it was given.
    window_controls =
        std::make_unique<WindowControls>(window.get(), audio, root, folders.found.settings,
                                         window != nullptr || !opt.settings.empty());
    window_controls->Apply();
    // A playback never opens the options: a click or an O it replays went to the game when it
    // was recorded (an older version had no options there).
    if (opt.replay.empty()) fe->SetOptionsHost(window_controls.get());
}

void Session::OfferLanguages(LanguageInUse& language) {
    window_controls->SetLanguageSwitch(
        [this, &language](const std::string& lang) {
            std::string note = language.Use(lang);
            if (!note.empty()) return note;
            if (window) {
                std::string caption = kCaption;
                if (const TextTranslator* t = Canvas::text_translator()) {
                    t->Translate(kCaption, caption);
                }
                SDL_SetWindowTitle(window->handle(), caption.c_str());
            }
            return note;
        },
        language.Available(), language.current());
}

int Session::Leave(int status) {
    CloseSaved(status);
    if (audio.Stalled()) {
        // Closing the device would wait for an audio thread that holds its lock for good.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

Session::~Session() {
    fe.reset();
    pads.reset();
    window.reset();
    SDL_Quit();
}

WindowPort& Session::port() {
    if (real_window) return *real_window;
    return null_window;
}

void Session::ShowWindow() {
    fe->Repaint();
    pads = std::make_unique<SdlGamepads>(PadOfButton);
}

void Session::StartRecording() {
    recorder.Start(seed);
    fe->SetObserver(&keeper);
    fe->Keep(title_labels);
}

int Session::FinishRecording(int status) {
    keeper.Finish();
    fe->SetObserver(nullptr);
    fe->Drop(title_labels);
    recorder.Finish();
    // The last run's replay stays beside the records; failing to keep it is not an error.
    const std::filesystem::path replays = std::filesystem::path(root) / "replays";
    std::error_code ec;
    if (keeps_runs) std::filesystem::create_directories(replays, ec);
    std::string error;
    if (keeps_runs) WriteReplay(SystemFileOps(), replays / "last.rpy", recorder.text(), error);
    if (!record.empty() && !WriteReplay(SystemFileOps(), record, recorder.text(), error)) {
        std::fprintf(stderr, "karnea6: cannot write the replay %s: %s\n", record.c_str(),
                     error.c_str());
        if (status == 0) status = 2;
    }
    return status;
}

}  // namespace karnea
