// sound_board.hpp -- per-channel wave queues over a mixer, so a request never cuts a sound.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/audio.hpp"

namespace karnea {

class SoundBoard {
public:
    static constexpr int kChannels = 5;  // 0..4; channel 4 is loaded at start-up, never played
    SoundBoard(WaveMixer& mixer, std::string dat_dir);

    // Loads the wave (cached by file name) and plays it at once on an idle channel with an
    // empty queue, else queues it behind that channel's waves. Missing files are silence.
    void PlaySound(int channel, std::string_view name);
    // Loads a wave into a channel's handle without playing it (start-up's "1.wav").
    void Preload(int channel, std::string_view name);
    // The mixer reported that a channel finished: start its next queued wave, unless a wave
    // is already playing there (a stale report must not cut a sound).
    void OnChannelFinished(int channel);
    std::size_t Queued(int channel) const;

private:
    WaveId Wave(std::string_view name);
    WaveMixer& mixer_;
    std::string dat_dir_;
    std::unordered_map<std::string, WaveId> cache_;
    std::array<std::deque<WaveId>, kChannels> queues_;
    std::array<WaveId, kChannels> handles_{};
};

}  // namespace karnea
