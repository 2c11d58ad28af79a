// sdl_audio.cpp -- the wave mixer and the MIDI player over SDL2_mixer, silent when unusable.
#include "platform/sdl/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/files.hpp"
#include "platform/midi_file.hpp"
#include "platform/sdl/mix_limiter.hpp"
#include "platform/sdl/mixer_guard.hpp"
#include "platform/soundfont.hpp"

namespace karnea {
namespace {

constexpr int kMinChannels = 8;
// The longest a mixer call may keep the caller waiting for the audio thread's lock: a sound or
// a query less than a frame, a change of music less than a tick. A normal mixing call holds it
// for a millisecond or two; freeing a synthesiser takes longer.
constexpr std::chrono::milliseconds kMixerWait{15};
constexpr std::chrono::milliseconds kMusicWait{50};

// Runs on the audio thread (or inside Mix_HaltChannel): it only posts an event, the main
// loop decides what to play next.
void SDLCALL OnMixChannelFinished(int channel) {
    const std::uint32_t type = SdlAudio::ChannelFinishedEvent();
    if (type == static_cast<std::uint32_t>(-1)) return;  // no event type could be registered
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    event.user.code = channel;
    SDL_PushEvent(&event);
}

// FluidSynth writes its errors and warnings (a MIDI file it cannot parse, say) to stderr. The game
// runs on silently instead, so when SDL_mixer has FluidSynth loaded we turn its log off.
// The symbol is looked up at run time: the game does not link FluidSynth itself.
void SilenceFluidSynth() {
    using LogFunction = void (*)(int level, const char* message, void* data);
    using SetLogFunction = LogFunction (*)(int level, LogFunction fun, void* data);
    constexpr int kLogLevels = 5;  // FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG

    void* handle = dlopen("libfluidsynth.so.3", RTLD_LAZY | RTLD_NOLOAD);
    void* symbol = dlsym(handle ? handle : RTLD_DEFAULT, "fluid_set_log_function");
    if (symbol != nullptr) {
        const auto set_log = reinterpret_cast<SetLogFunction>(symbol);
        for (int level = 0; level < kLogLevels; ++level) set_log(level, nullptr, nullptr);
    }
    if (handle != nullptr) dlclose(handle);
}

// Without a sound card, ALSA's library prints a dozen lines of configuration errors on stderr
// while SDL looks for a device. Its error handler is set to one that drops them, before SDL
// loads the library; the library is loaded here and kept, so the handler stays set. The game
// does not link ALSA itself: the symbol is looked up at run time.
extern "C" void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void* const handle = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) return;
    void* symbol = dlsym(handle, "snd_lib_error_set_handler");
    if (symbol != nullptr) reinterpret_cast<SetHandler>(symbol)(DropAlsaError);
}

// FluidSynth reads a soundfont's samples with OpenMP, on a team as large as the machine has
// cores, whose idle threads then spin: on 15 cores a quarter of a second of processor time per
// file, taken from the window and the sound, for a load slower than on one thread. The calling
// thread's team is set to one thread; the symbol is looked up at run time, as the game does not
// link OpenMP itself.
void LoadSamplesOnOneThread() {
    using SetNumThreads = void (*)(int);
    static void* const symbol = dlsym(RTLD_DEFAULT, "omp_set_num_threads");
    if (symbol != nullptr) reinterpret_cast<SetNumThreads>(symbol)(1);
}

// A wave the game plays is a short effect; past this it is refused unread.
constexpr std::size_t kMaxWaveBytes = std::size_t{8} << 20;

// The bytes of a MIDI file the synthesiser can play in bounded time (see PlayableMidi); empty
// for a missing, special, oversized or unplayable file. A file it cannot parse to the end or a
// song of no length makes its looping player restart over and over inside one mixing call, and
// a time-code division makes it spin there, holding the audio lock for good.
std::string PlayableMidiFile(const std::string& path) {
    std::string bytes, error;
    if (!ReadWholeFile(path, kMaxMidiBytes, bytes, error)) return {};
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (!PlayableMidi(data, bytes.size(), error)) return {};
    return bytes;
}

}  // namespace

struct SdlAudio::Mixer final : WaveMixer {
    // Every call below that takes the audio lock goes through the guard: a sound that cannot
    // start within kMixerWait is dropped.
    mutable MixerGuard guard;
    bool active = false;
    int channels = 0;
    std::vector<Mix_Chunk*> chunks;  // WaveId n is chunks[n - 1]

    WaveId Load(const std::string& path) override {
        if (!active) return kNoWave;
        std::string bytes, error;
        if (!ReadWholeFile(path, kMaxWaveBytes, bytes, error)) return kNoWave;
        // The mixer decodes the wave into a buffer of its own: the bytes may go after the call.
        SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (file == nullptr) return kNoWave;
        Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1);
        if (chunk == nullptr) return kNoWave;
        chunks.push_back(chunk);
        return static_cast<WaveId>(chunks.size());
    }
    void Play(int channel, WaveId wave) override {
        if (!active || channel < 0 || channel >= channels) return;
        if (wave <= kNoWave || wave > static_cast<WaveId>(chunks.size())) return;
        Mix_Chunk* chunk = chunks[static_cast<std::size_t>(wave) - 1];
        guard.Run([channel, chunk] { Mix_PlayChannel(channel, chunk, 0); }, kMixerWait, true);
    }
    bool Playing(int channel) const override {
        if (!active || channel < 0 || channel >= channels) return false;
        const auto playing = std::make_shared<std::atomic<bool>>(false);
        // Unknown (the lock is held) counts as idle: the sound asked for next is dropped.
        if (!guard.Run([channel, playing] { *playing = Mix_Playing(channel) != 0; }, kMixerWait,
                       true))
            return false;
        return *playing;
    }
    void FreeChunks() {
        for (Mix_Chunk* chunk : chunks) Mix_FreeChunk(chunk);
        chunks.clear();
    }
};

// Opening a MIDI file makes FluidSynth build a synthesiser and read the whole soundfont, some
// 40 ms. In the background mode a worker thread does that, so neither start-up nor a change
// of music holds up the main loop; the worker starts the music once it is loaded, unless a
// later request (another file, or a stop) came in meanwhile.
struct SdlAudio::Midi final : MidiPlayer {
    bool active = false;
    bool background = false;
    MixerGuard* guard = nullptr;  // the wave mixer's: one queue of mixer calls

    // Guards everything below: the worker starts music while the main thread may stop it.
    std::mutex lock;
    std::condition_variable wake;  // the worker waits here for a file to load
    std::condition_variable idle;  // WaitForMusic waits here for the worker
    std::thread worker;
    std::uint64_t request = 0;  // counts PlayLooping and Stop calls: a stale load is dropped
    std::string pending;        // the file waiting for the worker, "" when none
    bool loading = false;       // the worker is opening a file
    bool quit = false;
    std::string pending_bytes;   // its contents, read and checked by PlayLooping
    Mix_Music* music = nullptr;  // the music last started
    std::string music_path;
    // What `music` was opened from, kept while it lives (and by a late call to free it).
    std::shared_ptr<const std::string> music_bytes;

    bool PlayLooping(const std::string& path) override {
        if (!active) return false;
        std::string bytes = PlayableMidiFile(path);
        std::lock_guard<std::mutex> hold(lock);
        ++request;
        pending.clear();
        pending_bytes.clear();
        Release();
        if (bytes.empty()) return false;
        if (background) {
            pending = path;
            pending_bytes = std::move(bytes);
            wake.notify_one();
            return true;
        }
        Mix_Music* loaded = Load(bytes);
        return Start(loaded, path, std::move(bytes));
    }
    void Stop() override {
        if (!active) return;
        std::lock_guard<std::mutex> hold(lock);
        ++request;
        pending.clear();
        pending_bytes.clear();
        guard->Run([] { Mix_HaltMusic(); }, kMusicWait, false);
    }

    static Mix_Music* Load(const std::string& bytes) {
        SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (file == nullptr) return nullptr;
        LoadSamplesOnOneThread();
        // Read as MIDI only: other decoders would take a damaged file for a tracker module.
        return Mix_LoadMUSType_RW(file, MUS_MID, SDL_TRUE);
    }
    // Called with the lock held.
    bool Start(Mix_Music* loaded, const std::string& path, std::string bytes) {
        if (loaded == nullptr) return false;
        music = loaded;
        music_path = path;
        music_bytes = std::make_shared<const std::string>(std::move(bytes));
        // Loops -1: SDL_mixer restarts at the end without a gap; nothing restarts after Stop.
        // A start that is still waiting for the lock counts as started.
        const auto failed = std::make_shared<std::atomic<bool>>(false);
        const bool ran = guard->Run([loaded, failed] { *failed = Mix_PlayMusic(loaded, -1) != 0; },
                                    kMusicWait, false);
        if (ran && *failed) {
            Release();
            return false;
        }
        return true;
    }
    // Called with the lock held.
    void Release() {
        if (music == nullptr) return;
        guard->Run(
            [loaded = music, bytes = music_bytes] {
                Mix_HaltMusic();
                Mix_FreeMusic(loaded);
            },
            kMusicWait, false);
        music = nullptr;
        music_path.clear();
        music_bytes.reset();
    }

    void StartWorker() {
        background = true;
        worker = std::thread([this] {
            Work();
            // SDL keeps per-thread data (its error message) for threads it did not start.
            SDL_TLSCleanup();
        });
    }
    void Work() {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            wake.wait(hold, [this] { return quit || !pending.empty(); });
            if (quit) break;
            const std::string path = std::move(pending);
            std::string bytes = std::move(pending_bytes);
            pending.clear();
            pending_bytes.clear();
            const std::uint64_t mine = request;
            loading = true;
            hold.unlock();
            Mix_Music* loaded = Load(bytes);
            hold.lock();
            loading = false;
            if (mine == request && !quit) {
                Start(loaded, path, std::move(bytes));
            } else if (loaded != nullptr) {
                // Never played: nothing to halt.
                guard->Run([loaded] { Mix_FreeMusic(loaded); }, kMusicWait, false);
            }
            idle.notify_all();
        }
        idle.notify_all();
    }
    void StopWorker() {
        if (!worker.joinable()) return;
        {
            std::lock_guard<std::mutex> hold(lock);
            quit = true;
            pending.clear();
            pending_bytes.clear();
        }
        wake.notify_one();
        worker.join();
    }
    void WaitIdle() {
        std::unique_lock<std::mutex> hold(lock);
        idle.wait(hold, [this] { return quit || (pending.empty() && !loading); });
        hold.unlock();
        guard->Drain(std::chrono::seconds(2));  // and for the mixer calls it queued
    }
    std::string Playing() {
        std::lock_guard<std::mutex> hold(lock);
        if (music == nullptr) return {};
        const auto playing = std::make_shared<std::atomic<bool>>(true);
        guard->Run([playing] { *playing = Mix_PlayingMusic() != 0; }, kMixerWait, true);
        return *playing ? music_path : std::string();
    }
};

std::uint32_t SdlAudio::ChannelFinishedEvent() {
    static const std::uint32_t type = SDL_RegisterEvents(1);
    return type;
}

SdlAudio::SdlAudio(int channels, std::string soundfont_path, MusicLoading loading)
    : mixer_(new Mixer), midi_(new Midi) {
    midi_->guard = &mixer_->guard;
    ChannelFinishedEvent();
    SilenceAlsa();
    // The events subsystem carries the channel-finished reports to the main loop.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) return;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS);
        return;
    }
    ok_ = true;
    mixer_->channels = Mix_AllocateChannels(std::max(channels, kMinChannels));
    AddHeadroom();
    mixer_->active = true;
    Mix_ChannelFinished(OnMixChannelFinished);

    // Without the game's soundfont there is no music (an empty path means SDL_mixer's default).
    std::string soundfont_error;
    if (!soundfont_path.empty() && !LooksLikeSoundfont(soundfont_path, soundfont_error)) return;
    Mix_Init(MIX_INIT_MID);
    SilenceFluidSynth();
    Mix_SetSoundFonts(soundfont_path.empty() ? nullptr : soundfont_path.c_str());
    midi_->active = true;
    if (loading == MusicLoading::kInBackground) midi_->StartWorker();
}

SdlAudio::~SdlAudio() {
    midi_->StopWorker();
    // Closing the device waits for the audio thread: when it holds the lock for good, the
    // device is left to the end of the process.
    if (ok_ && !Stalled()) {
        // No reports for the halts below: nobody is left to act on them.
        Mix_ChannelFinished(nullptr);
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        mixer_->FreeChunks();
        {
            std::lock_guard<std::mutex> hold(midi_->lock);
            midi_->Release();
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS);
    }
    delete midi_;
    delete mixer_;
}

// The mix plays at half level and LimitMix brings it back up: effects landing on loud music
// round off below full scale instead of clipping. Only for the 16-bit mix it is made for.
void SdlAudio::AddHeadroom() {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16SYS) return;
    headroom_ = true;
    Mix_SetPostMix(
        [](void*, Uint8* stream, int len) {
            LimitMix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / 2);
        },
        nullptr);
    SetVolumes(100, 100);
}

void SdlAudio::SetVolumes(int music, int effects) {
    if (!ok_) return;
    const int divisor = headroom_ ? kMixHeadroomDivisor : 1;
    const auto level = [divisor](int percent) {
        return std::clamp(percent, 0, 100) * MIX_MAX_VOLUME / 100 / divisor;
    };
    mixer_->guard.Run(
        [music = level(music), effects = level(effects)] {
            Mix_VolumeMusic(music);
            Mix_Volume(-1, effects);
        },
        kMixerWait, true);
}

WaveMixer& SdlAudio::mixer() { return *mixer_; }
MidiPlayer& SdlAudio::midi() { return *midi_; }

void SdlAudio::WaitForMusic() { midi_->WaitIdle(); }

bool SdlAudio::Stalled() const { return mixer_->guard.stuck(); }

bool SdlAudio::LoadingMusic() const {
    std::lock_guard<std::mutex> hold(midi_->lock);
    return midi_->loading;
}

std::string SdlAudio::MusicPlaying() const { return midi_->Playing(); }

}  // namespace karnea
