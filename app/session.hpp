// session.hpp -- what every mode of the program sets up once and takes down at its end: SDL,
// the window, fonts, audio, media, the front end, the records lock, the recorder and the
// keeper of runs. The mode brings its own clock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/command_line.hpp"
#include "app/data_folders.hpp"
#include "app/language_choice.hpp"
#include "app/replay.hpp"
#include "app/run_keeper.hpp"
#include "app/window_controls.hpp"
#include "app/window_ports.hpp"
#include "keep/records_lock.hpp"
#include "media/asset_media.hpp"
#include "platform/font.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_gamepad.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "ui/front_end.hpp"
#include "ui/screens/title_labels.hpp"

namespace karnea {

struct Session {
    // Starts SDL and, unless headless, opens the window: null, the reason printed, when either
    // fails. Then builds the rest over `clock` and creates the game with `seed`. A playback
    // takes no records lock.
    static std::unique_ptr<Session> Open(const Options& opt, const RunFolders& folders,
                                         Clock& clock, std::uint64_t seed);
    Session(const Options& opt, const RunFolders& folders, Clock& clock, std::uint64_t seed,
            std::unique_ptr<SdlWindow> sdl_window);
    // The front end, the controllers and the window go before SDL stops.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The options screen may change the language through `language` (which outlives this).
    void OfferLanguages(LanguageInUse& language);
    // The window, or nowhere headless.
    WindowPort& port();
    // The window's first frame, then the controllers: the first frame does not need them.
    // Those plugged in arrive as device-added events.
    void ShowWindow();
    // The run is recorded from here on; the keeper watches it and the title's labels (which
    // open the replay theatre and the table of best runs) answer their keys.
    void StartRecording();
    // The keeper keeps the run under way; the replay goes to replays/last.rpy and to
    // --record's file. `status`, or 2 in place of a 0 when --record's file was not written.
    int FinishRecording(int status);
    // The status to end with; when the audio thread holds the mixer's lock for good, the process
    // ends here with it, since closing the sound device would wait forever.
    int Leave(int status);

    const std::string root;
    const std::string record;  // --record's file, or empty
    const std::uint64_t seed;
    std::unique_ptr<SdlWindow> window;
    FontLibrary fonts;
    SdlAudio audio;
    AssetMedia media;
    NullWindow null_window;
    std::unique_ptr<RealWindow> real_window;
    // The title's music is remembered, to come back after the replay theatre played its own.
    TrackedMedia game_media;
    std::unique_ptr<FrontEnd> fe;
    std::optional<RecordsLock> lock;
    bool keeps_runs = false;  // this copy holds the records lock and keeps its runs
    std::unique_ptr<WindowControls> window_controls;
    std::unique_ptr<SdlGamepads> pads;
    ReplayRecorder recorder;
    // Every run is kept in replays/ and, unless practised, in the table of best runs.
    RunKeeper keeper;
    TitleLabels title_labels;
};

}  // namespace karnea
