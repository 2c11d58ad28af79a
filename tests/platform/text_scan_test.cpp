// text_scan_test.cpp -- words and numbers as the scripts and replays read them.
#include "platform/text_scan.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace karnea {
namespace {

// NextWord takes the rest of the line by reference and cuts the word it returns off the front, so
// repeated calls walk the line. An empty word means nothing is left, which is why a blank or empty
// line gives no words at all.
TEST(TextScan, WordsSplitAtSpacesAndTabsAndTheRestIsTrimmed) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"key down 90", {"key", "down", "90"}},
        {"  \tmouse\t move  10 20 \r", {"mouse", "move", "10", "20"}},
        {"", {}},
        {" \t\r", {}},
    };
    for (const Case& c : cases) {
        std::string_view rest = c.line;
        std::vector<std::string> words;
        for (std::string_view w = NextWord(rest); !w.empty(); w = NextWord(rest)) {
            words.emplace_back(w);
        }
        EXPECT_EQ(words, c.words) << '"' << c.line << '"';
    }
    // Two calls leave only the quoted part: the blanks before it and the one after it are gone,
    // while the quotes and both inner blanks stay.
    std::string_view rest = "my name \"a  b\" ";
    EXPECT_EQ(NextWord(rest), "my");
    EXPECT_EQ(NextWord(rest), "name");
    EXPECT_EQ(rest, "\"a  b\"") << "the rest keeps its inner blanks";
}

TEST(TextScan, ANumberIsTheWholeText) {
    int v = 0;
    EXPECT_TRUE(ParseNumber("-42", v));
    EXPECT_EQ(v, -42);
    // The last of these has eleven digits and doesn't fit a 32-bit int.
    for (const char* bad : {"", "4x", " 4", "4 ", "+4", "99999999999"}) {
        EXPECT_FALSE(ParseNumber(bad, v)) << '"' << bad << '"';
    }
    std::uint64_t check = 0;
    EXPECT_TRUE(ParseNumber("00ff", check, 16));
    EXPECT_EQ(check, 255u);
}

}  // namespace
}  // namespace karnea
