// web_audio.cpp -- SDL2_mixer on the page's audio context. The page has one thread: the audio
// callback runs between the browser's frames, so nothing here needs a lock.
#include "platform/web/web_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/files.hpp"
#include "platform/sdl/mix_limiter.hpp"
#include "platform/sdl/wave_chunk.hpp"

namespace karnea {
namespace {

// Effects play on SDL2_mixer's channels, and music comes in through its music hook, where a
// SongLoop draws frames from a RenderedSongSynth. The constructor opens the device and switches on
// the effects, then the music only if the device's format suits the stored frames; without their
// active flag, the calls of either half do nothing. A finished channel is reported as an SDL event
// of a type registered once. The destructor takes the callbacks off before it frees the chunks and
// closes the device.
constexpr int kMinChannels = 8;
constexpr int kRate = 44100;
constexpr std::size_t kMaxSongBytes = std::size_t{32} << 20;
// The songs were rendered at the desktop's kept level: the mixer's half level for headroom.
constexpr int kKeptVolume = MIX_MAX_VOLUME / kMixHeadroomDivisor;

void SDLCALL OnMixChannelFinished(int channel) {
    const std::uint32_t type = WebAudio::ChannelFinishedEvent();
    // SDL_RegisterEvents gives this value when no event numbers are left, so there is no type to
    // push under.
    if (type == static_cast<std::uint32_t>(-1)) return;
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    event.user.code = channel;
    SDL_PushEvent(&event);
}

// "/game/dat/1.mid" -> "1".
std::string SongName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last extension goes: "a.b.mid" becomes "a.b".
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

}  // namespace

struct WebAudio::Mixer final : WaveMixer {
    bool active = false;
    int channels = 0;
    std::vector<Mix_Chunk*> chunks;

    WaveId Load(const std::string& path) override {
        if (!active) return kNoWave;
        Mix_Chunk* chunk = LoadWaveChunk(path);
        if (chunk == nullptr) return kNoWave;
        chunks.push_back(chunk);
        // An id is the chunk's place counted from 1, so the first wave is 1 and Play finds it at
        // index 0. Chunks are only appended until the destructor frees them, which keeps earlier
        // ids good.
        return static_cast<WaveId>(chunks.size());
    }
    void Play(int channel, WaveId wave) override {
        if (!active || channel < 0 || channel >= channels) return;
        if (wave <= kNoWave || wave > static_cast<WaveId>(chunks.size())) return;
        // The last argument counts repeats, so 0 plays the wave once.
        Mix_PlayChannel(channel, chunks[static_cast<std::size_t>(wave) - 1], 0);
    }
    bool Playing(int channel) const override {
        if (!active || channel < 0 || channel >= channels) return false;
        return Mix_Playing(channel) != 0;
    }
};

struct WebAudio::Music final : MidiPlayer {
    bool active = false;
    std::string folder;
    RenderedSongSynth synth;
    // Members are built in the order they are declared, so synth has to stay above loop, which is
    // built from it.
    SongLoop loop{synth, SongLoopLimitsFor(kRate)};

    static void SDLCALL Mix(void* data, Uint8* stream, int len) {
        auto& self = *static_cast<Music*>(data);
        // len is in bytes and a stereo frame of 16-bit samples takes 4: a block of 4096 bytes is
        // 1024 frames.
        self.loop.Mix(reinterpret_cast<std::int16_t*>(stream), len / 4);
    }

    // The song's rendering, decoded once: the mixer's own decoder turns the Ogg file into
    // frames at its rate.
    bool Decode(const std::string& name) {
        if (synth.Has(name)) return true;
        std::string bytes, end, error;
        if (!ReadWholeFile(folder + "/" + name + ".ogg", kMaxSongBytes, bytes, error) ||
            !ReadWholeFile(folder + "/" + name + ".end", 64, end, error))
            return false;
        // The SDL stream reads straight from bytes without copying, so bytes has to live until the
        // decoding is done.
        SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (file == nullptr) return false;
        // The 1 hands the stream over to the mixer, which closes it whether or not the decoding
        // works.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1);
        if (chunk == nullptr) return false;
        RenderedSongSynth::Song song;
        // alen is in bytes and the vector holds samples: 176400 bytes become 88200 samples, one
        // second of stereo at 44100 Hz.
        song.frames.assign(reinterpret_cast<const std::int16_t*>(chunk->abuf),
                           reinterpret_cast<const std::int16_t*>(chunk->abuf) + chunk->alen / 2);
        Mix_FreeChunk(chunk);
        // strtol stops at the first character that is no digit, so a line end after the number
        // does no harm; text without a number gives 0.
        song.end_frame = std::strtol(end.c_str(), nullptr, 10);
        synth.Add(name, std::move(song));
        return true;
    }
    bool PlayLooping(const std::string& path) override {
        if (!active) return false;
        // The loop is stopped before the new song is looked for, so this happens even when that
        // song has no rendering and the call returns false.
        loop.Stop();
        const std::string name = SongName(path);
        if (!Decode(name)) {
            std::fprintf(stderr, "karnea6: no rendering of the song %s in %s\n", name.c_str(),
                         folder.c_str());
            return false;
        }
        return loop.Play(name);
    }
    void Stop() override {
        if (active) loop.Stop();
    }
};

std::uint32_t WebAudio::ChannelFinishedEvent() {
    // The static is set by the first call alone, so one event number is taken and later calls
    // return the same one.
    static const std::uint32_t type = SDL_RegisterEvents(1);
    return type;
}

WebAudio::WebAudio(int channels, std::string music_folder)
    : mixer_(std::make_unique<Mixer>()), music_(std::make_unique<Music>()) {
    ChannelFinishedEvent();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) return;
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS);
        return;
    }
    int frequency = 0, device_channels = 0;
    Uint16 format = 0;
    // The device may open at another rate or channel count than was asked for, so what it really
    // took is read back and compared below.
    Mix_QuerySpec(&frequency, &format, &device_channels);
    ok_ = true;
    // At least eight channels are asked for, so a request for 4 becomes 8. The count the mixer
    // returns is the bound that Play and Playing check against.
    mixer_->channels = Mix_AllocateChannels(std::max(channels, kMinChannels));
    mixer_->active = true;
    Mix_ChannelFinished(OnMixChannelFinished);
    Mix_SetPostMix(
        [](void*, Uint8* stream, int len) {
            // The limiter is given samples, not frames, hence 2 here where Music::Mix divides by
            // 4.
            LimitMix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / 2);
        },
        nullptr);
    // The songs are frames at 44.1 kHz in stereo; another device is played without music.
    if (frequency == kRate && device_channels == 2 && format == AUDIO_S16SYS) {
        music_->folder = std::move(music_folder);
        music_->active = true;
        Mix_HookMusic(&Music::Mix, music_.get());
    }
    // Has to come after ok_ is set, since SetVolumes returns at once without it.
    SetVolumes(100, 100);
}

WebAudio::~WebAudio() {
    // Without ok_ the constructor has already given the subsystems back or never got them, and no
    // chunk was loaded because the mixer stayed inactive.
    if (!ok_) return;
    Mix_ChannelFinished(nullptr);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HookMusic(nullptr, nullptr);
    // Halting a channel also calls the finished callback; with that taken off above, no events are
    // pushed during the teardown.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : mixer_->chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS);
}

void WebAudio::SetVolumes(int music, int effects) {
    if (!ok_) return;
    const auto level = [](int percent) {
        // A percent outside 0 to 100 is clamped first, so 150 counts as 100 and yields exactly
        // kKeptVolume.
        return std::clamp(percent, 0, 100) * MIX_MAX_VOLUME / 100 / kMixHeadroomDivisor;
    };
    // At 100 percent the loop gets exactly kUnityLevel. The renderings already carry the headroom,
    // so dividing by kKeptVolume keeps it from being applied twice.
    music_->loop.SetLevel(level(music) * SongLoop::kUnityLevel / kKeptVolume);
    Mix_Volume(-1, level(effects));
}

WaveMixer& WebAudio::mixer() { return *mixer_; }
MidiPlayer& WebAudio::midi() { return *music_; }

}  // namespace karnea
