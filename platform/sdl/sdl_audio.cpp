// sdl_audio.cpp -- the wave mixer over SDL2_mixer and the music through its hook, silent when
// unusable.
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
#include <vector>

#include "platform/files.hpp"
#include "platform/fluid_song_synth.hpp"
#include "platform/midi_file.hpp"
#include "platform/sdl/event_wait.hpp"
#include "platform/sdl/mix_limiter.hpp"
#include "platform/sdl/mixer_guard.hpp"
#include "platform/sdl/wave_chunk.hpp"
#include "platform/song_loop.hpp"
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
// loop decides what to play next. Posted, it wakes the loop's wait at once.
void SDLCALL OnMixChannelFinished(int channel) {
    const std::uint32_t type = SdlAudio::ChannelFinishedEvent();
    if (type == static_cast<std::uint32_t>(-1)) return;  // no event type could be registered
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    event.user.code = channel;
    PostEvent(event);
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

// The songs are kept at the level the music plays at with the player's volume at 100 %: the
// mixer's half level for headroom. SDL_mixer gave FluidSynth a gain of volume * 1.2 /
// MIX_MAX_VOLUME (a recording of its music at volume 64 equals FluidSynth's output at gain 0.6
// sample for sample), so the music sounds as it did; another volume scales what is kept.
constexpr int kKeptVolume = MIX_MAX_VOLUME / kMixHeadroomDivisor;
constexpr float kSynthGain = 1.2F * kKeptVolume / MIX_MAX_VOLUME;

// A wave the game plays is a short effect; past this it is refused unread.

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
        Mix_Chunk* chunk = LoadWaveChunk(path);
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

// The music the audio thread mixes through SDL_mixer's music hook: the song loop and its
// synthesiser. The hook holds `lock` while it mixes; every other use takes it on the mixer
// guard's thread, so that a hook that never returns stalls the guard, not the caller.
struct MusicMix {
    std::mutex lock;
    std::unique_ptr<FluidSongSynth> synth;
    std::unique_ptr<SongLoop> loop;
    int level = SongLoop::kUnityLevel;
    int channels = 2;
    std::vector<std::int16_t> stereo;  // the loop's frames, for a mixer of another channel count

    static void SDLCALL Mix(void* data, Uint8* stream, int len) {
        auto& self = *static_cast<MusicMix*>(data);
        std::lock_guard<std::mutex> hold(self.lock);
        auto* out = reinterpret_cast<std::int16_t*>(stream);
        const int frames = len / static_cast<int>(sizeof(std::int16_t)) / self.channels;
        if (self.channels == 2) {
            self.loop->Mix(out, frames);
            return;
        }
        self.stereo.resize(2 * static_cast<std::size_t>(frames));
        self.loop->Mix(self.stereo.data(), frames);
        for (int f = 0; f < frames; ++f) {
            const std::int16_t left = self.stereo[2 * f], right = self.stereo[2 * f + 1];
            std::int16_t* frame = out + f * self.channels;
            if (self.channels == 1) {
                frame[0] = static_cast<std::int16_t>((left + right) / 2);
                continue;
            }
            frame[0] = left;
            frame[1] = right;
            std::fill(frame + 2, frame + self.channels, std::int16_t{0});
        }
    }
};

// Building the synthesiser reads the whole soundfont, some 40 ms; it is done once, for the
// first song. In the background mode a worker thread does that, so neither start-up nor a
// change of music holds up the main loop; the worker starts the music once the synthesiser is
// there, unless a later request (another file, or a stop) came in meanwhile. Each song is
// synthesised once, as it plays, and then played from memory (SongLoop).
struct SdlAudio::Midi final : MidiPlayer {
    bool active = false;
    bool background = false;
    MixerGuard* guard = nullptr;  // the wave mixer's: one queue of mixer calls
    std::string soundfont;
    int rate = 0;
    std::shared_ptr<MusicMix> music = std::make_shared<MusicMix>();
    bool synth_tried = false;  // the thread that loads music tried to build the synthesiser

    // Guards everything below: the worker starts music while the main thread may stop it.
    std::mutex lock;
    std::condition_variable wake;  // the worker waits here for a file to load
    std::condition_variable idle;  // WaitForMusic waits here for the worker
    std::thread worker;
    std::uint64_t request = 0;  // counts PlayLooping and Stop calls: a stale load is dropped
    std::string pending;        // the file waiting for the worker, "" when none
    bool loading = false;       // the worker is building the synthesiser or starting a song
    bool quit = false;
    std::string pending_bytes;  // its contents, read and checked by PlayLooping
    std::string music_path;     // the file last started, "" when none

    bool PlayLooping(const std::string& path) override {
        if (!active) return false;
        std::string bytes = PlayableMidiFile(path);
        std::lock_guard<std::mutex> hold(lock);
        ++request;
        pending.clear();
        pending_bytes.clear();
        Halt();
        if (bytes.empty()) return false;
        if (background) {
            pending = path;
            pending_bytes = std::move(bytes);
            wake.notify_one();
            return true;
        }
        return BuildSynth() && Start(path, std::move(bytes));
    }
    void Stop() override {
        if (!active) return;
        std::lock_guard<std::mutex> hold(lock);
        ++request;
        pending.clear();
        pending_bytes.clear();
        Halt();
    }

    // On the thread that loads music (the worker, or the caller at once), without `lock` held
    // in the background mode. Once: true when the synthesiser is there.
    bool BuildSynth() {
        if (synth_tried) return music->loop != nullptr;
        synth_tried = true;
        auto synth = std::make_unique<FluidSongSynth>(soundfont, rate, kSynthGain);
        if (!synth->ok()) return false;
        {
            // The hook is not set yet: nobody else holds the lock.
            std::lock_guard<std::mutex> hold(music->lock);
            music->loop = std::make_unique<SongLoop>(*synth, SongLoopLimitsFor(rate));
            music->loop->SetLevel(music->level);
            music->synth = std::move(synth);
        }
        // Replaces SDL_mixer's own music with the loop's (setting it takes the audio lock).
        guard->Run([m = music] { Mix_HookMusic(&MusicMix::Mix, m.get()); }, kMusicWait, false);
        return true;
    }
    // Called with `lock` held. A start that is still waiting for the mixer counts as started.
    bool Start(const std::string& path, std::string bytes) {
        const auto failed = std::make_shared<std::atomic<bool>>(false);
        const bool ran = guard->Run(
            [m = music, failed, song = std::make_shared<const std::string>(std::move(bytes))] {
                std::lock_guard<std::mutex> hold(m->lock);
                *failed = !m->loop->Play(*song);
            },
            kMusicWait, false);
        if (ran && *failed) return false;
        music_path = path;
        return true;
    }
    // Called with `lock` held.
    void Halt() {
        if (music_path.empty()) return;
        guard->Run(
            [m = music] {
                std::lock_guard<std::mutex> hold(m->lock);
                if (m->loop) m->loop->Stop();
            },
            kMusicWait, false);
        music_path.clear();
    }
    void SetLevel(int level) {
        guard->Run(
            [m = music, level] {
                std::lock_guard<std::mutex> hold(m->lock);
                m->level = level;
                if (m->loop) m->loop->SetLevel(level);
            },
            kMixerWait, true);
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
            const bool built = BuildSynth();
            hold.lock();
            loading = false;
            if (built && mine == request && !quit) Start(path, std::move(bytes));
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
        if (music_path.empty()) return {};
        const auto playing = std::make_shared<std::atomic<bool>>(true);
        guard->Run(
            [m = music, playing] {
                std::lock_guard<std::mutex> mixing(m->lock);
                *playing = m->loop && m->loop->Playing();
            },
            kMixerWait, true);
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

    // Without a usable soundfont there is no music; nor without the 16-bit mix the music hook
    // writes (of the device's channel count).
    std::string soundfont_error;
    if (!headroom_ || soundfont_path.empty() ||
        !LooksLikeSoundfont(soundfont_path, soundfont_error))
        return;
    int frequency = 0, device_channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &device_channels);
    midi_->soundfont = std::move(soundfont_path);
    midi_->rate = frequency;  // the synthesiser renders at the mixer's rate: nothing to convert
    midi_->music->channels = std::max(device_channels, 1);
    midi_->active = true;
    if (loading == MusicLoading::kInBackground) midi_->StartWorker();
}

SdlAudio::~SdlAudio() {
    midi_->StopWorker();
    // Closing the device waits for the audio thread: when it holds the lock for good, the
    // device is left to the end of the process, and so is what its music hook uses.
    // A call that only came late (a loaded machine) runs soon: the device is closed after it.
    // One still waiting after that is taken for an audio thread that holds its lock for good.
    if (ok_ && Stalled()) mixer_->guard.Drain(std::chrono::seconds(1));
    if (ok_ && !Stalled()) {
        // No reports for the halts below: nobody is left to act on them.
        Mix_ChannelFinished(nullptr);
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HookMusic(nullptr, nullptr);
        Mix_HaltChannel(-1);
        mixer_->FreeChunks();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS);
    } else if (ok_) {
        new std::shared_ptr<MusicMix>(midi_->music);  // never freed: the hook may still run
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
    // The music hook plays the kept songs scaled from the level they are kept at.
    midi_->SetLevel(level(music) * SongLoop::kUnityLevel / kKeptVolume);
    mixer_->guard.Run([effects = level(effects)] { Mix_Volume(-1, effects); }, kMixerWait, true);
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
