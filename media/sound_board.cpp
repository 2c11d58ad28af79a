// sound_board.cpp -- per-channel wave queues: a request waits for its channel, never cuts it.
#include "media/sound_board.hpp"

#include <utility>

namespace karnea {

SoundBoard::SoundBoard(WaveMixer& mixer, std::string dat_dir)
    : mixer_(mixer), dat_dir_(std::move(dat_dir)) {}

WaveId SoundBoard::Wave(std::string_view name) {
    std::string key(name);
    if (const auto it = cache_.find(key); it != cache_.end()) return it->second;
    std::string path = dat_dir_;
    if (!path.empty() && path.back() != '/') path += '/';
    path += key;
    // A failed load is not remembered, so a file that appears later is picked up then.
    const WaveId wave = mixer_.Load(path);
    if (wave != kNoWave) cache_.emplace(std::move(key), wave);
    return wave;
}

void SoundBoard::Preload(int channel, std::string_view name) {
    if (channel < 0 || channel >= kChannels) return;
    if (const WaveId wave = Wave(name); wave != kNoWave) handles_[channel] = wave;
}

void SoundBoard::PlaySound(int channel, std::string_view name) {
    if (channel < 0 || channel >= kChannels) return;
    const WaveId wave = Wave(name);
    if (wave == kNoWave) return;  // a missing or unreadable file is silence
    handles_[channel] = wave;
    auto& queue = queues_[channel];
    // An idle channel with waves still queued has its finished report pending (or lost):
    // start the front now so the queue keeps moving, and line the new wave up behind.
    if (!queue.empty() && !mixer_.Playing(channel)) {
        mixer_.Play(channel, queue.front());
        queue.pop_front();
    }
    if (queue.empty() && !mixer_.Playing(channel)) {
        mixer_.Play(channel, wave);
    } else {
        queue.push_back(wave);
    }
}

void SoundBoard::OnChannelFinished(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    auto& queue = queues_[channel];
    if (queue.empty() || mixer_.Playing(channel)) return;
    mixer_.Play(channel, queue.front());
    queue.pop_front();
}

std::size_t SoundBoard::Queued(int channel) const {
    if (channel < 0 || channel >= kChannels) return 0;
    return queues_[channel].size();
}

}  // namespace karnea
