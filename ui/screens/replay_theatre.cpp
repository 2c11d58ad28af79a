// replay_theatre.cpp -- the list of kept replays: its rows, its keys and clicks.
#include "ui/screens/replay_theatre.hpp"

#include <algorithm>
#include <cstdlib>

#include "core/cat_table.hpp"
#include "ui/screens/screen_look.hpp"

namespace karnea {

namespace {

// Stages count from 1 here, and 8 or more means the whole game was flown: 3 gives "ST.3", 8 gives
// "ALL".
std::string StageText(int stage) { return stage >= 8 ? "ALL" : "ST." + std::to_string(stage); }

}  // namespace

ReplayTheatre::ReplayTheatre(TheatreShelf& shelf) : shelf_(shelf) {
    list_ = ListKeptReplays(shelf_.data_dir / "replays");
    int& cursor = shelf_.list_cursor;
    // The cursor lives in the shelf and outlasts this screen, while the folder may have shrunk
    // since. A cursor of 12 over 5 replays becomes 4; an empty list gives 0.
    cursor = std::clamp(cursor, 0, std::max(0, static_cast<int>(list_.size()) - 1));
    // The first row shown may not lie below the cursor, or the chosen row would be off the page.
    shelf_.list_top = std::clamp(shelf_.list_top, 0, std::max(0, cursor));
}

bool ReplayTheatre::Key(FrontEnd& fe, int key) {
    int& cursor = shelf_.list_cursor;
    int& top = shelf_.list_top;
    const int n = static_cast<int>(list_.size());
    switch (key) {
        case kKeyUp: cursor = std::max(0, cursor - 1); break;
        case kKeyDown: cursor = std::clamp(cursor + 1, 0, std::max(0, n - 1)); break;
        case kKeyEnter:
        case kKeyZ:
            // Fails for an empty list, where the cursor rests at 0 with no replay behind it.
            if (cursor < n) {
                std::string why;
                if (!WatchReplay(fe, shelf_, list_[static_cast<std::size_t>(cursor)].file, why)) {
                    note_ = why;
                }
            }
            break;
        case kKeyEscape:
        case kKeyX: Close(); break;
        default: break;
    }
    // Scrolls just far enough to keep the cursor on the page: moving above the top row pulls the
    // top up to it, and moving one row past the last shown shifts the page down by one. Both lines
    // work on the shelf, so the position is kept for the next visit.
    if (cursor < top) top = cursor;
    if (cursor >= top + kListRows) top = cursor - kListRows + 1;
    return true;
}

// Takes every press, even on empty space, so none reaches what lies under the list.
bool ReplayTheatre::MouseDown(FrontEnd& fe, int x, int y) {
    if (kPageBackButton.Has(x, y)) {
        Close();
        return true;
    }
    if (kPageWatchButton.Has(x, y)) return Key(fe, kKeyEnter);
    // Turning away presses above the list also keeps the division below from seeing a negative
    // offset, which would round towards row 0.
    if (x < kPageRowLeft || x >= kPageRowRight || y < kListTop) return true;
    const int row = shelf_.list_top + (y - kListTop) / kListRowHeight;
    // The page may have room below its last row, and a short list may end before the page does;
    // neither spot is a replay.
    if (row >= shelf_.list_top + kListRows || row >= static_cast<int>(list_.size())) return true;
    // A press on the row already chosen watches it, with no time limit between the two presses.
    // The row the list opens on therefore needs only one.
    if (row == shelf_.list_cursor) return Key(fe, kKeyEnter);
    shelf_.list_cursor = row;
    return true;
}

bool ReplayTheatre::Wheel(FrontEnd& fe, int steps) {
    // Each wheel step is one Up or Down key, so the wheel moves the cursor under the same limits
    // and scrolling: 3 steps move it up three rows, -3 down three.
    for (int i = 0; i < std::abs(steps); ++i) Key(fe, steps > 0 ? kKeyUp : kKeyDown);
    return true;
}

void ReplayTheatre::Draw(FrontEnd&, Canvas& c) {
    ScreenPage(c);
    ScreenText(c, kPageTextLeft, 18, "REPLAY THEATRE", kLime, 18);
    ScreenText(c, 250, 22, std::to_string(list_.size()) + " 本", kDimGreen, 13);
    if (list_.empty()) ScreenText(c, 60, kListTop + 4, "リプレイはまだありません", kDimGreen, 14);
    for (int row = shelf_.list_top;
         row < shelf_.list_top + kListRows && row < static_cast<int>(list_.size()); ++row) {
        const KeptReplay& k = list_[static_cast<std::size_t>(row)];
        const int y = kListTop + (row - shelf_.list_top) * kListRowHeight;
        const bool chosen = row == shelf_.list_cursor;
        if (chosen) ChosenRow(c, y, kListRowHeight);
        const Color colour = chosen ? kChosenYellow : kLime;
        // A replay without a date of its own shows its stamp instead; a longer date is cut to its
        // first 16 characters.
        const std::string date = k.info.date.empty() ? k.stamp : k.info.date.substr(0, 16);
        if (!k.readable) {
            ScreenText(c, kPageTextLeft, y + 4, Shorten(k.file, 24), colour, 12, false);
            // Told apart by the wording of the problem text, so a change to that phrase where it
            // is written must be made here too.
            const bool other = k.problem.find("format version") != std::string::npos;
            ScreenText(c, 220, y + 4,
                       other ? "× 別の版の形式 (再生不可)" : "× 読めません (再生不可)", kDimGreen,
                       12);
            continue;
        }
        ScreenText(c, kPageTextLeft, y + 4, date, colour, 12, false);
        // Must come before the table lookup: a negative cat would turn into a huge index.
        if (!k.info.present || k.info.cat < 0) {
            ScreenText(c, 160, y + 4, "(記録なし)", kDimGreen, 12);
            continue;
        }
        const std::string_view cat = CatTable[static_cast<std::size_t>(k.info.cat)].name;
        ScreenText(c, 166, y + 3, cat, colour, 13);
        // The score ends at the stage's column and starts after the cat's name: a wider one is
        // drawn smaller, and one too wide even so (only a foreign header has such a score) is
        // not drawn over the name or the date.
        const int left = 166 + ScreenTextWidth(c, cat, 13) + 8;
        const std::string score = std::to_string(k.info.score) + "pt.";
        int px = 13;
        while (px > 10 && 340 - ScreenTextWidth(c, score, px) < left) --px;
        if (340 - ScreenTextWidth(c, score, px) >= left) {
            // A smaller score is moved down by half the size it lost, to sit level with the rest
            // of the row: at 10 px that is 1 pixel.
            ScreenText(c, 340 - ScreenTextWidth(c, score, px), y + 3 + (13 - px) / 2, score, colour,
                       px);
        } else {
            const std::string_view over = "(桁あふれ)";
            ScreenText(c, 340 - ScreenTextWidth(c, over, 12), y + 4, over, kDimGreen, 12);
        }
        ScreenText(c, 352, y + 3, StageText(k.info.stage), colour, 13);
        if (k.info.practice) ScreenText(c, 404, y + 3, "練習", kChosenYellow, 13);
    }
    if (static_cast<int>(list_.size()) > kListRows) {
        // The arrows show only where more rows lie beyond the page: above once it has scrolled,
        // below while the list runs past its last row.
        ScreenText(c, 440, kListTop, shelf_.list_top > 0 ? "▲" : "", kDimGreen, 11);
        ScreenText(c, 440, kListTop + kListRows * kListRowHeight - 14,
                   shelf_.list_top + kListRows < static_cast<int>(list_.size()) ? "▼" : "",
                   kDimGreen, 11);
    }
    if (!note_.empty()) ScreenText(c, kPageTextLeft, kListNoteTop, note_, kChosenYellow, 12, false);
    ScreenText(c, kPageTextLeft, kPageHintTop, "↑↓ 選ぶ", kDimGreen, 12);
    ScreenButton(c, kPageWatchButton, "▶ 再生 Enter", 13);
    ScreenButton(c, kPageBackButton, "BACK  Esc", 13);
}

}  // namespace karnea
