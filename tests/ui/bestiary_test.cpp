// bestiary_test.cpp -- bestiary unlocks, page moves, awakening, the records reset, and the
// records at the window's start-up and close.
#include "ui/bestiary.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "keep/record_sheet.hpp"
#include "platform/font.hpp"
#include "tests/support/fakes.hpp"
#include "tests/support/full_disk.hpp"
#include "tests/support/null_window.hpp"
#include "ui/front_end.hpp"
#include "ui/input.hpp"
#include "ui/layout.hpp"
#include "ui/screen_draw.hpp"
#include "ui/unlocks.hpp"

namespace karnea {
namespace {

namespace fs = std::filesystem;
using testing::RecordingMedia;

// A host that keeps its message boxes open until the test answers them.
class BoxHost final : public Host {
public:
    // One ShowMessage call kept as data: the text and buttons for the checks, and the continuation
    // that Answer runs later.
    struct Box {
        std::string text;
        MessageButtons buttons;
        std::function<void(MessageAnswer)> then;
    };
    std::vector<Box> open;
    // Goes up with each box and never down, while open shrinks on Answer: it counts boxes that are
    // already closed too.
    int shown = 0;

    void Repaint() override {}
    void Sleep(int) override {}
    void ShowMessage(std::string text, MessageButtons buttons,
                     std::function<void(MessageAnswer)> then) override {
        open.push_back({std::move(text), buttons, std::move(then)});
        ++shown;
    }
    // Closes the newest box. There must be one, as back() on an empty vector is undefined. The box
    // is moved out and popped before its continuation runs, because the continuation may call
    // ShowMessage and push onto the same vector: a Yes to the records reset opens "Done...!" that
    // way.
    void Answer(MessageAnswer a) {
        Box box = std::move(open.back());
        open.pop_back();
        if (box.then) box.then(a);
    }
};

// A game on a built screen with the title panel showing. The tests call the control handlers
// directly, with no hit test between, so a control need not be showing to be clicked.
class BestiaryTest : public ::testing::Test {
protected:
    BestiaryTest() {
        BuildScreen(screen);
        screen.Show(Ctl::start_box);
    }
    // Hands over the sounds since the last call and empties the list, so a check sees only what
    // its own step played. Calling it and dropping the result skips sounds a test has no interest
    // in.
    std::vector<RecordingMedia::Sound> Sounds() { return std::exchange(media.sounds, {}); }
    // Sends the press and then the click, as a mouse does, since some controls act on the press
    // alone: the pattern pages close on ControlMouseDown.
    void Click(Ctl c) {
        ControlMouseDown(g, c);
        ControlClick(g, c);
    }
    // Setting the score changes nothing on the screen by itself; the entries and labels follow
    // when RefreshUnlocks runs.
    void Refresh(i32 hi) {
        g.st.my.hi_score = hi;
        RefreshUnlocks(g);
    }

    Screen screen;
    RecordingMedia media;
    BoxHost host;
    VirtualClock clock;
    // Built from the four members above, so it has to stay declared after them: members are
    // constructed in the order of declaration.
    Game g{screen, media, host, clock};
};

const RecordingMedia::Sound kPage{0, "3.wav"};

// A score equal to the threshold does not unlock: entry 1 is locked at 5000 and open at 5001. A
// locked entry looks one of two ways: entries 1 to 3 still show their name and picture, the later
// ones show an empty label and no picture.
TEST_F(BestiaryTest, EntriesUnlockStrictlyAboveTheirThresholds) {
    struct Case {
        int entry;  // 1..10
        i32 hi;
        bool unlocked;
    };
    // clang-format off
    for (const Case c : {Case{1, 5000, false}, Case{1, 5001, true}, Case{3, 50001, true},
                         Case{4, 100000, false}, Case{4, 100001, true}, Case{6, 300001, true},
                         Case{7, 400000, false}, Case{10, 2000000, false},
                         Case{10, 2000001, true}}) {
        // clang-format on
        Refresh(c.hi);
        // The cases count entries from 1, the table from 0.
        const BestiaryEntry& e = BestiaryEntryAt(c.entry - 1);
        const std::string& text = screen[e.text].text;
        const std::string name(e.name);
        if (c.unlocked) {
            // A lone CR is the line break inside a label's text; the name stands on the first line
            // and the sentence follows.
            EXPECT_EQ(text, name + "\r" + std::string(e.sentence)) << c.entry << " at " << c.hi;
            EXPECT_TRUE(screen.Visible(e.picture)) << c.entry << " at " << c.hi;
        } else if (c.entry <= 3) {
            EXPECT_EQ(text, name) << "the name alone, " << c.entry << " at " << c.hi;
            EXPECT_TRUE(screen.Visible(e.picture)) << c.entry << " at " << c.hi;
        } else {
            EXPECT_EQ(text, "") << c.entry << " at " << c.hi;
            EXPECT_FALSE(screen.Visible(e.picture)) << c.entry << " at " << c.hi;
        }
    }
}

// Patterns A and C are pinned to the point, at 700000 against 700001 and 7000000 against 7000001.
// The others are only bracketed: pattern B opens somewhere above 700001 and by 800001, cat6 above
// 800001 and by 7000000, cat7 above 7000001 and by 10000001.
TEST_F(BestiaryTest, RefreshSetsScoreLinePatternLabelsAndPortraits) {
    struct Case {
        i32 hi;
        bool a, b, c, cat6, cat7;
    };
    for (const Case c : {Case{700000, false, false, false, false, false},
                         Case{700001, true, false, false, false, false},
                         Case{800001, true, true, false, false, false},
                         Case{7000000, true, true, false, true, false},
                         Case{7000001, true, true, true, true, false},
                         Case{10000001, true, true, true, true, true}}) {
        Refresh(c.hi);
        EXPECT_EQ(screen.Visible(Ctl::pattern_a_button), c.a) << c.hi;
        EXPECT_EQ(screen.Visible(Ctl::pattern_b_button), c.b) << c.hi;
        EXPECT_EQ(screen.Visible(Ctl::pattern_c_button), c.c) << c.hi;
        EXPECT_EQ(screen.Visible(Ctl::cat6), c.cat6) << c.hi;
        EXPECT_EQ(screen.Visible(Ctl::cat7), c.cat7) << c.hi;
    }
    // The last run's score is a field apart from the best score, and the refresh writes it into
    // the title's score line.
    g.st.my.score = 31;
    RefreshUnlocks(g);
    EXPECT_EQ(screen[Ctl::score_l].text, ScoreLine(g.st.my));
    // substr counts bytes, not characters: the five Japanese characters take 3 bytes each in UTF-8
    // and "31pt." takes 5, which makes 20. Another score or wording needs another count.
    EXPECT_EQ(screen[Ctl::score_l].text.substr(0, 20), "前スコア：31pt.");
}

// Back on page two leads straight to the title, not to page one. Page one is therefore opened a
// second time to try its own back button.
TEST_F(BestiaryTest, PageOneNextThenBackReturnsToTheTitle) {
    Click(Ctl::score_l);
    EXPECT_TRUE(screen.Visible(Ctl::bestiary_first_page));
    EXPECT_EQ(screen[Ctl::bestiary_first_page].left, 10);
    EXPECT_EQ(screen[Ctl::bestiary_first_page].top, 10);
    Click(Ctl::first_page_next);
    EXPECT_FALSE(screen.Visible(Ctl::bestiary_first_page));
    EXPECT_TRUE(screen.Visible(Ctl::bestiary_next_page));
    Click(Ctl::next_page_back);
    EXPECT_FALSE(screen.Visible(Ctl::bestiary_first_page));
    EXPECT_FALSE(screen.Visible(Ctl::bestiary_next_page));
    EXPECT_TRUE(screen.Visible(Ctl::start_box));
    Click(Ctl::score_l);
    Click(Ctl::first_page_back);
    EXPECT_FALSE(screen.Visible(Ctl::bestiary_first_page));
    EXPECT_FALSE(screen.Visible(Ctl::bestiary_next_page));
    // Five clicks, five page sounds: open, next, back, open, back. Nothing else may have played
    // between them.
    EXPECT_EQ(Sounds(), std::vector<RecordingMedia::Sound>(5, kPage));
}

// Opening a pattern page sets the cat's flag. While the flag is still 0 the opening also plays
// start.wav and shows a message; the second time round the flag is 1 and only the page turns.
TEST_F(BestiaryTest, APatternPageAwakensItsCatTheFirstTimeOnly) {
    struct Case {
        Ctl label;
        Ctl page;
        // A pointer to member, so that one loop can check a different record field in each case.
        i32 tmy::*flag;
        const char* message;
    };
    // clang-format off
    for (const Case c : {Case{Ctl::pattern_a_button, Ctl::pattern_page_a, &tmy::awake_cat0, "ティオがパワーアップした!!"},
                         Case{Ctl::pattern_b_button, Ctl::pattern_page_b, &tmy::awake_cat1, "アルマがパワーアップした!!"},
                         Case{Ctl::pattern_c_button, Ctl::pattern_page_c, &tmy::awake_cat2, "ロビンがパワーアップした!!"}}) {
        // clang-format on
        for (int opening = 1; opening <= 2; ++opening) {
            // Page two is shown by hand and no score is set, so this test does not depend on the
            // unlock thresholds.
            screen.Show(Ctl::bestiary_next_page);
            Click(c.label);
            EXPECT_FALSE(screen.Visible(Ctl::bestiary_next_page));
            EXPECT_TRUE(screen.Visible(c.page));
            EXPECT_EQ(g.st.my.*(c.flag), 1);
            if (opening == 1) {
                // The order counts: the page sound comes first, then the awakening's.
                EXPECT_EQ(Sounds(), (std::vector<RecordingMedia::Sound>{kPage, {0, "start.wav"}}));
                ASSERT_EQ(host.open.size(), 1u);
                EXPECT_EQ(host.open.back().text, c.message);
                EXPECT_EQ(host.open.back().buttons, MessageButtons::kOk);
                // Closed here so that the second opening can expect no open box at all.
                host.Answer(MessageAnswer::kOk);
            } else {
                EXPECT_EQ(Sounds(), std::vector<RecordingMedia::Sound>{kPage});
                EXPECT_TRUE(host.open.empty());
            }
            // The label's click hid page two but left the pattern page up; without this it would
            // still be showing when the next round begins.
            screen.Hide(c.page);
        }
    }
    // Six openings, three messages: one for each cat.
    EXPECT_EQ(host.shown, 3);
}

// Only the press is sent, no click, and that is enough to turn the page.
TEST_F(BestiaryTest, APressOnAPatternPageGoesBackToPageTwo) {
    for (const Ctl memo : {Ctl::pattern_a_text, Ctl::pattern_b_text, Ctl::pattern_c_text}) {
        // The memo fills a page of its own, found through its parent, so the pages need no second
        // list here.
        screen.Show(screen[memo].parent);
        ControlMouseDown(g, memo);
        EXPECT_FALSE(screen.Visible(screen[memo].parent)) << Screen::Name(memo);
        EXPECT_TRUE(screen.Visible(Ctl::bestiary_next_page));
        EXPECT_EQ(Sounds(), std::vector<RecordingMedia::Sound>{kPage});
        screen.Hide(Ctl::bestiary_next_page);
    }
}

// The reset is a chain of two boxes: the question, then on a Yes the "Done...!" box, whose closing
// plays the page sound. A No ends the chain with the records as they were.
TEST_F(BestiaryTest, TheResetAsksZeroesTheRecordsAndSaysDone) {
    tmy& my = g.st.my;
    my.hi_score = 900000;
    my.best_combo = 40;
    my.awake_cat1 = 1;
    // kept_1 and score are given values because the reset must leave both alone; at 0 a wrong
    // reset of them would go unseen.
    my.kept_1 = 5;
    my.score = 1234;
    // Brings the screen in line with 900000 first. That is above pattern A's 700000, so its button
    // is showing and the last check can see it go.
    Refresh(my.hi_score);
    screen.Show(Ctl::bestiary_first_page);
    Click(Ctl::reset_button);
    EXPECT_EQ(Sounds(), (std::vector<RecordingMedia::Sound>{{0, "2.wav"}}));
    ASSERT_EQ(host.open.size(), 1u);
    EXPECT_EQ(host.open.back().text, "最高スコア等の記録を初期状態に戻します");
    EXPECT_EQ(host.open.back().buttons, MessageButtons::kYesNo);

    host.Answer(MessageAnswer::kNo);
    EXPECT_EQ(my.hi_score, 900000);
    EXPECT_TRUE(Sounds().empty());

    Click(Ctl::reset_button);
    // Drops the second question's 2.wav, so that the one expected below is the one the Yes plays.
    Sounds();
    host.Answer(MessageAnswer::kYes);
    EXPECT_EQ(my.hi_score, 0);
    EXPECT_EQ(my.best_combo, 0);
    EXPECT_EQ(my.awake_cat1, 0);
    EXPECT_EQ(my.kept_1, 5);
    EXPECT_EQ(my.score, 1234) << "the last run's score stays";
    EXPECT_EQ(Sounds(), (std::vector<RecordingMedia::Sound>{{0, "2.wav"}}));
    // Answer has already removed the question, so the one box left is the new one.
    ASSERT_EQ(host.open.size(), 1u);
    EXPECT_EQ(host.open.back().text, "Done...!");
    host.Answer(MessageAnswer::kOk);
    EXPECT_EQ(Sounds(), std::vector<RecordingMedia::Sound>{kPage}) << "3.wav once Done closes";

    // The reset changes the records and leaves the screen to this refresh. With a best score of 0,
    // entry 1 falls back to its name alone, and the statue's picture and pattern A's button are
    // hidden.
    RefreshUnlocks(g);
    EXPECT_TRUE(screen.Visible(Ctl::bestiary_first_page)) << "page 1 stays open";
    EXPECT_EQ(screen[Ctl::zero_text].text, "ゼロ") << "the next refresh locks the entries again";
    EXPECT_FALSE(screen.Visible(Ctl::statue_picture));
    EXPECT_FALSE(screen.Visible(Ctl::pattern_a_button));
}

// Texts measured with the window's real fonts.
class BestiaryTexts : public ::testing::Test {
protected:
    BestiaryTexts()
        : fonts(std::string(KARNEA_FONT_DIR) + "/ipagp.ttf",
                std::string(KARNEA_FONT_DIR) + "/ipag.ttf") {
        BuildScreen(screen);
        canvas.SetFontLibrary(&fonts);
    }
    // Breaks the text as the control would draw it. The canvas keeps the control's font
    // afterwards, and callers rely on that: their TextHeight and TextWidth measure in the font of
    // the last control passed here.
    std::vector<std::string> Lines(const Control& c, std::string_view text) {
        canvas.SetFontFace(c.face);
        canvas.SetFontHeight(c.font_px);
        canvas.SetFontBold(c.bold);
        canvas.SetFontItalic(c.italic);
        return LayoutLines(canvas, text, c.word_wrap, c.width);
    }
    // Marks that Japanese typesetting does not allow at the start of a line. Each is compared as
    // its whole UTF-8 sequence, so a match is never half a character.
    static bool StartsWithClosing(const std::string& line) {
        for (const char* mark : {"、", "。", "」", "ー"}) {
            if (line.starts_with(mark)) return true;
        }
        return false;
    }
    // The canvas holds a pointer to the fonts, so they are declared first and destroyed last.
    FontLibrary fonts;
    Screen screen;
    // One pixel is enough, as this canvas only measures and nothing is drawn on it.
    Canvas canvas{1, 1};
};

TEST_F(BestiaryTexts, EveryEntryFitsItsLabel) {
    ASSERT_TRUE(fonts.ok());
    for (int i = 0; i < kBestiaryEntries; ++i) {
        const BestiaryEntry& e = BestiaryEntryAt(i);
        const Control& label = screen[e.text];
        // The largest i32 is above every threshold, so the text comes with its sentence.
        const std::vector<std::string> lines = Lines(label, BestiaryText(e, 2147483647));
        // The name takes one line and the sentence at least one more. A name too long for the
        // label would wrap and fail the next check.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], e.name);
        EXPECT_LE(static_cast<int>(lines.size()) * canvas.TextHeight(), label.height)
            << "entry " << i + 1 << " has " << lines.size() << " lines";
        for (const std::string& l : lines) {
            EXPECT_LE(canvas.TextWidth(l), label.width) << l;
            EXPECT_FALSE(StartsWithClosing(l)) << "entry " << i + 1 << ": " << l;
        }
    }
}

TEST_F(BestiaryTexts, ChatLogsAreTurnsThatFitTheirPages) {
    constexpr Ctl kMemos[] = {Ctl::pattern_a_text, Ctl::pattern_b_text, Ctl::pattern_c_text};
    constexpr std::size_t kLines[] = {29, 32, 32};
    for (int page = 0; page < 3; ++page) {
        const Control& memo = screen[kMemos[page]];
        EXPECT_EQ(memo.text, PatternLog(page));
        // The log as written: speaker, one or two lines said, an empty line between turns.
        std::vector<std::string> written;
        const std::string_view log = PatternLog(page);
        // Splits at each CR and leaves after the last piece. There find returns npos and cr -
        // start is a huge count, which substr cuts off at the end of the log.
        for (std::size_t start = 0;;) {
            const std::size_t cr = log.find('\r', start);
            written.emplace_back(log.substr(start, cr - start));
            if (cr == std::string_view::npos) break;
            start = cr + 1;
        }
        EXPECT_EQ(written.size(), kLines[page]) << "page " << page;
        // The body moves i itself, a whole turn at a time. For "[name", one spoken line and an
        // empty line from index 0, i goes to 1, stops at 2 on the empty line and starts the next
        // turn at 3.
        for (std::size_t i = 0; i < written.size();) {
            EXPECT_TRUE(written[i].starts_with("[")) << page << ": line " << i + 1;
            std::size_t said = 0;
            for (++i; i < written.size() && !written[i].empty(); ++i) ++said;
            EXPECT_TRUE(said == 1 || said == 2) << page << ": turn ending at line " << i;
            if (i < written.size()) ++i;  // the empty line between turns
        }
        // As drawn: no line wraps, and every line is inside the box.
        const std::vector<std::string> drawn = Lines(memo, log);
        // Wrapping can only add lines, so equal counts mean that none wrapped.
        EXPECT_EQ(drawn.size(), written.size()) << "page " << page << ": a line wrapped";
        EXPECT_LE(static_cast<int>(drawn.size()) * canvas.TextHeight(), memo.height);
    }
}

TEST(BestiaryPictures, AreZ1ToZ10ShownStretched) {
    RecordingMedia media;
    BestiaryPictures pictures;
    LoadBestiaryPictures(media, pictures);
    ASSERT_EQ(media.sprite_requests.size(), 10u);
    EXPECT_EQ(media.sprite_requests.front(), "z1.bmp");
    EXPECT_EQ(media.sprite_requests.back(), "z10.bmp");
    Screen s;
    BuildScreen(s);
    // The controls take pointers into the array, not copies, so the pictures must outlive the
    // screen that shows them. Entry 1 gets index 0 and entry 10 index 9.
    AttachBestiaryPictures(s, pictures);
    EXPECT_EQ(s[Ctl::zero_picture].picture, &pictures[0]);
    EXPECT_EQ(s[Ctl::mole_picture].picture, &pictures[9]);
    EXPECT_TRUE(s[Ctl::mole_picture].stretch);
    EXPECT_EQ(s[Ctl::mole_picture].parent, Ctl::bestiary_next_page);
    EXPECT_EQ(s[Ctl::mole_picture].top, 200);
}

// The window reads the records at start-up and writes them at close.
class RecordsWindow : public ::testing::Test {
protected:
    RecordsWindow() {
        std::random_device rd;
        // A random number in the name keeps test runs at the same time out of each other's folder.
        root = fs::temp_directory_path() / ("karnea-window-" + std::to_string(rd()));
        fs::create_directories(root / "dat");
    }
    ~RecordsWindow() override {
        std::error_code ec;
        // The error_code form reports a failed removal without throwing, which a destructor must
        // not do.
        fs::remove_all(root, ec);
    }
    // Binary mode keeps the CR LF of the text as given on any platform. The stream is a temporary
    // and closes at the end of the statement, so the file is complete before a window reads it.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / name, std::ios::binary) << text;
    }
    // Starts a window on the root; returns the texts of the boxes it opened, closing them.
    std::vector<std::string> Start(FrontEnd& fe) {
        fe.FormCreate(1);
        std::vector<std::string> texts;
        while (const MessageBox* box = fe.OpenMessage()) {
            // The text is copied before the answer, since the box is gone once it is answered.
            texts.push_back(box->text);
            fe.Answer(MessageAnswer::kOk);
        }
        return texts;
    }

    fs::path root;
    RecordingMedia media;
    VirtualClock clock;
    testing::NullWindow port;
};

TEST_F(RecordsWindow, ABadRecordsFileIsReportedAndStartUpFinishes) {
    // The fourth line should be a number. The lines before it are good and are still taken, as the
    // checks on kept_2 and the name show.
    Write("dat/my.dat", "3\r\n4\r\nname\r\nmany\r\n");
    Write("dat/name.dat", "");
    FrontEnd fe(root.string(), media, clock, nullptr, port);
    const std::vector<std::string> boxes = Start(fe);
    // The title images are missing from this root too; the records box is the first shown.
    ASSERT_EQ(boxes.size(), 5u);
    // Boxes close newest first, so the one opened first comes last in the list: four title images,
    // then the records.
    EXPECT_NE(boxes.back().find("dat/my.dat: I/O error: line 4"), std::string::npos)
        << boxes.back();
    EXPECT_EQ(fe.game().st.my.kept_2, 4);
    EXPECT_EQ(fe.game().st.my.name, "name");
    EXPECT_TRUE(fe.screen().Visible(Ctl::start_box));
    EXPECT_EQ(media.music.front(), "tio.mid") << "the rest of start-up ran";
    EXPECT_EQ(media.sprite_requests.back(), "z10.bmp");
}

TEST_F(RecordsWindow, AFailedSaveIsReportedAndLeavesTheOldFile) {
    const std::string old = "0\r\n0\r\n\r\n7\r\n";
    Write("dat/my.dat", old);
    Write("dat/name.dat", "");
    FrontEnd fe(root.string(), media, clock, nullptr, port);
    // Closes the start-up boxes, so that a box open after FormClose can only come from the save.
    Start(fe);
    fe.game().st.my.play_count = 8;
    testing::FullDisk disk;
    // The full disk is put in after start-up, which has by then read the real files.
    fe.UseFileOps(disk);
    fe.FormClose();
    ASSERT_NE(fe.OpenMessage(), nullptr);
    EXPECT_NE(fe.OpenMessage()->text.find("dat/my.dat: I/O error"), std::string::npos);
    std::ifstream in(root / "dat/my.dat", std::ios::binary);
    // The old file must be the same byte for byte: a failed save may not leave it cut short or
    // empty.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old);
    // The record sheet is not left behind either. u8path reads the name as UTF-8 whatever the
    // platform's own narrow encoding is.
    EXPECT_FALSE(fs::exists(root / fs::u8path("記録.txt")));
}

}  // namespace
}  // namespace karnea
