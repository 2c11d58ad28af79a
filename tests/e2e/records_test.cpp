// records_test.cpp -- the records file, the sheet and the bestiary pages through the real program.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

// Two bytes a character, spelled as escapes because my.dat and the sheet hold CP932 while the
// dumps are compared as UTF-8; a plain literal would not match the bytes in the file.
constexpr const char* kTioCp932 = "\x83\x65\x83\x42\x83\x49";

std::string FreshRecords() {
    std::string t;
    for (int line = 1; line <= 24; ++line) t += line == 3 ? "\r\n" : "0\r\n";
    return t;
}

// Integer line n holds 1000 + n, line 3 ティオ; hi-score (line 24) as given.
std::string NumberedRecords(int hi_score) {
    std::string t;
    for (int line = 1; line <= 24; ++line) {
        t += line == 3 ? kTioCp932 : std::to_string(line == 24 ? hi_score : 1000 + line);
        t += "\r\n";
    }
    return t;
}

TEST(RecordsEndToEnd, AFreshFileComesBackByteForByte) {
    GameFolder folder;
    folder.Write("dat/my.dat", FreshRecords());
    // No Enter is pressed, so no run starts and the play count stays 0; the save at the close must
    // then reproduce the input exactly, the empty name line and the CRLF endings included.
    const RunResult r = RunScript(folder, "tick 3\nclose\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(ReadFile(folder / "dat/my.dat"), FreshRecords());
    const std::vector<std::string> sheet = CrLfLines(ReadFile(folder / "記録.txt"));
    ASSERT_EQ(sheet.size(), 5u) << "no title";
    EXPECT_EQ(sheet[0], "\x81\x9a\x83\x4a\x83\x8b\x83\x6c\x83\x41\x87\x59") << "★カルネアⅥ";
}

TEST(RecordsEndToEnd, ARunWithTioIsWrittenAtClose) {
    GameFolder folder;
    folder.Write("dat/my.dat", FreshRecords());
    const RunResult r = RunScript(folder, R"(tick 1
press Enter
press Enter
tick 3
close
)");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> lines = CrLfLines(ReadFile(folder / "dat/my.dat"));
    ASSERT_EQ(lines.size(), 24u);
    // The name line was empty in the file written above, so these bytes come from the run itself.
    EXPECT_EQ(lines[2], kTioCp932);
    EXPECT_EQ(lines[3], "1");
    const std::vector<std::string> sheet = CrLfLines(ReadFile(folder / "記録.txt"));
    // A guard for the sheet[1] read below; the exact length is not fixed here as it is for the
    // fresh file.
    ASSERT_GE(sheet.size(), 2u);
    // "プレイ回数：1回 / 最高到達ステージ：1面" in CP932.
    EXPECT_EQ(sheet[1],
              "\x83\x76\x83\x8c\x83\x43\x89\xf1\x90\x94\x81\x46"
              "1"
              "\x89\xf1 / "
              "\x8d\xc5\x8d\x82\x93\x9e\x92\x42\x83\x58\x83\x65\x81\x5b\x83\x57\x81\x46"
              "1"
              "\x96\xca");
}

TEST(RecordsEndToEnd, TheResetZeroesTheRecordLinesAtTheNextClose) {
    GameFolder folder;
    folder.Write("dat/my.dat", NumberedRecords(1000024));
    // Label10 asks, yes performs the reset and opens a second box, and ok closes that one. A dump
    // is taken at each stage because the next answer replaces the dialog it shows.
    const RunResult r = RunScript(folder, R"(tick 1
click score_l
click Label10
dump asked.json
answer yes
dump done.json
answer ok
tick 1
dump after.json
close
)");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto asked = ReadJson(folder / "asked.json");
    const auto done = ReadJson(folder / "done.json");
    const auto after = ReadJson(folder / "after.json");
    ASSERT_TRUE(asked && done && after);
    EXPECT_EQ((*asked)["dialog"]["text"].text, "最高スコア等の記録を初期状態に戻します");
    EXPECT_EQ((*asked)["dialog"]["buttons"][1].text, "No");
    EXPECT_EQ((*done)["dialog"]["text"].text, "Done...!");
    EXPECT_TRUE((*after)["dialog"].is_null());
    EXPECT_TRUE((*after)["controls"]["help_box"]["visible"].boolean) << "page 1 again";
    EXPECT_EQ((*after)["controls"]["ex_l1"]["text"].text, "ゼロ");
    EXPECT_EQ((*after)["controls"]["score_l"]["text"].text,
              "前スコア：0pt. / 最高スコア：0pt.\r最高コンボ：0Combo / プレイ回数：0回");

    const std::vector<std::string> lines = CrLfLines(ReadFile(folder / "dat/my.dat"));
    ASSERT_EQ(lines.size(), 24u);
    for (int line = 1; line <= 24; ++line) {
        if (line == 3) continue;
        const bool zeroed = line == 4 || line == 6 || line == 7 || line == 16 ||
                            (line >= 18 && line <= 21) || line == 24;
        EXPECT_EQ(lines[line - 1], zeroed ? "0" : std::to_string(1000 + line)) << "line " << line;
    }
    EXPECT_EQ(lines[2], kTioCp932);
    EXPECT_EQ(CrLfLines(ReadFile(folder / "記録.txt")).size(), 5u) << "no title after the reset";
}

TEST(RecordsEndToEnd, ALineOfWordsIsReportedAndTheLaterValuesAreZero) {
    GameFolder folder;
    std::string text = NumberedRecords(555);
    text.replace(text.find("1006"), 4, "many");
    folder.Write("dat/my.dat", text);
    const RunResult r = RunScript(folder, R"(tick 1
dump boxed.json
answer ok
tick 1
dump after.json
)");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto boxed = ReadJson(folder / "boxed.json");
    const auto after = ReadJson(folder / "after.json");
    ASSERT_TRUE(boxed && after);
    EXPECT_NE((*boxed)["dialog"]["text"].text.find("dat/my.dat: I/O error: line 6"),
              std::string::npos)
        << (*boxed)["dialog"]["text"].text;
    EXPECT_EQ((*after)["my"]["exp"].number, 1005);
    EXPECT_EQ((*after)["my"]["best_combo"].number, 0);
    EXPECT_EQ((*after)["my"]["hi_score"].number, 0);
    EXPECT_EQ((*after)["title_tick"].number, 2) << "start-up finished and the title runs";
    // The copy holds the whole unreadable text, so the values dropped from memory can still be
    // recovered from it.
    EXPECT_EQ(ReadFile(folder / "dat/my.dat.bad"), text);
}

// A my.dat of fewer lines than 24 (here cut inside line 12's number) is valid: start-up opens no
// box and keeps no copy, and the close writes all 24 lines, those after the end as 0.
TEST(RecordsEndToEnd, AFileOfFewerLinesLoadsWithoutABoxAndTheCloseWritesAllItsLines) {
    GameFolder folder;
    const std::string whole = NumberedRecords(555);
    folder.Write("dat/my.dat", whole.substr(0, whole.find("1012\r\n") + 3));
    const RunResult r = RunScript(folder, "tick 1\ndump start.json\nclose\n");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto start = ReadJson(folder / "start.json");
    ASSERT_TRUE(start);
    EXPECT_TRUE((*start)["dialog"].is_null()) << (*start)["dialog"]["text"].text;
    EXPECT_EQ((*start)["my"]["kept_5"].number, 1011);
    EXPECT_EQ((*start)["my"]["kept_6"].number, 101) << "the digits left of 1012";
    EXPECT_EQ((*start)["my"]["hi_score"].number, 0);
    EXPECT_FALSE(fs::exists(folder / "dat/my.dat.bad"));
    const std::vector<std::string> lines = CrLfLines(ReadFile(folder / "dat/my.dat"));
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[10], "1011");
    EXPECT_EQ(lines[11], "101");
    EXPECT_EQ(lines[12], "0");
    EXPECT_EQ(lines[23], "0");
}

TEST(RecordsEndToEnd, AwakeningTioIsWrittenAtClose) {
    GameFolder folder;
    folder.Write("dat/my.dat", NumberedRecords(700001));
    std::string before = NumberedRecords(700001);
    const RunResult r = RunScript(folder, R"(set my.awake_cat0 0
tick 1
click score_l
click Label13
click ex_p1
dump awake.json
answer ok
click Memo1
click Label14
dump title.json
close
)");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto awake = ReadJson(folder / "awake.json");
    const auto title = ReadJson(folder / "title.json");
    ASSERT_TRUE(awake && title);
    EXPECT_EQ((*awake)["dialog"]["text"].text, "ティオがパワーアップした!!");
    EXPECT_TRUE((*awake)["controls"]["help_box3"]["visible"].boolean);
    for (const char* page : {"help_box", "help_box2", "help_box3"}) {
        EXPECT_FALSE((*title)["controls"][page]["visible"].boolean) << page;
    }
    EXPECT_TRUE((*title)["controls"]["start_box"]["visible"].boolean);
    const std::vector<std::string> lines = CrLfLines(ReadFile(folder / "dat/my.dat"));
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[17], "1");
    // The neighbouring line is untouched: one awakening changes one flag.
    EXPECT_EQ(lines[18], "1019");
}

TEST(RecordsEndToEnd, AFailedSaveKeepsTheOldFileWritesNoSheetAndStillCloses) {
    GameFolder folder;
    folder.Write("dat/my.dat", FreshRecords());
    // A run is played so that the new records differ from the old ones; otherwise the compare with
    // FreshRecords could not tell a failed save from a successful one. The 7 is the seed, given to
    // reach the environment argument after it.
    const RunResult r = RunScript(folder, "tick 1\npress Enter\npress Enter\ntick 2\nclose\n", 7,
                                  FaultEnv("enospc", folder / "dat"));
    ASSERT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("No space left on device"), std::string::npos) << r.output;
    EXPECT_EQ(ReadFile(folder / "dat/my.dat"), FreshRecords());
    // The sheet lies outside dat/, the folder given to the fault, so its absence shows that a
    // failed save skips it.
    EXPECT_FALSE(fs::exists(folder / "記録.txt"));
}

TEST(BestiaryEndToEnd, PagesShowUnlockedEntriesAndTheirPictures) {
    GameFolder folder;
    folder.Write("dat/my.dat", NumberedRecords(50000));
    const RunResult r = RunScript(folder, R"(tick 1
click score_l
tick 1
screenshot page1.png
dump page1.json
)");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto d = ReadJson(folder / "page1.json");
    ASSERT_TRUE(d.has_value());
    // Five kana of three UTF-8 bytes each plus the carriage return make 16 bytes. The return after
    // the name means more text follows, as for an unlocked entry; a locked one is its name alone,
    // as ex_l3 below.
    EXPECT_EQ((*d)["controls"]["ex_l2"]["text"].text.substr(0, 16), "サテライト\r");
    EXPECT_EQ((*d)["controls"]["ex_l3"]["text"].text, "偵察機アイ") << "50000 is not above";
    EXPECT_FALSE((*d)["controls"]["ex_cg4"]["visible"].boolean);
    const auto shot = ReadPng(folder / "page1.png");
    ASSERT_TRUE(shot.has_value());
    // help_box at (10, 10): Image3's picture at (8, 136) is drawn, entry 4's place is bare.
    int drawn = 0;
    int bare = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            // The offsets are box plus picture: 10 + 8 = 18 across and 10 + 136 = 146 down, with
            // entry 4's place 64 lower at 210. 0x002000 is the page's background, so a picture may
            // leave some of its pixels uncounted, hence the loose bound of 300, while a bare place
            // must match in all 60 x 60 = 3600.
            drawn += shot->at(18 + x, 146 + y) != 0x002000;
            bare += shot->at(18 + x, 210 + y) == 0x002000;
        }
    }
    EXPECT_GT(drawn, 300);
    EXPECT_EQ(bare, 3600);
}

TEST(StoryEndToEnd, MessageStepsTheStoryAndTheTitleShowsTheScoreLine) {
    GameFolder folder;
    folder.Write("dat/my.dat", NumberedRecords(4321));
    const RunResult r = RunScript(folder, R"(tick 1
click Label4
click mes_l
tick 1
dump story.json
screenshot story.png
)");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto d = ReadJson(folder / "story.json");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ((*d)["story_page"].number, 2);
    EXPECT_NE((*d)["controls"]["mes_l"]["text"].text.find("アルマ"), std::string::npos);
    EXPECT_EQ((*d)["controls"]["score_l"]["text"].text,
              "前スコア：0pt. / 最高スコア：4321pt.\r最高コンボ：1006Combo / プレイ回数：1004回");
    const auto shot = ReadPng(folder / "story.png");
    ASSERT_TRUE(shot.has_value());
    int lime = 0;
    for (int y = 196; y < 309; ++y) {
        // The mask leaves the green channel, so a pixel counts when its green is above 0x80,
        // whatever its red and blue. A dark green such as 0x002000 stays below that and is not
        // taken for text.
        for (int x = 60; x < 328; ++x) lime += (shot->at(x, y) & 0x00FF00) > 0x008000;
    }
    EXPECT_GT(lime, 200) << "the story text is drawn";
}

}  // namespace
}  // namespace karnea::testing
