// story_test.cpp -- the story cycle of the title screen and how its pages fit their label.
#include "ui/story.hpp"

#include <gtest/gtest.h>

#include "core/cat_table.hpp"
#include "platform/font.hpp"
#include "tests/support/fakes.hpp"
#include "tests/ui/title_art.hpp"
#include "ui/input.hpp"
#include "ui/layout.hpp"
#include "ui/screen_draw.hpp"

namespace karnea {
namespace {

using testing::RecordingMedia;

// Drives the story as the window does: a press is a mouse-down on message_button, and the result
// is read back from the text of mes_l and from story_page. The title panel start_box is shown
// first, as the presses belong to the title screen.
class StoryTest : public ::testing::Test {
protected:
    StoryTest() {
        BuildScreen(t.screen);
        t.screen.Show(Ctl::start_box);
    }
    void Press() { ControlMouseDown(t.g(), Ctl::message_button); }
    const std::string& Shown() { return t.screen[Ctl::mes_l].text; }
    testing::TestGame t;
};

// Presses 1 to 47 show the pages of the same number, press 48 sets the page back to 0 without
// touching the label, and press 49 shows page 1 again.
TEST_F(StoryTest, TheCycleRunsFortyEightPressesAndStartsOver) {
    EXPECT_EQ(Shown(), "") << "empty at start-up";
    for (int press = 1; press <= 49; ++press) {
        Press();
        const int page = press == 49 ? 1 : press;
        if (press == 48) {
            EXPECT_EQ(t.st().story_page, 0);
            EXPECT_EQ(Shown(), "") << "page 47's empty text stays";
        } else {
            EXPECT_EQ(t.st().story_page, page);
            EXPECT_EQ(Shown(), StoryText(page)) << "press " << press;
        }
        // Pages 17 to 19, 46 and 47 have no text. Press 48 is listed by itself because it is no
        // page: the label is empty only since page 47 left it so.
        const bool pause = (page >= 17 && page <= 19) || page == 46 || page == 47 || press == 48;
        EXPECT_EQ(Shown().empty(), pause) << "press " << press;
    }
    // These two pin the numbering of the pages, which the loop cannot do, as it compares the label
    // with StoryText itself.
    EXPECT_NE(StoryText(15).find("ティオ"), std::string_view::npos);
    EXPECT_NE(StoryText(16).find("カルネア6 制作チーム"), std::string_view::npos);
    ASSERT_EQ(t.media.sounds.size(), 49u) << "every press plays, the silent ones too";
    for (const RecordingMedia::Sound& s : t.media.sounds) {
        EXPECT_EQ(s, (RecordingMedia::Sound{0, "2.wav"}));
    }
}

// The story moves on mouse-down and not on click. A real press brings both events, so reacting to
// each would skip a page.
TEST_F(StoryTest, TheStoryTextAdvancesTooAndNothingElseDoes) {
    ControlMouseDown(t.g(), Ctl::mes_l);
    EXPECT_EQ(t.st().story_page, 1);
    ControlClick(t.g(), Ctl::message_button);
    ControlClick(t.g(), Ctl::mes_l);
    ControlMouseDown(t.g(), Ctl::start_button);
    FormKeyDown(t.g(), 13);
    EXPECT_EQ(t.st().story_page, 1);
}

TEST_F(StoryTest, ARunBetweenTwoPressesDoesNotRestartTheStory) {
    for (int i = 0; i < 3; ++i) Press();
    StartGame(t.g(), 0);
    EXPECT_FALSE(t.screen.Visible(Ctl::start_box));
    EXPECT_EQ(Shown(), StoryText(3)) << "the text stays while a run is played";
    // The title is shown again by hand, so the test covers only what starting a run does to the
    // story, not what ending one does.
    t.screen.Show(Ctl::start_box);
    Press();
    EXPECT_EQ(t.st().story_page, 4);
    EXPECT_EQ(Shown(), StoryText(4));
}

// Every sentence fits mes_l in two to four lines with the window's real font.
TEST(StoryPages, EverySentenceFitsTheLabelInTwoToFourLines) {
    FontLibrary fonts(std::string(KARNEA_FONT_DIR) + "/ipagp.ttf",
                      std::string(KARNEA_FONT_DIR) + "/ipag.ttf");
    ASSERT_TRUE(fonts.ok());
    Screen s;
    BuildScreen(s);
    const Control& mes = s[Ctl::mes_l];
    // The canvas is used only to measure text, so one pixel is enough. Its font must match the
    // label's face, height, bold and italic, or the widths and the line breaks would not be those
    // of the window.
    Canvas c(1, 1);
    c.SetFontLibrary(&fonts);
    c.SetFontFace(mes.face);
    c.SetFontHeight(mes.font_px);
    c.SetFontBold(mes.bold);
    c.SetFontItalic(mes.italic);
    int prologue = 0;
    int epilogue = 0;
    for (int page = 1; page < kStoryCycle; ++page) {
        const std::string_view text = StoryText(page);
        const std::vector<std::string> lines = LayoutLines(c, text, mes.word_wrap, mes.width);
        // Collects the broken lines only for the failure messages, so a page that does not fit can
        // be read there as it was laid out.
        std::string shown;
        for (const std::string& l : lines) shown += "\n  " + l;
        if (text.empty()) continue;
        // The counts guard against pages that turn empty and so slip past the checks: pages 1 to
        // 15 give 15, and pages 20 to 45 give 26, as 46 and 47 are empty.
        prologue += page <= 15;
        epilogue += page >= 20;
        // Page 16 is the credit and must stay on one line, so both limits are 1 for it.
        const std::size_t want_min = page == 16 ? 1 : 2;
        const std::size_t want_max = page == 16 ? 1 : 4;
        EXPECT_GE(lines.size(), want_min) << "page " << page << shown;
        EXPECT_LE(lines.size(), want_max) << "page " << page << shown;
        EXPECT_LE(static_cast<int>(lines.size()) * c.TextHeight(), mes.height) << page;
        for (const std::string& l : lines) EXPECT_LE(c.TextWidth(l), mes.width) << page << shown;
    }
    EXPECT_EQ(prologue, 15);
    EXPECT_EQ(epilogue, 26);
    // Page 0 and the page just past the last are both outside the story and give an empty text.
    EXPECT_EQ(StoryText(0), "");
    EXPECT_EQ(StoryText(kStoryCycle), "");
}

// The pages are centred in mes_l, whose box reaches under the title art on the right: every
// line, as the window draws it, ends left of the art on the rows it covers.
TEST(StoryPages, EveryLineEndsLeftOfTheTitleArt) {
    FontLibrary fonts(std::string(KARNEA_FONT_DIR) + "/ipagp.ttf",
                      std::string(KARNEA_FONT_DIR) + "/ipag.ttf");
    ASSERT_TRUE(fonts.ok());
    Screen s;
    BuildScreen(s);
    const Control& mes = s[Ctl::mes_l];
    const std::vector<int> art_left = TitleArtLeft(s);
    Canvas c(1, 1);
    c.SetFontLibrary(&fonts);
    c.SetFontFace(mes.face);
    c.SetFontHeight(mes.font_px);
    c.SetFontBold(mes.bold);
    c.SetFontItalic(mes.italic);
    const int line_h = c.TextHeight();
    for (int page = 1; page < kStoryCycle; ++page) {
        const std::vector<std::string> lines =
            LayoutLines(c, StoryText(page), mes.word_wrap, mes.width);
        // The block of lines is centred in the label's height. In a box 80 px high, three lines of
        // 16 px take 48, so the first starts 16 px below the top.
        int top = mes.top + (mes.height - static_cast<int>(lines.size()) * line_h) / 2;
        for (const std::string& line : lines) {
            // A line is centred as well, with half the spare width on its left. In a 200 px box a
            // line of 120 px ends 160 px from the left edge, and a 12 px font adds 3 more for the
            // slant.
            const int w = c.TextWidth(line);
            // Italic leans right: its last glyph reaches a little past the advance.
            const int right = mes.left + (mes.width - w) / 2 + w + mes.font_px / 4;
            // Starts at the window's width, so a line whose rows hold no art is limited only by
            // the window's edge.
            int free_right = kWindowColumns;
            // art_left has one entry for each window row, so rows above or below the window must
            // be left out. The smallest entry counts, because the line has to clear the art on all
            // the rows it covers.
            for (int y = std::max(0, top); y < top + line_h && y < kWindowRows; ++y) {
                free_right = std::min(free_right, art_left[static_cast<std::size_t>(y)]);
            }
            EXPECT_LT(right, free_right) << "page " << page << ": " << line << " ends at x "
                                         << right << ", the art starts at " << free_right;
            top += line_h;
        }
    }
}

}  // namespace
}  // namespace karnea
