// title_labels.hpp -- the title's two labels, REPLAY (R) and RANKING (H), which open the replay
// theatre and the table of best runs over the window.
#pragma once

#include <filesystem>
#include <string>

#include "ui/screens/replay_watch.hpp"
#include "ui/screens/window_screen.hpp"

namespace karnea {

// Kept on the window's stack while the run is recorded; acts only while the title shows.
class TitleLabels final : public WindowScreen {
public:
    // See TheatreShelf for the folders, the media and the port.
    TitleLabels(std::filesystem::path data_dir, std::string root, TrackedMedia& media,
                FontLibrary* fonts, WindowPort& port);
    // The folder whose cg/ holds the title pictures of a watched run, when it is not root.
    void SetPictureFolder(std::string folder) { shelf_.pictures = std::move(folder); }

    bool BesideGame() const override { return true; }
    bool Key(FrontEnd& fe, int key) override;
    bool MouseDown(FrontEnd& fe, int x, int y) override;
    // Under a box too (the box is drawn over them): the title keeps its look.
    void Draw(FrontEnd& fe, Canvas& c) override;

private:
    void OpenTheatre(FrontEnd& fe);
    void OpenTable(FrontEnd& fe);
    TheatreShelf shelf_;
};

}  // namespace karnea
