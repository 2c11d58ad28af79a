// fakes.hpp -- recording stand-ins for the media and the host, and a game built on them.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/game.hpp"
#include "core/screen.hpp"

namespace karnea::testing {

// Stands in for the game's media and host, noting requests in public vectors and counters that a
// test reads afterwards. TestGame joins these fakes to a screen, a virtual clock and a Game, so
// game code runs without real sound, pictures or windows.
class RecordingMedia final : public Media {
public:
    struct Sound {
        int channel;
        std::string name;
        bool operator==(const Sound&) const = default;
    };
    std::vector<Sound> sounds;
    std::vector<std::string> music;
    std::vector<std::string> sprite_requests;
    std::vector<std::string> preloaded;

    void PlaySound(int channel, std::string_view name) override {
        sounds.push_back({channel, std::string(name)});
    }
    void PreloadSound(std::string_view name) override { preloaded.emplace_back(name); }
    void PlayMusic(std::string_view name) override { music.emplace_back(name); }
    bool LoadSprite(std::string_view name, Bitmap& out) override {
        sprite_requests.emplace_back(name);
        // Any name loads successfully as a 2 x 2 picture, so no sprite files are needed.
        out.Resize(2, 2, 0x123456);
        return true;
    }
};

class RecordingHost final : public Host {
public:
    int repaints = 0;
    std::vector<std::pair<std::string, MessageButtons>> messages;
    void Repaint() override { ++repaints; }
    void Sleep(int) override {}
    void ShowMessage(std::string text, MessageButtons buttons,
                     std::function<void(MessageAnswer)>) override {
        // The answer callback is dropped, so code that waits for an answer never gets one from
        // this host.
        messages.emplace_back(std::move(text), buttons);
    }
};

// A game on fakes, surfaces sized, no fonts.
struct TestGame {
    Screen screen;
    RecordingMedia media;
    RecordingHost host;
    VirtualClock clock;
    // Declared last because its initialiser uses the four members above, which must be built
    // first.
    std::unique_ptr<Game> game = std::make_unique<Game>(screen, media, host, clock);

    TestGame();
    GameState& st() { return game->st; }
    Game& g() { return *game; }
};

}  // namespace karnea::testing
