// fluid_song_synth.cpp -- FluidSynth behind SongSynth.
#include "platform/fluid_song_synth.hpp"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <algorithm>

#include "platform/soundfont.hpp"

namespace karnea {
namespace {

// FluidSynth writes its errors and warnings (a MIDI file it cannot parse, say) to stderr. The
// game runs on silently instead.
void SilenceFluidSynth() {
    for (int level = 0; level < LAST_LOG_LEVEL; ++level)
        fluid_set_log_function(level, nullptr, nullptr);
}

// FluidSynth reads a soundfont's samples with OpenMP, on a team as large as the machine has
// cores, whose idle threads then spin: on 15 cores a quarter of a second of processor time,
// taken from the window and the sound, for a load slower than on one thread. The calling
// thread's team is set to one thread; the symbol is looked up at run time, as the game does
// not link OpenMP itself.
void LoadSamplesOnOneThread() {
    using SetNumThreads = void (*)(int);
    static void* const symbol = dlsym(RTLD_DEFAULT, "omp_set_num_threads");
    if (symbol != nullptr) reinterpret_cast<SetNumThreads>(symbol)(1);
}

}  // namespace

struct FluidSongSynth::Impl {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    long rendered = 0;  // frames rendered since the song started
    long end = -1;      // frames from the song's start to where the player started it again
    int last_tick = 0;
    int batch_ticks = 0;  // how far the player's clock went in the last call
    bool ended() const { return end >= 0; }

    // The player's clock went back: it starts the song again at the block it is called for.
    void SeeTick(int tick) {
        if (tick < last_tick && !ended()) End();
        last_tick = tick;
    }
    // Rendering the song's end block by block, `rendered` is that block's start.
    void End() { end = rendered; }
    // The end may come within twice the clock's last call (and a little): the blocks are then
    // rendered one at a time, so that the end falls on the right one. (A tempo more than
    // doubled just before the end would put it at the start of the call instead.)
    bool NearEnd() const {
        if (player == nullptr || ended() || rendered == 0) return false;
        const int now = fluid_player_get_current_tick(player);
        return now + 2 * batch_ticks + 2 >= fluid_player_get_total_ticks(player);
    }
    static int OnEvent(void* data, fluid_midi_event_t* event) {
        auto& self = *static_cast<Impl*>(data);
        if (!self.ended()) self.SeeTick(fluid_player_get_current_tick(self.player));
        if (self.ended()) return FLUID_OK;
        return fluid_synth_handle_midi_event(self.synth, event);
    }
    static int OnTick(void* data, int tick) {
        static_cast<Impl*>(data)->SeeTick(tick);
        return FLUID_OK;
    }
    void DropPlayer() {
        if (player == nullptr) return;
        fluid_player_stop(player);
        delete_fluid_player(player);
        player = nullptr;
    }
};

FluidSongSynth::FluidSongSynth(const std::string& soundfont, int rate, float gain)
    : impl_(std::make_unique<Impl>()) {
    SilenceFluidSynth();
    std::string error;
    if (!LooksLikeSoundfont(soundfont, error)) return;
    Impl& s = *impl_;
    s.settings = new_fluid_settings();
    if (s.settings == nullptr) return;
    fluid_settings_setnum(s.settings, "synth.sample-rate", static_cast<double>(rate));
    s.synth = new_fluid_synth(s.settings);
    if (s.synth == nullptr) return;
    LoadSamplesOnOneThread();
    if (fluid_synth_sfload(s.synth, soundfont.c_str(), 1) == FLUID_FAILED) {
        delete_fluid_synth(s.synth);
        s.synth = nullptr;
        return;
    }
    fluid_synth_set_gain(s.synth, gain);
}

FluidSongSynth::~FluidSongSynth() {
    Impl& s = *impl_;
    s.DropPlayer();
    if (s.synth != nullptr) delete_fluid_synth(s.synth);
    if (s.settings != nullptr) delete_fluid_settings(s.settings);
}

bool FluidSongSynth::ok() const { return impl_->synth != nullptr; }

bool FluidSongSynth::Start(const std::string& song) {
    Impl& s = *impl_;
    if (s.synth == nullptr) return false;
    Halt();
    s.player = new_fluid_player(s.synth);
    if (s.player == nullptr) return false;
    if (fluid_player_add_mem(s.player, song.data(), song.size()) != FLUID_OK) {
        s.DropPlayer();
        return false;
    }
    s.rendered = 0;
    s.end = -1;
    s.last_tick = 0;
    s.batch_ticks = 0;
    // Looping, so that the end falls where the looping player puts it; our callbacks see the
    // player's clock go back there and drop the events of the pass after.
    fluid_player_set_loop(s.player, -1);
    fluid_player_set_playback_callback(s.player, &Impl::OnEvent, &s);
    fluid_player_set_tick_callback(s.player, &Impl::OnTick, &s);
    fluid_player_play(s.player);
    return true;
}

void FluidSongSynth::Render(std::int16_t* out, int frames) {
    Impl& s = *impl_;
    if (s.synth == nullptr) {
        std::fill(out, out + 2 * frames, std::int16_t{0});
        return;
    }
    if (s.NearEnd()) {
        for (int done = 0; done < frames; done += kBlockFrames) {
            std::int16_t* block = out + 2 * done;
            fluid_synth_write_s16(s.synth, kBlockFrames, block, 0, 2, block, 1, 2);
            s.rendered += kBlockFrames;
        }
        return;
    }
    // In one call: FluidSynth renders many blocks at once for less than one at a time.
    const int before = s.player != nullptr ? fluid_player_get_current_tick(s.player) : 0;
    fluid_synth_write_s16(s.synth, frames, out, 0, 2, out, 1, 2);
    if (s.player != nullptr && !s.ended())
        s.batch_ticks = std::max(0, fluid_player_get_current_tick(s.player) - before);
    s.rendered += frames;
}

long FluidSongSynth::EndFrame() const { return impl_->end; }

bool FluidSongSynth::Sounding() const {
    return impl_->synth != nullptr && fluid_synth_get_active_voice_count(impl_->synth) > 0;
}

void FluidSongSynth::EndSong() {
    Impl& s = *impl_;
    if (s.player != nullptr) fluid_player_stop(s.player);  // its held notes are released
    if (!s.ended() && s.synth != nullptr) s.End();
}

void FluidSongSynth::Halt() {
    Impl& s = *impl_;
    s.DropPlayer();
    if (s.synth != nullptr) fluid_synth_system_reset(s.synth);
    s.end = -1;
    s.last_tick = 0;
    s.batch_ticks = 0;
    s.rendered = 0;
}

}  // namespace karnea
