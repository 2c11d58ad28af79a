// screen_look.hpp -- the look of the window's own screens and boxes (ui/screens/), in the game's
// green, and every place on them: their texts, buttons and pages are drawn and hit from here.
#pragma once

#include <string>
#include <string_view>

#include "platform/canvas.hpp"
#include "ui/layout.hpp"

namespace karnea {

// Colours beside the window's own (ui/layout.hpp).
constexpr Color kDimGreen = 0x00A000;      // headings, hints, what cannot be chosen
constexpr Color kChosenYellow = 0xFFFF00;  // the chosen row or button, notes
constexpr Color kLitGreen = 0x004600;      // under a lit button or the chosen row
constexpr Color kButtonGreen = 0x001300;   // under a button
constexpr Color kBoxButtonLit = 0x006000;  // a message box's focused button
constexpr Color kHintGreen = 0x00C600;     // what a key does, in the hint line and the help
constexpr Color kPaleGreen = 0xC8FFC8;     // the help's descriptions

// A box on the window: left and top inside, right and bottom outside.
struct ScreenBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool Has(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};

// The page over the whole window, and the panel inside it.
constexpr ScreenBox kPagePanel{12, 11, 465, 432};
// A page's list rows run from x 24 to 452, its texts start at x 28; the line of its keys and
// its two buttons run along the bottom.
constexpr int kPageRowLeft = 24;
constexpr int kPageRowRight = 452;
constexpr int kPageTextLeft = 28;
constexpr int kPageHintTop = 398;
constexpr ScreenBox kPageWatchButton{164, 396, 304, 414};
constexpr ScreenBox kPageBackButton{316, 396, 452, 414};

// The title's labels that open the replay theatre and the table of best runs.
constexpr ScreenBox kReplayLabel{16, 316, 154, 349};
constexpr ScreenBox kTableLabel{16, 352, 154, 385};

// The replay theatre's list.
constexpr int kListTop = 58;
constexpr int kListRowHeight = 22;
constexpr int kListRows = 13;
constexpr int kListNoteTop = 372;  // why the replay chosen cannot be watched

// The table of best runs.
constexpr int kTableRowTop = 76;
constexpr int kTableRowHeight = 26;
constexpr ScreenBox kPrevCatButton{24, 18, 64, 40};
constexpr ScreenBox kNextCatButton{410, 18, 450, 40};
constexpr int kTableNoteTop = 370;  // the file's damage, or why a replay cannot be watched

// A watched replay's buttons over the top of the field: the speeds, pause and back; its note
// left of them and its message across the field's middle.
constexpr ScreenBox kSpeedButtons[3] = {{150, 2, 178, 18}, {180, 2, 208, 18}, {210, 2, 238, 18}};
constexpr ScreenBox kPauseButton{240, 2, 268, 18};
constexpr ScreenBox kEndButton{270, 2, 298, 18};
constexpr int kWatchNoteLeft = 2;
constexpr int kWatchNoteTop = 2;
constexpr int kWatchNoteBottom = 18;
// Once the replay is over, a click under the row of buttons ends the watch.
constexpr int kWatchBarBottom = 20;
constexpr int kWatchMessageTop = 180;
constexpr int kWatchMessageBottom = 208;

// The practice line of the select screen, under the portraits.
constexpr ScreenBox kPracticeToggle{44, 245, 190, 262};
constexpr ScreenBox kPracticeStageLine{200, 245, 417, 262};

// A text at (x, y), its top-left corner; `px` is the character height.
void ScreenText(Canvas& c, int x, int y, std::string_view text, Color colour, int px,
                bool italic = true);
int ScreenTextWidth(Canvas& c, std::string_view text, int px, bool italic = true);
// A label like the title's: lime, bold and italic, centred on dark green.
void ScreenButton(Canvas& c, const ScreenBox& b, std::string_view text, int px, bool lit = false);
// The whole window as a page: black, with a green panel inside.
void ScreenPage(Canvas& c);
// The first n bytes of a text and "...", when it is longer.
std::string Shorten(std::string s, std::size_t n);
// The chosen row of a page's list.
void ChosenRow(Canvas& c, int top, int height);

}  // namespace karnea
