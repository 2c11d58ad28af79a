// window_guide_test.cpp -- when the state notes show, the quit box's default, and that the
// hint line and the window keys' notes stay where they belong.
#include <gtest/gtest.h>

#include "platform/font.hpp"
#include "tests/support/fakes.hpp"
#include "tests/support/null_window.hpp"
#include "ui/front_end.hpp"
#include "ui/layout.hpp"
#include "ui/screens/help_box.hpp"
#include "ui/state_notes.hpp"
#include "ui/window_notes.hpp"

namespace karnea {
namespace {

// Checks which state note applies to a given game state, where the hint line and window notes land
// on the canvas, and how the quit box answers to keys. The state cases are a plain table run
// through StateNoteFor. The drawing tests paint on a canvas filled with one flat colour and then
// measure the box of pixels that differ from it. The quit tests drive a FrontEnd built on fakes,
// reading its open message and quit flag after each key.
TEST(StateNotes, ShowForAPausedRunAnEndedRunAndTheEndingsLastStretch) {
    struct Case {
        const char* what;
        bool title, paused, over, ending;
        int km, over_ticks;
        StateNote want;
    };
    constexpr Case kCases[] = {
        {"a run going on", false, false, false, false, 10, 0, StateNote::kNone},
        {"a paused run", false, true, false, false, 10, 0, StateNote::kPause},
        {"Space on the title", true, true, false, false, 0, 0, StateNote::kNone},
        {"just over", false, false, true, false, 10, kGameOverNoteTicks - 1, StateNote::kNone},
        {"over a second ago", false, false, true, false, 10, kGameOverNoteTicks,
         StateNote::kGameOver},
        {"the ending before 100 km", false, false, true, true, 99, 50, StateNote::kNone},
        {"the ending from 100 km", false, false, true, true, 100, 50, StateNote::kBackToTitle},
    };
    for (const Case& c : kCases) {
        Screen s;
        BuildScreen(s);
        // The start box's visibility is what marks the title here, so the paused "Space on the
        // title" case still expects no note.
        s[Ctl::start_box].visible = c.title;
        GameState st;
        st.paused = c.paused;
        st.game_over = c.over;
        st.ending = c.ending;
        st.my.km = c.km;
        EXPECT_EQ(StateNoteFor(st, s, c.over_ticks), c.want) << c.what;
    }
}

class Drawn : public ::testing::Test {
protected:
    Drawn()
        : fonts(std::string(KARNEA_FONT_DIR) + "/ipagp.ttf",
                std::string(KARNEA_FONT_DIR) + "/ipag.ttf"),
          c(kWindowWidth, kWindowHeight) {
        c.SetFontLibrary(&fonts);
        // Changed compares with this exact value, so the fill must cover the whole canvas, and
        // anything drawn in the same colour goes unnoticed.
        c.SetBrushColor(0x204020);
        c.FillRect(0, 0, kWindowWidth, kWindowHeight);
    }
    // The box around every pixel that is no longer the background.
    void Changed(int& x1, int& y1, int& x2, int& y2) const {
        // Starts inverted: if nothing was drawn, x2 stays -1, below x1, which the tests' ASSERT_GT
        // catches before the limits are checked.
        x1 = y1 = 1 << 20;
        x2 = y2 = -1;
        for (int y = 0; y < c.height(); ++y) {
            for (int x = 0; x < c.width(); ++x) {
                if (c.Pixel(x, y) == 0x204020) continue;
                x1 = std::min(x1, x);
                y1 = std::min(y1, y);
                // The right and bottom edges are exclusive: a lone pixel at x 5 gives x1 = 5 and
                // x2 = 6.
                x2 = std::max(x2, x + 1);
                y2 = std::max(y2, y + 1);
            }
        }
    }
    // Declared before the canvas, which holds a pointer to it, so it is destroyed after the
    // canvas.
    FontLibrary fonts;
    Canvas c;
};

TEST_F(Drawn, TheHintLineStaysLeftOfTheTitleArtInsideTheWindow) {
    DrawTitleHints(c);
    int x1, y1, x2, y2;
    Changed(x1, y1, x2, y2);
    ASSERT_GT(x2, x1) << "the hint line drew something";
    EXPECT_LE(x2, 328) << "the title art starts at x 328";
    EXPECT_LE(y2, kWindowHeight);
    EXPECT_GE(y1, 430) << "under the title's score text";
}

TEST_F(Drawn, AWindowNoteStaysInTheFieldsTopCornerOrTheWindowForALongOne) {
    for (const char* text :
         {"BGM 60%", "SE 80%", "ミュート", "ミュート解除", "×2", "フルスクリーン",
          "スクリーンショット: screenshots/karnea6-20240101-120000-2.png"}) {
        // One canvas serves every text, so without this repaint an earlier note would widen the
        // next one's box.
        c.SetBrushColor(0x204020);
        c.FillRect(0, 0, kWindowWidth, kWindowHeight);
        DrawWindowNote(c, text);
        int x1, y1, x2, y2;
        Changed(x1, y1, x2, y2);
        ASSERT_GT(x2, x1) << text;
        EXPECT_LE(y2, 32) << text << ": above the title's name";
        EXPECT_GE(x1, 0) << text;
        // The size counts bytes, not characters: in UTF-8 the six characters of "ミュート解除" take 18
        // bytes, still under 20.
        const bool short_note = std::string_view(text).size() < 20;
        // The title's subtitle "The Karnea" starts at x 192.
        EXPECT_LE(x2, short_note ? 192 : kWindowWidth) << text << ": clear of the subtitle";
    }
}

class QuitBox : public ::testing::Test {
protected:
    QuitBox()
        : fonts(std::string(KARNEA_FONT_DIR) + "/ipagp.ttf",
                std::string(KARNEA_FONT_DIR) + "/ipag.ttf"),
          fe("/nonexistent", media, clock, &fonts, port) {
        // Any message left open after creation is answered, so each test starts with no box
        // showing.
        fe.FormCreate(1);
        while (fe.OpenMessage() != nullptr) fe.Answer(MessageAnswer::kOk);
    }
    FontLibrary fonts;
    testing::RecordingMedia media;
    VirtualClock clock;
    testing::NullWindow port;
    // Declared last because its constructor takes the members above; it is also destroyed before
    // them.
    FrontEnd fe;
};

TEST_F(QuitBox, EnterAndEscapeSayNoOnlyYesQuitsAndTheRecordsResetStartsOnNoToo) {
    for (int key : {kKeyEnter, kKeyEscape}) {
        fe.KeyDown(kKeyCtrlQ);
        ASSERT_NE(fe.OpenMessage(), nullptr);
        fe.KeyDown(kKeyCtrlQ);  // asking twice is one box
        fe.KeyDown(key);
        // One key press must leave nothing open, which would fail if the second Ctrl+Q had stacked
        // another box.
        EXPECT_EQ(fe.OpenMessage(), nullptr) << key;
        EXPECT_FALSE(fe.QuitRequested()) << key;
    }
    // Starts as kOk, which the test never sends, so kNo below shows that the callback ran.
    MessageAnswer got = MessageAnswer::kOk;
    fe.ShowMessage("記録を初期状態に戻します", MessageButtons::kYesNo,
                   [&](MessageAnswer a) { got = a; });
    fe.KeyDown(kKeyEnter);
    EXPECT_EQ(got, MessageAnswer::kNo) << "a destructive question starts on No";
    // With the previous box answered, Escape now opens the quit question instead of declining one.
    fe.KeyDown(kKeyEscape);
    ASSERT_NE(fe.OpenMessage(), nullptr) << "Escape on the title asks too";
    EXPECT_TRUE(fe.Answer(MessageAnswer::kYes));
    EXPECT_TRUE(fe.QuitRequested());
}

}  // namespace
}  // namespace karnea
