// fake_audio.hpp -- recording stand-ins for the wave mixer and the MIDI player.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio.hpp"

namespace karnea::fakes {

// Loads succeed for the paths in `files`; Play marks the channel busy until SetIdle.
class FakeMixer final : public WaveMixer {
public:
    std::set<std::string> files;
    std::vector<std::string> loads;             // every Load path, in order
    std::vector<std::pair<int, WaveId>> plays;  // every Play (channel, wave), in order
    std::vector<std::string> ids{""};           // path of each wave id; 0 is no wave

    WaveId Load(const std::string& path) override {
        loads.push_back(path);
        if (!files.count(path)) return kNoWave;
        ids.push_back(path);
        return static_cast<WaveId>(ids.size() - 1);
    }
    void Play(int channel, WaveId wave) override {
        plays.emplace_back(channel, wave);
        busy.insert(channel);
    }
    bool Playing(int channel) const override { return busy.count(channel) != 0; }

    void SetIdle(int channel) { busy.erase(channel); }
    // (channel, path of the wave) for every Play, in order.
    std::vector<std::pair<int, std::string>> Played() const {
        std::vector<std::pair<int, std::string>> out;
        for (const auto& [channel, wave] : plays)
            out.emplace_back(channel, ids[static_cast<std::size_t>(wave)]);
        return out;
    }

private:
    std::set<int> busy;
};

class FakeMidi final : public MidiPlayer {
public:
    bool succeed = true;
    std::vector<std::string> calls;  // "play PATH" or "stop"

    bool PlayLooping(const std::string& path) override {
        calls.push_back("play " + path);
        return succeed;
    }
    void Stop() override { calls.push_back("stop"); }
};

}  // namespace karnea::fakes
