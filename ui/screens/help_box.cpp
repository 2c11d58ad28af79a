// help_box.cpp -- the key list in the game's green box, and the title's hint line.
#include "ui/screens/help_box.hpp"

#include <algorithm>
#include <string>

#include "platform/sdl/sdl_gamepad.hpp"
#include "ui/actions.hpp"
#include "ui/key_guide.hpp"
#include "ui/screen_draw.hpp"
#include "ui/screens/screen_look.hpp"
#include "ui/state_notes.hpp"

namespace karnea {

namespace {

// The hint line: under the title's score text, left of the title art (x 328 on).
constexpr int kHintLeft = 4;
constexpr int kHintTop = 434;
constexpr int kHintPx = 10;
constexpr int kHintGap = 4;

constexpr int kBoxMargin = 14;
constexpr int kPad = 12;
constexpr int kLinePx = 12;
constexpr int kColumnGap = 12;  // between the widest key and the descriptions

}  // namespace

void DrawTitleHints(Canvas& c) {
    int x = kHintLeft;
    for (const GuideLine& e : TitleHints()) {
        // Keys and description use different colours, so the font is set before each piece. x then
        // moves on by the measured width, which has to be taken while that piece's font is still
        // set.
        SetWindowFont(c, kHintPx, kWhite, true);
        c.TextOut(x, kHintTop, e.keys);
        x += c.TextWidth(e.keys) + 2;
        SetWindowFont(c, kHintPx, kHintGreen, true);
        c.TextOut(x, kHintTop, e.what);
        x += c.TextWidth(e.what) + kHintGap;
    }
}

void DrawHelpBox(Canvas& c) {
    SetWindowFont(c, kLinePx, kWhite, true);
    // Measured under the kLinePx font set just above; the larger title font used later does not
    // change it.
    const int line_h = c.TextHeight() + 2;
    constexpr int kHeadH = 26;
    int body_h = 0;
    // An entry without keys is a section heading and takes 4 pixels more. The drawing loop below
    // advances y by the same amounts, so a change to one must be made in the other or the text no
    // longer fits the box.
    for (const GuideLine& e : HelpEntries()) body_h += line_h + (e.keys.empty() ? 4 : 0);
    // Rounded corners take a quarter of the shorter side: the pad keeps the text off them.
    const int h = std::min(c.height() - 2 * kBoxMargin, kHeadH + body_h + 2 * kPad + 16);
    const int x1 = kBoxMargin;
    const int x2 = c.width() - kBoxMargin;
    const int y1 = (c.height() - h) / 2;
    const int y2 = y1 + h;
    const int left = x1 + kPad + 16;
    const int right = x2 - kPad - 16;
    // Dims the whole canvas before the panel is drawn, so the panel itself keeps its full colours.
    DarkenBox(c, 0, 0, c.width(), c.height(), 96);
    RoundRect(c, x1, y1, x2, y2, kFrameGreen, 3, kPanelGreen);
    int y = y1 + kPad + 4;
    SetWindowFont(c, 16, kLime, true);
    c.TextOut(left, y, "操作方法");
    SetWindowFont(c, kLinePx, kHintGreen, true);
    const std::string_view close = "F1 / Esc / Enter で閉じる";
    c.TextOut(right - c.TextWidth(close), y + 3, close);
    y += kHeadH;
    SetWindowFont(c, kLinePx, kWhite, true);
    int keys_w = 0;
    // The widest key of all entries sets one common left edge for the descriptions.
    for (const GuideLine& e : HelpEntries()) keys_w = std::max(keys_w, c.TextWidth(e.keys));
    for (const GuideLine& e : HelpEntries()) {
        if (e.keys.empty()) {
            y += 4;
            SetWindowFont(c, kLinePx, kLime, true);
            c.TextOut(left, y, e.what);
            c.SetBrushColor(kFrameGreen);
            // A rule one pixel high, at half the line height, from 6 pixels after the heading to
            // the right text edge.
            c.FillRect(left + c.TextWidth(e.what) + 6, y + line_h / 2, right, y + line_h / 2 + 1);
            y += line_h;
            continue;
        }
        SetWindowFont(c, kLinePx, kWhite, true);
        c.TextOut(left + 8, y, e.keys);
        SetWindowFont(c, kLinePx, kPaleGreen, false);
        c.TextOut(left + 8 + keys_w + kColumnGap, y, e.what);
        y += line_h;
    }
}

bool HelpScreen::Key(FrontEnd&, int key) {
    if (key == kKeyF1 || key == kKeyEscape || key == kKeyEnter) Close();
    return true;
}

bool HelpScreen::Pad(FrontEnd&, PadKey button, int& key) {
    switch (button) {
        // Claims the button but hands back 0 instead of a key, while unlisted buttons return false
        // and leave key untouched.
        case PadKey::kZ: key = 0; return true;
        case PadKey::kX: key = kKeyEscape; return true;
        case PadKey::kStart: key = kKeyEnter; return true;
        default: return false;
    }
}

bool HelpScreen::MouseDown(FrontEnd&, int, int) {
    Close();  // a click anywhere closes the help
    return true;
}

}  // namespace karnea
