// front_end_test.cpp -- message boxes, input routing, hit tests, the title strip and set paths.
#include "ui/front_end.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/font.hpp"
#include "tests/support/fakes.hpp"
#include "tests/support/game_folder.hpp"
#include "tests/support/null_window.hpp"
#include "ui/bestiary.hpp"
#include "ui/pad_router.hpp"
#include "ui/scenario.hpp"
#include "ui/title.hpp"

namespace karnea {
namespace {

// A front end on a folder that does not exist, past start-up with its reports closed, so that each
// test begins on the title with no box open.
class FrontEndTest : public ::testing::Test {
protected:
    FrontEndTest()
        : fonts(std::string(KARNEA_FONT_DIR) + "/ipagp.ttf",
                std::string(KARNEA_FONT_DIR) + "/ipag.ttf"),
          fe("/nonexistent", media, clock, &fonts, port) {
        fe.FormCreate(1);
        // The records file and the title images are missing from this root: close the reports.
        while (fe.OpenMessage() != nullptr) fe.Answer(MessageAnswer::kOk);
    }
    FontLibrary fonts;
    testing::RecordingMedia media;
    VirtualClock clock;
    testing::NullWindow port;
    // Declared last because it is built from the members above and is destroyed before them.
    FrontEnd fe;
};

TEST_F(FrontEndTest, StartUpShowsTheTitleAndStartsItsMusic) {
    EXPECT_TRUE(fe.screen().Visible(Ctl::start_box));
    EXPECT_FALSE(fe.screen().Visible(Ctl::select_page));
    ASSERT_FALSE(media.music.empty());
    EXPECT_EQ(media.music.front(), "tio.mid");
}

// Needs a front end of its own, as the fixture has already closed the reports of the shared one.
TEST_F(FrontEndTest, EachMissingTitleImageIsReported) {
    FrontEnd other("/nonexistent", media, clock, &fonts, port);
    other.FormCreate(1);
    int images = 0;
    int records = 0;
    while (const MessageBox* box = other.OpenMessage()) {
        // The comparison adds 0 or 1, so this counts boxes and not mentions: four images reported
        // in a single box would count once.
        images += box->text.find(".jpg") != std::string::npos;
        records += box->text.find("my.dat") != std::string::npos;
        other.Answer(MessageAnswer::kOk);
    }
    EXPECT_EQ(images, 4);
    EXPECT_EQ(records, 1) << "the missing records file is reported too";
}

// Lists paths only, folders among them. A file whose contents changed would not show here, which
// is why the caller compares my.dat separately.
std::set<std::string> FilesIn(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        names.insert(e.path().string());
    }
    return names;
}

// A played-back front end takes nothing from today's records files and keeps nothing: no box
// for a damaged my.dat or a missing picture, no copy of the damaged file, and its close writes
// neither the records nor the sheet.
TEST_F(FrontEndTest, APlayedBackFrontEndReadsNoRecordsOpensNoStartUpBoxAndSavesNothing) {
    testing::GameFolder folder;
    const std::string damaged = "1\r\n2\r\nTio\r\nmany\r\n";
    folder.Write("dat/my.dat", damaged);
    std::filesystem::remove(folder / "cg/r2.jpg");
    // Taken after the damage is done and the picture removed, so that a difference later can only
    // come from the played-back front end.
    const std::set<std::string> before = FilesIn(folder.path());
    FrontEnd played(folder.path().string(), media, clock, &fonts, port);
    // Has to come before FormCreate, which is where the records are read and the start-up boxes
    // open.
    played.PlayBack();
    played.FormCreate(1);
    EXPECT_EQ(played.OpenMessage(), nullptr);
    // 0 shows that not even the good lines before the bad one were taken from the file.
    EXPECT_EQ(played.game().st.my.kept_1, 0) << "the records are the replay's to set";
    EXPECT_EQ(played.game().st.name_table[0], "");
    // Gives the close something that an ordinary front end would save: a new best score and an
    // awakened cat.
    played.game().st.my.hi_score = 5000;
    played.game().st.my.awake_cat0 = 1;
    played.FormClose();
    // The close reports failure in two places, its error text and a message box, and both must
    // stay empty.
    EXPECT_EQ(played.close_error(), "");
    EXPECT_EQ(played.OpenMessage(), nullptr);
    std::ostringstream now;
    now << std::ifstream(folder / "dat/my.dat", std::ios::binary).rdbuf();
    EXPECT_EQ(now.str(), damaged);
    EXPECT_EQ(FilesIn(folder.path()), before) << "no copy, no sheet, nothing new";
}

// Keys go to the box while the title's clock runs on beneath it. An answer the box does not offer
// is turned down: it returns false, the box stays and its continuation does not run, so the count
// is still 1 after Escape.
TEST_F(FrontEndTest, AnOpenBoxTakesKeysAndTicksGoOnUnderIt) {
    int answered = 0;
    MessageAnswer got{};
    fe.ShowMessage("最高スコア等の記録を初期状態に戻します", MessageButtons::kYesNo,
                   [&](MessageAnswer a) {
                       ++answered;
                       got = a;
                   });
    const i32 before = fe.game().st.title_tick;
    // One tick's time: 1000 / 62.5 gives 16 ticks a second.
    clock.AdvanceMs(62.5);
    fe.Tick();
    EXPECT_EQ(fe.game().st.title_tick, before + 1);
    EXPECT_FALSE(fe.Answer(MessageAnswer::kOk)) << "a Yes/No box has no OK";
    fe.KeyDown(kKeyEscape);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(got, MessageAnswer::kNo);
    EXPECT_EQ(fe.OpenMessage(), nullptr);
}

// A key held down repeats, but the help, the quit box and a box's keys act once a press: F1
// held does not shut the help it opened, and an arrow or Enter held does not answer a box.
TEST_F(FrontEndTest, AHeldKeyOpensTheHelpAndAnswersABoxOnlyOnce) {
    fe.KeyDown(kKeyF1);
    ASSERT_TRUE(fe.HelpOpen());
    fe.KeyRepeat(kKeyF1);
    EXPECT_TRUE(fe.HelpOpen()) << "the repeat of F1 closed the help";
    // A second KeyDown counts as a new press even with no KeyUp between; only KeyRepeat marks a
    // key as held.
    fe.KeyDown(kKeyF1);
    ASSERT_FALSE(fe.HelpOpen());

    int answered = 0;
    fe.ShowMessage("box", MessageButtons::kYesNo, [&](MessageAnswer) { ++answered; });
    // Each of these would do something as a press: Left and Tab move the focus, Enter answers No,
    // and Y answers Yes. After the four repeats the box must still be open with its focus on No.
    for (const int key : {kKeyLeft, kKeyEnter, kKeyTab, kKeyY}) fe.KeyRepeat(key);
    EXPECT_EQ(answered, 0) << "a repeat answered the box";
    ASSERT_NE(fe.OpenMessage(), nullptr);
    EXPECT_EQ(fe.OpenMessage()->Focused(), MessageAnswer::kNo) << "a repeat moved the focus";
}

// Open boxes form a stack. The first Enter answers "second", opened last, with the No it starts
// on; the next Enter reaches "first".
TEST_F(FrontEndTest, EnterPressesTheFocusedButtonOfTheNewestBoxFirst) {
    std::vector<std::string> order;
    fe.ShowMessage("first", MessageButtons::kOk, [&](MessageAnswer) { order.push_back("first"); });
    fe.ShowMessage("second", MessageButtons::kYesNo, [&](MessageAnswer a) {
        order.push_back(a == MessageAnswer::kYes ? "second yes" : "second no");
    });
    fe.KeyDown(kKeyEnter);
    fe.KeyDown(kKeyEnter);
    EXPECT_EQ(order, (std::vector<std::string>{"second no", "first"}))
        << "a Yes/No box starts on No";
}

// The two questions the game asks, each answered by keys and by a controller's buttons: the
// quit box (a Yes closes the window) and the bestiary's records reset (a Yes resets them).
TEST_F(FrontEndTest, EveryYesNoBoxIsAnsweredFromTheKeysAndTheController) {
    // One step of a case, from the keyboard or the controller. The button has a default so that a
    // key step can leave it out; it is ignored unless key is 0.
    struct Input {
        int key;  // 0: the pad button
        PadKey button = PadKey::kZ;
    };
    const Input enter{kKeyEnter}, left{kKeyLeft}, right{kKeyRight}, tab{kKeyTab}, y{kKeyY},
        n{kKeyN}, escape{kKeyEscape}, z{kKeyZ}, x{kKeyX};
    const Input pad_a{0, PadKey::kZ}, pad_b{0, PadKey::kX}, pad_left{0, PadKey::kLeft},
        pad_right{0, PadKey::kRight}, pad_start{0, PadKey::kStart};
    struct Case {
        const char* what;
        std::vector<Input> inputs;
        bool yes;
    };
    // The focus is 0 for Yes and 1 for No, and starts at 1. Left then Enter goes from 1 to 0 and
    // answers Yes; Tab twice goes 1, 0, 1 and answers No. N, Escape and pad B answer No wherever
    // the focus is, which is why their cases move it to Yes first.
    const Case cases[] = {
        {"Enter: No, the focus it starts on", {enter}, false},
        {"Left then Enter", {left, enter}, true},
        {"Left, Right, Enter", {left, right, enter}, false},
        {"Tab then Enter", {tab, enter}, true},
        {"Tab twice then Enter", {tab, tab, enter}, false},
        {"Y", {y}, true},
        {"N, even focused on Yes", {left, n}, false},
        {"Escape, even focused on Yes", {left, escape}, false},
        {"Z and X do not answer", {z, x, left, enter}, true},
        {"pad A: the focused button", {pad_a}, false},
        {"pad Left then A", {pad_left, pad_a}, true},
        {"pad Left, Right, A", {pad_left, pad_right, pad_a}, false},
        {"pad Left then Start", {pad_left, pad_start}, true},
        {"pad B, even focused on Yes", {pad_left, pad_b}, false},
    };
    // 14 cases for 2 questions make 28 boxes. Each gets a front end of its own, because a Yes
    // leaves its mark: a quit request or emptied records.
    for (const bool quit : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(quit ? "quit box: " : "records reset: ") + c.what);
            FrontEnd box_fe("/nonexistent", media, clock, &fonts, port);
            box_fe.FormCreate(1);
            while (box_fe.OpenMessage() != nullptr) box_fe.Answer(MessageAnswer::kOk);
            // Not 0, so that a reset can be told from no reset.
            box_fe.game().st.my.hi_score = 1234;
            if (quit) {
                box_fe.KeyDown(kKeyCtrlQ);
            } else {
                AskToResetRecords(box_fe.game());
            }
            ASSERT_NE(box_fe.OpenMessage(), nullptr);
            EXPECT_EQ(box_fe.OpenMessage()->focus, 1) << "starts on No";
            // New for each box, so that no button state carries over from the case before.
            PadRouter pad;
            for (const Input& in : c.inputs) {
                // Only the last step of a case may close the box. Without this check, an answer
                // given by an earlier step would pass unnoticed whenever it happened to be the
                // expected one.
                ASSERT_NE(box_fe.OpenMessage(), nullptr) << "answered too soon";
                if (in.key != 0) {
                    box_fe.KeyDown(in.key);
                    // For the last step the box is already closed when the key comes up, as
                    // happens with a real key press.
                    box_fe.KeyUp(in.key);
                } else {
                    pad.Feed(box_fe, {true, in.button});
                    pad.Feed(box_fe, {false, in.button});
                }
            }
            if (quit) {
                // Both answers close the box; they differ only in whether the window is then asked
                // to quit.
                EXPECT_EQ(box_fe.OpenMessage(), nullptr);
                EXPECT_EQ(box_fe.QuitRequested(), c.yes);
            } else {
                // A Yes resets the records and says so in a box of its own.
                EXPECT_EQ(box_fe.game().st.my.hi_score, c.yes ? 0 : 1234);
                // After a No there is no box, and after a Yes the one left open is the "Done...!"
                // message.
                EXPECT_EQ(box_fe.OpenMessage() != nullptr, c.yes);
            }
        }
    }
}

// Tab, Y and N mean something to a box alone. With none open they are dropped before the observer
// hears of them, so a recording does not hold them.
TEST_F(FrontEndTest, TheBoxKeysGoNowhereWithoutABox) {
    // The interface has to be filled in whole; only the keys are counted.
    struct Keys final : InputObserver {
        int keys = 0;
        void OnKey(bool, int) override { ++keys; }
        void OnMouse(Mouse, int, int) override {}
        void OnAnswer(MessageAnswer) override {}
        void OnClose() override {}
        void AfterTick() override {}
    } seen;
    fe.SetObserver(&seen);
    for (const int key : {kKeyTab, kKeyY, kKeyN}) {
        fe.KeyDown(key);
        fe.KeyUp(key);
    }
    EXPECT_EQ(seen.keys, 0) << "not recorded either";
    EXPECT_TRUE(fe.screen().Visible(Ctl::start_box));
    // The observer is a local and ends before the fixture's front end does, which would otherwise
    // keep a pointer to it.
    fe.SetObserver(nullptr);
}

TEST_F(FrontEndTest, TheFocusedButtonIsDrawnLit) {
    fe.ShowMessage("?", MessageButtons::kYesNo, nullptr);
    // Used for measuring only. With the window's size and the same fonts, the layout worked out
    // here gives the places where the front end draws the box.
    Canvas measure(kWindowWidth, kWindowHeight);
    measure.SetFontLibrary(&fonts);
    const MessageLayout m = LayOutMessage(measure, *fe.OpenMessage(), kWindowWidth, kWindowHeight);
    ASSERT_EQ(m.buttons.size(), 2u);
    // Just inside the rim: the focus frame, or the plain body.
    const auto inside = [&](int i) {
        const ButtonBox& b = m.buttons[static_cast<std::size_t>(i)];
        // Halfway across and two pixels below the top edge: past the rim and above the caption, so
        // the colour is that of the frame or the body. Each call renders again and so sees the
        // focus as it is now.
        return fe.Render().image().at((b.x1 + b.x2) / 2, b.y1 + 2);
    };
    // Button 1 is No, where a Yes/No box starts. Left then swaps the two colours.
    const Color lit = inside(1);
    const Color plain = inside(0);
    EXPECT_NE(lit, plain);
    fe.KeyDown(kKeyLeft);
    EXPECT_EQ(inside(0), lit);
    EXPECT_EQ(inside(1), plain);
}

TEST_F(FrontEndTest, AClickOnAButtonAnswersTheBox) {
    bool yes = false;
    fe.ShowMessage("?", MessageButtons::kYesNo,
                   [&](MessageAnswer a) { yes = a == MessageAnswer::kYes; });
    Canvas measure(kWindowWidth, kWindowHeight);
    measure.SetFontLibrary(&fonts);
    const MessageLayout m = LayOutMessage(measure, *fe.OpenMessage(), kWindowWidth, kWindowHeight);
    ASSERT_EQ(m.buttons.size(), 2u);
    // A press on the box beside its buttons is swallowed; it neither answers nor closes it.
    fe.MouseDown(m.x1 + 1, m.y1 + 1);  // on the box but not a button: nothing
    EXPECT_NE(fe.OpenMessage(), nullptr);
    // Two pixels inside the first button, which is Yes.
    fe.MouseDown(m.buttons[0].x1 + 2, m.buttons[0].y1 + 2);
    EXPECT_EQ(fe.OpenMessage(), nullptr);
    EXPECT_TRUE(yes);
}

// The same point gives different controls as panels come and go: (5, 5) belongs to the title panel
// until that is hidden, and then to the play field below it. A point that no showing control
// covers gives None.
TEST_F(FrontEndTest, HitTestFindsTheTopmostShowingControl) {
    EXPECT_EQ(fe.HitTest(170, 320), Ctl::start_button);  // START on the title panel
    EXPECT_EQ(fe.HitTest(5, 5), Ctl::start_box);         // the panel covers the play field
    fe.screen().Hide(Ctl::start_box);
    EXPECT_EQ(fe.HitTest(5, 5), Ctl::cg);
    EXPECT_EQ(fe.HitTest(320, 20), Ctl::state_l);
    EXPECT_EQ(fe.HitTest(480, 0), Ctl::None);
}

// Reads through the strip's pointer to its current picture, so the tests step the strip before
// calling it.
Color Shown(const TitleStrip& strip, int x, int y) { return strip.shown->at(x, y); }

// StepTitle first adds one to title_tick and then shows the image for the new tick, so each step
// below sets the tick to one less than the tick it wants. TitleImageAt gives an index into the
// four images, or -1 when none is due.
TEST(TitleStrip, ImagesFlashAtTheirTicksAndThePatternRestartsAt54) {
    EXPECT_EQ(TitleImageAt(1), -1);
    EXPECT_EQ(TitleImageAt(2), 2);
    EXPECT_EQ(TitleImageAt(3), 3);
    EXPECT_EQ(TitleImageAt(4), 1);
    EXPECT_EQ(TitleImageAt(7), 0);
    EXPECT_EQ(TitleImageAt(53), 1);
    GameState st;
    TitleStrip strip;
    std::array<Bitmap, 4> images;
    for (auto& b : images) b.Resize(153, 453, 0x00FF00);
    st.title_tick = 1;
    StepTitle(st, strip, images);  // tick 2 shows the third image
    EXPECT_EQ(Shown(strip, 10, 10), 0x00FF00u);
    StepTitle(st, strip, images);  // tick 3 the fourth
    st.title_tick = 4;
    StepTitle(st, strip, images);  // tick 5: black
    EXPECT_EQ(Shown(strip, 10, 10), 0u);
    // 53 becomes 54, where the count goes back to 0 and the strip is black.
    st.title_tick = 53;
    StepTitle(st, strip, images);
    EXPECT_EQ(st.title_tick, 0);
    EXPECT_EQ(Shown(strip, 10, 10), 0u);
    // An image with a see-through colour, or one smaller than the strip, shows on black, not
    // on the image before it.
    images[0].transparent = true;
    images[0].transparent_color = 0x00FF00;
    // One blue pixel in the corner, the only one that is not see-through: it must show, while (10,
    // 10) must be black.
    images[0].pixels[0] = 0x0000FF;
    images[1].Resize(20, 20, 0x00FF00);
    // Puts a wholly green image on the strip first. If the next image were drawn over it without
    // clearing, green would show through at (10, 10).
    st.title_tick = 2;
    StepTitle(st, strip, images);  // tick 3: the fourth, whole
    st.title_tick = 6;
    StepTitle(st, strip, images);  // tick 7: the first image, green see-through
    EXPECT_EQ(Shown(strip, 0, 0), 0x0000FFu);
    EXPECT_EQ(Shown(strip, 10, 10), 0u);
    // Green all over once more, so that anything left outside the small image's 20 x 20 would be
    // seen at (100, 100).
    st.title_tick = 2;
    StepTitle(st, strip, images);
    st.title_tick = 3;
    StepTitle(st, strip, images);  // tick 4 after tick 3: the second, 20 x 20
    EXPECT_EQ(Shown(strip, 10, 10), 0x00FF00u);
    EXPECT_EQ(Shown(strip, 100, 100), 0u);
}

// SetStatePath returns an error text, empty when the value was taken. The value's type comes from
// how it is written: true is not 1, and a string needs its quotes. Indexes are tried on both sides
// of the end: 700 is the last EnemyPool index and 13 the last slot.
TEST_F(FrontEndTest, SetPathsCheckTheirTypesAndRanges) {
    struct Case {
        const char* path;
        const char* value;
        bool ok;
    };
    // clang-format off
    for (const Case c : {Case{"my.hp", "4", true}, Case{"my.hp", "true", false},
                         Case{"my.name", "\"ロビン\"", true}, Case{"my.name", "5", false},
                         Case{"paused", "true", true}, Case{"paused", "1", false},
                         Case{"EnemyPool[700].x", "1", true}, Case{"EnemyPool[701].x", "1", false},
                         Case{"BulletPool[2].angle", "45", true},
                         Case{"BulletPool[2].hp", "45", false},
                         Case{"ShotPool[1].slots[13]", "9", true},
                         Case{"ShotPool[1].slots[14]", "9", false},
                         Case{"items.item_lv.y", "-10", true}, Case{"items.item_lv.z", "1", false},
                         Case{"controls.start_box2.visible", "true", true},
                         Case{"controls.start_box2.text", "\"x\"", false},
                         Case{"no_such_field", "1", false}}) {
        // clang-format on
        EXPECT_EQ(SetStatePath(fe, c.path, c.value).empty(), c.ok) << c.path << " " << c.value;
    }
    // The refused cases must leave no trace: the name is still the one set before the bare 5 was
    // turned down.
    EXPECT_EQ(fe.game().st.my.name, "ロビン");
    EXPECT_EQ(fe.game().st.BulletPool[2][BulletField::angle], 45);
    EXPECT_EQ(fe.game().st.item_lv.y, -10);
    // The path calls this page start_box2, while the code knows it as select_page.
    EXPECT_TRUE(fe.screen().Visible(Ctl::select_page));
}

}  // namespace
}  // namespace karnea
