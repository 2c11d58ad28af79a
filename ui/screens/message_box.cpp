// message_box.cpp -- a centred box in the game's green look, with its text and buttons.
#include "ui/screens/message_box.hpp"

#include <algorithm>

#include "platform/sdl/sdl_gamepad.hpp"
#include "ui/actions.hpp"
#include "ui/front_end.hpp"
#include "ui/screen_draw.hpp"
#include "ui/screens/screen_look.hpp"

namespace karnea {

namespace {

// Sizes, draws and answers a centred box with either OK or Yes and No. LayOutMessage works out
// every rectangle from the text and the client size, and both DrawMessage and MouseDown call it
// afresh, so clicks are tested against the geometry that is drawn. Its buttons, labels and answers
// run in parallel, and the box's focus is an index into the same order. Keys, pad buttons and
// clicks all end in fe.Answer.
constexpr int kPad = 14;
constexpr int kButtonW = 72;
constexpr int kButtonH = 24;
constexpr int kButtonGap = 12;
constexpr int kMinWidth = 180;
constexpr int kTextPx = 12;

}  // namespace

MessageAnswer MessageBox::Focused() const {
    // An OK box ignores focus, as it has one answer.
    if (buttons == MessageButtons::kOk) return MessageAnswer::kOk;
    return focus == 0 ? MessageAnswer::kYes : MessageAnswer::kNo;
}

int MessageLayout::ButtonAt(int x, int y) const {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const ButtonBox& b = buttons[i];
        // Right and bottom edges are exclusive: a button with x1 = 100 covers x 100 to 171. A
        // point in the gap between buttons gives -1.
        if (x >= b.x1 && x < b.x2 && y >= b.y1 && y < b.y2) return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::string> ButtonLabels(MessageButtons buttons) {
    if (buttons == MessageButtons::kOk) return {"OK"};
    return {"Yes", "No"};
}

MessageLayout LayOutMessage(Canvas& c, const MessageBox& box, int client_w, int client_h) {
    MessageLayout m;
    SetWindowFont(c, kTextPx, kWhite);
    // Wrapping at the client width less 56 leaves room for the box's own padding and a margin: a
    // line of the full width makes a box 28 narrower than the client, 14 free on each side.
    m.lines = LayoutLines(c, box.text, true, client_w - 4 * kPad);
    int text_w = 0;
    for (const std::string& line : m.lines) text_w = std::max(text_w, c.TextWidth(line));
    m.labels = ButtonLabels(box.buttons);
    if (box.buttons == MessageButtons::kOk) {
        m.answers = {MessageAnswer::kOk};
    } else {
        m.answers = {MessageAnswer::kYes, MessageAnswer::kNo};
    }
    const int n = static_cast<int>(m.labels.size());
    const int buttons_w = n * kButtonW + (n - 1) * kButtonGap;
    // Yes and No need 2 * 72 + 12 = 156, with padding 184, so they exceed the minimum; a lone OK
    // needs only 100 and gets 180 unless its text is wider.
    const int w = std::max({kMinWidth, text_w + 2 * kPad, buttons_w + 2 * kPad});
    const int line_h = std::max(1, c.TextHeight());
    // Three lines of 15 pixels give 14 + 45 + 14 + 24 + 14 = 111.
    const int h = kPad + static_cast<int>(m.lines.size()) * line_h + kPad + kButtonH + kPad;
    m.x1 = (client_w - w) / 2;
    m.y1 = (client_h - h) / 2;
    m.x2 = m.x1 + w;
    m.y2 = m.y1 + h;
    int bx = m.x1 + (w - buttons_w) / 2;
    const int by = m.y2 - kPad - kButtonH;
    for (int i = 0; i < n; ++i) {
        // Pushed in the order of labels and answers, which ButtonAt's index relies on.
        m.buttons.push_back({bx, by, bx + kButtonW, by + kButtonH});
        bx += kButtonW + kButtonGap;
    }
    return m;
}

void DrawMessage(Canvas& c, const MessageBox& box, int client_w, int client_h) {
    const MessageLayout m = LayOutMessage(c, box, client_w, client_h);
    RoundRect(c, m.x1, m.y1, m.x2, m.y2, kFrameGreen, 3, kPanelGreen);
    SetWindowFont(c, kTextPx, kWhite);
    const int line_h = c.TextHeight();
    int y = m.y1 + kPad;
    for (const std::string& line : m.lines) {
        c.TextOut(m.x1 + (m.x2 - m.x1 - c.TextWidth(line)) / 2, y, line);
        y += line_h;
    }
    for (std::size_t i = 0; i < m.buttons.size(); ++i) {
        const ButtonBox& b = m.buttons[i];
        // The focused button, the one Enter presses, is lit and framed twice.
        const bool lit = static_cast<int>(i) == box.focus;
        RoundRect(c, b.x1, b.y1, b.x2, b.y2, kLime, 1, lit ? kBoxButtonLit : kPageGreen);
        if (lit) {
            RoundRect(c, b.x1 + 2, b.y1 + 2, b.x2 - 2, b.y2 - 2, kChosenYellow, 1, kBoxButtonLit);
        }
        SetWindowFont(c, kTextPx, lit ? kChosenYellow : kLime);
        // Centred by the measured text, so the font must already be set.
        c.TextOut(b.x1 + (kButtonW - c.TextWidth(m.labels[i])) / 2,
                  b.y1 + (kButtonH - c.TextHeight()) / 2, m.labels[i]);
    }
}

bool MessageScreen::Key(FrontEnd& fe, int key) {
    const bool yes_no = box_.buttons == MessageButtons::kYesNo;
    if (key == kKeyEnter) {
        fe.Answer(box_.Focused());
    } else if (yes_no && (key == kKeyLeft || key == kKeyRight)) {
        // The arrows choose a side outright, so Left on Yes stays there, while Tab swaps the two.
        box_.focus = key == kKeyLeft ? 0 : 1;
    } else if (yes_no && key == kKeyTab) {
        box_.focus = 1 - box_.focus;
    } else if (yes_no && key == kKeyY) {
        fe.Answer(MessageAnswer::kYes);
    } else if (yes_no && (key == kKeyN || key == kKeyEscape)) {
        fe.Answer(MessageAnswer::kNo);
    }
    return true;
}

bool MessageScreen::Pad(FrontEnd& fe, PadKey button, int& key) {
    switch (button) {
        case PadKey::kZ:
            // Z and X answer at once and clear key so that no key press follows; Start instead
            // becomes Enter and answers through Key.
            fe.Answer(box_.Focused());
            key = 0;
            return true;
        case PadKey::kX:
            fe.Answer(box_.buttons == MessageButtons::kOk ? MessageAnswer::kOk
                                                          : MessageAnswer::kNo);
            key = 0;
            return true;
        case PadKey::kStart: key = kKeyEnter; return true;
        default: return false;
    }
}

bool MessageScreen::MouseDown(FrontEnd& fe, int x, int y) {
    // The layout is not kept between calls, so it is computed again from the same box and window
    // size that Draw uses.
    const MessageLayout layout = LayOutMessage(fe.canvas(), box_, kWindowWidth, kWindowHeight);
    const int button = layout.ButtonAt(x, y);
    if (button >= 0) fe.Answer(layout.answers[static_cast<std::size_t>(button)]);
    return true;
}

void MessageScreen::Draw(FrontEnd&, Canvas& c) {
    DrawMessage(c, box_, kWindowWidth, kWindowHeight);
}

}  // namespace karnea
