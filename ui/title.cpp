// title.cpp -- the title strip: each image flashes for one tick at its listed ticks.
#include "ui/title.hpp"

#include <algorithm>
#include <initializer_list>

namespace karnea {

namespace {

constexpr i32 kRestartTick = 54;

struct Flashes {
    std::initializer_list<i32> ticks;
};

// No tick is in two lists, so the search order in TitleImageAt does not matter. The highest, 53,
// is the last tick before the restart.
const Flashes kImageTicks[4] = {
    {{7, 14, 21, 27, 37, 39, 46, 50}},
    {{4, 8, 16, 22, 29, 36, 40, 45, 53}},
    {{2, 11, 18, 24, 31, 34, 43, 47}},
    {{3, 12, 19, 25, 33, 38, 42, 48}},
};

}  // namespace

int TitleImageAt(i32 tick) {
    for (int i = 0; i < 4; ++i) {
        const auto& t = kImageTicks[i].ticks;
        if (std::find(t.begin(), t.end(), tick) != t.end()) return i;
    }
    return -1;
}

void StepTitle(GameState& st, TitleStrip& strip, const std::array<Bitmap, 4>& images) {
    st.title_tick += 1;
    // The image is chosen before the counter wraps, so tick 54 shows none and the stored value
    // becomes 0; the next call shows tick 1.
    const int image = st.title_tick == kRestartTick ? -1 : TitleImageAt(st.title_tick);
    if (st.title_tick == kRestartTick) st.title_tick = 0;
    Canvas& c = strip.canvas;
    const Bitmap* picture = image >= 0 ? &images[static_cast<std::size_t>(image)] : nullptr;
    // A transparent or smaller picture would let old canvas content show, so it takes the drawing
    // path over black.
    const bool covers = picture != nullptr && !picture->transparent &&
                        picture->width >= c.width() && picture->height >= c.height();
    if (covers) {  // shown without a copy: the canvas keeps what it had
        // Only the pointer is kept, so images must outlive its use through strip.shown.
        strip.shown = picture;
        return;
    }
    if (!strip.canvas_black) {
        c.SetBrushColor(0x000000);
        c.FillRect(-1, -1, 154, 456);
    }
    if (picture != nullptr) c.Draw(0, 0, *picture);
    // An empty picture leaves the canvas black, so the next clear can be skipped then too.
    strip.canvas_black = picture == nullptr || picture->empty();
    strip.shown = &c.image();
}

}  // namespace karnea
