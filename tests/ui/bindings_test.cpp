// bindings_test.cpp -- the player's bindings: a key or button taken from another action leaves
// it and says which, the menu keys and buttons never move, and the names read back.
#include "ui/bindings.hpp"

#include <gtest/gtest.h>

#include "ui/key_names.hpp"

namespace karnea {
namespace {

const int kC = SdlKeyOf('c');
const int kZ = SdlKeyOf('z');
const int kX = SdlKeyOf('x');

TEST(Bindings, AKeyBoundElsewhereMovesAndTheLoserIsNamed) {
    Bindings b;
    std::string_view lost;
    ASSERT_TRUE(b.SetKey("shot", 1, kX, &lost));
    EXPECT_EQ(lost, "bomb");
    EXPECT_EQ(b.Find("shot")->keys, (std::array{kZ, kX}));
    EXPECT_EQ(b.Find("bomb")->keys, (std::array{0, 0}));
    EXPECT_EQ(b.OfKey(kX)->name(), "shot");

    // Into its own other slot: it moves within the binding, nobody loses it.
    ASSERT_TRUE(b.SetKey("shot", 0, kX, &lost));
    EXPECT_TRUE(lost.empty());
    EXPECT_EQ(b.Find("shot")->keys, (std::array{kX, 0}));
}

TEST(Bindings, TheMenuKeysAndButtonsStayWithTheirActions) {
    Bindings b;
    const Bindings before;
    const int enter = SdlKeyOf('\r');
    const int escape = SdlKeyOf('\x1b');
    const int left = SdlKeyOfScancode(80);
    EXPECT_FALSE(b.SetKey("shot", 0, enter));
    EXPECT_FALSE(b.SetKey("shot", 0, escape));
    EXPECT_FALSE(b.SetKey("bomb", 1, left));
    EXPECT_FALSE(b.SetKey("left", 0, kC)) << "the arrow's own slot";
    EXPECT_FALSE(b.SetKey("start", 0, 0)) << "Enter cannot be cleared";
    EXPECT_FALSE(b.SetButton("shot", static_cast<int>(SdlButton::kStart)));
    EXPECT_FALSE(b.SetButton("shot", static_cast<int>(SdlButton::kDpadUp)));
    EXPECT_FALSE(b.SetButton("left", static_cast<int>(SdlButton::kA)));
    EXPECT_FALSE(b.SetButton("pause", static_cast<int>(SdlButton::kA))) << "no button role";
    EXPECT_EQ(b, before);
    // Their second slots are free: an arrow may have another key beside it.
    ASSERT_TRUE(b.SetKey("left", 1, SdlKeyOf('a')));
    EXPECT_EQ(b.Find("left")->keys, (std::array{left, SdlKeyOf('a')}));
}

TEST(Bindings, AButtonBoundElsewhereMovesAndTheLoserIsNamed) {
    Bindings b;
    std::string_view lost;
    const int y = static_cast<int>(SdlButton::kY);
    ASSERT_TRUE(b.SetButton("shot", y, &lost));
    EXPECT_EQ(lost, "best-runs");
    EXPECT_EQ(b.Find("shot")->button, y);
    EXPECT_EQ(b.Find("best-runs")->button, kNoButton);
    EXPECT_EQ(b.OfButton(static_cast<int>(SdlButton::kA)), nullptr) << "A is free now";
}

// A key taken from the first slot leaves the second one first: a binding reads back as written.
TEST(Bindings, KeysFillTheFirstFreeSlotFirst) {
    Bindings b;
    ASSERT_TRUE(b.SetKey("shot", 1, kC));
    ASSERT_TRUE(b.SetKey("bomb", 0, kZ));
    EXPECT_EQ(b.Find("shot")->keys, (std::array{kC, 0}));
}

TEST(Bindings, TheLookUpsGoThroughTheBindingsInForce) {
    struct Restore {
        ~Restore() { SetBindingsInForce(Bindings{}); }
    } restore;
    Bindings b;
    ASSERT_TRUE(b.SetKey("shot", 0, kC));
    ASSERT_TRUE(b.SetKey("mute", 0, SdlKeyOf('v')));
    ASSERT_TRUE(b.SetButton("shot", static_cast<int>(SdlButton::kX)));
    SetBindingsInForce(b);
    EXPECT_EQ(KeyOfSdl(kC, false), kKeyZ);
    EXPECT_EQ(KeyOfSdl(kZ, false), 0);
    EXPECT_EQ(WindowKeyOfSdl(SdlKeyOf('v'), false), WindowKey::kMute);
    EXPECT_EQ(WindowKeyOfSdl(SdlKeyOf('m'), false), WindowKey::kNone);
    ASSERT_NE(PadOfSdl(static_cast<int>(SdlButton::kX)), nullptr);
    EXPECT_EQ(PadOfSdl(static_cast<int>(SdlButton::kX))->pad, PadKey::kZ);
    EXPECT_EQ(PadOfSdl(static_cast<int>(SdlButton::kA)), nullptr);
    EXPECT_EQ(SdlButtonOf(PadKey::kZ), static_cast<int>(SdlButton::kX));
    EXPECT_EQ(SdlButtonOf(PadKey::kR), kNoButton) << "the theatre lost its button";
}

TEST(Bindings, EveryBindingHasANameOfItsOwn) {
    const Bindings b;
    for (const Binding& binding : b.all()) {
        EXPECT_FALSE(binding.name().empty());
        EXPECT_EQ(b.Find(binding.name()), &binding) << binding.name();
    }
    // Each game key and each window key is one binding, however many rows tell of it.
    EXPECT_EQ(b.OfKey(kX)->name(), "bomb");
}

TEST(KeyNames, NamesReadBackToTheirKeysAndButtons) {
    const Bindings defaults;
    for (const Binding& binding : defaults.all()) {
        for (const int key : binding.keys) {
            if (key != 0) {
                EXPECT_EQ(KeyOfName(KeyName(key)), key) << KeyName(key);
            }
        }
    }
    for (const int key : {SdlKeyOf('a'), SdlKeyOf('9'), SdlKeyOf(';'), SdlKeyOfScancode(69),
                          SdlKeyOfScancode(225), SdlKeyOfScancode(97), 228 /* ä */}) {
        EXPECT_EQ(KeyOfName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(KeyName(228), "Key228");
    EXPECT_EQ(KeyOfName("z"), kZ) << "any case";
    EXPECT_EQ(KeyOfName("leftshift"), SdlKeyOfScancode(225));
    for (const char* bad : {"", "F0", "F13", "Key97", "Key0", "Keypad0x", "ZZ", "F01"}) {
        EXPECT_EQ(KeyOfName(bad), 0) << bad;
    }
    for (int button = 0; button < 15; ++button) {
        EXPECT_EQ(ButtonOfName(ButtonName(button)), button) << button;
    }
    EXPECT_EQ(ButtonOfName("Select"), kNoButton);
    EXPECT_TRUE(ButtonName(15).empty());
}

}  // namespace
}  // namespace karnea
