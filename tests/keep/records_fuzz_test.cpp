// records_fuzz_test.cpp -- random, mangled and cut-off records files never break the loader.
#include <gtest/gtest.h>

#include <random>

#include "keep/records.hpp"

namespace karnea {
namespace {

// A plausible my.dat to mangle.
std::string SampleFile() {
    std::string t;
    for (int line = 1; line <= kRecordLines; ++line) {
        t += line == 3 ? std::string("\x83\x65\x83\x42\x83\x49") : std::to_string(line * 4099);
        t += "\r\n";
    }
    return t;
}

// Loads the text; checks that it is a clean load or a reported error, and that a clean load
// writes back a file that loads to the same records.
void CheckLoad(const std::string& text) {
    tmy my;
    std::string error;
    const bool ok = ParseRecords(text, my, error);
    if (!ok) {
        // The line that failed, or the UTF-16 that a mark or a zero byte beside the first
        // character shows.
        const bool utf16 = text.size() >= 2 && (text[0] == '\0') != (text[1] == '\0');
        const bool marked = text.rfind("\xFF\xFE", 0) == 0 || text.rfind("\xFE\xFF", 0) == 0;
        EXPECT_EQ(error.rfind(utf16 || marked ? "the file is UTF-16" : "line ", 0), 0u) << error;
        return;
    }
    EXPECT_TRUE(error.empty());
    tmy again;
    ASSERT_TRUE(ParseRecords(FormatRecords(my), again, error)) << error;
    EXPECT_EQ(FormatRecords(again), FormatRecords(my));
}

TEST(RecordsFuzz, EveryCutOfAGoodFileLoadsCleanly) {
    const std::string file = SampleFile();
    for (std::size_t n = 0; n <= file.size(); ++n) {
        tmy my;
        std::string error;
        // A cut may split a number or the name, never make a token bad.
        EXPECT_TRUE(ParseRecords(file.substr(0, n), my, error)) << n << ": " << error;
    }
}

TEST(RecordsFuzz, MangledAndRandomFilesLoadOrReportAnError) {
    std::mt19937 rng(20240601);
    const std::string file = SampleFile();
    constexpr char kAlphabet[] = "0123456789-+ \t\r\n\r\nab\x83\x82\x81\xff\x00";
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    int errors = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        if (round % 2 == 0) {
            text = file;
            for (int edits = 1 + static_cast<int>(pick(4)); edits > 0; --edits) {
                const std::size_t at = pick(text.size());
                switch (pick(3)) {
                    case 0: text[at] = kAlphabet[pick(sizeof kAlphabet - 1)]; break;
                    case 1: text.erase(at, 1 + pick(8)); break;
                    default: text.insert(at, 1, kAlphabet[pick(sizeof kAlphabet - 1)]); break;
                }
                if (text.empty()) break;
            }
            text.resize(pick(text.size() + 1));
        } else {
            text.resize(pick(400));
            for (char& c : text) c = static_cast<char>(pick(256));
        }
        tmy my;
        std::string error;
        errors += ParseRecords(text, my, error) ? 0 : 1;
        CheckLoad(text);
    }
    EXPECT_GT(errors, 0) << "some of these files must be bad";
}

}  // namespace
}  // namespace karnea
