// options_screen_test.cpp -- the options screen with the mouse and the controller, over a host
// that keeps its values: the title's label opens it, a click on a value's halves steps it, a
// cell clicked waits for a button, the controller's B goes back.
#include "ui/screens/options_screen.hpp"

#include <gtest/gtest.h>

#include "platform/font.hpp"
#include "tests/support/fakes.hpp"
#include "tests/support/null_window.hpp"
#include "ui/bindings.hpp"
#include "ui/front_end.hpp"
#include "ui/pad_router.hpp"

namespace karnea {
namespace {

class KeptHost final : public OptionsHost {
public:
    OptionValues Values() const override { return v; }
    std::string Change(WindowKey key) override {
        if (key == WindowKey::kMusicUp) v.music = std::min(100, v.music + 10);
        if (key == WindowKey::kMusicDown) v.music = std::max(0, v.music - 10);
        if (key == WindowKey::kMute) v.muted = !v.muted;
        return "";
    }
    std::vector<std::string> Languages() const override { return {"ja", "en"}; }
    std::string SetLanguage(const std::string& lang) override {
        v.lang = lang;
        return "";
    }
    std::string SetBindings(const Bindings& b) override {
        SetBindingsInForce(b);
        ++saves;
        return "";
    }
    OptionValues v{.music = 50, .lang = "ja"};
    int saves = 0;
};

class OptionsScreenTest : public ::testing::Test {
protected:
    OptionsScreenTest()
        : fonts(std::string(KARNEA_FONT_DIR) + "/ipagp.ttf",
                std::string(KARNEA_FONT_DIR) + "/ipag.ttf"),
          fe("/nonexistent", media, clock, &fonts, port) {
        fe.FormCreate(1);
        while (fe.OpenMessage() != nullptr) fe.Answer(MessageAnswer::kOk);
        fe.SetOptionsHost(&host);
    }
    ~OptionsScreenTest() override { SetBindingsInForce(Bindings{}); }
    void Click(int x, int y) {
        fe.MouseDown(x, y);
        fe.MouseUp(x, y);
    }
    void Pad(PadKey key) {
        router.Feed(fe, {true, key});
        router.Feed(fe, {false, key});
    }
    FontLibrary fonts;
    testing::RecordingMedia media;
    VirtualClock clock;
    testing::NullWindow port;
    FrontEnd fe;
    KeptHost host;
    PadRouter router;
};

TEST_F(OptionsScreenTest, TheMouseOpensItStepsAValueAndGoesBack) {
    Click((kOptionsLabel.x1 + kOptionsLabel.x2) / 2, (kOptionsLabel.y1 + kOptionsLabel.y2) / 2);
    OptionsScreen* o = OptionsScreen::Find(fe);
    ASSERT_NE(o, nullptr) << "the title's OPTIONS label";
    EXPECT_TRUE(fe.ScreenCovers());
    // The music row is the first: the right half of its value raises it, the left lowers it.
    Click(440, 64 + 15);
    EXPECT_EQ(host.v.music, 60);
    Click(240, 64 + 15);
    Click(240, 64 + 15);
    EXPECT_EQ(host.v.music, 40);
    Click(60, 64 + 2 * 30 + 15);  // the mute row's name toggles it
    EXPECT_TRUE(host.v.muted);
    Click((kPageBackButton.x1 + kPageBackButton.x2) / 2, kPageBackButton.y1 + 4);
    fe.Tick();
    EXPECT_EQ(OptionsScreen::Find(fe), nullptr);
    EXPECT_FALSE(fe.ScreenCovers());
}

TEST_F(OptionsScreenTest, AClickedPadCellWaitsForAButtonAndBGoesBackPageByPage) {
    OptionsScreen::OpenOn(fe);
    OptionsScreen* o = OptionsScreen::Find(fe);
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->Choose("bindings"));
    Pad(PadKey::kZ);  // A opens the bindings page
    ASSERT_EQ(o->page(), OptionsScreen::Page::kBindings);
    // The shot's pad cell: the sixth row, the third cell.
    Click(420, 66 + 5 * 20 + 10);
    EXPECT_EQ(o->RowName(), "shot");
    EXPECT_EQ(o->waiting(), OptionsScreen::Waiting::kButton);
    EXPECT_TRUE(fe.CatchingKeys());
    fe.CatchKey(SdlKeyOf('c'));
    EXPECT_EQ(o->waiting(), OptionsScreen::Waiting::kButton) << "a key is not a button";
    fe.CatchButton(static_cast<int>(SdlButton::kRightShoulder));
    EXPECT_EQ(BindingsInForce().Find("shot")->button, static_cast<int>(SdlButton::kRightShoulder));
    EXPECT_EQ(BindingsInForce().Find("practice")->button, kNoButton);
    EXPECT_EQ(host.saves, 1);
    EXPECT_FALSE(fe.CatchingKeys());
    Pad(PadKey::kX);  // B: back to the first page
    EXPECT_EQ(o->page(), OptionsScreen::Page::kMain);
    Pad(PadKey::kX);  // and out
    fe.Tick();
    EXPECT_EQ(OptionsScreen::Find(fe), nullptr);
}

TEST_F(OptionsScreenTest, WithoutAHostThereAreNoOptions) {
    fe.SetOptionsHost(nullptr);
    fe.KeyDown(kKeyO);
    Click((kOptionsLabel.x1 + kOptionsLabel.x2) / 2, (kOptionsLabel.y1 + kOptionsLabel.y2) / 2);
    EXPECT_EQ(OptionsScreen::Find(fe), nullptr);
}

}  // namespace
}  // namespace karnea
