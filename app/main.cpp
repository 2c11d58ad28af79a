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
#include "app/event_loop.hpp"
#include "app/exit_report.hpp"
#include "app/replay.hpp"
#include "app/replay_store.hpp"
#include "app/replay_theatre.hpp"
#include "app/startup_report.hpp"
#include "app/ticks.hpp"
#include "app/window_extras.hpp"
#include "app/window_ports.hpp"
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
constexpr int kMixerChannels = 5;

// Far beyond any real one, and small enough to refuse a wrong file at once.
constexpr std::size_t kMaxScriptBytes = 16 << 20;
constexpr std::size_t kMaxReplayBytes = 64 << 20;

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(
        std::chrono::system_clock::now().time_since_epoch().count());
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

    FontLibrary fonts((game_dir / "fonts" / "ipagp.ttf").string(),
                      (game_dir / "fonts" / "ipag.ttf").string());
    // FluidSynth takes some 40 ms to open a MIDI file: the title music loads while the window
    // shows its first frame, and a change of music never holds up a tick.
    SdlAudio audio(kMixerChannels, (game_dir / "soundfont" / "TimGM6mb.sf2").string(),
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
        extras = std::make_unique<WindowExtras>(*sdl_window, audio, root);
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
