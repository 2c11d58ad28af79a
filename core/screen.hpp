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
// with the same parent). X(name, kind, parent)
// clang-format off
#define KARNEA_CONTROLS(X)              \
    X(cg, kImage, None)                 \
    X(Shape2, kShape, None)             \
    X(Label9, kLabel, None)             \
    X(moji_l, kLabel, None)             \
    X(Shape6, kShape, None)             \
    X(state_l, kLabel, None)            \
    X(lv_l2, kLabel, None)              \
    X(lv_l, kGauge, None)               \
    X(combo_l2, kLabel, None)           \
    X(combo_l, kGauge, None)            \
    X(Shape1, kShape, None)             \
    X(lv_bonus_l, kLabel, None)         \
    X(lv_bonus_l2, kGauge, None)        \
    X(Label6, kLabel, None)             \
    X(Label8, kLabel, None)             \
    X(Label7, kLabel, None)             \
    X(start_box, kPanel, None)          \
    X(title_cg, kImage, start_box)      \
    X(Label1, kLabel, start_box)        \
    X(Label2, kLabel, start_box)        \
    X(Label3, kLabel, start_box)        \
    X(Label4, kLabel, start_box)        \
    X(mes_l, kLabel, start_box)         \
    X(score_l, kLabel, start_box)       \
    X(start_box2, kPanel, start_box)    \
    X(Label11, kLabel, start_box2)      \
    X(cat0, kImage, start_box2)         \
    X(cat1, kImage, start_box2)         \
    X(cat2, kImage, start_box2)         \
    X(cat3, kImage, start_box2)         \
    X(cat4, kImage, start_box2)         \
    X(cat5, kImage, start_box2)         \
    X(cat6, kImage, start_box2)         \
    X(cat7, kImage, start_box2)         \
    X(cat8, kImage, start_box2)         \
    X(cat_l, kLabel, start_box2)        \
    X(sel_cat_l, kLabel, start_box2)    \
    X(help_box, kPanel, start_box)      \
    X(help_box2, kPanel, start_box)     \
    X(help_box3, kPanel, start_box)     \
    X(help_box4, kPanel, start_box)     \
    X(help_box5, kPanel, start_box)     \
    X(Image1, kImage, help_box)         \
    X(ex_l1, kLabel, help_box)          \
    X(Image2, kImage, help_box)         \
    X(ex_l2, kLabel, help_box)          \
    X(Image3, kImage, help_box)         \
    X(ex_l3, kLabel, help_box)          \
    X(ex_cg4, kImage, help_box)         \
    X(ex_l4, kLabel, help_box)          \
    X(ex_cg5, kImage, help_box)         \
    X(ex_l5, kLabel, help_box)          \
    X(ex_cg6, kImage, help_box)         \
    X(ex_l6, kLabel, help_box)          \
    X(Label10, kLabel, help_box)        \
    X(Label13, kLabel, help_box)        \
    X(Label12, kLabel, help_box)        \
    X(ex_cg7, kImage, help_box2)        \
    X(ex_l7, kLabel, help_box2)         \
    X(ex_cg8, kImage, help_box2)        \
    X(ex_l8, kLabel, help_box2)         \
    X(ex_cg9, kImage, help_box2)        \
    X(ex_l9, kLabel, help_box2)         \
    X(ex_cg10, kImage, help_box2)       \
    X(ex_l10, kLabel, help_box2)        \
    X(ex_p1, kLabel, help_box2)         \
    X(ex_p2, kLabel, help_box2)         \
    X(ex_p3, kLabel, help_box2)         \
    X(Label14, kLabel, help_box2)       \
    X(Memo1, kMemo, help_box3)          \
    X(Memo2, kMemo, help_box4)          \
    X(Memo3, kMemo, help_box5)
// clang-format on

enum class ControlKind { kPanel, kLabel, kShape, kGauge, kImage, kMemo };

enum class Ctl : int {
#define KARNEA_CTL_ENUM(name, kind, parent) name,
    KARNEA_CONTROLS(KARNEA_CTL_ENUM)
#undef KARNEA_CTL_ENUM
        None,
};
constexpr int kControlCount = static_cast<int>(Ctl::None);

enum class Align { kLeft, kCenter, kRight };

struct Control {
    std::string_view name;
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
    // Ctl::None when no control has that name.
    static Ctl Find(std::string_view name);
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
