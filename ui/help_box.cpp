// help_box.cpp -- the key list in the game's green box, and the title's hint line.
#include "ui/help_box.hpp"

#include <algorithm>
#include <string>

#include "ui/key_guide.hpp"
#include "ui/screen_draw.hpp"
#include "ui/state_notes.hpp"

namespace karnea {

namespace {

// The hint line: under the title's score text, left of the title art (x 328 on).
constexpr int kHintLeft = 4;
constexpr int kHintTop = 434;
constexpr int kHintPx = 10;
constexpr int kHintGap = 7;

constexpr int kBoxMargin = 14;
constexpr int kPad = 12;
constexpr int kLinePx = 12;
constexpr int kColumnGap = 12;  // between the widest key and the descriptions

}  // namespace

void DrawTitleHints(Canvas& c) {
    int x = kHintLeft;
    for (const KeyGuideEntry& e : TitleHints()) {
        SetWindowFont(c, kHintPx, 0xFFFFFF, true);
        c.TextOut(x, kHintTop, e.keys);
        x += c.TextWidth(e.keys) + 3;
        SetWindowFont(c, kHintPx, 0x00C600, true);
        c.TextOut(x, kHintTop, e.what);
        x += c.TextWidth(e.what) + kHintGap;
    }
}

void DrawHelpBox(Canvas& c) {
    SetWindowFont(c, kLinePx, 0xFFFFFF, true);
    const int line_h = c.TextHeight() + 2;
    constexpr int kHeadH = 26;
    int body_h = 0;
    for (const KeyGuideEntry& e : HelpEntries()) body_h += line_h + (e.keys.empty() ? 4 : 0);
    // Rounded corners take a quarter of the shorter side: the pad keeps the text off them.
    const int h = std::min(c.height() - 2 * kBoxMargin, kHeadH + body_h + 2 * kPad + 16);
    const int x1 = kBoxMargin;
    const int x2 = c.width() - kBoxMargin;
    const int y1 = (c.height() - h) / 2;
    const int y2 = y1 + h;
    const int left = x1 + kPad + 16;
    const int right = x2 - kPad - 16;
    DarkenBox(c, 0, 0, c.width(), c.height(), 96);
    RoundRect(c, x1, y1, x2, y2, 0x00A800, 3, 0x102914);
    int y = y1 + kPad + 4;
    SetWindowFont(c, 16, 0x00FF00, true);
    c.TextOut(left, y, "操作方法");
    SetWindowFont(c, kLinePx, 0x00C600, true);
    const std::string_view close = "F1 / Esc / Enter で閉じる";
    c.TextOut(right - c.TextWidth(close), y + 3, close);
    y += kHeadH;
    SetWindowFont(c, kLinePx, 0xFFFFFF, true);
    int keys_w = 0;
    for (const KeyGuideEntry& e : HelpEntries()) keys_w = std::max(keys_w, c.TextWidth(e.keys));
    for (const KeyGuideEntry& e : HelpEntries()) {
        if (e.keys.empty()) {
            y += 4;
            SetWindowFont(c, kLinePx, 0x00FF00, true);
            c.TextOut(left, y, e.what);
            c.SetBrushColor(0x00A800);
            c.FillRect(left + c.TextWidth(e.what) + 6, y + line_h / 2, right, y + line_h / 2 + 1);
            y += line_h;
            continue;
        }
        SetWindowFont(c, kLinePx, 0xFFFFFF, true);
        c.TextOut(left + 8, y, e.keys);
        SetWindowFont(c, kLinePx, 0xC8FFC8, false);
        c.TextOut(left + 8 + keys_w + kColumnGap, y, e.what);
        y += line_h;
    }
}

}  // namespace karnea
