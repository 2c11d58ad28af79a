// rendered_song_synth.cpp -- a rendering played back: its frames, its end, then silence.
#include "platform/web/rendered_song_synth.hpp"

#include <algorithm>
#include <cstring>

namespace karnea {

// Plays one stored rendering by moving pos_, counted in stereo frames, through the song Start
// picked. Render moves it on by the whole block even past the data, so EndFrame can still see pos_
// reach end_frame. An end set by EndSong comes before the stored one until Start or Halt clears
// it.
bool RenderedSongSynth::Start(const std::string& song) {
    const auto it = songs_.find(song);
    if (it == songs_.end()) return false;
    song_ = &it->second;
    pos_ = 0;
    ended_at_ = -1;
    return true;
}

void RenderedSongSynth::Render(std::int16_t* out, int frames) {
    const long have = song_ == nullptr ? 0 : static_cast<long>(song_->frames.size() / 2);
    const long from = std::min(pos_, have);
    const long n = std::min<long>(frames, have - from);
    // A frame is two 16-bit samples, 4 bytes: at frame 1000 of 1200, a block of 512 copies 200 and
    // zeroes 312.
    if (n > 0) std::memcpy(out, song_->frames.data() + 2 * from, 4 * static_cast<std::size_t>(n));
    std::fill(out + 2 * std::max<long>(n, 0), out + 2 * frames, std::int16_t{0});
    pos_ += frames;
}

long RenderedSongSynth::EndFrame() const {
    if (song_ == nullptr) return -1;
    if (ended_at_ >= 0) return ended_at_;
    return pos_ >= song_->end_frame ? song_->end_frame : -1;
}

bool RenderedSongSynth::Sounding() const {
    return song_ != nullptr && pos_ < static_cast<long>(song_->frames.size() / 2);
}

void RenderedSongSynth::EndSong() {
    if (ended_at_ < 0) ended_at_ = pos_;
}

void RenderedSongSynth::Halt() {
    song_ = nullptr;
    pos_ = 0;
    ended_at_ = -1;
}

}  // namespace karnea
