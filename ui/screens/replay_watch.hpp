// replay_watch.hpp -- a kept replay watched at 1x, 2x or 4x in a front end of its own, over the
// whole window; and what the replay theatre's screens share for the whole session.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/replay.hpp"
#include "ui/front_end.hpp"
#include "ui/screens/window_screen.hpp"

namespace karnea {

// Media that passes everything on, remembers the music asked for last and, while quiet, plays
// nothing (the music asked for meanwhile starts when it speaks again).
class TrackedMedia final : public Media {
public:
    explicit TrackedMedia(Media& inner) : inner_(inner) {}
    void PlaySound(int channel, std::string_view name) override;
    void PreloadSound(std::string_view name) override { inner_.PreloadSound(name); }
    void PlayMusic(std::string_view name) override;
    bool LoadSprite(std::string_view name, Bitmap& out) override {
        return inner_.LoadSprite(name, out);
    }
    void SetQuiet(bool quiet);
    const std::string& music() const { return music_; }
    Media& inner() { return inner_; }
    // The title's own music again (or its silence), after a replay played its own.
    void PlayTitleMusic() { inner_.PlayMusic(music_.empty() ? "not" : music_); }

private:
    Media& inner_;
    std::string music_;
    bool quiet_ = false;
};

// What the theatre's screens (the list, the table, a watch) share while the window is open.
struct TheatreShelf {
    // data_dir: the folder of the records' sheet (replays/ and highscores.txt are in it);
    // root: the game's folder as the front end has it; pictures: the folder whose cg/ holds the
    // title pictures, when it is not root; media: what the window's game plays through; port:
    // the window.
    std::filesystem::path data_dir;
    std::string root;
    std::string pictures;
    TrackedMedia& media;
    FontLibrary* fonts;
    WindowPort& port;
    // Where the list was left: it opens there again.
    int list_cursor = 0;
    int list_top = 0;
    bool table_reported = false;  // the table file's damage is told once
    // Opens the screen a title label opens (kKeyR: the theatre, kKeyH: the table).
    std::function<void(FrontEnd&, int key)> open_from_title;
};

// Opens replays/file on top of the stack; false, with why for the player, when it cannot be
// watched.
bool WatchReplay(FrontEnd& fe, TheatreShelf& shelf, const std::string& file, std::string& why);

// The two labels of the title, drawn on a finished replay's title too.
void DrawTitleLabels(Canvas& c);

}  // namespace karnea
