// main.cpp -- the game's program: reads the command line, finds its folders and runs one mode:
// the window, a script in virtual time headless, or a replay's playback.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/command_line.hpp"
#include "app/data_folders.hpp"
#include "app/event_loop.hpp"
#include "app/exit_report.hpp"
#include "app/language_choice.hpp"
#include "app/replay.hpp"
#include "app/session.hpp"
#include "app/signals.hpp"
#include "app/ticks.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "ui/scenario.hpp"

namespace karnea {
namespace {

// Far beyond any real one, and small enough to refuse a wrong file at once.
constexpr std::size_t kMaxScriptBytes = 16 << 20;

bool ReadScript(const std::string& file, std::string& script) {
    std::string error;
    if (ReadWholeFile(file, kMaxScriptBytes, script, error)) return true;
    std::fprintf(stderr, "karnea6: cannot read the script %s: %s\n", file.c_str(), error.c_str());
    return false;
}

bool ReadReplay(const std::string& file, Replay& replay) {
    std::string error;
    switch (LoadReplay(SystemFileOps(), file, replay, error)) {
        case ReplayFile::kRead: return true;
        case ReplayFile::kUnreadable:
            std::fprintf(stderr, "karnea6: cannot read the replay %s: %s\n", file.c_str(),
                         error.c_str());
            return false;
        case ReplayFile::kBad: break;
    }
    std::fprintf(stderr, "karnea6: %s: %s\n", file.c_str(), error.c_str());
    return false;
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

// The game's data, its fonts and the player's folders, before anything opens: the build's
// runtime folder keeps everything beside the program, an installed game reads its data in place
// and keeps the player's files in the XDG folders. A folder given by --root is used as it is.
// A playback sets up none of the player's folders: it writes nothing.
std::optional<RunFolders> FindFolders(const Options& opt) {
    RunFolders f;
    std::string error;
    if (!SetUpFolders(ExecutableDir(), opt.root, f.found, f.fonts, error, opt.replay.empty())) {
        std::fprintf(stderr, "karnea6: cannot start: %s.\n", error.c_str());
        return std::nullopt;
    }
    if (!opt.settings.empty()) f.found.settings = opt.settings;
    f.assets = opt.root.empty() ? f.found.data.string() : opt.root;
    f.root = opt.root.empty() ? f.found.player.string() : opt.root;
    return f;
}

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// The window on the real clock, each reading recorded; a script's commands, or the player's.
int RunWindowed(const Options& opt, const RunFolders& folders, const std::string& script,
                LanguageInUse& language) {
    SteadyClock steady;
    RecordingClock clock(steady);
    const std::unique_ptr<Session> s =
        Session::Open(opt, folders, clock, opt.seed.value_or(ClockSeed()));
    if (!s) return 1;
    s->OfferLanguages(language);
    s->StartRecording();
    clock.Attach(&s->recorder);
    int status = 0;
    {
        s->ShowWindow();
        EventLoop loop(s->media, s->port(), s->window_controls.get(), s->pads.get());
        if (script.empty()) {
            loop.RunForever(*s->fe);
        } else {
            status = ReportScenario(opt.script, RunScenario(*s->fe, loop, script));
        }
    }
    status = ReportCloseError(s->fe->close_error(), status);
    clock.Attach(nullptr);
    return s->Leave(s->FinishRecording(status));
}

// No window: a script's commands in virtual time.
int RunHeadless(const Options& opt, const RunFolders& folders, const std::string& script,
                LanguageInUse& language) {
    VirtualClock clock;
    const std::unique_ptr<Session> s =
        Session::Open(opt, folders, clock, opt.seed.value_or(ClockSeed()));
    if (!s) return 1;
    s->OfferLanguages(language);
    s->StartRecording();
    VirtualTicks ticks(clock);
    int status = ReportScenario(opt.script, RunScenario(*s->fe, ticks, script));
    if (QuitSignalled()) {
        std::fprintf(stderr, "karnea6: %s closed the game before the end of %s\n", QuitSignalName(),
                     opt.script.c_str());
    }
    status = ReportCloseError(s->fe->close_error(), status);
    return s->Leave(s->FinishRecording(status));
}

// A replay played back, in the window or headless; it records and keeps nothing.
int RunPlayback(const Options& opt, const RunFolders& folders, const Replay& replay,
                LanguageInUse& language) {
    ReplayClock clock(replay);
    const std::unique_ptr<Session> s = Session::Open(opt, folders, clock, replay.seed);
    if (!s) return 1;
    s->OfferLanguages(language);
    PlaybackResult result;
    if (opt.headless) {
        BareTicks ticks;
        result = PlayReplay(*s->fe, clock, ticks, replay);
    } else {
        s->ShowWindow();
        EventLoop loop(s->media, s->port(), s->window_controls.get(), s->pads.get(), true);
        result = PlayReplay(*s->fe, clock, loop, replay);
    }
    return s->Leave(ReportCloseError(s->fe->close_error(), ReportPlayback(opt.replay, result)));
}

int Run(const Options& opt) {
    // The files named on the command line are read before anything is opened or created.
    std::string script;
    if (!opt.script.empty() && !ReadScript(opt.script, script)) return 2;
    Replay replay;
    if (!opt.replay.empty() && !ReadReplay(opt.replay, replay)) return 2;
    const std::optional<RunFolders> folders = FindFolders(opt);
    if (!folders) return 1;
    // The window draws its texts in the chosen language; the game itself is the same in each.
    LanguageInUse language(folders->found.data);
    const std::string note = language.Use(ChooseLanguage(
        opt, folders->found, [](const char* v) -> const char* { return std::getenv(v); }));
    if (!note.empty() && !opt.lang.empty()) std::fprintf(stderr, "karnea6: %s\n", note.c_str());
    int status = 0;
    if (!opt.replay.empty()) {
        status = RunPlayback(opt, *folders, replay, language);
    } else if (opt.headless) {
        status = RunHeadless(opt, *folders, script, language);
    } else {
        status = RunWindowed(opt, *folders, script, language);
    }
    return status;
}

}  // namespace
}  // namespace karnea

int main(int argc, char** argv) {
    using karnea::CommandLine;
    const CommandLine cl = karnea::ParseCommandLine(argc, argv);
    switch (cl.action) {
        case CommandLine::Action::kHelp: std::fputs(karnea::UsageText().c_str(), stdout); return 0;
        case CommandLine::Action::kVersion:
            std::fputs(karnea::VersionText().c_str(), stdout);
            return 0;
        case CommandLine::Action::kError:
            std::fprintf(stderr, "karnea6: %s\nTry 'karnea6 --help' for the options.\n",
                         cl.error.c_str());
            return 2;
        case CommandLine::Action::kRun: break;
    }
    return karnea::Run(cl.options);
}
