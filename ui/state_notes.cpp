// state_notes.cpp -- PAUSE, GAME OVER and the way back to the title, over the play field.
#include "ui/state_notes.hpp"

#include <algorithm>

#include "ui/layout.hpp"
#include "ui/screen_draw.hpp"

namespace karnea {

namespace {

// The play field (cg) is 300 x 400 at the window's origin; the band is across its middle.
constexpr int kNoteFieldWidth = 300;
constexpr int kBandTop = 168;
constexpr int kBandBottom = 232;

// The width is measured in the font already set on the canvas, so SetWindowFont must come first. A
// text 100 wide starts at x = (300 - 100) / 2 = 100.
void Centred(Canvas& c, int y, std::string_view text) {
    c.TextOut((kNoteFieldWidth - c.TextWidth(text)) / 2, y, text);
}

}  // namespace

bool RunScreenShowing(const Screen& s) { return !s.Visible(Ctl::start_box); }

bool TitleScreenShowing(const Screen& s) {
    if (!s.Visible(Ctl::start_box)) return false;
    // A visible start box is not enough: one visible page among these means the title itself is
    // covered.
    for (Ctl page : {Ctl::select_page, Ctl::bestiary_first_page, Ctl::bestiary_next_page,
                     Ctl::pattern_page_a, Ctl::pattern_page_b, Ctl::pattern_page_c}) {
        if (s.Visible(page)) return false;
    }
    return true;
}

StateNote StateNoteFor(const GameState& st, const Screen& screen, int over_ticks) {
    if (!RunScreenShowing(screen)) return StateNote::kNone;
    // The ending is tested before game_over and paused, so neither can raise its own note during
    // it. Below km 100 it shows nothing.
    if (st.ending) return st.my.km >= 100 ? StateNote::kBackToTitle : StateNote::kNone;
    if (st.game_over)
        return over_ticks >= kGameOverNoteTicks ? StateNote::kGameOver : StateNote::kNone;
    return st.paused ? StateNote::kPause : StateNote::kNone;
}

void DarkenBox(Canvas& c, int x1, int y1, int x2, int y2, int keep) {
    // The loop below writes pixels directly, not through the canvas's drawing calls, so the box is
    // reported here.
    c.Wrote(x1, y1, x2, y2);
    Bitmap& b = c.image();
    // The row index has no bounds check, so the box is clipped to the bitmap first; one wholly
    // outside leaves the loops empty.
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, b.width);
    y2 = std::min(y2, b.height);
    for (int y = y1; y < y2; ++y) {
        Color* row = b.pixels.data() + static_cast<std::size_t>(y) * b.width;
        for (int x = x1; x < x2; ++x) {
            const Color p = row[x];
            // Channels are scaled apart and rounded down: with keep 88, 255 becomes 22440 / 256 =
            // 87. The bits above the low 24 come out zero.
            const Color r = ((p >> 16) & 0xFF) * keep / 256;
            const Color g = ((p >> 8) & 0xFF) * keep / 256;
            const Color bl = (p & 0xFF) * keep / 256;
            row[x] = (r << 16) | (g << 8) | bl;
        }
    }
}

void DrawStateNote(Canvas& c, StateNote note) {
    if (note == StateNote::kNone) return;
    const bool ending = note == StateNote::kBackToTitle;
    // The ending's note sits low, under the story text the ending shows.
    const int top = ending ? 340 : kBandTop;
    const int bottom = ending ? 372 : kBandBottom;
    DarkenBox(c, 0, top, kNoteFieldWidth, bottom, 88);
    c.SetPenColor(kFrameGreen);
    c.SetBrushColor(kFrameGreen);
    c.FillRect(0, top, kNoteFieldWidth, top + 1);
    c.FillRect(0, bottom - 1, kNoteFieldWidth, bottom);
    const char* title = note == StateNote::kPause ? "PAUSE" : "GAME OVER";
    const char* hint = note == StateNote::kPause ? "Space で再開 / O で設定" : "X でタイトルへ";
    // For the ending, title also holds "GAME OVER"; this test keeps it from being drawn.
    if (!ending) {
        SetWindowFont(c, 26, kLime, true, true);
        Centred(c, top + 7, title);
    }
    SetWindowFont(c, 13, kWhite, true, false);
    Centred(c, ending ? top + 9 : bottom - 22, hint);
}

}  // namespace karnea
