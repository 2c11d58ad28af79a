// key_guide.cpp -- the hint line and the help box's key list.
#include "ui/key_guide.hpp"

#include <array>

namespace karnea {

namespace {

// clang-format off
constexpr std::array kTitleHints{
    KeyGuideEntry{"←↑↓→", "移動"},  KeyGuideEntry{"Z", "ショット"},
    KeyGuideEntry{"X", "ボム"},       KeyGuideEntry{"Space", "ポーズ"},
    KeyGuideEntry{"F1", "ヘルプ"},    KeyGuideEntry{"Esc", "終了"},
};
// clang-format on

constexpr std::array kHelpEntries{
    KeyGuideEntry{"", "ゲーム"},
    KeyGuideEntry{"Enter", "スタート / 猫を決定"},
    KeyGuideEntry{"←↑↓→", "移動 (選択画面では ←→ で猫を選ぶ)"},
    KeyGuideEntry{"Z", "ショット (押しっぱなしで連射)"},
    KeyGuideEntry{"X", "ボム (エネルギー切れなら第2武器)"},
    KeyGuideEntry{"Space / Esc", "ポーズ / 再開"},
    KeyGuideEntry{"X", "ゲームオーバー・エンディングからタイトルへ"},
    KeyGuideEntry{"Esc / Ctrl+Q", "終了 (Esc はタイトル画面で)"},
    KeyGuideEntry{"R / H", "リプレイ / ベストラン表 (タイトル画面)"},
    KeyGuideEntry{"P", "ステージ練習 (選択画面)"},
    KeyGuideEntry{"1 / 2 / 4", "リプレイの速さ (Space で一時停止)"},
    KeyGuideEntry{"Y / N", "ボックスで Yes / No (←→ / Tab と Enter でも)"},
    KeyGuideEntry{"", "ウィンドウ"},
    KeyGuideEntry{"F1", "このヘルプ (F1 / Esc / Enter で閉じる)"},
    KeyGuideEntry{"F7 / F8", "BGM の音量 (Shift と一緒に: 効果音)"},
    KeyGuideEntry{"M", "ミュート / 解除"},
    KeyGuideEntry{"F9 / F10", "表示の倍率"},
    KeyGuideEntry{"F11 / Alt+Enter", "フルスクリーン"},
    KeyGuideEntry{"F12", "スクリーンショット (screenshots/ へ)"},
    KeyGuideEntry{"", "ゲームパッド"},
    KeyGuideEntry{"十字キー / スティック", "移動"},
    KeyGuideEntry{"A / B", "Z / X (ボックスでは 決定 / No)"},
    KeyGuideEntry{"Start", "Enter (プレイ中はポーズ)"},
    KeyGuideEntry{"Back", "このヘルプ"},
    KeyGuideEntry{"X / Y / RB", "R / H / P"},
};

}  // namespace

std::span<const KeyGuideEntry> TitleHints() { return kTitleHints; }
std::span<const KeyGuideEntry> HelpEntries() { return kHelpEntries; }

}  // namespace karnea
