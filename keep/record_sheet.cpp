// record_sheet.cpp -- the two title tables, the record sheet and the score line.
#include "keep/record_sheet.hpp"

#include <array>

#include "keep/records.hpp"

namespace karnea {

namespace {

// Turns a player's record into Japanese text: a sheet saved as a file under the root folder, and a
// score line returned as one string. Titles come from two threshold tables that share one lookup.
// The text is built as UTF-8 and converted to CP932 only as the sheet is written.
constexpr const char* kSheetFile = "記録.txt";

struct TitleRow {
    i32 above;
    std::string_view title;
};

// Rows must stay in ascending order of above, because LastPassed lets each later match replace the
// one before.
constexpr std::array<TitleRow, 8> kComboTitles{{
    {500, "【アノノレリ】"},
    {1000, "【アハビ】"},
    {5000, "【アシヌカ】"},
    {10000, "【アレメシリケ】"},
    {50000, "【アカプコノ】"},
    {100000, "【アレラリ】"},
    {200000, "【アスア】"},
    {300000, "【アラヴ】"},
}};

constexpr std::array<TitleRow, 9> kScoreTitles{{
    {1000000, "【クカゼ】"},
    {5000000, "【ドシセノリ】"},
    {10000000, "【ヒチノ】"},
    {50000000, "【ヨコナウクエ】"},
    {100000000, "【ヒシ】"},
    {200000000, "【゜ト】"},
    {300000000, "【デンカ゜】"},
    {400000000, "【シ゜ウスナナ】"},
    {500000000, "【ティオ】"},
}};

template <std::size_t N>
std::string_view LastPassed(const std::array<TitleRow, N>& table, i32 value) {
    std::string_view title;
    for (const TitleRow& row : table) {
        // The comparison is strict: a combo of 500 earns no title, 501 earns the first row's, and
        // 1000 still has that one.
        if (value > row.above) title = row.title;
    }
    // The view points at a string literal in the table, so it stays valid after the return.
    return title;
}

std::string Num(i32 v) { return std::to_string(v); }

}  // namespace

std::string_view ComboTitle(i32 best_combo) { return LastPassed(kComboTitles, best_combo); }

std::string_view ScoreTitle(i32 hi_score) { return LastPassed(kScoreTitles, hi_score); }

std::string FullTitle(const tmy& my) {
    return std::string(ComboTitle(my.best_combo)) + std::string(ScoreTitle(my.hi_score));
}

std::string RecordSheetText(const tmy& my) {
    const std::string crlf = "\r\n";
    std::string t = "★カルネアⅥ" + crlf;
    // best_stage counts from 0, so a record that was just reset prints stage 1.
    t += "プレイ回数：" + Num(my.play_count) + "回 / 最高到達ステージ：" + Num(my.best_stage + 1) +
         "面" + crlf;
    t += "最高コンボ：" + Num(my.best_combo) + "Combo" + crlf;
    t += "最高LVupBONUS：" + Num(my.best_lv_bonus) + "LB" + crlf;
    t += "最高スコア：" + Num(my.hi_score) + "pt." + crlf;
    const std::string title = FullTitle(my);
    if (!title.empty()) t += crlf + "称号：" + title + crlf;
    return t;
}

bool WriteRecordSheet(const tmy& my, const std::string& root, FileOps& io, std::string& error) {
    std::string why;
    if (!ReplaceFile(io, root + "/" + kSheetFile, EncodeCp932(RecordSheetText(my)), why)) {
        error = std::string(kSheetFile) + ": I/O error: " + why;
        return false;
    }
    return true;
}

std::string ScoreLine(const tmy& my) {
    return "前スコア：" + Num(my.score) + "pt. / 最高スコア：" + Num(my.hi_score) + "pt.\r" +
           "最高コンボ：" + Num(my.best_combo) + "Combo / プレイ回数：" + Num(my.play_count) + "回";
}

}  // namespace karnea
