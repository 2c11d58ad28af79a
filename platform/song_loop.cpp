// song_loop.cpp -- the first pass live and kept, the tail on the loop's start, then memory only.
#include "platform/song_loop.hpp"

#include <algorithm>
#include <cstdlib>

namespace karnea {

namespace {

constexpr int kBlock = SongSynth::kBlockFrames;
// The synthesiser renders this much in each call, ahead of what the mixer asked for (the rest
// is kept and played by the calls after). Between two calls the other threads take its caches
// (voices, samples): in calls of one mixer buffer (1024 frames) it spends about a sixth more
// than in calls of 4096.
constexpr std::size_t kFramesRendered = 64 * kBlock;

}  // namespace

struct SongLoop::Song {
    std::string key;                 // the MIDI file's bytes
    std::vector<std::int16_t> pass;  // interleaved stereo, one pass as the song ends it
    std::vector<std::int16_t> tail;  // what rings on after the end, mixed onto the pass's start
    bool pass_done = false;
    bool tail_done = false;
    std::size_t tail_cap = 0;  // frames

    bool whole() const { return pass_done && tail_done; }
    std::size_t pass_frames() const { return pass.size() / 2; }
    std::size_t tail_frames() const { return tail.size() / 2; }
};

SongLoopLimits SongLoopLimitsFor(int rate) {
    SongLoopLimits limits;
    limits.max_pass_frames = 120 * rate;
    limits.max_tail_frames = 8 * rate;
    return limits;
}

SongLoop::SongLoop(SongSynth& synth, SongLoopLimits limits)
    : synth_(synth), limits_(limits), rendered_(2 * kFramesRendered) {
    limits_.max_songs = std::max(limits_.max_songs, 1);
    limits_.max_pass_frames = std::max(limits_.max_pass_frames, kBlock);
    limits_.max_tail_frames = std::max(limits_.max_tail_frames, 0);
    limits_.fade_frames = std::max(limits_.fade_frames, 1);
}

SongLoop::~SongLoop() = default;

bool SongLoop::Play(const std::string& song) {
    Stop();
    const auto kept = std::find_if(songs_.begin(), songs_.end(),
                                   [&](const auto& s) { return s->whole() && s->key == song; });
    if (kept != songs_.end()) {
        // The most recently started is kept longest.
        std::rotate(kept, kept + 1, songs_.end());
        current_ = songs_.back().get();
        state_ = State::kFromMemory;
        return true;
    }
    if (!synth_.Start(song)) return false;
    while (songs_.size() >= static_cast<std::size_t>(limits_.max_songs))
        songs_.erase(songs_.begin());
    auto fresh = std::make_unique<Song>();
    fresh->key = song;
    // Reserved, not touched: the pages are taken as the pass fills them, and the buffer never
    // moves while the audio thread writes it.
    fresh->pass.reserve(2 * static_cast<std::size_t>(limits_.max_pass_frames));
    fresh->tail.reserve(2 * static_cast<std::size_t>(limits_.max_tail_frames));
    songs_.push_back(std::move(fresh));
    current_ = songs_.back().get();
    state_ = State::kFirstPass;
    return true;
}

void SongLoop::Stop() {
    if (Synthesising()) synth_.Halt();
    if (current_ != nullptr && !current_->whole()) DropCurrent();
    current_ = nullptr;
    state_ = State::kStopped;
    pos_ = 0;
    with_tail_ = false;
    tail_live_ = false;
    quiet_run_ = 0;
}

void SongLoop::DropCurrent() {
    songs_.erase(std::find_if(songs_.begin(), songs_.end(),
                              [this](const auto& s) { return s.get() == current_; }));
    current_ = nullptr;
}

bool SongLoop::Playing() const { return state_ != State::kStopped; }

bool SongLoop::Synthesising() const { return state_ == State::kFirstPass || tail_live_; }

void SongLoop::SetLevel(int level) { level_ = std::clamp(level, 0, 2 * kUnityLevel); }

std::size_t SongLoop::PassFrames() const {
    return current_ != nullptr && current_->pass_done ? current_->pass_frames() : 0;
}

std::size_t SongLoop::TailFrames() const {
    return current_ != nullptr ? current_->tail_frames() : 0;
}

std::size_t SongLoop::KeptSamples() const {
    std::size_t n = 0;
    for (const auto& s : songs_) n += s->pass.size() + s->tail.size();
    return n;
}

void SongLoop::Mix(std::int16_t* out, int frames) {
    int done = 0;
    while (done < frames) {
        if (state_ == State::kStopped) {
            std::fill(out + 2 * done, out + 2 * frames, std::int16_t{0});
            return;
        }
        Song& s = *current_;
        const std::size_t left = static_cast<std::size_t>(frames - done);
        if (state_ == State::kFirstPass) {
            if (pos_ == s.pass_frames()) {  // all kept so far is played: synthesise on
                RenderPass();
                continue;
            }
            const std::size_t n = std::min(left, s.pass_frames() - pos_);
            Put(out + 2 * done, s.pass.data() + 2 * pos_, nullptr, static_cast<int>(n));
            pos_ += n;
            done += static_cast<int>(n);
            continue;
        }
        if (pos_ == s.pass_frames()) {  // the loop point: every pass after the first has the tail
            pos_ = 0;
            with_tail_ = true;
        }
        const std::size_t n = std::min(left, s.pass_frames() - pos_);
        std::size_t overlap = 0;
        if (with_tail_) {
            while (tail_live_ && s.tail_frames() < pos_ + n) RenderTail();
            if (s.tail_frames() > pos_) overlap = std::min(n, s.tail_frames() - pos_);
        }
        Put(out + 2 * done, s.pass.data() + 2 * pos_, s.tail.data() + 2 * pos_,
            static_cast<int>(overlap));
        Put(out + 2 * (done + static_cast<int>(overlap)), s.pass.data() + 2 * (pos_ + overlap),
            nullptr, static_cast<int>(n - overlap));
        pos_ += n;
        done += static_cast<int>(n);
    }
}

void SongLoop::RenderPass() {
    Song& s = *current_;
    const std::size_t have = s.pass_frames();
    const std::size_t room =
        (static_cast<std::size_t>(limits_.max_pass_frames) - have) / kBlock * kBlock;
    // A song that never ends is cut: its notes ring out as its tail.
    if (room == 0) synth_.EndSong();
    const std::size_t count = std::max<std::size_t>(std::min(kFramesRendered, room), kBlock);
    synth_.Render(rendered_.data(), static_cast<int>(count));
    const long end = synth_.EndFrame();
    if (end < 0 || static_cast<std::size_t>(end) >= have + count) {
        s.pass.insert(s.pass.end(), rendered_.begin(), rendered_.begin() + 2 * count);
        return;
    }
    const std::size_t in_pass =
        static_cast<std::size_t>(end) - std::min(have, static_cast<std::size_t>(end));
    s.pass.insert(s.pass.end(), rendered_.begin(), rendered_.begin() + 2 * in_pass);
    if (s.pass.empty()) {  // a song of no length: nothing to loop
        Stop();
        return;
    }
    // What follows the end is the tail's start; the pass plays again from its start.
    s.pass_done = true;
    s.tail_cap = std::min(static_cast<std::size_t>(limits_.max_tail_frames), s.pass_frames());
    state_ = State::kFromMemory;
    tail_live_ = true;
    quiet_run_ = 0;
    if (s.tail_cap == 0) {
        FinishTail();
        return;
    }
    AddTail(rendered_.data() + 2 * in_pass, count - in_pass);
}

void SongLoop::RenderTail() {
    const std::size_t count = kFramesRendered;
    synth_.Render(rendered_.data(), static_cast<int>(count));
    AddTail(rendered_.data(), count);
}

void SongLoop::AddTail(std::int16_t* frames, std::size_t count) {
    Song& s = *current_;
    const std::size_t start = s.tail_frames();
    count = std::min(count, s.tail_cap - start);
    const auto fade = std::min(static_cast<std::size_t>(limits_.fade_frames), s.tail_cap);
    const bool sounding = synth_.Sounding();
    bool quiet = !sounding;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = start + i;
        for (std::size_t c = 0; c < 2; ++c) {
            int v = frames[2 * i + c];
            if (at + fade > s.tail_cap) {  // the last frames before a cut: faded out
                v = static_cast<int>(static_cast<long long>(v) *
                                     static_cast<long long>(s.tail_cap - at) /
                                     static_cast<long long>(fade));
                frames[2 * i + c] = static_cast<std::int16_t>(v);
            }
            if (std::abs(v) > limits_.quiet_level) quiet = false;
        }
        // The quiet is counted block by block; the tail ends with the block that completes it.
        if ((at + 1) % kBlock == 0 || i + 1 == count) {
            const int block = static_cast<int>(at % kBlock) + 1;
            quiet_run_ = quiet ? quiet_run_ + block : 0;
            quiet = !sounding;
            if (quiet_run_ >= limits_.quiet_frames) count = i + 1;
        }
    }
    s.tail.insert(s.tail.end(), frames, frames + 2 * count);
    if (quiet_run_ >= limits_.quiet_frames || s.tail_frames() >= s.tail_cap) FinishTail();
}

void SongLoop::FinishTail() {
    // Kept as it played, the quiet end too, so that every pass after the first is the same.
    current_->tail_done = true;
    tail_live_ = false;
    synth_.Halt();
}

void SongLoop::Put(std::int16_t* out, const std::int16_t* pass, const std::int16_t* tail,
                   int count) {
    const int samples = 2 * count;
    for (int i = 0; i < samples; ++i) {
        int v = pass[i] + (tail != nullptr ? tail[i] : 0);
        if (level_ != kUnityLevel) v = (v * level_ + kUnityLevel / 2) >> 14;
        out[i] = static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
    }
}

}  // namespace karnea
