// layout.cpp -- places, texts and looks of the window's controls.
#include "ui/layout.hpp"

#include "platform/font.hpp"
#include "ui/bestiary.hpp"

namespace karnea {

namespace {

// Writes the starting place, look and fixed texts of the window's controls straight into the
// Screen it is given. BuildScreen runs one function per group of controls, and these lean on small
// helpers that set a box and a common look. Single fields are then overridden, so a helper call
// has to come before the lines that adjust its control. ApplyAutoSize is a separate step for after
// BuildScreen: it finds the labels left with zero width and measures their texts with the given
// fonts.
void Place(Control& c, int left, int top, int width, int height) {
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
}

void Frame(Control& c, int left, int top, int width, int height) {
    Place(c, left, top, width, height);
    c.color = kPanelGreen;
    c.pen_color = kFrameGreen;
    c.pen_width = 3;
}

// A run-screen label: "ＭＳ Ｐゴシック" 12 px, bold, on the panel green.
void PanelLabel(Control& c, int left, int top, int width, int height, Color font) {
    Place(c, left, top, width, height);
    c.color = kPanelGreen;
    c.font_px = 12;
    c.font_color = font;
    c.bold = true;
}

// The range is 0 to 100, so `position` is set as a percentage; the bar starts empty.
void Gauge(Control& c, int left, int top, int width, int height, Color bar) {
    Place(c, left, top, width, height);
    c.color = 0x001A00;
    c.bar_color = bar;
    c.min = 0;
    c.max = 100;
    c.position = 0;
}

// A page starts hidden and shows only once other code sets `visible`.
void Page(Control& c, int left, int top, int width, int height) {
    Place(c, left, top, width, height);
    c.color = kPageGreen;
    c.visible = false;
}

void RunScreen(Screen& s) {
    Place(s[Ctl::cg], 0, 0, 300, 400);
    // The strip ends at 401 + 45 = 446, the window's height.
    Frame(s[Ctl::Shape2], 0, 401, 301, 45);
    PanelLabel(s[Ctl::Label9], 12, 416, 277, 17, kLime);
    s[Ctl::Label9].text = "**==-**=:-::-/-::;:()+*)(*-:]:]0::0]:-:0-]::--:--:/";
    Control& moji = s[Ctl::moji_l];
    PanelLabel(moji, 4, 405, 293, 37, kWhite);
    // This box covers the whole of Label9's, so it is made transparent for both texts to share the
    // strip.
    moji.transparent = true;
    moji.face = FontFace::kGothic;
    moji.word_wrap = true;

    Frame(s[Ctl::Shape6], 304, 4, 173, 289);
    PanelLabel(s[Ctl::state_l], 312, 12, 157, 165, kWhite);
    // Each gauge in this column starts 3 px below the label above it: 204 + 25 = 229, and the bar
    // is at 232.
    PanelLabel(s[Ctl::lv_l2], 312, 204, 157, 25, kWhite);
    Gauge(s[Ctl::lv_l], 316, 232, 149, 9, 0x00C600);
    PanelLabel(s[Ctl::combo_l2], 312, 244, 149, 25, kWhite);
    Gauge(s[Ctl::combo_l], 316, 272, 149, 9, 0x00C600);
    Frame(s[Ctl::Shape1], 304, 296, 173, 149);
    // Here the id ending in 2 is the gauge and the other the label, the reverse of lv_l and
    // combo_l above.
    PanelLabel(s[Ctl::lv_bonus_l], 312, 312, 149, 25, kWhite);
    Gauge(s[Ctl::lv_bonus_l2], 316, 340, 149, 9, 0x00FF93);
    PanelLabel(s[Ctl::Label6], 316, 376, 145, 17, kLime);
    s[Ctl::Label6].text = "/:/:-/:-:/-:/-::/-/::/:-/";
    PanelLabel(s[Ctl::Label8], 316, 396, 145, 17, kLime);
    s[Ctl::Label8].text = "**==-**=:-::-/-:/-/;;;;;;;:0";
    PanelLabel(s[Ctl::Label7], 316, 416, 145, 17, kLime);
    s[Ctl::Label7].text = "-----;;:;-.:;:.-;:;-:.-/-:/---";
}

// A width and height of 0 leave the size to ApplyAutoSize.
void TitleLabel(Control& c, int left, int top, int width, int height, int px) {
    Place(c, left, top, width, height);
    c.font_px = px;
    c.font_color = kLime;
    c.transparent = true;
}

void TitleScreen(Screen& s) {
    Control& box = s[Ctl::start_box];
    // As wide as the window but 7 px taller than its 446, so the bottom edge falls outside.
    Place(box, 0, 0, 481, 453);
    box.color = 0x000000;

    Place(s[Ctl::title_cg], 328, 0, 153, 453);

    Control& sub = s[Ctl::Label1];
    TitleLabel(sub, 192, 16, 0, 0, 12);
    sub.text = "The Karnea";
    Control& title = s[Ctl::Label2];
    TitleLabel(title, 96, 32, 277, 33, 33);
    title.text = "カルネアⅥ";
    title.bold = true;
    title.italic = true;

    for (Ctl id : {Ctl::Label3, Ctl::Label4}) {
        Control& c = s[id];
        // The two buttons share one look; at 33 px high and 36 px apart they leave a 3 px gap.
        TitleLabel(c, 168, id == Ctl::Label3 ? 316 : 352, 138, 33, 16);
        // Undoes TitleLabel's transparency so that the fill colour below has an effect.
        c.transparent = false;
        c.color = 0x001300;
        c.bold = true;
        c.italic = true;
        c.align = Align::kCenter;
    }
    s[Ctl::Label3].text = "START";
    s[Ctl::Label4].text = "MESSAGE";
    s[Ctl::Label4].word_wrap = true;

    Control& mes = s[Ctl::mes_l];
    // This box and score_l's reach to 409 and 429, past title_cg's left edge at 328, so they rely
    // on the transparency TitleLabel sets.
    TitleLabel(mes, 60, 196, 349, 113, 15);
    mes.italic = true;
    mes.align = Align::kCenter;
    mes.center_vertically = true;
    mes.word_wrap = true;
    Control& score = s[Ctl::score_l];
    TitleLabel(score, 52, 396, 377, 37, 15);
    score.italic = true;
    score.align = Align::kCenter;
    score.center_vertically = true;
    score.word_wrap = true;
}

void SelectScreen(Screen& s) {
    Page(s[Ctl::start_box2], 12, 11, 453, 421);

    Control& head = s[Ctl::Label11];
    TitleLabel(head, 4, 4, 0, 0, 16);
    head.text = "SELECT YOUR CAT !!!!!!!!! ―――――→";
    head.bold = true;
    head.italic = true;

    // The places form a grid with columns 132 px and rows 76 px apart, leaving 68 px and 12 px
    // between the 64 px pictures. The ids do not follow the order of the places: the top row holds
    // cat8, cat7 and cat6.
    struct Portrait {
        Ctl id;
        int left, top;
    };
    // clang-format off
    constexpr Portrait kPortraits[] = {{Ctl::cat8, 60, 16},  {Ctl::cat7, 192, 16},
                                       {Ctl::cat6, 324, 16}, {Ctl::cat0, 60, 92},
                                       {Ctl::cat1, 192, 92}, {Ctl::cat2, 324, 92},
                                       {Ctl::cat3, 60, 168}, {Ctl::cat4, 192, 168},
                                       {Ctl::cat5, 324, 168}};
    // clang-format on
    for (const Portrait& p : kPortraits) {
        Place(s[p.id], p.left, p.top, 64, 64);
        s[p.id].stretch = true;
    }
    // These two start hidden, while cat6 in the same row keeps the visibility it had.
    s[Ctl::cat7].visible = false;
    s[Ctl::cat8].visible = false;

    Control& profile = s[Ctl::cat_l];
    Place(profile, 32, 252, 385, 157);
    profile.color = 0x004600;
    profile.font_color = kLime;
    profile.font_px = 13;
    profile.italic = true;
    profile.face = FontFace::kGothic;
    profile.center_vertically = true;
    profile.text = "SELECT YOUR CAT !!!!!!!!! ―――――→";

    Control& arrow = s[Ctl::sel_cat_l];
    // Starts just above cat0, whose picture spans 60 to 124 across and begins at 92; 72 plus the
    // 21 px font comes to 93.
    TitleLabel(arrow, 80, 72, 0, 0, 21);
    arrow.font_color = 0xFFFF00;
    arrow.bold = true;
    arrow.italic = true;
    arrow.text = "▼";
}

// The title's pages: the bestiary's two and the three cats' patterns.
void PagePlaces(Screen& s) {
    Page(s[Ctl::help_box], 10, 10, 453, 421);
    Page(s[Ctl::help_box2], 12, 8, 453, 421);
    Page(s[Ctl::help_box3], 12, 8, 453, 421);
    // The last two pages are 16 px taller and end at 8 + 437 = 445, just inside the window.
    Page(s[Ctl::help_box4], 12, 8, 453, 437);
    Page(s[Ctl::help_box5], 12, 8, 453, 437);
}

// A label of the bestiary pages: centred lime on dark green, 16 px bold italic.
void PageLabel(Control& c, int left, int top, int width, const char* text) {
    Place(c, left, top, width, 17);
    c.color = 0x001300;
    c.font_color = kLime;
    c.font_px = 16;
    c.bold = true;
    c.italic = true;
    c.align = Align::kCenter;
    c.text = text;
}

// The bestiary entries and page labels, and the text boxes of the pattern pages. Locked
// pictures and pattern labels start hidden; the first tick's refresh sets them.
void BestiaryPages(Screen& s) {
    for (int i = 0; i < kBestiaryEntries; ++i) {
        // The entry table gives both controls and their shared top; the text starts at 72, 4 px
        // right of the picture's edge at 68.
        const BestiaryEntry& e = BestiaryEntryAt(i);
        Control& picture = s[e.picture];
        Place(picture, 8, e.top, 60, 60);
        picture.stretch = true;
        picture.visible = e.picture_always;
        Control& text = s[e.text];
        Place(text, 72, e.top, 361, 57);
        text.transparent = true;
        text.font_color = kLime;
        text.font_px = 13;
        text.bold = true;
        text.italic = true;
        text.word_wrap = true;
    }
    PageLabel(s[Ctl::Label10], 8, 396, 138, "記録初期化");
    PageLabel(s[Ctl::Label13], 156, 396, 145, "ＮＥＸＴ");
    PageLabel(s[Ctl::Label12], 308, 396, 138, "BACK");
    PageLabel(s[Ctl::ex_p1], 8, 272, 138, "パターンＡ");
    PageLabel(s[Ctl::ex_p2], 8, 296, 138, "パターンB");
    PageLabel(s[Ctl::ex_p3], 8, 320, 138, "パターンC");
    PageLabel(s[Ctl::Label14], 308, 396, 138, "BACK");
    for (Ctl id : {Ctl::ex_p1, Ctl::ex_p2, Ctl::ex_p3}) s[id].visible = false;

    constexpr Ctl kMemos[] = {Ctl::Memo1, Ctl::Memo2, Ctl::Memo3};
    // The index picks both the memo and its PatternLog text, so the order of kMemos has to match
    // PatternLog's numbering.
    for (int page = 0; page < 3; ++page) {
        Control& memo = s[kMemos[page]];
        // The first memo is shorter, 385 px against 421, as help_box3 is shorter than the two
        // pages after it.
        if (page == 0) {
            Place(memo, 16, 16, 417, 385);
        } else {
            Place(memo, 16, 8, 417, 421);
        }
        memo.color = 0x004600;
        memo.font_color = 0x0CF37A;
        memo.font_px = 13;
        memo.bold = true;
        memo.italic = true;
        memo.word_wrap = true;
        memo.text = std::string(PatternLog(page));
    }
}

}  // namespace

// This is not a full reset: fields that are not written here, such as the text of state_l, keep
// what they held.
void BuildScreen(Screen& s) {
    RunScreen(s);
    TitleScreen(s);
    SelectScreen(s);
    PagePlaces(s);
    BestiaryPages(s);
}

void ApplyAutoSize(Screen& s, FontLibrary* fonts) {
    // Nothing is drawn on this canvas; it serves only to measure, so one pixel is enough.
    Canvas measure(1, 1);
    measure.SetFontLibrary(fonts);
    // The model's sizes are the same in every language: measured on the texts as they are.
    measure.SetTranslated(false);
    for (int i = 0; i < kControlCount; ++i) {
        Control& c = s[static_cast<Ctl>(i)];
        // A label that has a width is left alone, so a second call does not resize it to a text
        // changed since the first.
        if (c.kind != ControlKind::kLabel || c.width != 0) continue;
        // The one canvas serves all the labels, so face, height, bold and italic are each set
        // again, or a label would be measured in the style of the one before.
        measure.SetFontFace(c.face);
        measure.SetFontHeight(c.font_px);
        measure.SetFontBold(c.bold);
        measure.SetFontItalic(c.italic);
        c.width = measure.TextWidth(c.text);
        c.height = measure.TextHeight();
    }
}

}  // namespace karnea
