// sdl_audio.cpp -- the wave mixer and the MIDI player over SDL2_mixer, silent when unusable.
#include "platform/sdl/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/sdl/mix_limiter.hpp"

namespace karnea {
namespace {

constexpr int kMinChannels = 8;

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

// A SoundFont 2 file is a RIFF file of form "sfbk"; anything else is refused before FluidSynth
// sees it, as its fallback loaders print to stderr about files they cannot parse. It must be a
// SoundFont 2 file whose RIFF size matches the file and whose top-level chunks, the INFO,
// sdta and pdta lists among them, all fit in it. A cut or damaged soundfont makes the
// synthesiser's patch library print assertion failures on the terminal, so it is refused.
bool LooksLikeSoundfont(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const auto file_size = static_cast<std::uint64_t>(in.tellg());
    auto read_u32 = [&in](std::uint64_t at, std::uint32_t& v, char tag[5]) {
        unsigned char b[4];
        in.seekg(static_cast<std::streamoff>(at));
        if (tag != nullptr) {
            if (!in.read(tag, 4)) return false;
            tag[4] = '\0';
        }
        if (!in.read(reinterpret_cast<char*>(b), 4)) return false;
        v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        return true;
    };
    char tag[5];
    std::uint32_t riff_size = 0;
    if (file_size < 12 || !read_u32(0, riff_size, tag) || std::string(tag) != "RIFF" ||
        std::uint64_t{riff_size} + 8 != file_size) {
        return false;
    }
    char form[4];
    in.seekg(8);
    if (!in.read(form, 4) || std::string(form, 4) != "sfbk") return false;
    bool info = false, sdta = false, pdta = false;
    for (std::uint64_t pos = 12; pos < file_size;) {
        std::uint32_t size = 0;
        if (pos + 8 > file_size || !read_u32(pos, size, tag)) return false;
        if (pos + 8 + size > file_size) return false;
        if (std::string(tag) == "LIST" && size >= 4) {
            char kind[4];
            in.seekg(static_cast<std::streamoff>(pos + 8));
            if (!in.read(kind, 4)) return false;
            const std::string k(kind, 4);
            info |= k == "INFO";
            sdta |= k == "sdta";
            pdta |= k == "pdta";
        }
        pos += 8 + std::uint64_t{size} + (size & 1u);
    }
    return info && sdta && pdta;
}

// Walks a standard MIDI file and tells whether FluidSynth can loop it. A file it cannot
// parse to the end (a cut track, a bad event) or a song of no length makes its looping
// player restart over and over inside one mixing call, holding the audio lock for good.
class MidiCheck {
public:
    explicit MidiCheck(const std::vector<unsigned char>& bytes) : data_(bytes) {}

    bool Playable() {
        if (!Tag("MThd")) return false;
        std::uint32_t header = 0, format = 0, tracks = 0, division = 0;
        if (!Read(4, header) || header < 6 || !Read(2, format) || !Read(2, tracks) ||
            !Read(2, division) || !Skip(header - 6))
            return false;
        if (format > 2 || tracks == 0 || division == 0) return false;
        std::uint64_t song_ticks = 0;
        for (std::uint32_t found = 0; found < tracks;) {
            const bool is_track = Tag("MTrk");
            if (!is_track && !Skip(4)) return false;
            std::uint32_t length = 0;
            if (!Read(4, length) || length > data_.size() - pos_) return false;
            if (!is_track) {
                pos_ += length;
                continue;
            }
            std::uint64_t ticks = 0;
            if (!Track(pos_ + length, ticks)) return false;
            pos_ += length;
            song_ticks = std::max(song_ticks, ticks);
            ++found;
        }
        return song_ticks > 0;
    }

private:
    bool Tag(const char* tag) {
        if (data_.size() - pos_ < 4 || std::memcmp(data_.data() + pos_, tag, 4) != 0) return false;
        pos_ += 4;
        return true;
    }
    bool Skip(std::size_t n) {
        if (data_.size() - pos_ < n) return false;
        pos_ += n;
        return true;
    }
    bool Read(int n, std::uint32_t& value) {
        if (data_.size() - pos_ < static_cast<std::size_t>(n)) return false;
        value = 0;
        for (int i = 0; i < n; ++i) value = value << 8 | data_[pos_++];
        return true;
    }
    // A variable-length quantity of at most four bytes, inside [pos, end).
    static bool Vlq(const std::vector<unsigned char>& d, std::size_t& pos, std::size_t end,
                    std::uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (pos >= end) return false;
            const unsigned char b = d[pos++];
            value = value << 7 | (b & 0x7Fu);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool Track(std::size_t end, std::uint64_t& ticks) const {
        std::size_t pos = pos_;
        unsigned char running = 0;
        while (pos < end) {
            std::uint32_t delta = 0, length = 0;
            if (!Vlq(data_, pos, end, delta) || pos >= end) return false;
            ticks += delta;
            unsigned char status = data_[pos];
            if (status & 0x80) {
                ++pos;
            } else if (running != 0) {
                status = running;  // running status: the byte is the first data byte
            } else {
                return false;
            }
            if (status == 0xFF) {  // meta event
                if (pos >= end) return false;
                const unsigned char type = data_[pos++];
                if (!Vlq(data_, pos, end, length) || length > end - pos) return false;
                pos += length;
                if (type == 0x2F) return true;  // end of track
            } else if (status == 0xF0 || status == 0xF7) {  // system exclusive
                if (!Vlq(data_, pos, end, length) || length > end - pos) return false;
                pos += length;
                running = 0;
            } else if (status >= 0xF0) {
                return false;  // no other system messages belong in a file
            } else {
                running = status;
                const std::size_t n = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
                if (end - pos < n) return false;
                for (std::size_t i = 0; i < n; ++i)
                    if (data_[pos++] & 0x80) return false;
            }
        }
        return false;  // a track must close with an end-of-track event
    }

    const std::vector<unsigned char>& data_;
    std::size_t pos_ = 0;
};

bool PlayableMidi(const std::string& path) {
    constexpr std::uintmax_t kMaxMidiBytes = 16u << 20;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<std::uintmax_t>(size) > kMaxMidiBytes) return false;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
    return MidiCheck(bytes).Playable();
}

}  // namespace

struct SdlAudio::Mixer final : WaveMixer {
    bool active = false;
    int channels = 0;
    std::vector<Mix_Chunk*> chunks;  // WaveId n is chunks[n - 1]

    WaveId Load(const std::string& path) override {
        if (!active) return kNoWave;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (chunk == nullptr) return kNoWave;
        chunks.push_back(chunk);
        return static_cast<WaveId>(chunks.size());
    }
    void Play(int channel, WaveId wave) override {
        if (!active || channel < 0 || channel >= channels) return;
        if (wave <= kNoWave || wave > static_cast<WaveId>(chunks.size())) return;
        Mix_PlayChannel(channel, chunks[static_cast<std::size_t>(wave) - 1], 0);
    }
    bool Playing(int channel) const override {
        if (!active || channel < 0 || channel >= channels) return false;
        return Mix_Playing(channel) != 0;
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

    // Guards everything below: the worker starts music while the main thread may stop it.
    std::mutex lock;
    std::condition_variable wake;  // the worker waits here for a file to load
    std::condition_variable idle;  // WaitForMusic waits here for the worker
    std::thread worker;
    std::uint64_t request = 0;     // counts PlayLooping and Stop calls: a stale load is dropped
    std::string pending;           // the file waiting for the worker, "" when none
    bool loading = false;          // the worker is opening a file
    bool quit = false;
    Mix_Music* music = nullptr;    // the music last started
    std::string music_path;

    bool PlayLooping(const std::string& path) override {
        if (!active) return false;
        const bool playable = PlayableMidi(path);
        std::lock_guard<std::mutex> hold(lock);
        ++request;
        pending.clear();
        Release();
        if (!playable) return false;
        if (background) {
            pending = path;
            wake.notify_one();
            return true;
        }
        return Start(Load(path), path);
    }
    void Stop() override {
        if (!active) return;
        std::lock_guard<std::mutex> hold(lock);
        ++request;
        pending.clear();
        Mix_HaltMusic();
    }

    static Mix_Music* Load(const std::string& path) {
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        if (file == nullptr) return nullptr;
        LoadSamplesOnOneThread();
        // Read as MIDI only: other decoders would take a damaged file for a tracker module.
        return Mix_LoadMUSType_RW(file, MUS_MID, SDL_TRUE);
    }
    // Called with the lock held.
    bool Start(Mix_Music* loaded, const std::string& path) {
        if (loaded == nullptr) return false;
        music = loaded;
        music_path = path;
        // Loops -1: SDL_mixer restarts at the end without a gap; nothing restarts after Stop.
        if (Mix_PlayMusic(music, -1) != 0) {
            Release();
            return false;
        }
        return true;
    }
    // Called with the lock held.
    void Release() {
        if (music == nullptr) return;
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        music = nullptr;
        music_path.clear();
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
            pending.clear();
            const std::uint64_t mine = request;
            loading = true;
            hold.unlock();
            Mix_Music* loaded = Load(path);
            hold.lock();
            loading = false;
            if (mine == request && !quit) {
                Start(loaded, path);
            } else if (loaded != nullptr) {
                Mix_FreeMusic(loaded);  // never played: nothing to halt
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
        }
        wake.notify_one();
        worker.join();
    }
    void WaitIdle() {
        std::unique_lock<std::mutex> hold(lock);
        idle.wait(hold, [this] { return quit || (pending.empty() && !loading); });
    }
    std::string Playing() {
        std::lock_guard<std::mutex> hold(lock);
        return music != nullptr && Mix_PlayingMusic() != 0 ? music_path : std::string();
    }
};

std::uint32_t SdlAudio::ChannelFinishedEvent() {
    static const std::uint32_t type = SDL_RegisterEvents(1);
    return type;
}

SdlAudio::SdlAudio(int channels, std::string soundfont_path, MusicLoading loading)
    : mixer_(new Mixer), midi_(new Midi) {
    ChannelFinishedEvent();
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
    if (!soundfont_path.empty() && !LooksLikeSoundfont(soundfont_path)) return;
    Mix_Init(MIX_INIT_MID);
    SilenceFluidSynth();
    Mix_SetSoundFonts(soundfont_path.empty() ? nullptr : soundfont_path.c_str());
    midi_->active = true;
    if (loading == MusicLoading::kInBackground) midi_->StartWorker();
}

SdlAudio::~SdlAudio() {
    midi_->StopWorker();
    if (ok_) {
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
    Mix_VolumeMusic(level(music));
    Mix_Volume(-1, level(effects));
}

WaveMixer& SdlAudio::mixer() { return *mixer_; }
MidiPlayer& SdlAudio::midi() { return *midi_; }

void SdlAudio::WaitForMusic() { midi_->WaitIdle(); }

bool SdlAudio::LoadingMusic() const {
    std::lock_guard<std::mutex> hold(midi_->lock);
    return midi_->loading;
}

std::string SdlAudio::MusicPlaying() const { return midi_->Playing(); }

}  // namespace karnea
