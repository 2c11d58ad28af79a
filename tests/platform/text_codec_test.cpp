// text_codec_test.cpp -- CP932 <-> UTF-8: exact bytes, damaged input, unmappable text, lengths.
#include "platform/text_codec.hpp"

#include <gtest/gtest.h>

#include <string>

namespace karnea {
namespace {

struct Pair {
    const char* utf8;
    std::string cp932;
};

// Characters that exist only in CP932 (not in strict Shift_JIS) and the ASCII that
// Shift_JIS would turn into yen and overline.
const Pair kPairs[] = {
    {"カルネアⅥ", "\x83\x4A\x83\x8B\x83\x6C\x83\x41\x87\x59"},
    {"　　減点：－", "\x81\x40\x81\x40\x8C\xB8\x93\x5F\x81\x46\x81\x7C"},
    {"～", "\x81\x60"},
    {"a\\b~c", "a\\b~c"},
    {"ｶﾙﾈｱ", "\xB6\xD9\xC8\xB1"},
    {"", ""},
};

TEST(TextCodec, RoundTripsToExactCp932Bytes) {
    for (const Pair& p : kPairs) {
        SCOPED_TRACE(p.utf8);
        const auto encoded = Utf8ToCp932(p.utf8);
        ASSERT_TRUE(encoded.has_value());
        EXPECT_EQ(*encoded, p.cp932);
        EXPECT_EQ(Cp932ToUtf8(p.cp932), p.utf8);
    }
}

TEST(TextCodec, DamagedBytesBecomeReplacementAndDecodingGoesOn) {
    // clang-format off
    const struct {
        std::string cp932;
        const char* utf8;
    } cases[] = {
        {"A\x80" "B", "A\uFFFD" "B"},           // undefined single byte
        {"\xFF\xFF", "\uFFFD\uFFFD"},           // two undefined bytes: two replacements
        {"\x81\x20" "X", "\uFFFD X"},           // lead byte with a bad trail: the trail survives
        {"OK\x83", "OK\uFFFD"},                 // lead byte cut off at the end
        {"\x83\x4A\x80\x83\x4A", "カ\uFFFDカ"},  // good text on both sides
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
    }
}

TEST(TextCodec, UnmappableOrInvalidUtf8IsRefused) {
    for (const char* text : {"café", "ok\U0001F600", "bad\xC3", "\xFF"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Utf8ToCp932(text).has_value());
    }
}

TEST(TextCodec, LengthCountsCp932Bytes) {
    // clang-format off
    const struct {
        const char* utf8;
        int bytes;
    } cases[] = {
        {"", 0},
        {"12345", 5},
        {"カルネアⅥ", 10},
        {"ｱｲ", 2},        // half-width katakana are single bytes
        {"x é", 4},       // no CP932 form: counts two
        {"\U0001F600", 2},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Cp932Length(c.utf8), c.bytes);
    }
    // Every ASCII character is one CP932 byte, as the converter itself says.
    std::string ascii;
    for (int ch = 1; ch < 128; ++ch) ascii += static_cast<char>(ch);
    const auto converted = Utf8ToCp932(ascii);
    ASSERT_TRUE(converted.has_value());
    EXPECT_EQ(converted->size(), ascii.size());
    EXPECT_EQ(Cp932Length(ascii), 127);
}

}  // namespace
}  // namespace karnea
