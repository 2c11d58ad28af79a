// media_log.hpp -- the game's media calls passed on and noted for the scenario dump: the music
// asked for last and every sound started since the previous dump.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "media/media.hpp"

namespace karnea {

class MediaLog final : public Media {
public:
    struct Sound {
        int channel = 0;
        std::string file;
    };
    explicit MediaLog(Media& inner) : inner_(inner) {}

    void PlaySound(int channel, std::string_view name) override {
        sounds_.push_back({channel, std::string(name)});
        inner_.PlaySound(channel, name);
    }
    void PreloadSound(std::string_view name) override { inner_.PreloadSound(name); }
    void PlayMusic(std::string_view name) override {
        if (name == "not") {
            music_.clear();
        } else if (!name.empty()) {
            music_ = std::string(name);
        }
        inner_.PlayMusic(name);
    }
    bool LoadSprite(std::string_view name, Bitmap& out) override {
        return inner_.LoadSprite(name, out);
    }

    // The music file playing now ("" for none).
    const std::string& music() const { return music_; }
    // The sounds started since the last call, in order.
    std::vector<Sound> TakeSounds() { return std::exchange(sounds_, {}); }

private:
    Media& inner_;
    std::string music_;
    std::vector<Sound> sounds_;
};

}  // namespace karnea
