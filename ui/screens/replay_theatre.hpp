// replay_theatre.hpp -- the replay theatre: the kept replays listed, newest first, each
// watched from here (Enter, or a click on the chosen row).
#pragma once

#include <string>
#include <vector>

#include "app/replay_store.hpp"
#include "ui/screens/replay_watch.hpp"
#include "ui/screens/window_screen.hpp"

namespace karnea {

// Up/Down choose a replay, Enter (or Z) watches it, Escape (or X) goes back; the wheel
// scrolls, a click chooses a row and a second click on it watches.
class ReplayTheatre final : public WindowScreen {
public:
    // Lists the replays in shelf.data_dir/replays, at the row the list was left at.
    explicit ReplayTheatre(TheatreShelf& shelf);

    bool BesideGame() const override { return true; }
    bool Covers() const override { return true; }
    bool Key(FrontEnd& fe, int key) override;
    bool MouseDown(FrontEnd& fe, int x, int y) override;
    bool Wheel(FrontEnd& fe, int steps) override;
    void Draw(FrontEnd& fe, Canvas& c) override;

private:
    TheatreShelf& shelf_;
    std::vector<KeptReplay> list_;
    std::string note_;  // why the last replay chosen could not be watched
};

}  // namespace karnea
