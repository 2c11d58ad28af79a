// record_sheet_test.cpp -- the record sheet's lines, its two title tables and the score line.
#include "keep/record_sheet.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace karnea {
namespace {

// Fills in records by hand, has the sheet, the titles and the score line made from them, and
// compares the wording exactly. Lines cuts the sheet text at each CR LF, and the sheet cases then
// index the result: 0 to 4 are the records, 5 is empty and 6 holds the titles when one is earned.
// The title tables are also called on their own at the borders between rows.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
}

TEST(RecordSheet, FiveLinesOfRecords) {
    tmy my;
    my.play_count = 12;
    my.best_stage = 0;
    my.best_combo = 500;
    my.best_lv_bonus = 4;
    my.hi_score = 1000000;
    my.score = 777;
    const std::vector<std::string> lines = Lines(RecordSheetText(my));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "★カルネアⅥ");
    EXPECT_EQ(lines[1], "プレイ回数：12回 / 最高到達ステージ：1面") << "stages are shown plus one";
    EXPECT_EQ(lines[2], "最高コンボ：500Combo");
    EXPECT_EQ(lines[3], "最高LVupBONUS：4LB");
    EXPECT_EQ(lines[4], "最高スコア：1000000pt.");
}

TEST(RecordSheet, TheTitleFollowsAnEmptyLineWhenOneIsEarned) {
    struct Case {
        i32 combo;
        i32 hi;
        const char* title;  // nullptr: five lines
    };
    // clang-format off
    for (const Case c : {Case{500, 1000000, nullptr}, Case{501, 0, "称号：【アノノレリ】"},
                         Case{300001, 500000001, "称号：【アラヴ】【ティオ】"},
                         Case{2147483647, 2147483647, "称号：【アラヴ】【ティオ】"},
                         Case{0, 5000001, "称号：【ドシセノリ】"},
                         Case{10001, 200000001, "称号：【アレメシリケ】【゜ト】"},
                         Case{-5, -1, nullptr}}) {
        // clang-format on
        tmy my;
        // The combo title comes first and the score title follows on the same line; one without a
        // title adds nothing, so 0 and 5000001 give the score title alone.
        my.best_combo = c.combo;
        my.hi_score = c.hi;
        const std::vector<std::string> lines = Lines(RecordSheetText(my));
        if (c.title == nullptr) {
            EXPECT_EQ(lines.size(), 5u) << c.combo << " " << c.hi;
            continue;
        }
        ASSERT_EQ(lines.size(), 7u) << c.combo << " " << c.hi;
        EXPECT_EQ(lines[5], "");
        EXPECT_EQ(lines[6], c.title);
    }
}

TEST(RecordSheet, EachTableGivesTheLastRowItsValuePasses) {
    // A row counts only once the value is above its limit: 1000 still gives the row before, 1001
    // the next one.
    EXPECT_EQ(ComboTitle(1000), "【アノノレリ】");
    EXPECT_EQ(ComboTitle(1001), "【アハビ】");
    EXPECT_EQ(ComboTitle(300000), "【アスア】");
    EXPECT_EQ(ScoreTitle(1000001), "【クカゼ】");
    EXPECT_EQ(ScoreTitle(300000001), "【デンカ゜】");
    EXPECT_EQ(ScoreTitle(400000001), "【シ゜ウスナナ】");
    EXPECT_EQ(ScoreTitle(1000000), "");
}

TEST(ScoreLine, ShowsTheLastScoreAndTheRecordsOnTwoLines) {
    tmy my;
    my.score = 4200;
    my.hi_score = 98000;
    my.best_combo = 31;
    my.play_count = 2;
    // A lone CR parts the two halves and nothing ends the second, so the text is compared whole
    // instead of through Lines.
    EXPECT_EQ(ScoreLine(my),
              "前スコア：4200pt. / 最高スコア：98000pt.\r最高コンボ：31Combo / プレイ回数：2回");
}

}  // namespace
}  // namespace karnea
