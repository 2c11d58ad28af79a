// screen.hpp -- the window's controls as data: place, visibility, text, look, gauge values.
//
// The game reads and writes controls through this model only; ui/ lays them out, draws
// them and hit-tests the mouse against them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/bitmap.hpp"
#include "platform/canvas.hpp"

namespace karnea {

// Every named control of the window, in creation order (later ones draw over earlier ones
// with the same parent). X(name, script_name, kind, parent): `name` says in the code what the
// control is; `script_name` is the control's name in the scenario language and the state dump,
// and in nothing else, so those read as they always have.
// clang-format off
#define KARNEA_CONTROLS(X)                                          \
    X(cg, cg, kImage, None)                                         \
    X(message_frame, Shape2, kShape, None)                          \
    X(message_deco, Label9, kLabel, None)                           \
    X(moji_l, moji_l, kLabel, None)                                 \
    X(status_frame, Shape6, kShape, None)                           \
    X(state_l, state_l, kLabel, None)                               \
    X(lv_text, lv_l2, kLabel, None)                                 \
    X(lv_gauge, lv_l, kGauge, None)                                 \
    X(combo_text, combo_l2, kLabel, None)                           \
    X(combo_gauge, combo_l, kGauge, None)                           \
    X(bonus_frame, Shape1, kShape, None)                            \
    X(lv_bonus_text, lv_bonus_l, kLabel, None)                      \
    X(lv_bonus_gauge, lv_bonus_l2, kGauge, None)                    \
    X(bonus_deco_top, Label6, kLabel, None)                         \
    X(bonus_deco_middle, Label8, kLabel, None)                      \
    X(bonus_deco_bottom, Label7, kLabel, None)                      \
    X(start_box, start_box, kPanel, None)                           \
    X(title_cg, title_cg, kImage, start_box)                        \
    X(subtitle, Label1, kLabel, start_box)                          \
    X(title_text, Label2, kLabel, start_box)                        \
    X(start_button, Label3, kLabel, start_box)                      \
    X(message_button, Label4, kLabel, start_box)                    \
    X(mes_l, mes_l, kLabel, start_box)                              \
    X(score_l, score_l, kLabel, start_box)                          \
    X(select_page, start_box2, kPanel, start_box)                   \
    X(select_heading, Label11, kLabel, select_page)                 \
    X(cat0, cat0, kImage, select_page)                              \
    X(cat1, cat1, kImage, select_page)                              \
    X(cat2, cat2, kImage, select_page)                              \
    X(cat3, cat3, kImage, select_page)                              \
    X(cat4, cat4, kImage, select_page)                              \
    X(cat5, cat5, kImage, select_page)                              \
    X(cat6, cat6, kImage, select_page)                              \
    X(cat7, cat7, kImage, select_page)                              \
    X(cat8, cat8, kImage, select_page)                              \
    X(cat_l, cat_l, kLabel, select_page)                            \
    X(sel_cat_l, sel_cat_l, kLabel, select_page)                    \
    X(bestiary_first_page, help_box, kPanel, start_box)             \
    X(bestiary_next_page, help_box2, kPanel, start_box)             \
    X(pattern_page_a, help_box3, kPanel, start_box)                 \
    X(pattern_page_b, help_box4, kPanel, start_box)                 \
    X(pattern_page_c, help_box5, kPanel, start_box)                 \
    X(zero_picture, Image1, kImage, bestiary_first_page)            \
    X(zero_text, ex_l1, kLabel, bestiary_first_page)                \
    X(satellite_picture, Image2, kImage, bestiary_first_page)       \
    X(satellite_text, ex_l2, kLabel, bestiary_first_page)           \
    X(scout_eye_picture, Image3, kImage, bestiary_first_page)       \
    X(scout_eye_text, ex_l3, kLabel, bestiary_first_page)           \
    X(statue_picture, ex_cg4, kImage, bestiary_first_page)          \
    X(statue_text, ex_l4, kLabel, bestiary_first_page)              \
    X(great_bird_picture, ex_cg5, kImage, bestiary_first_page)      \
    X(great_bird_text, ex_l5, kLabel, bestiary_first_page)          \
    X(white_cat_picture, ex_cg6, kImage, bestiary_first_page)       \
    X(white_cat_text, ex_l6, kLabel, bestiary_first_page)           \
    X(reset_button, Label10, kLabel, bestiary_first_page)           \
    X(first_page_next, Label13, kLabel, bestiary_first_page)        \
    X(first_page_back, Label12, kLabel, bestiary_first_page)        \
    X(mark_x_picture, ex_cg7, kImage, bestiary_next_page)           \
    X(mark_x_text, ex_l7, kLabel, bestiary_next_page)               \
    X(parent_satellite_picture, ex_cg8, kImage, bestiary_next_page) \
    X(parent_satellite_text, ex_l8, kLabel, bestiary_next_page)     \
    X(robot_picture, ex_cg9, kImage, bestiary_next_page)            \
    X(robot_text, ex_l9, kLabel, bestiary_next_page)                \
    X(mole_picture, ex_cg10, kImage, bestiary_next_page)            \
    X(mole_text, ex_l10, kLabel, bestiary_next_page)                \
    X(pattern_a_button, ex_p1, kLabel, bestiary_next_page)          \
    X(pattern_b_button, ex_p2, kLabel, bestiary_next_page)          \
    X(pattern_c_button, ex_p3, kLabel, bestiary_next_page)          \
    X(next_page_back, Label14, kLabel, bestiary_next_page)          \
    X(pattern_a_text, Memo1, kMemo, pattern_page_a)                 \
    X(pattern_b_text, Memo2, kMemo, pattern_page_b)                 \
    X(pattern_c_text, Memo3, kMemo, pattern_page_c)
// clang-format on

enum class ControlKind { kPanel, kLabel, kShape, kGauge, kImage, kMemo };

enum class Ctl : int {
#define KARNEA_CTL_ENUM(name, script_name, kind, parent) name,
    KARNEA_CONTROLS(KARNEA_CTL_ENUM)
#undef KARNEA_CTL_ENUM
        None,
};
constexpr int kControlCount = static_cast<int>(Ctl::None);

enum class Align { kLeft, kCenter, kRight };

struct Control {
    std::string_view name;  // the script name (Screen::Name)
    ControlKind kind = ControlKind::kLabel;
    Ctl parent = Ctl::None;

    // Place relative to the parent, and visibility of the control itself.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool visible = true;

    // Labels and memos.
    std::string text;
    Color color = 0x000000;  // background of panels, labels, memos
    bool transparent = false;
    FontFace face = FontFace::kPGothic;
    int font_px = 12;
    Color font_color = 0x000000;
    bool bold = false;
    bool italic = false;
    Align align = Align::kLeft;
    bool center_vertically = false;
    bool word_wrap = false;

    // Rounded shapes.
    Color pen_color = 0x000000;
    int pen_width = 1;

    // Gauges: the position is kept within min..max, as the toolkit's gauge does.
    int min = 0;
    int max = 100;
    int position = 0;
    Color bar_color = 0x00C600;

    // Images: a picture shown at its own size, or stretched to the control's box.
    const Bitmap* picture = nullptr;
    bool stretch = false;

    bool operator==(const Control&) const = default;
};

class Screen {
public:
    Screen();

    Control& operator[](Ctl id) { return controls_[static_cast<std::size_t>(id)]; }
    const Control& operator[](Ctl id) const { return controls_[static_cast<std::size_t>(id)]; }
    // The control of that script name, or Ctl::None when no control has it.
    static Ctl Find(std::string_view name);
    // The control's script name, as the scenario language and the state dump write it.
    static std::string_view Name(Ctl id);

    void Show(Ctl id) { (*this)[id].visible = true; }
    void Hide(Ctl id) { (*this)[id].visible = false; }
    bool Visible(Ctl id) const { return (*this)[id].visible; }
    // Visible on screen: the control and every parent up to the window.
    bool Showing(Ctl id) const;

    void SetGaugePosition(Ctl id, int value);
    void SetGaugeMax(Ctl id, int max);

    // The control's top-left corner in window client coordinates.
    void WindowOrigin(Ctl id, int& x, int& y) const;

private:
    std::array<Control, kControlCount> controls_;
};

}  // namespace karnea
