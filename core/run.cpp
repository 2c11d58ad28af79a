// run.cpp -- ResetRun's ten steps, in order, and the stars' first places.
#include "core/run.hpp"

#include "core/pools.hpp"
#include "media/sprite_slots.hpp"

namespace karnea {

void PlaceStars(GameState& st) {
    for (int i = 0; i < kStars; ++i) {
        st.star_y[i] = -100;
        // Speed is drawn before x, star by star; swapping the two lines would place other stars
        // from the same random sequence. Speeds run 50..149 and x runs 0..299.
        st.star_speed[i] = 50 + st.rand(100);
        st.star_x[i] = st.rand(300);
    }
}

void ResetRun(Game& g) {
    GameState& st = g.st;
    tmy& my = st.my;

    g.ui.Hide(Ctl::start_box);
    g.ui.Hide(Ctl::select_page);

    g.ui.SetGaugeMax(Ctl::combo_gauge, my.combo_grace);

    // Must not be 0, which StepItems takes for a cat that is down and can collect nothing.
    my.invuln = 1;
    my.x = 150;
    my.y = 300;
    my.power = 0;
    my.km = 0;
    my.stage = 0;
    my.exp = 0;
    my.lv = 0;
    my.score = 0;
    my.shot_count = 0;
    st.max_combo = 0;
    st.combo = 0;
    my.miss_count = 0;
    st.lv_bonus = 0;

    // Runs over records 0..699, which reaches kLastBullet and goes well past kLastEnemy.
    for (int i = 0; i < kPoolRecords - 1; ++i) {
        st.EnemyPool[i].alive() = 0;
        st.BulletPool[i].alive() = 0;
    }

    // Comes after my.x and my.y are set, so the effect shows at the starting place (150, 300).
    SpawnEffect(st, my.x, my.y, "", 12);

    st.game_over = false;
    st.item_energy.on = 0;
    st.item_energy3.on = 0;
    st.item_power.on = 0;
    st.item_hp.on = 0;

    LoadCatSprite(st.bmp, st.cat, g.media);
    LoadEnemySprites(st.bmp, st.cat, g.media);

    st.key_up = false;
    st.key_down = false;
    st.key_left = false;
    st.key_right = false;
    st.ending = false;

    my.play_count += 1;

    g.media.PlaySound(1, "start.wav");
}

}  // namespace karnea
