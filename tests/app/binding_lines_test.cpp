// binding_lines_test.cpp -- settings.txt's bind lines: read as written, a damaged one refused
// with its reason and without a change, the fixed keys left where they are.
#include "app/binding_lines.hpp"

#include <gtest/gtest.h>

#include "keep/settings.hpp"

namespace karnea {
namespace {

// Takes key and button bindings through their text form and back. Whole settings go out through
// SettingsText and return through ParseSettings and BindingsOf, while ApplyBindLine is tried with
// single lines on fresh default Bindings, so the built-in table is the baseline for what a line
// changes or leaves alone. The later tests cover how damaged lines are reported and what a rewrite
// of an old settings text keeps.
TEST(BindLines, TheTablesKeysAndAChangedOneReadBackAsWritten) {
    Bindings b;
    ASSERT_TRUE(b.SetKey("shot", 1, SdlKeyOf('c')));
    ASSERT_TRUE(b.SetKey("left", 1, SdlKeyOf('a')));
    ASSERT_TRUE(b.SetButton("bomb", kNoButton));
    // The untouched table makes the trip too, so the defaults are checked as well as the changes
    // made above.
    for (const Bindings& written : {Bindings{}, b}) {
        Settings s;
        s.binds = BindLinesOf(written);
        const Settings back = ParseSettings(SettingsText(s));
        EXPECT_EQ(BindingsOf(back), written) << SettingsText(s);
    }
    const std::string text = BindLines(b);
    // Slot 1 is the second key: C was set there, so it follows the default Z.
    EXPECT_NE(text.find("bind shot Z C pad A\n"), std::string::npos) << text;
    EXPECT_NE(text.find("bind left Left A pad Left\n"), std::string::npos) << text;
    // With kNoButton the line has no pad part at all.
    EXPECT_NE(text.find("bind bomb X\n"), std::string::npos) << text;
    EXPECT_NE(text.find("bind pause Space\n"), std::string::npos) << text;
}

// A line replaces the whole binding, so what it leaves out is cleared: "bind shot C" empties the
// second slot and drops the default button, and "bind shot pad X" empties both key slots. The
// action left differs: "bind left A" fills slot 1 and keeps the Left key and the D-pad button.
TEST(BindLines, ALineSetsTheWholeBindingKeepingItsFixedKey) {
    struct Case {
        const char* line;
        const char* name;
        std::array<int, 2> keys;
        int button;
    };
    // Scancode 80 is the key that lines call Left; it is expected in slot 0 whether or not the
    // line names it.
    const int left = SdlKeyOfScancode(80);
    const Case cases[] = {
        {"bind shot C", "shot", {SdlKeyOf('c'), 0}, kNoButton},
        {"bind shot pad X", "shot", {0, 0}, static_cast<int>(SdlButton::kX)},
        {"bind left A", "left", {left, SdlKeyOf('a')}, static_cast<int>(SdlButton::kDpadLeft)},
        {"bind left Left A pad Left",
         "left",
         {left, SdlKeyOf('a')},
         static_cast<int>(SdlButton::kDpadLeft)},
        {"bind mute F3 LeftShift",
         "mute",
         {SdlKeyOfScancode(60), SdlKeyOfScancode(225)},
         kNoButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Bindings b;
        std::string why;
        ASSERT_TRUE(ApplyBindLine(c.line, b, why)) << why;
        EXPECT_EQ(b.Find(c.name)->keys, c.keys);
        EXPECT_EQ(b.Find(c.name)->button, c.button);
    }
}

// A line can go wrong late: "bind shot C pad A B" is good up to its last word, yet neither C nor
// pad A may stick. The key limit counts the fixed key, so "bind left A B" is already one too many,
// while shot takes two keys and fails at the third.
TEST(BindLines, ADamagedLineChangesNothingAndSaysWhy) {
    struct Case {
        const char* line;
        const char* why;
    };
    const Case cases[] = {
        {"bind", "no action named"},
        {"bind shoot C", "no action named shoot"},
        {"bind shot Qq", "no key named Qq"},
        {"bind shot C V B", "more keys than it takes"},
        {"bind shot C C", "C named twice"},
        {"bind shot Enter", "Enter stays with its own action"},
        {"bind shot pad Start", "Start stays with its own action"},
        {"bind shot pad Select", "no controller button named Select"},
        {"bind shot C pad A B", "text after the controller button"},
        {"bind left pad A", "its controller button is fixed"},
        {"bind left A B", "more keys than it takes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Bindings b;
        std::string why;
        EXPECT_FALSE(ApplyBindLine(c.line, b, why));
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(b, Bindings{});
    }
}

// Settings lines of names the game knows but cannot read are named with their line number.
TEST(BindLines, TheSettingsReaderNamesEachDamagedLine) {
    std::vector<std::string> damaged;
    const Settings s = ParseSettings(
        "# mine\nmusic loud\nbind shot C\nlang x y\nother 1\nscale\nbind bomb Qq\n", &damaged);
    const Bindings bindings = BindingsOf(s, &damaged);
    EXPECT_EQ(damaged, (std::vector<std::string>{
                           "line 2: music loud: not a number",
                           "line 4: lang x y: not a language code",
                           "line 6: scale: not a number",
                           "line 7: bind bomb Qq: no key named Qq",
                       }));
    // A damaged line does not spoil the others: shot still gets C, and music, whose value could
    // not be read, stays at 100.
    EXPECT_EQ(bindings.Find("shot")->keys[0], SdlKeyOf('c'));
    EXPECT_EQ(s.music, 100);
}

TEST(BindLines, ARewriteKeepsCommentsAndUnknownLinesAfterTheGamesOwn) {
    Settings s;
    s.music = 40;
    const std::string old =
        "# karnea6 settings: volumes in percent, scale 0 = the largest that fits\n"
        "# my own note\nmusic 70\nnew-thing on\n\nbind shot Qq\n";
    const std::string text = SettingsTextKeeping(s, old);
    // The old header and "music 70" are not carried over, since SettingsText writes its own. The
    // damaged bind line goes as well, because its name is known; only the player's comment and the
    // unknown name stay.
    EXPECT_EQ(text, SettingsText(s) + "# my own note\nnew-thing on\n");
    EXPECT_EQ(SettingsTextKeeping(s, text), text) << "kept once, not again at every save";
}

}  // namespace
}  // namespace karnea
