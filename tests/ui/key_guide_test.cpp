// key_guide_test.cpp -- the hint line and the help box tell the keys in force: the table's text
// while nothing is changed, the player's keys and buttons where they are.
#include "ui/key_guide.hpp"

#include <gtest/gtest.h>

#include "ui/bindings.hpp"

namespace karnea {
namespace {

// The bindings in force are shared by the whole process, so each test installs its own set, reads
// the guide's rows back by their description, and relies on this destructor to put the defaults
// back, even when an ASSERT leaves the test early.
struct Restore {
    ~Restore() { SetBindingsInForce(Bindings{}); }
};

// Returns the first match; a missing row gives a text naming it, which then shows in the failed
// comparison.
std::string KeysOf(const std::vector<GuideLine>& lines, std::string_view what) {
    for (const GuideLine& l : lines) {
        if (l.what == what) return l.keys;
    }
    return "(no line " + std::string(what) + ")";
}

TEST(KeyGuide, UnchangedBindingsKeepTheTablesText) {
    Restore restore;
    SetBindingsInForce(Bindings{});
    EXPECT_EQ(KeysOf(TitleHints(), "ショット"), "Z");
    EXPECT_EQ(KeysOf(TitleHints(), "終了"), "Esc");
    EXPECT_EQ(KeysOf(HelpEntries(), "リプレイの速さ (Space で一時停止)"), "1 / 2 / 4");
}

TEST(KeyGuide, TheHintLineAndTheHelpShowThePlayersKeysAndButtons) {
    Restore restore;
    Bindings b;
    ASSERT_TRUE(b.SetKey("shot", 0, SdlKeyOf('c')));
    ASSERT_TRUE(b.SetKey("shot", 1, SdlKeyOfScancode(225)));  // LeftShift
    // Key 0 empties the slot, and the help shows "-" in its place.
    ASSERT_TRUE(b.SetKey("best-runs", 0, 0));
    ASSERT_TRUE(b.SetKey("quit-anywhere", 0, SdlKeyOf('w')));
    // A button serves one action, so giving Y to the shot leaves its former row with "-".
    ASSERT_TRUE(b.SetButton("shot", static_cast<int>(SdlButton::kY)));
    SetBindingsInForce(b);
    EXPECT_EQ(KeysOf(TitleHints(), "ショット"), "C/LeftShift");
    const auto help = HelpEntries();
    EXPECT_EQ(KeysOf(help, "ショット (押しっぱなしで連射)"), "C/LeftShift");
    EXPECT_EQ(KeysOf(help, "リプレイ / ベストラン表 / 設定 (タイトル画面, O はポーズ中も)"),
              "R / - / O");
    EXPECT_EQ(KeysOf(help, "終了 (Esc はタイトル画面で)"), "Esc / Ctrl+W");
    EXPECT_EQ(KeysOf(help, "Z / X (ボックスでは 決定 / No)"), "Y / B");
    EXPECT_EQ(KeysOf(help, "R / H / P / O"), "X / - / RB / LB") << "Y moved to the shot";
}

}  // namespace
}  // namespace karnea
