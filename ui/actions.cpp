// actions.cpp -- the table of actions, and the look-ups every reader of it goes through.
#include "ui/actions.hpp"

#include <array>

#include "ui/bindings.hpp"

namespace karnea {

namespace {

// Turns SDL keycodes, controller buttons and scenario names into game keys or window keys by way
// of one constant table. Two paths lead to a row: look-ups that start or end at an SDL number ask
// BindingsInForce() and follow a binding's action pointer, so they reflect the player's choices,
// while KeyOfScript, KeyOfPad and PadOfScript scan the table and do not. A scan stops at the first
// match, so rows that share a key, such as the two for X, must agree in key, script and pad.
constexpr int kSdlReturn = SdlKeyOf('\r');
// 88 is a scancode here and has nothing to do with kKeyX, which is also 88. Bit 30 keeps the two
// number ranges apart: this constant is 1073741824 + 88 = 1073741912, which no character can
// equal.
constexpr int kSdlKeypadEnter = SdlKeyOfScancode(88);
// The scancodes run right, left, down, up, while the game's own codes run left, up, right, down
// (37 to 40), so one cannot be had from the other by adding an offset.
constexpr int kSdlRight = SdlKeyOfScancode(79);
constexpr int kSdlLeft = SdlKeyOfScancode(80);
constexpr int kSdlDown = SdlKeyOfScancode(81);
constexpr int kSdlUp = SdlKeyOfScancode(82);
// F1 is scancode 58 and F12 is 69, so SdlF(1) gives 58 and SdlF(12) gives 69, each with bit 30
// set. The formula holds for n from 1 to 12 only, because the scancodes of F13 and up do not
// follow on from F12.
constexpr int SdlF(int n) { return SdlKeyOfScancode(57 + n); }  // F1..F12

using B = SdlButton;
using E = WindowKey;
// Rows that leave section out fall under HelpSection::kGame, so a row for the window's part of the
// help box has to name this. It affects the help text only: F1 is listed there and still has a
// game key code.
constexpr HelpSection kWindow = HelpSection::kWindow;

// In the help box's order; the hint line and the controller section say their own places.
constexpr std::array kActions{
    Action{.name = "start / choose",
           .bind = "start",
           .label = "決定 / スタート",
           .key = kKeyEnter,
           .sdl = kSdlReturn,
           .sdl_also = kSdlKeypadEnter,
           .script = "Enter",
           .pad = PadBinding{PadKey::kStart, B::kStart, "Start"},
           .help = {"Enter", "スタート / 猫を決定"},
           .pad_help_at = 3,
           .pad_help = {"Start", "Enter (プレイ中はポーズ)"}},
    Action{.name = "left",
           .bind = "left",
           .label = "左",
           .key = kKeyLeft,
           .sdl = kSdlLeft,
           .script = "Left",
           .pad = PadBinding{PadKey::kLeft, B::kDpadLeft, "Left"},
           .help = {"←↑↓→", "移動 (選択画面では ←→ で猫を選ぶ)"},
           .hint_at = 1,
           .hint = {"←↑↓→", "移動"},
           .pad_help_at = 1,
           .pad_help = {"十字キー / スティック", "移動"}},
    Action{.name = "up",
           .bind = "up",
           .label = "上",
           .key = kKeyUp,
           .sdl = kSdlUp,
           .script = "Up",
           .pad = PadBinding{PadKey::kUp, B::kDpadUp, "Up"}},
    Action{.name = "right",
           .bind = "right",
           .label = "右",
           .key = kKeyRight,
           .sdl = kSdlRight,
           .script = "Right",
           .pad = PadBinding{PadKey::kRight, B::kDpadRight, "Right"}},
    Action{.name = "down",
           .bind = "down",
           .label = "下",
           .key = kKeyDown,
           .sdl = kSdlDown,
           .script = "Down",
           .pad = PadBinding{PadKey::kDown, B::kDpadDown, "Down"}},
    Action{.name = "shot",
           .bind = "shot",
           .label = "ショット",
           .key = kKeyZ,
           .sdl = SdlKeyOf('z'),
           .script = "Z",
           .pad = PadBinding{PadKey::kZ, B::kA, "A"},
           .help = {"Z", "ショット (押しっぱなしで連射)"},
           .hint_at = 2,
           .hint = {"Z", "ショット"},
           .pad_help_at = 2,
           .pad_help = {"A / B", "Z / X (ボックスでは 決定 / No)"}},
    Action{.name = "bomb",
           .bind = "bomb",
           .label = "ボム / 第2武器",
           .key = kKeyX,
           .sdl = SdlKeyOf('x'),
           .script = "X",
           .pad = PadBinding{PadKey::kX, B::kB, "B"},
           .help = {"X", "ボム (エネルギー切れなら第2武器)"},
           .hint_at = 3,
           .hint = {"X", "ボム"}},
    Action{.name = "pause",
           .bind = "pause",
           .label = "ポーズ",
           .key = kKeySpace,
           .sdl = SdlKeyOf(' '),
           .script = "Space",
           .help = {"Space / Esc", "ポーズ / 再開"},
           .hint_at = 4,
           .hint = {"Space", "ポーズ"}},
    Action{.name = "to the title",
           .key = kKeyX,
           .sdl = SdlKeyOf('x'),
           .script = "X",
           .pad = PadBinding{PadKey::kX, B::kB, "B"},
           .help = {"X", "ゲームオーバー・エンディングからタイトルへ"}},
    Action{.name = "quit / pause",
           .bind = "quit",
           .label = "終了 / ポーズ (Esc)",
           .key = kKeyEscape,
           .sdl = SdlKeyOf('\x1b'),
           .script = "Escape",
           .help = {"Esc / Ctrl+Q", "終了 (Esc はタイトル画面で)"},
           .hint_at = 7,
           .hint = {"Esc", "終了"}},
    Action{.name = "quit anywhere",
           .bind = "quit-anywhere",
           .label = "終了 (Ctrl と)",
           .key = kKeyCtrlQ,
           .sdl = SdlKeyOf('q'),
           .ctrl = true,
           .script = "CtrlQ"},
    Action{.name = "replay theatre",
           .bind = "replays",
           .label = "リプレイ一覧",
           .key = kKeyR,
           .sdl = SdlKeyOf('r'),
           .script = "R",
           .pad = PadBinding{PadKey::kR, B::kX, "X"},
           .help = {"R / H / O", "リプレイ / ベストラン表 / 設定 (タイトル画面, O はポーズ中も)"},
           .pad_help_at = 5,
           .pad_help = {"X / Y / RB / LB", "R / H / P / O"}},
    Action{.name = "best runs",
           .bind = "best-runs",
           .label = "ベストラン表",
           .key = kKeyH,
           .sdl = SdlKeyOf('h'),
           .script = "H",
           .pad = PadBinding{PadKey::kH, B::kY, "Y"}},
    Action{.name = "options",
           .bind = "options",
           .label = "設定",
           .key = kKeyO,
           .sdl = SdlKeyOf('o'),
           .script = "O",
           .pad = PadBinding{PadKey::kO, B::kLeftShoulder, "LB"},
           .hint_at = 6,
           .hint = {"O", "設定"}},
    Action{.name = "stage practice",
           .bind = "practice",
           .label = "ステージ練習",
           .key = kKeyP,
           .sdl = SdlKeyOf('p'),
           .script = "P",
           .pad = PadBinding{PadKey::kP, B::kRightShoulder, "RB"},
           .help = {"P", "ステージ練習 (選択画面)"}},
    Action{.name = "replay speed 1",
           .bind = "speed-1",
           .label = "リプレイ 1倍",
           .key = kKey1,
           .sdl = SdlKeyOf('1'),
           .script = "1",
           .help = {"1 / 2 / 4", "リプレイの速さ (Space で一時停止)"}},
    Action{.name = "replay speed 2",
           .bind = "speed-2",
           .label = "リプレイ 2倍",
           .key = kKey2,
           .sdl = SdlKeyOf('2'),
           .script = "2"},
    Action{.name = "replay speed 4",
           .bind = "speed-4",
           .label = "リプレイ 4倍",
           .key = kKey4,
           .sdl = SdlKeyOf('4'),
           .script = "4"},
    Action{.name = "box: yes",
           .bind = "yes",
           .label = "ボックス: Yes",
           .key = kKeyY,
           .sdl = SdlKeyOf('y'),
           .script = "Y",
           .help = {"Y / N", "ボックスで Yes / No (←→ / Tab と Enter でも)"}},
    Action{.name = "box: no",
           .bind = "no",
           .label = "ボックス: No",
           .key = kKeyN,
           .sdl = SdlKeyOf('n'),
           .script = "N"},
    Action{.name = "box: next button",
           .bind = "next-button",
           .label = "ボックス: 次のボタン",
           .key = kKeyTab,
           .sdl = SdlKeyOf('\t'),
           .script = "Tab"},
    Action{.name = "help",
           .bind = "help",
           .label = "ヘルプ",
           .key = kKeyF1,
           .sdl = SdlF(1),
           .script = "F1",
           .pad = PadBinding{PadKey::kBack, B::kBack, "Back"},
           .section = kWindow,
           .help = {"F1", "このヘルプ (F1 / Esc / Enter で閉じる)"},
           .hint_at = 5,
           .hint = {"F1", "ヘルプ"},
           .pad_help_at = 4,
           .pad_help = {"Back", "このヘルプ"}},
    Action{.name = "music softer",
           .bind = "music-down",
           .label = "BGM 小 (Shift: 効果音)",
           .sdl = SdlF(7),
           .window = E::kMusicDown,
           .window_shift = E::kEffectsDown,
           .section = kWindow,
           .help = {"F7 / F8", "BGM の音量 (Shift と一緒に: 効果音)"}},
    Action{.name = "music louder",
           .bind = "music-up",
           .label = "BGM 大 (Shift: 効果音)",
           .sdl = SdlF(8),
           .window = E::kMusicUp,
           .window_shift = E::kEffectsUp,
           .section = kWindow},
    Action{.name = "mute",
           .bind = "mute",
           .label = "ミュート",
           .sdl = SdlKeyOf('m'),
           .window = E::kMute,
           .section = kWindow,
           .help = {"M", "ミュート / 解除"}},
    Action{.name = "smaller",
           .bind = "scale-down",
           .label = "倍率 小",
           .sdl = SdlF(9),
           .window = E::kScaleDown,
           .section = kWindow,
           .help = {"F9 / F10", "表示の倍率"}},
    Action{.name = "larger",
           .bind = "scale-up",
           .label = "倍率 大",
           .sdl = SdlF(10),
           .window = E::kScaleUp,
           .section = kWindow},
    // Alt+Enter too: app/window_keys.cpp takes it before Enter is the game's.
    Action{.name = "full screen",
           .bind = "fullscreen",
           .label = "フルスクリーン",
           .sdl = SdlF(11),
           .window = E::kFullscreen,
           .section = kWindow,
           .help = {"F11 / Alt+Enter", "フルスクリーン"}},
    Action{.name = "screenshot",
           .bind = "screenshot",
           .label = "スクリーンショット",
           .sdl = SdlF(12),
           .window = E::kScreenshot,
           .section = kWindow,
           .help = {"F12", "スクリーンショット (screenshots/ へ)"}},
};

}  // namespace

// The span looks into a constant array that lives as long as the program, so callers may keep
// pointers to rows and own nothing.
std::span<const Action> Actions() { return kActions; }

// Ctrl is a demand of the row, not a filter on the others. With the table's own keys, Q alone
// gives 0 and Ctrl+Q gives 0x100 | 81 = 337, while Ctrl+Z still gives kKeyZ, since the shot row
// does not ask about Ctrl.
int KeyOfSdl(int sdl, bool ctrl) {
    const Binding* b = BindingsInForce().OfKey(sdl);
    // The null test must come first, as a keycode without a binding has no action to look at. A
    // row with key 0 is the window's, so F9 ends here with 0 and is answered by WindowKeyOfSdl
    // instead.
    if (b == nullptr || b->action->key == 0 || (b->action->ctrl && !ctrl)) return 0;
    return b->action->key;
}

// The counterpart of KeyOfSdl for the same keycodes. A game row leaves both window fields at
// kNone, so a bound game key such as Z yields kNone here without a test of its own.
WindowKey WindowKeyOfSdl(int sdl, bool shift) {
    const Binding* b = BindingsInForce().OfKey(sdl);
    if (b == nullptr) return WindowKey::kNone;
    const Action& a = *b->action;
    // Shift only matters to a row that has a second meaning. Shift+F7 gives kEffectsDown, but
    // Shift+F9 falls back to kScaleDown, so holding Shift does not make the other window keys go
    // dead.
    return shift && a.window_shift != WindowKey::kNone ? a.window_shift : a.window;
}

// Names are compared exactly, case included: "Enter" gives 13 and "enter" gives 0. Since the table
// is read directly, a scenario means the same thing whatever keys the player has bound.
int KeyOfScript(std::string_view name) {
    for (const Action& a : kActions) {
        // Window rows such as mute have no script name, so an empty name would match one of them.
        // The guard keeps the answer at 0 even if a row with a game key is ever added without a
        // script name.
        if (!name.empty() && a.script == name) return a.key;
    }
    return 0;
}

// A PadKey is fixed to its row, so rebinding changes which physical button leads to the PadKey and
// not what the PadKey stands for. For example, kBack gives kKeyF1 (112) under any bindings.
int KeyOfPad(PadKey pad) {
    for (const Action& a : kActions) {
        // Rows without a controller button, such as pause, hold an empty optional, which must be
        // tested before it is read. PadKey::kX is on both the bomb row and the title row; either
        // would give kKeyX.
        if (a.pad && a.pad->pad == pad) return a.key;
    }
    return 0;
}

// The result's button field is the table's default, not the player's choice. Code that needs the
// physical button now in use should pass the result's pad to SdlButtonOf.
const PadBinding* PadOfScript(std::string_view name) {
    for (const Action& a : kActions) {
        // &* turns the optional's content into a plain pointer into the constant table, so it
        // stays valid and must not be freed.
        if (a.pad && a.pad->name == name) return &*a.pad;
    }
    return nullptr;
}

// After a rebind the result's button can differ from the argument. If the player puts the shot on
// button 2, asking for 2 gives the shot row's binding, with pad kZ, name "A" and button still kA
// (0).
const PadBinding* PadOfSdl(int button) {
    const Binding* b = BindingsInForce().OfButton(button);
    // Both tests are needed: the button may be bound to nothing, or to an action whose row has no
    // pad entry, and reading an empty optional is undefined.
    return b != nullptr && b->action->pad ? &*b->action->pad : nullptr;
}

// The way back from PadOfSdl. It walks the bindings rather than the table because the number
// wanted is the one bound now, and the first binding whose action has this pad decides.
int SdlButtonOf(PadKey pad) {
    for (const Binding& b : BindingsInForce().all()) {
        // b.button is the bound button, whereas b.action->pad->button would be the table's default
        // and wrong after a rebind.
        if (b.action->pad && b.action->pad->pad == pad) return b.button;
    }
    return -1;
}

}  // namespace karnea
