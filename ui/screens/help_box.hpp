// help_box.hpp -- the F1 help box listing every key, and the title screen's one-line hint.
// Their texts are the tables of key_guide.cpp.
#pragma once

#include "platform/canvas.hpp"
#include "ui/screens/window_screen.hpp"

namespace karnea {

// The hint line along the title screen's bottom edge, left of the title art.
void DrawTitleHints(Canvas& client);

// The help box over the whole window.
void DrawHelpBox(Canvas& client);

// The help box on the stack (F1 opens it): F1, Escape or Enter closes it, as does a click
// anywhere; other keys go nowhere while it shows, and the game waits. A controller's X is
// Escape, Start is Enter, Z does nothing.
class HelpScreen final : public WindowScreen {
public:
    bool TakesAllInput() const override { return true; }
    bool HoldsGame() const override { return true; }
    bool Key(FrontEnd& fe, int key) override;
    bool Pad(FrontEnd& fe, PadKey button, int& key) override;
    bool MouseDown(FrontEnd& fe, int x, int y) override;
    void Draw(FrontEnd&, Canvas& c) override { DrawHelpBox(c); }
};

}  // namespace karnea
