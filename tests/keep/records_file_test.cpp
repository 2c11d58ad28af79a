// records_file_test.cpp -- reading and writing my.dat and name.dat, and the records reset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "core/game_state.hpp"
#include "keep/records.hpp"
#include "keep/records_lock.hpp"
#include "platform/text_codec.hpp"

namespace karnea {
namespace {

namespace fs = std::filesystem;

// The 24 lines of a fresh my.dat: "0" everywhere but the empty name line 3.
std::string FreshFile() {
    std::string t;
    for (int line = 1; line <= kRecordLines; ++line) t += line == 3 ? "\r\n" : "0\r\n";
    return t;
}

// A file with the value 100 + n on integer line n and `name` on line 3.
std::vector<std::string> NumberedLines(const std::string& name = "ティオ") {
    std::vector<std::string> lines;
    for (int line = 1; line <= kRecordLines; ++line) {
        lines.push_back(line == 3 ? name : std::to_string(100 + line));
    }
    return lines;
}

// Encodes the lines one by one and ends each with eol, the last one too. The conversion result is
// dereferenced untested, so the lines given must be text that converts to CP932.
std::string Join(const std::vector<std::string>& lines, const std::string& eol = "\r\n") {
    std::string t;
    for (const std::string& l : lines) t += *Utf8ToCp932(l) + eol;
    return t;
}

// Each record field next to the line it comes from.
struct Field {
    int line;
    i32 tmy::*field;
};
constexpr Field kFields[] = {
    {1, &tmy::kept_1},      {2, &tmy::kept_2},         {4, &tmy::play_count},
    {5, &tmy::exp},         {6, &tmy::best_combo},     {7, &tmy::best_stage},
    {8, &tmy::power},       {9, &tmy::kept_3},         {10, &tmy::kept_4},
    {11, &tmy::kept_5},     {12, &tmy::kept_6},        {13, &tmy::kept_7},
    {14, &tmy::kept_8},     {15, &tmy::energy_max},    {16, &tmy::kept_9},
    {17, &tmy::energy},     {18, &tmy::awake_cat0},    {19, &tmy::awake_cat1},
    {20, &tmy::awake_cat2}, {21, &tmy::best_lv_bonus}, {22, &tmy::kept_10},
    {23, &tmy::kept_11},    {24, &tmy::hi_score},
};

// A records root for a single test, with an empty dat folder in it. The destructor removes the
// whole tree, so a failed ASSERT, which returns from the test early, leaves nothing behind either.
class ScratchRoot {
public:
    ScratchRoot() {
        std::random_device rd;
        // The random number keeps test runs going on at the same time out of each other's folders.
        path_ = fs::temp_directory_path() / ("karnea-records-" + std::to_string(rd()));
        fs::create_directories(path_ / "dat");
    }
    ~ScratchRoot() {
        // With an error code, remove_all reports a failed removal here instead of throwing, and an
        // exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string root() const { return path_.string(); }
    // Names are UTF-8, some of them Japanese like 記録.txt, and u8path reads them as such whatever
    // the platform's narrow encoding is.
    fs::path operator/(const std::string& name) const { return path_ / fs::u8path(name); }
    void Write(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps CR and LF as given. The stream is a temporary that closes at the end
        // of this statement, so the bytes are in the file before a loader opens it.
        std::ofstream(*this / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(*this / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    fs::path path_;
};

TEST(RecordsFile, AFreshFileLoadsAsZerosAndWritesBackByteForByte) {
    tmy my;
    // Old values in the name and the score show that parsing overwrites them instead of leaving
    // what the file has as empty or 0.
    my.name = "x";
    my.hi_score = 9;
    std::string error;
    ASSERT_TRUE(ParseRecords(FreshFile(), my, error)) << error;
    EXPECT_EQ(my.name, "");
    for (const Field& f : kFields) EXPECT_EQ(my.*(f.field), 0) << "line " << f.line;
    EXPECT_EQ(FormatRecords(my), FreshFile());
}

TEST(RecordsFile, EveryLineLandsInItsFieldAndComesBackOnTheSameLine) {
    const std::string text = Join(NumberedLines());
    tmy my;
    std::string error;
    ASSERT_TRUE(ParseRecords(text, my, error)) << error;
    EXPECT_EQ(my.name, "ティオ");
    // Checking the fields as well as the round trip matters: two fields swapped in both the reader
    // and the writer would still write back the same text.
    for (const Field& f : kFields) EXPECT_EQ(my.*(f.field), 100 + f.line) << "line " << f.line;
    EXPECT_EQ(FormatRecords(my), text);
}

TEST(RecordsFile, AnExtraEmptyLineBetweenIntegersMovesEveryLaterValueOneLineDown) {
    std::vector<std::string> lines = NumberedLines();
    lines.insert(lines.begin() + 5, "");  // between lines 5 and 6
    lines.push_back("999");               // the file's 26th line is now past the records
    tmy my;
    std::string error;
    ASSERT_TRUE(ParseRecords(Join(lines), my, error)) << error;
    EXPECT_EQ(my.exp, 105);
    EXPECT_EQ(my.best_combo, 106) << "read from the file's 7th line";
    EXPECT_EQ(my.hi_score, 124) << "read from the file's 25th line";
}

TEST(RecordsFile, AnExtraEmptyLineBeforeTheNameEmptiesItAndTheNameIsDueAsAnInteger) {
    std::vector<std::string> lines = NumberedLines();
    // The name is taken as a whole line, unlike an integer, so here the empty line counts and
    // becomes the name. The real name then stands where play_count is due and is no number, while
    // kept_2 was read before that and keeps its 102.
    lines.insert(lines.begin() + 2, "");
    tmy my;
    std::string error;
    EXPECT_FALSE(ParseRecords(Join(lines), my, error));
    EXPECT_EQ(my.name, "");
    EXPECT_EQ(my.kept_2, 102);
    EXPECT_EQ(my.play_count, 0);
    EXPECT_NE(error.find("line 4"), std::string::npos) << error;
}

TEST(RecordsFile, ANumberFollowedByWordsReadsTheNumber) {
    std::vector<std::string> lines = NumberedLines();
    // Spaces and tabs before the number are skipped, and the space after the 7 ends it.
    lines[3] = "  \t7 回 遊んだ";
    tmy my;
    std::string error;
    ASSERT_TRUE(ParseRecords(Join(lines), my, error)) << error;
    EXPECT_EQ(my.play_count, 7);
    EXPECT_EQ(my.exp, 105) << "the rest of the line was skipped";
}

TEST(RecordsFile, ALineOfWordsStopsTheLoadAndLeavesTheRestAtZero) {
    std::vector<std::string> lines = NumberedLines();
    lines[5] = "たくさん";  // line 6, best_combo
    tmy my;
    std::string error;
    EXPECT_FALSE(ParseRecords(Join(lines), my, error));
    EXPECT_NE(error.find("line 6"), std::string::npos) << error;
    EXPECT_NE(error.find("たくさん"), std::string::npos) << error;
    for (const Field& f : kFields) {
        EXPECT_EQ(my.*(f.field), f.line < 6 ? 100 + f.line : 0) << "line " << f.line;
    }
    EXPECT_EQ(my.name, "ティオ");
}

TEST(RecordsFile, IntegerTokensMustBeDecimalAndFit32Bits) {
    struct Case {
        const char* line;
        bool ok;
        // A refused token leaves 0 here. The smallest i32 is written as a subtraction in the table
        // because 2147483648 does not fit an int literal.
        i32 value;
    };
    // clang-format off
    for (const Case c : {Case{"2147483647", true, 2147483647},
                         Case{"-2147483648", true, -2147483647 - 1},
                         Case{"2147483648", false, 0},
                         Case{"-2147483649", false, 0},
                         Case{"99999999999999999999999", false, 0},
                         Case{"+5", true, 5},
                         Case{"-0", true, 0},
                         Case{"007", true, 7},
                         Case{"-", false, 0},
                         Case{"12abc", false, 0},
                         Case{"$1F", false, 0},
                         Case{"1.5", false, 0},
                         Case{"\x01", false, 0},
                         // Only the first 32 characters form the number.
                         Case{"0000000000000000000000000000000000000009", true, 0},
                         Case{"00000000000000000000000000000001 5", true, 1}}) {
        // clang-format on
        std::vector<std::string> lines = NumberedLines();
        // The token goes on the last line, so a refusal can cost no other field, and kept_11 from
        // the line before must be 123 either way. In the long row of zeros the 9 lies past the
        // 32nd character, so the value is 0; in the next row the 1 is still within the limit and
        // the 5 after the space is ignored.
        lines[23] = c.line;  // hi_score, the last line
        tmy my;
        std::string error;
        EXPECT_EQ(ParseRecords(Join(lines), my, error), c.ok) << c.line;
        EXPECT_EQ(my.hi_score, c.value) << c.line;
        EXPECT_EQ(my.kept_11, 123) << c.line;
    }
}

TEST(RecordsFile, TheEndOfTheFileGivesZerosAndNoError) {
    for (const std::string& text :
         {std::string(), std::string("5"), std::string("5\r\n6\r\n"),
          std::string("5\r\n6\r\nロビン"), std::string("5\r\n6\r\n\r\n8\r\n   \r\n")}) {
        tmy my;
        // Old values again, so that a field the file does not reach must be set to 0 or emptied,
        // not just left alone.
        my.hi_score = 77;
        my.name = "old";
        std::string error;
        ASSERT_TRUE(ParseRecords(*Utf8ToCp932(text), my, error)) << text;
        EXPECT_EQ(my.hi_score, 0) << text;
        EXPECT_EQ(my.play_count, text.find("8") != std::string::npos ? 8 : 0) << text;
        // The name in the fourth text has no line break after it and is still taken whole.
        EXPECT_EQ(my.name, text.find("ロビン") != std::string::npos ? "ロビン" : "") << text;
    }
}

TEST(RecordsFile, LinesEndedByLfOrCrAloneReadAsLines) {
    std::vector<std::string> lines = NumberedLines();
    for (const char* eol : {"\n", "\r"}) {
        tmy my;
        std::string error;
        ASSERT_TRUE(ParseRecords(Join(lines, eol), my, error)) << error;
        EXPECT_EQ(my.name, "ティオ");
        EXPECT_EQ(my.play_count, 104);
        EXPECT_EQ(my.hi_score, 124);
    }
}

TEST(RecordsFile, TheNameIsWrittenInCp932OnOneLine) {
    tmy my;
    my.name = "ティオ";
    const std::string text = FormatRecords(my);
    EXPECT_EQ(text.substr(6, 8), "\x83\x65\x83\x42\x83\x49\r\n") << "ティオ in CP932, line 3";

    // A break inside the name would shift the file; a character CP932 lacks becomes "?".
    my.name = "ア\rル\nマ😺";
    tmy back;
    std::string error;
    ASSERT_TRUE(ParseRecords(FormatRecords(my), back, error)) << error;
    // Both breaks are dropped without a space in their place, and the emoji turns into a single
    // "?".
    EXPECT_EQ(back.name, "アルマ?");
}

TEST(RecordsFile, TheNameFileFillsEntriesAndMissingLinesAreEmpty) {
    std::array<std::string, kNameTable> names;
    // The text below has three lines, so this entry must be emptied by the parse although no line
    // reaches it.
    names[3] = "stale";
    ParseNames(*Utf8ToCp932("ゼロ\r\n\r\nアイ\r\n"), names);
    EXPECT_EQ(names[0], "ゼロ");
    EXPECT_EQ(names[1], "");
    EXPECT_EQ(names[2], "アイ");
    EXPECT_EQ(names[3], "");

    // Writes one line more than kNameLines: n254 fills the last entry that is read, and n255 has
    // to be left out.
    std::string text;
    for (int i = 0; i < kNameLines + 1; ++i) text += "n" + std::to_string(i) + "\r\n";
    ParseNames(text, names);
    EXPECT_EQ(names[254], "n254");
    EXPECT_EQ(names[255], "") << "the 256th line is not read";
}

TEST(RecordsFile, LoadReadsBothFilesFromTheDataFolder) {
    ScratchRoot dir;
    dir.Write("dat/my.dat", Join(NumberedLines()));
    dir.Write("dat/name.dat", *Utf8ToCp932("ゼロ\r\nサテライト\r\n"));
    GameState st;
    std::string error;
    ASSERT_TRUE(LoadRecords(st.my, st.name_table, dir.root(), SystemFileOps(), error)) << error;
    EXPECT_EQ(st.my.hi_score, 124);
    EXPECT_EQ(st.name_table[1], "サテライト");
}

TEST(RecordsFile, AMissingFileIsAnInputOutputError) {
    ScratchRoot dir;
    GameState st;
    std::string error;
    EXPECT_FALSE(LoadRecords(st.my, st.name_table, dir.root(), SystemFileOps(), error));
    EXPECT_NE(error.find("dat/my.dat: I/O error"), std::string::npos) << error;

    // my.dat is read first, which is why the call above named it. With that file in place the load
    // gets as far as name.dat.
    dir.Write("dat/my.dat", Join(NumberedLines()));
    // Emptied so that the search below can match only what the second call reports.
    error.clear();
    EXPECT_FALSE(LoadRecords(st.my, st.name_table, dir.root(), SystemFileOps(), error));
    EXPECT_NE(error.find("dat/name.dat: I/O error"), std::string::npos) << error;
    EXPECT_EQ(st.my.hi_score, 124) << "my.dat was read before the name file failed";
}

TEST(RecordsFile, AnUnreadableFileIsKeptBesideBeforeTheCloseOverwritesIt) {
    ScratchRoot dir;
    std::vector<std::string> lines = NumberedLines();
    lines[5] = "oops";
    const std::string original = Join(lines);
    dir.Write("dat/my.dat", original);
    // An empty name file loads without an error, so whatever is reported comes from my.dat.
    dir.Write("dat/name.dat", "");
    GameState st;
    std::string error;
    EXPECT_FALSE(LoadRecords(st.my, st.name_table, dir.root(), SystemFileOps(), error));
    EXPECT_NE(error.find("line 6"), std::string::npos) << error;
    EXPECT_NE(error.find("my.dat.bad"), std::string::npos) << error;
    ASSERT_TRUE(SaveRecords(st.my, dir.root(), SystemFileOps(), error)) << error;
    EXPECT_EQ(dir.Read("dat/my.dat.bad"), original);
    EXPECT_NE(dir.Read("dat/my.dat"), original);
}

// What start-up makes of a my.dat that is damaged: the values before the damage are read as
// ever, the box says what was wrong, a copy of the bytes is kept, and the close may save since
// those bytes are safe.
TEST(RecordsFile, ADamagedFileIsCopiedBesideAndNamedInTheBox) {
    // The two UTF-16 texts carry zero bytes, so they are built with explicit lengths; a plain C
    // string would end at the first one. The first starts with a mark, while the second has none
    // and is known by the zero byte before its first character. Its literal is split after \0
    // because a 1 right behind it would join the octal escape. The last text shows that a lone
    // minus sign is bad even where the file ends.
    struct Case {
        std::string bytes;
        std::string says;
    };
    // clang-format off
    const Case cases[] = {
        {"\xFF\xFE" + std::string("1\0\r\0\n\0", 6), "UTF-16 (little-endian)"},
        {std::string("\0" "1\0\r", 4), "UTF-16 (big-endian)"},
        {"12\r\nx\r\n", "line 2"},
        {"12\r\n-", "line 2"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        ScratchRoot dir;
        dir.Write("dat/my.dat", c.bytes);
        dir.Write("dat/name.dat", "");
        GameState st;
        const RecordsLoad load =
            ReadRecordsFiles(st.my, st.name_table, dir.root(), SystemFileOps());
        EXPECT_NE(load.message.find("dat/my.dat: "), std::string::npos) << load.message;
        EXPECT_NE(load.message.find(c.says), std::string::npos) << load.message;
        EXPECT_TRUE(load.may_save) << "the bytes are safe beside";
        // The copy has to match byte for byte, zero bytes and mark included, not as text converted
        // or cut at the damage.
        EXPECT_EQ(dir.Read("dat/my.dat.bad"), c.bytes);
        EXPECT_NE(load.message.find("kept as dat/my.dat.bad"), std::string::npos);
    }
}

// A my.dat with fewer lines than 24 is whole as it is: the values it holds are read, every one
// after its end is 0 and the name empty, and start-up says nothing and keeps no copy. A file
// that ends inside a line ends there: the number cut off is read as the digits that are left.
TEST(RecordsFile, AFileWithFewerLinesLoadsSilentlyWithTheMissingValuesZero) {
    const std::string whole = Join(NumberedLines());
    const std::size_t line12 = whole.find("112\r\n");
    struct Case {
        const char* name;
        std::string bytes;
        int lines_read;  // integer lines 1..n hold 100 + line, the rest 0
        std::string name_read;
        i32 last_value;  // the value of line lines_read
    };
    // The name is cut in front of its last character, not inside it, so two whole characters are
    // left. Two integer lines come before it, and the last of those holds 102.
    const Case cases[] = {
        {"empty", "", 0, "", 0},
        {"one number without a line break", "101", 1, "", 101},
        {"twelve whole lines", whole.substr(0, line12 + 5), 12, "ティオ", 112},
        {"cut inside line 12's number", whole.substr(0, line12 + 2), 12, "ティオ", 11},
        {"cut between CR and LF", whole.substr(0, line12 + 4), 12, "ティオ", 112},
        {"cut inside the name", whole.substr(0, whole.find(*Utf8ToCp932("オ"))), 2, "ティ", 102},
        {"24 lines, the last without CR LF", whole.substr(0, whole.size() - 2), 24, "ティオ", 124},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchRoot dir;
        dir.Write("dat/my.dat", c.bytes);
        dir.Write("dat/name.dat", "");
        GameState st;
        st.my.hi_score = 77;
        const RecordsLoad load =
            ReadRecordsFiles(st.my, st.name_table, dir.root(), SystemFileOps());
        EXPECT_TRUE(load.read);
        EXPECT_TRUE(load.may_save);
        EXPECT_EQ(load.message, "") << "no box";
        EXPECT_FALSE(fs::exists(dir / "dat/my.dat.bad")) << "nothing is damaged";
        EXPECT_EQ(st.my.name, c.name_read);
        for (const Field& f : kFields) {
            // The last line read has its own expected value because a cut can shorten it: 112
            // becomes 11. Lines before it are whole and hold 100 plus their number, and lines
            // after it hold 0. With lines_read at 0 no field matches the first case, so the empty
            // file expects only zeros.
            const i32 expected = f.line == c.lines_read  ? c.last_value
                                 : f.line < c.lines_read ? 100 + f.line
                                                         : 0;
            EXPECT_EQ(st.my.*f.field, expected) << "line " << f.line;
        }
    }
}

TEST(RecordsFile, AnOlderDifferentCopyIsNotOverwrittenByTheNext) {
    ScratchRoot dir;
    dir.Write("dat/my.dat.bad", "an older copy");
    dir.Write("dat/my.dat", "7\r\nx\r\n");
    dir.Write("dat/name.dat", "");
    GameState st;
    // The name my.dat.bad is taken by other bytes, so the copy moves on to the next number. my.dat
    // itself is only read, which lets the second load below meet the same damage.
    const RecordsLoad load = ReadRecordsFiles(st.my, st.name_table, dir.root(), SystemFileOps());
    EXPECT_NE(load.message.find("kept as dat/my.dat.bad2"), std::string::npos) << load.message;
    EXPECT_EQ(dir.Read("dat/my.dat.bad"), "an older copy");
    EXPECT_EQ(dir.Read("dat/my.dat.bad2"), "7\r\nx\r\n");
    // The same damage again finds its copy and makes no third.
    const RecordsLoad again = ReadRecordsFiles(st.my, st.name_table, dir.root(), SystemFileOps());
    EXPECT_NE(again.message.find("kept as dat/my.dat.bad2"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "dat/my.dat.bad3"));
}

// A link at a copy's name (a dangling one too) is neither followed nor replaced: the copy was
// written through it, into a file outside the records folder.
TEST(RecordsFile, ACopyIsNeverWrittenThroughALinkAtItsName) {
    ScratchRoot dir;
    const fs::path outside = dir / "outside.txt";
    // The target does not exist yet, so the link dangles. A check that follows links would call
    // the name free, and opening it for writing would create outside.txt.
    fs::create_symlink(outside, dir / "dat/my.dat.bad");
    dir.Write("dat/my.dat", "7\r\nx\r\n");
    dir.Write("dat/name.dat", "");
    GameState st;
    const RecordsLoad load = ReadRecordsFiles(st.my, st.name_table, dir.root(), SystemFileOps());
    EXPECT_NE(load.message.find("kept as dat/my.dat.bad2"), std::string::npos) << load.message;
    EXPECT_FALSE(fs::exists(outside)) << "written through the link";
    // Asks about the link itself, since exists would follow it to the missing target and say
    // false.
    EXPECT_TRUE(fs::is_symlink(dir / "dat/my.dat.bad"));
    EXPECT_EQ(dir.Read("dat/my.dat.bad2"), "7\r\nx\r\n");
}

TEST(RecordsFile, AUtf8MarkIsSkipped) {
    tmy my;
    std::string error;
    ASSERT_TRUE(ParseRecords("\xEF\xBB\xBF" + Join(NumberedLines()), my, error)) << error;
    EXPECT_EQ(my.kept_1, 101);
    EXPECT_EQ(my.hi_score, 124);
}

// A my.dat that is there but cannot be read (a folder, a FIFO, too large, no permission) must
// not be replaced by the close: may_save is false. One that is not there at all may be made.
TEST(RecordsFile, AFileThatIsThereButUnreadableMustNotBeSavedOver) {
    ScratchRoot dir;
    dir.Write("dat/name.dat", "");
    GameState st;
    // No my.dat has been written yet, so reading fails but a save would overwrite nothing.
    RecordsLoad load = ReadRecordsFiles(st.my, st.name_table, dir.root(), SystemFileOps());
    EXPECT_FALSE(load.read);
    EXPECT_TRUE(load.may_save) << "nothing there to lose";
    // A link whose target is missing counts as no file, so saving stays allowed.
    fs::create_symlink("/nonexistent-karnea/my.dat", dir / "dat/my.dat");
    EXPECT_TRUE(ReadRecordsFiles(st.my, st.name_table, dir.root(), SystemFileOps()).may_save)
        << "a link to nothing";
    // Removes the link itself, which frees the name for the folder made next.
    fs::remove(dir / "dat/my.dat");
    fs::create_directory(dir / "dat/my.dat");
    load = ReadRecordsFiles(st.my, st.name_table, dir.root(), SystemFileOps());
    EXPECT_FALSE(load.read);
    // The name is now taken by something that cannot be read as records. No copy of it can be kept
    // as for a damaged file, so saving has to be refused.
    EXPECT_FALSE(load.may_save);
    EXPECT_NE(load.message.find("is a folder"), std::string::npos) << load.message;
    EXPECT_NE(load.message.find("will not save over"), std::string::npos) << load.message;
}

TEST(RecordsLock, OneHolderAtATime) {
    ScratchRoot dir;
    {
        RecordsLock first(dir.root());
        EXPECT_EQ(first.state(), RecordsLock::State::kHeld);
        // Both locks live in this one process and still exclude each other, so a second holder is
        // turned away even when it is not another program.
        RecordsLock second(dir.root());
        EXPECT_EQ(second.state(), RecordsLock::State::kBusy);
    }
    // The inner block has ended and destroyed both locks, so the root can be held again.
    RecordsLock after(dir.root());
    EXPECT_EQ(after.state(), RecordsLock::State::kHeld) << "released with its holder";
    // This folder does not exist, so there is no place for the lock file. That is reported apart
    // from kBusy, which means that another holder has the lock.
    RecordsLock nowhere(dir.root() + "/missing");
    EXPECT_EQ(nowhere.state(), RecordsLock::State::kUnavailable);
    EXPECT_NE(nowhere.error().find("records.lock"), std::string::npos);
}

TEST(RecordsFile, SaveWritesTheRecordsThenTheSheet) {
    ScratchRoot dir;
    tmy my;
    my.name = "ロビン";
    my.play_count = 3;
    std::string error;
    ASSERT_TRUE(SaveRecords(my, dir.root(), SystemFileOps(), error)) << error;
    EXPECT_EQ(dir.Read("dat/my.dat"), FormatRecords(my));
    // The sheet lies in the root, not in dat, and is written in CP932, so the text looked for has
    // to be encoded the same way before the bytes can match.
    EXPECT_NE(dir.Read("記録.txt").find(*Utf8ToCp932("プレイ回数：3回")), std::string::npos);
    // Counts the entries of dat up to the end iterator that {} stands for. my.dat is the one
    // expected, as saving writes no name.dat.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "dat"), {}), 1)
        << "no temporary file left";
}

TEST(RecordsFile, ASaveThatCannotWriteTheRecordsWritesNoSheet) {
    ScratchRoot dir;
    // Only dat is gone. The root is still there and could take the sheet, so a missing sheet shows
    // that the save stopped at the records.
    fs::remove_all(dir / "dat");
    tmy my;
    std::string error;
    EXPECT_FALSE(SaveRecords(my, dir.root(), SystemFileOps(), error));
    EXPECT_NE(error.find("dat/my.dat: I/O error"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "記録.txt"));
}

TEST(RecordsFile, TheResetZeroesTheRecordsAndKeepsTheRest) {
    tmy my;
    // Gives each field a value other than 0, so that a cleared field and a kept one can be told
    // apart.
    for (const Field& f : kFields) my.*(f.field) = 100 + f.line;
    my.name = "ティオ";
    my.score = 55;
    ResetRecords(my);
    for (const Field& f : kFields) {
        // The cleared lines are play_count, best_combo, best_stage, kept_9, the three awake_cat
        // fields, best_lv_bonus and hi_score. Others such as exp, power and energy have to come
        // through with their values.
        const bool zeroed = f.line == 4 || f.line == 6 || f.line == 7 || f.line == 16 ||
                            (f.line >= 18 && f.line <= 21) || f.line == 24;
        EXPECT_EQ(my.*(f.field), zeroed ? 0 : 100 + f.line) << "line " << f.line;
    }
    EXPECT_EQ(my.name, "ティオ");
    EXPECT_EQ(my.score, 55) << "the last run's score is not a record";
}

}  // namespace
}  // namespace karnea
