// stars.cpp -- moves, respawns and draws the star field on the play field.
#include "core/stars.hpp"

#include <array>

namespace karnea {

void StepStars(GameState& st, Canvas& cg) {
    // The stars are wide streaks that overlap: they are filled together, each pixel once,
    // as one after the other would leave them.
    std::array<ColourBox, kStars> streaks;
    for (int i = 0; i < kStars; ++i) {
        i32& y = st.star_y[i];
        i32& speed = st.star_speed[i];
        y += 2 * speed;
        if (y > 500) {
            y = -100;
            speed = 50 + st.rand(100);
            st.star_x[i] = st.rand(300);
        }
        const Color c = st.rand(2) == 0 ? kStarDim : kStarBright;
        const i32 h = speed / 2;
        streaks[static_cast<std::size_t>(i)] = {st.star_x[i] - h, y - speed, st.star_x[i] + h,
                                                y + speed, c};
    }
    cg.FillBoxes(streaks.data(), kStars);
    // The layer keeps the last star's colour for what draws on it next.
    const Color last = streaks[kStars - 1].color;
    cg.SetBrushColor(last);
    cg.SetPenColor(last);
}

}  // namespace karnea
