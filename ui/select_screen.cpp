// select_screen.cpp -- profiles of the nine cats, the cursor rules, the arrow and the unlocks.
#include "ui/select_screen.hpp"

#include <array>
#include <string_view>

#include "core/cat_table.hpp"

namespace karnea {

namespace {

// Holds the fixed profiles of the cats and turns the cursor in the game state into what the select
// screen shows: a text, an arrow and portraits. The visible flags of the portraits double as the
// record of what is unlocked: RefreshPortraits sets them from the hi-score and MoveSelectCursor
// reads them, so a changed score reaches the cursor only after a refresh. The tables are indexed
// by cat number and must keep one order.
struct Profile {
    std::string_view name;
    int hp, mp, mp_max, rate;
    std::string_view speed_rank;
    int stability, speed, shot, barrier, grace;
    std::string_view lore;
};

// Kept apart because the plain and awakened profiles of cats 0 to 2 share the same lines.
constexpr std::string_view kLore[kCats] = {
    "ぶれない飛行は、進化した猫であることのあかし。",
    "地球に残った最後の伝説の猫。その魂は原始のまま。",
    "謎に包まれた大怪盗団の一員。",
    "幽霊に心を乗っ取られてしまった、かわいそうな猫。",
    "宇宙の真理を知る、高貴な猫。",
    "生きる意味に悩み続ける、おろかな猫。",
    "アケローンの丘を守護する、神の猫。",
    "王立医療研究所が所有する記憶補助猫。",
    "？？？？？？？？？？",
};

constexpr std::array<Profile, kCats> kPlain{{
    {"ティオ", 3, 3, 5, 1, "C", 5, 2, 2, 1, 2, kLore[0]},
    {"アルマ", 3, 2, 6, 1, "A", 1, 1, 3, 3, 4, kLore[1]},
    {"ロビン", 2, 2, 4, 2, "F", 5, 6, 1, 2, 1, kLore[2]},
    {"ヘルプ！！！", 3, 3, 4, 3, "A", 1, 3, 2, 5, 3, kLore[3]},
    {"ＶＩＣＴＯＲＹ", 6, 4, 8, 8, "C", 6, 3, 5, 0, 0, kLore[4]},
    {"あんこくねこ", 3, 0, 5, 4, "S", 1, 3, 4, 3, 4, kLore[5]},
    {"交響曲12番", 5, 0, 6, 5, "SS", 0, 5, 0, 6, 7, kLore[6]},
    {"Ｃ・ステフ", 5, 0, 1, 5, "SS", 6, 6, 5, 7, 8, kLore[7]},
    {"ぺるちゃん", 3, 1, 3, 1, "S", 1, 3, 5, 7, 5, kLore[8]},
}};

// Only cats 0 to 2 have a row, and CatProfile indexes by cat number, so AwakeFlag must give null
// or a zero flag for cats 3 to 8.
constexpr std::array<Profile, 3> kAwakened{{
    {kAwakenedTio, 3, 3, 5, 2, "C", 5, 2, 3, 1, 2, kLore[0]},
    {kAwakenedAlma, 3, 2, 6, 2, "A", 1, 1, 3, 3, 8, kLore[1]},
    {kAwakenedRobin, 2, 2, 3, 1, "SSS", 5, 6, 1, 2, 1, kLore[2]},
}};

struct ArrowPlace {
    int x, y;
};
// The last three places run right to left along the top: from cat 5 at (344, 156) the arrow goes
// to (344, 4), then (212, 4), then (80, 4).
constexpr std::array<ArrowPlace, kCats> kArrow{{{80, 72},
                                                {212, 72},
                                                {344, 72},
                                                {80, 156},
                                                {212, 156},
                                                {344, 156},
                                                {344, 4},
                                                {212, 4},
                                                {80, 4}}};

constexpr Ctl kPortraits[kCats] = {Ctl::cat0, Ctl::cat1, Ctl::cat2, Ctl::cat3, Ctl::cat4,
                                   Ctl::cat5, Ctl::cat6, Ctl::cat7, Ctl::cat8};

std::string Stars(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "★";
    return s;
}

}  // namespace

// The index is not checked here; callers must keep it within 0 to 8.
Ctl PortraitOf(int cat) { return kPortraits[cat]; }

std::string CatProfile(const tmy& my, int index) {
    const i32* flag = AwakeFlag(my, index);
    // A cat with no flag counts as not awakened.
    const bool awake = flag != nullptr && *flag != 0;
    const Profile& p = awake ? kAwakened[static_cast<std::size_t>(index)]
                             : kPlain[static_cast<std::size_t>(index)];
    const bool tio = index == 0;
    // Lines are parted by a lone carriage return; the last one has none.
    const std::string cr = "\r";
    std::string t;
    t += "★" + std::string(p.name) + cr;
    t += cr;
    t += std::string(p.lore) + cr;
    t += "初期HP > " + std::to_string(p.hp) + " / 初期MP > " + std::to_string(p.mp) +
         " / 最大MP > " + std::to_string(p.mp_max) + cr;
    // The first cat's line has one space before the slash where the others have two, and only it
    // gains the SHOUT note when awakened.
    t += "得点倍率 x" + std::to_string(p.rate) + (tio ? " / " : "  / ") + "レベルアップ速度 " +
         std::string(p.speed_rank) + (tio && awake ? " / SHOUT+2" : "") + cr;
    t += cr;
    t += "　　　　安定性 > " + Stars(p.stability) + cr;
    t += "　　　スピード > " + Stars(p.speed) + cr;
    t += "　　　弾の速さ > " + Stars(p.shot) + cr;
    t += "　　　　バリア > " + Stars(p.barrier) + cr;
    t += " Combo解消猶予 > " + Stars(p.grace);
    return t;
}

void ShowCatProfile(Game& g, int index) {
    // An index out of range leaves the text shown before as it was.
    if (index < 0 || index >= kCats) return;
    g.ui[Ctl::cat_l].text = CatProfile(g.st.my, index);
}

void OpenSelectScreen(Game& g) {
    g.media.PlaySound(0, "1.wav");
    g.ui.Show(Ctl::select_page);
    g.media.PlayMusic("cats.mid");
}

void MoveSelectCursor(Game& g, int step) {
    GameState& st = g.st;
    g.media.PlaySound(1, "sel.wav");
    // The cursor stops at both ends: a step right from cat 8 stays on 8.
    st.sel_cat = std::clamp(st.sel_cat + step, 0, kCats - 1);
    // A hidden portrait sends the cursor to cat 0, not on to the next one shown: with cat 3
    // hidden, a step right from 2 lands on 0. Cat 0 is not tested, so there is a place to land.
    if (st.sel_cat >= 1 && !g.ui.Visible(PortraitOf(st.sel_cat))) st.sel_cat = 0;
    ShowCatProfile(g, st.sel_cat);
}

void StepSelectArrow(Game& g) {
    Control& arrow = g.ui[Ctl::sel_cat_l];
    // Only this copy is clamped, to keep the table index in range; the stored cursor stays as it
    // is.
    const int cursor = std::clamp(static_cast<int>(g.st.sel_cat), 0, kCats - 1);
    arrow.left = kArrow[static_cast<std::size_t>(cursor)].x;
    arrow.top = kArrow[static_cast<std::size_t>(cursor)].y;
    // Flipped on each call, so the caller's tick rate sets the blinking.
    arrow.visible = !arrow.visible;
}

void RefreshPortraits(Game& g) {
    const i32 hi = g.st.my.hi_score;
    Screen& s = g.ui;
    // The limits are strict: a hi-score of exactly 500000 still hides cat 3.
    s[Ctl::cat3].visible = hi > 500000;
    s[Ctl::cat4].visible = hi > 1000000;
    s[Ctl::cat5].visible = hi > 3000000;
    s[Ctl::cat6].visible = hi > 5000000;
    // Reads the flag set just above, as cat 8 then reads this one, so these lines must stay in
    // order.
    s[Ctl::cat7].visible = hi > 10000000 && s[Ctl::cat6].visible;
    s[Ctl::cat8].visible = hi > 50000000 && s[Ctl::cat7].visible;
}

// The controls keep pointers into the array, so the sprites must stay in place for as long as the
// screen may draw them.
void AttachPortraits(Screen& s, const std::array<Bitmap, 9>& sprites) {
    for (int i = 0; i < kCats; ++i)
        s[kPortraits[i]].picture = &sprites[static_cast<std::size_t>(i)];
}

}  // namespace karnea
