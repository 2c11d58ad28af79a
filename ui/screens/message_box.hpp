// message_box.hpp -- the in-window modal message box: its layout, buttons and drawing, and the
// screen that shows one on the front end's stack.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "platform/canvas.hpp"
#include "ui/screens/window_screen.hpp"

namespace karnea {

struct MessageBox {
    std::string text;
    MessageButtons buttons = MessageButtons::kOk;
    std::function<void(MessageAnswer)> then;
    int focus = 0;            // the button Enter presses: 0 Yes (or OK), 1 No
    bool holds_game = false;  // the game waits while it shows (the window's own boxes)

    // The answer of the focused button.
    MessageAnswer Focused() const;
};

struct ButtonBox {
    int x1, y1, x2, y2;
};

struct MessageLayout {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::vector<std::string> lines;
    std::vector<ButtonBox> buttons;
    std::vector<MessageAnswer> answers;
    std::vector<std::string> labels;

    // Index of the button under a point, or -1.
    int ButtonAt(int x, int y) const;
};

// Button labels in order ("OK", or "Yes" and "No").
std::vector<std::string> ButtonLabels(MessageButtons buttons);
MessageLayout LayOutMessage(Canvas& c, const MessageBox& box, int client_w, int client_h);
void DrawMessage(Canvas& c, const MessageBox& box, int client_w, int client_h);

// A box on the stack: Left and Right (or Tab) move its focus, Enter presses the focused button,
// Y answers Yes, N and Escape No; a click answers with the button under it. A controller's Z
// presses the focused button, X answers No (or OK) and Start is Enter.
class MessageScreen : public WindowScreen {
public:
    explicit MessageScreen(MessageBox box) : box_(std::move(box)) {}
    MessageBox& box() { return box_; }
    const MessageBox& box() const { return box_; }

    bool TakesAllInput() const override { return true; }
    bool HoldsGame() const override { return box_.holds_game; }
    bool Key(FrontEnd& fe, int key) override;
    bool Pad(FrontEnd& fe, PadKey button, int& key) override;
    bool MouseDown(FrontEnd& fe, int x, int y) override;
    void Draw(FrontEnd& fe, Canvas& c) override;

private:
    MessageBox box_;
};

}  // namespace karnea
