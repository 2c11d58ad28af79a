// screen_stack_test.cpp -- the front end's stack of screens: which screen takes the input and
// the ticks, what the recorder hears, the order they draw in, and screens that close or open
// others from their own handlers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/font.hpp"
#include "tests/support/fakes.hpp"
#include "tests/support/null_window.hpp"
#include "ui/front_end.hpp"
#include "ui/pad_router.hpp"
#include "ui/screens/window_screen.hpp"

namespace karnea {
namespace {

// Logs what reaches it; the flags say what kind of screen it is and what it takes.
class LogScreen : public WindowScreen {
public:
    // The name is moved in, but the log is held by reference: several screens write to one vector,
    // which shows the order of calls between them.
    LogScreen(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}
    bool beside = false;
    bool covers = false;
    bool takes_keys = true;
    std::function<void(FrontEnd&)> on_key;  // runs inside the key handler

    // A covering screen also counts as beside the game, so a test that sets covers need not set
    // beside.
    bool BesideGame() const override { return beside || covers; }
    bool Covers() const override { return covers; }
    // The entry is logged before on_key runs, so a key that closes the screen is still recorded.
    // takes_keys is read after on_key returns, so the object has to stay alive until this handler
    // ends, even when on_key has called Close.
    bool Key(FrontEnd& fe, int key) override {
        log_.push_back(name_ + " key " + std::to_string(key));
        if (on_key) on_key(fe);
        return takes_keys;
    }
    void Tick(FrontEnd&) override { log_.push_back(name_ + " tick"); }
    void Draw(FrontEnd&, Canvas&) override { log_.push_back(name_ + " draw"); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// Stands in for the recorder. Key releases, mouse, answers and closing are dropped, so a test
// compares only key presses and the count of game ticks.
class Heard final : public InputObserver {
public:
    void OnKey(bool down, int key) override {
        if (down) keys.push_back(key);
    }
    void OnMouse(Mouse, int, int) override {}
    void OnAnswer(MessageAnswer) override {}
    void OnClose() override {}
    void AfterTick() override { ++ticks; }
    std::vector<int> keys;
    int ticks = 0;
};

// The front end starts on a path with no game data, and any start-up boxes are answered first. The
// observer is attached after that, so keys and ticks start from empty in each test.
class ScreenStackTest : public ::testing::Test {
protected:
    ScreenStackTest()
        : fonts(std::string(KARNEA_FONT_DIR) + "/ipagp.ttf",
                std::string(KARNEA_FONT_DIR) + "/ipag.ttf"),
          fe("/nonexistent", media, clock, &fonts, port) {
        fe.FormCreate(1);
        while (fe.OpenMessage() != nullptr) fe.Answer(MessageAnswer::kOk);
        fe.SetObserver(&heard);
    }
    // Draw calls only, in the order Render made them.
    std::vector<std::string> Draws() {
        // Entries from before this call are lost, so a test has to check its keys and ticks before
        // it asks for the draws.
        log.clear();
        fe.Render();
        std::vector<std::string> draws;
        for (const std::string& s : log) {
            if (s.ends_with(" draw")) draws.push_back(s);
        }
        return draws;
    }
    // Members are built in the order they are declared, so the fonts, media, clock and window must
    // stay above fe, whose constructor takes them.
    FontLibrary fonts;
    testing::RecordingMedia media;
    VirtualClock clock;
    testing::NullWindow port;
    FrontEnd fe;
    Heard heard;
    std::vector<std::string> log;
};

TEST_F(ScreenStackTest, ACoveringScreenTakesTheInputAndTheTicksUnheardUntilItCloses) {
    auto owned = std::make_unique<LogScreen>("cover", log);
    // Open takes over the ownership, so this plain pointer is the only way left to reach the
    // screen. It must not be used once the screen has closed.
    LogScreen* cover = owned.get();
    cover->covers = true;
    cover->on_key = [cover](FrontEnd&) { cover->Close(); };
    fe.Open(std::move(owned));
    ASSERT_TRUE(fe.ScreenCovers());
    fe.Tick();
    EXPECT_EQ(heard.ticks, 0) << "the game did not tick";
    EXPECT_EQ(Draws(), std::vector<std::string>{"cover draw"});
    fe.KeyDown(kKeyZ);  // closes it from its own handler
    EXPECT_TRUE(heard.keys.empty()) << "the recorder never hears a covering screen's keys";
    EXPECT_FALSE(fe.ScreenCovers());
    EXPECT_EQ(&fe.Shown(), &fe);
    // The same key as before, now with nothing covering the game, so the change in who hears it
    // comes from the closing alone.
    fe.KeyDown(kKeyZ);
    EXPECT_EQ(heard.keys, std::vector<int>{kKeyZ}) << "the next key is the game's";
    fe.Tick();
    EXPECT_EQ(heard.ticks, 1);
}

// Open takes ownership of a screen, while Keep only borrows one that the test holds as a local.
// Here the kept screen is added second and still draws first, so the draw order does not follow
// the order of the calls.
TEST_F(ScreenStackTest, AKeptScreenDrawsUnderTheScreensOpenedBeforeItAndTakesKeysFirst) {
    auto owned = std::make_unique<LogScreen>("opened", log);
    owned->takes_keys = false;
    fe.Open(std::move(owned));
    LogScreen labels("labels", log);
    labels.beside = true;
    fe.Keep(labels);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"labels draw", "opened draw"}));
    log.clear();
    fe.KeyDown(kKeyR);
    // The screen beside the game takes it first, so the recorder never hears it.
    EXPECT_EQ(log, std::vector<std::string>{"labels key " + std::to_string(kKeyR)});
    EXPECT_TRUE(heard.keys.empty());
    fe.Drop(labels);
    log.clear();
    // With labels gone the key reaches the opened screen, which logs it but returns false from
    // Key. It therefore travels on to the game, and both the log and the recorder have it.
    fe.KeyDown(kKeyR);
    EXPECT_EQ(log, std::vector<std::string>{"opened key " + std::to_string(kKeyR)});
    EXPECT_EQ(heard.keys, std::vector<int>{kKeyR});
}

TEST_F(ScreenStackTest, WhileABoxShowsTheScreensBesideTheGameDoNotSeeTheKeys) {
    LogScreen labels("labels", log);
    labels.beside = true;
    fe.Keep(labels);
    fe.ShowMessage("a question", MessageButtons::kYesNo, nullptr);
    fe.KeyDown(kKeyR);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(heard.keys, std::vector<int>{kKeyR}) << "the box's key is recorded";
    ASSERT_NE(fe.OpenMessage(), nullptr);
    fe.KeyDown(kKeyY);
    EXPECT_EQ(fe.OpenMessage(), nullptr) << "Y answered the box";
    // labels is a local, so it has to leave the stack before the test returns and destroys it.
    fe.Drop(labels);
}

TEST_F(ScreenStackTest, AScreenClosingItselfAndOpeningAnotherInItsHandlerHandsOverTheTop) {
    auto first = std::make_unique<LogScreen>("first", log);
    LogScreen* one = first.get();
    one->covers = true;
    // Both changes to the stack happen while the first screen's own Key call is still running. The
    // new screen is logged under another name, so the next key tells which of the two is on top.
    one->on_key = [one, this](FrontEnd& f) {
        one->Close();
        auto second = std::make_unique<LogScreen>("second", log);
        second->covers = true;
        f.Open(std::move(second));
    };
    fe.Open(std::move(first));
    fe.KeyDown(kKeyZ);
    log.clear();
    fe.KeyDown(kKeyX);
    EXPECT_EQ(log, std::vector<std::string>{"second key " + std::to_string(kKeyX)});
    EXPECT_TRUE(fe.ScreenCovers());
    EXPECT_EQ(Draws(), std::vector<std::string>{"second draw"});
}

// The line screen is neither beside the game nor covering it, and it passes keys on. Its ticks and
// keys show when the help holds them back.
TEST_F(ScreenStackTest, TheHelpGoesOnTopAndHoldsTheGameAndTheTicksOfTheScreensUnderIt) {
    LogScreen line("line", log);
    line.takes_keys = false;
    fe.Keep(line);
    fe.Tick();
    EXPECT_EQ(log, std::vector<std::string>{"line tick"});
    fe.KeyDown(kKeyF1);
    ASSERT_TRUE(fe.HelpOpen());
    log.clear();
    fe.Tick();
    fe.KeyDown(kKeyZ);
    EXPECT_TRUE(log.empty()) << "the help takes every key, and the game waits";
    fe.KeyDown(kKeyEscape);
    EXPECT_FALSE(fe.HelpOpen());
    fe.KeyDown(kKeyZ);
    // The log was last cleared just after the help opened, so this single entry also proves that
    // the Escape that closed the help never reached the line screen.
    EXPECT_EQ(log, std::vector<std::string>{"line key " + std::to_string(kKeyZ)});
    fe.Drop(line);
}

// Each button is pressed and released with the help open. Z does nothing, while X and Start arrive
// as Escape and Enter and close it.
TEST_F(ScreenStackTest, TheHelpTurnsTheControllersButtonsIntoItsOwnKeys) {
    struct Case {
        PadKey button;
        int key;  // the key the recorder hears, 0 for none
        bool stays_open;
    };
    for (const Case c : {Case{PadKey::kZ, 0, true}, Case{PadKey::kX, kKeyEscape, false},
                         Case{PadKey::kStart, kKeyEnter, false}}) {
        SCOPED_TRACE(static_cast<int>(c.button));
        fe.KeyDown(kKeyF1);
        ASSERT_TRUE(fe.HelpOpen());
        // F1 went through the front end too, so whatever the recorder heard of it is cleared
        // before the button is fed.
        heard.keys.clear();
        PadRouter pad;
        pad.Feed(fe, {true, c.button});
        pad.Feed(fe, {false, c.button});
        EXPECT_EQ(fe.HelpOpen(), c.stays_open);
        EXPECT_EQ(heard.keys, c.key == 0 ? std::vector<int>{} : std::vector<int>{c.key});
        // Z leaves the help open, so it is closed by hand here and the next case starts from a
        // closed one.
        if (fe.HelpOpen()) fe.KeyDown(kKeyEscape);
    }
    // The Start case sent an Enter, which on the title would leave for the select screen, so the
    // title still showing means the help used it up.
    EXPECT_TRUE(fe.screen().Visible(Ctl::start_box)) << "nothing reached the title";
    EXPECT_FALSE(fe.screen().Visible(Ctl::start_box2));
}

}  // namespace
}  // namespace karnea
