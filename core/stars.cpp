// stars.cpp -- moves, respawns and draws the star field on the play field.
#include "core/stars.hpp"

namespace karnea {

void StepStars(GameState& st, Canvas& cg) {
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
        cg.SetBrushColor(c);
        cg.SetPenColor(c);
        const i32 h = speed / 2;
        cg.FillRect(st.star_x[i] - h, y - speed, st.star_x[i] + h, y + speed);
    }
}

}  // namespace karnea
