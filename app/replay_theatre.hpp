// replay_theatre.hpp -- the screens the title opens beside the game: the replay theatre (the
// kept replays listed and watched at 1x, 2x or 4x) and the table of best runs.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/replay.hpp"
#include "app/replay_store.hpp"
#include "ui/best_runs.hpp"
#include "ui/front_end.hpp"
#include "ui/screens/screen_look.hpp"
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

private:
    Media& inner_;
    std::string music_;
    bool quiet_ = false;
};

// One replay being watched in its own front end, which never writes anything.
class ReplayWatch;

class TitleExtras final : public WindowScreen {
public:
    // data_dir: the folder of the records' sheet (replays/ and highscores.txt are in it);
    // root: the game's folder as the front end has it; media: what the window's game plays
    // through (its music comes back when a watch ends); port: the window.
    TitleExtras(std::filesystem::path data_dir, std::string root, TrackedMedia& media,
                FontLibrary* fonts, WindowPort& port);
    ~TitleExtras() override;
    // The folder whose cg/ holds the title pictures of a watched run, when it is not root.
    void SetPictureFolder(std::string folder) { pictures_ = std::move(folder); }

    bool BesideGame() const override { return true; }
    bool Covers() const override { return mode_ != Mode::kNone; }
    bool Key(FrontEnd& fe, int key) override;
    bool MouseDown(FrontEnd& fe, int x, int y) override;
    bool Wheel(FrontEnd& fe, int steps) override;
    void Tick(FrontEnd& fe) override;
    void Draw(FrontEnd& fe, Canvas& client) override;
    FrontEnd* Shown() override;

private:
    enum class Mode { kNone, kList, kWatch, kTable };
    void OpenList();
    void OpenTable(FrontEnd& fe);
    void Watch(const std::string& file);
    void EndWatch();
    void Close();
    void ListKey(int key);
    bool TakeKey(FrontEnd& fe, int key);
    bool TakeClick(FrontEnd& fe, int x, int y);
    void KeyDown(int key);
    void Click(int x, int y);
    void DrawList(Canvas& c) const;

    std::filesystem::path data_dir_;
    std::string root_;
    std::string pictures_;
    TrackedMedia& media_;
    FontLibrary* fonts_;
    WindowPort& port_;
    Mode mode_ = Mode::kNone;
    Mode back_to_ = Mode::kList;  // where a watch goes back to
    std::vector<KeptReplay> list_;
    int cursor_ = 0;
    int top_ = 0;  // the first row shown
    std::string note_;
    BestRunsScreen table_;
    bool table_reported_ = false;  // the table file's damage is told once
    std::unique_ptr<ReplayWatch> watch_;
    FrontEnd* title_ = nullptr;  // the window's front end, whose title opened these screens
};

}  // namespace karnea
