// art_sprite_source_test.cpp -- the sprite pixel-map format: pictures from text, faults by line.
#include <gtest/gtest.h>

#include <string>

#include "tools/art/art_error.hpp"
#include "tools/art/sprite_source.hpp"

namespace karnea::art {
namespace {

// Tests the sprite text format in two stages. ParseSprite turns one text into a SpriteSource with
// its own map, and BuildPictures then resolves references between sources and applies scaling and
// padding. Faults in one text therefore come from the first stage, and faults between sprites from
// the second. Both are checked by message, through helpers that catch ArtError.
constexpr const char* kSmall =
    "# a comment line\n"
    "sprite tiny\n"
    "size 4 3\n"
    "palette\n"
    "  r #FF0000 red\n"
    "  g #00FF00\n"
    "  b #0000ff blue, lower case hex\n"
    "pixels\n"
    "r..g\n"
    ".bb.\n"
    "gr.b\n";

// Gives the parser's message, or "no fault" when the text is accepted, so that a missing fault
// shows up as a plain mismatch.
std::string FaultOf(const std::string& text) {
    try {
        ParseSprite(text, "f.txt");
    } catch (const ArtError& e) {
        return e.what();
    }
    return "no fault";
}

// Takes sources that have already been parsed, so the message can only come from BuildPictures.
std::string BuildFaultOf(const std::vector<SpriteSource>& sources) {
    try {
        BuildPictures(sources);
    } catch (const ArtError& e) {
        return e.what();
    }
    return "no fault";
}

TEST(ArtSpriteSource, MapBecomesPixelsRowByRow) {
    SpriteSource s = ParseSprite(kSmall, "tiny.txt");
    EXPECT_EQ(s.name, "tiny");
    ASSERT_EQ(s.map.width, 4);
    ASSERT_EQ(s.map.height, 3);
    // e is the empty colour that '.' stands for, though kSmall's palette has no entry for it.
    const Color r = 0xFF0000, g = 0x00FF00, b = 0x0000FF, e = 0x000000;
    const Color want[3][4] = {{r, e, e, g}, {e, b, b, e}, {g, r, e, b}};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(s.map.at(x, y), want[y][x]) << x << "," << y;
    }
}

TEST(ArtSpriteSource, OneChangedCharacterChangesOnePixel) {
    std::string text = kSmall;
    // "gr.b" occurs once in the text, as the last row, so adding 2 gives the character for x = 2.
    const std::size_t row3 = text.find("gr.b");
    text[row3 + 2] = 'g';  // (2, 2): empty -> green
    Bitmap before = ParseSprite(kSmall, "tiny.txt").map;
    Bitmap after = ParseSprite(text, "tiny.txt").map;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            if (x == 2 && y == 2) {
                EXPECT_EQ(after.at(x, y), 0x00FF00u);
            } else {
                EXPECT_EQ(after.at(x, y), before.at(x, y));
            }
        }
    }
}

TEST(ArtSpriteSource, ScaleThenPadCentresTheEnlargedPicture) {
    // Scaling by 2 turns the 2 x 1 map into 4 x 2. The pad to 8 x 4 then leaves margins of (8 - 4)
    // / 2 = 2 columns and (4 - 2) / 2 = 1 row.
    SpriteSource s = ParseSprite(
        "sprite dot\nsize 2 1\nscale 2\npad 8 4\npalette\nw #FFFFFF\npixels\nw.\n", "dot.txt");
    Bitmap p = BuildPictures({s}).at("dot");
    ASSERT_EQ(p.width, 8);
    ASSERT_EQ(p.height, 4);
    // The 4 x 2 enlargement sits at (2, 1); only its left 2 x 2 block is white.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool white = x >= 2 && x < 4 && y >= 1 && y < 3;
            EXPECT_EQ(p.at(x, y), white ? 0xFFFFFFu : 0u) << x << "," << y;
        }
    }
}

TEST(ArtSpriteSource, FromReusesAnotherPictureWhateverTheOrder) {
    SpriteSource big = ParseSprite("sprite big\nfrom small\nscale 3\n", "big.txt");
    SpriteSource small =
        ParseSprite("sprite small\nsize 2 2\npalette\na #102030\npixels\na.\n.a\n", "small.txt");
    // big is listed before the sprite it is made from, so the build cannot rely on the order of
    // the sources.
    auto pictures = BuildPictures({big, small});
    const Bitmap& p = pictures.at("big");
    ASSERT_EQ(p.width, 6);
    ASSERT_EQ(p.height, 6);
    EXPECT_EQ(p.at(0, 0), 0x102030u);
    // Each pixel of small becomes a 3 x 3 block. (2, 2) is the last pixel of the block for (0, 0),
    // (3, 0) starts the empty block for (1, 0), and (5, 5) ends the block for (1, 1).
    EXPECT_EQ(p.at(2, 2), 0x102030u);
    EXPECT_EQ(p.at(3, 0), 0u);
    EXPECT_EQ(p.at(5, 5), 0x102030u);
    // The picture that was reused keeps its own size; the scale applies to big alone.
    EXPECT_EQ(pictures.at("small").width, 2);
}

struct FaultCase {
    const char* what;
    const char* text;
    const char* fault;  // the start of the message
};

const FaultCase kFaults[] = {
    {"short row", "sprite a\nsize 3 2\npalette\nx #FFFFFF\npixels\nxxx\nxx\n",
     "f.txt:7: row 2 has 2 pixels, the map is 3 wide"},
    {"long row", "sprite a\nsize 3 2\npalette\nx #FFFFFF\npixels\nxxxx\nxxx\n",
     "f.txt:6: row 1 has 4 pixels"},
    {"unknown character", "sprite a\nsize 3 1\npalette\nx #FFFFFF\npixels\nx?x\n",
     "f.txt:6: column 2: '?' is not in the palette"},
    {"too few rows", "sprite a\nsize 2 3\npalette\nx #FFFFFF\npixels\nxx\nxx\n\n",
     "f.txt:8: 2 rows, the map is 3 high"},
    {"too many rows", "sprite a\nsize 2 1\npalette\nx #FFFFFF\npixels\nxx\nxx\n",
     "f.txt:7: more rows than the map's 1"},
    {"short colour", "sprite a\nsize 1 1\npalette\nx #FFFFF\npixels\nx\n",
     "f.txt:4: '#FFFFF' is not a colour"},
    {"colour without #", "sprite a\nsize 1 1\npalette\nx FFFFFF\npixels\nx\n",
     "f.txt:4: 'FFFFFF' is not a colour"},
    {"not hex", "sprite a\nsize 1 1\npalette\nx #GG0000\npixels\nx\n",
     "f.txt:4: '#GG0000' is not a colour"},
    {"character twice", "sprite a\nsize 1 1\npalette\nx #FFFFFF\nx #FF0000\npixels\nx\n",
     "f.txt:5: 'x' is already in the palette"},
    {"black that is not '.'", "sprite a\nsize 1 1\npalette\nk #000000\npixels\nk\n",
     "f.txt:4: 'k' is #000000, the empty colour"},
    {"'.' not black", "sprite a\nsize 1 1\npalette\n. #010101\npixels\n.\n",
     "f.txt:4: '.' is always the empty colour"},
    {"two-character key", "sprite a\nsize 1 1\npalette\nxy #FFFFFF\npixels\nx\n",
     "f.txt:4: a palette entry is one character"},
    {"unknown directive", "sprite a\nsise 1 1\n", "f.txt:2: unknown directive 'sise'"},
    {"no sprite line first", "size 1 1\nsprite a\n", "f.txt:1: a sprite source starts with"},
    {"pixels before size", "sprite a\npalette\npixels\n", "f.txt:3: 'size' must come before"},
    {"size and from", "sprite a\nsize 1 1\nfrom b\n", "f.txt:3: a sprite with a size"},
    {"scale too big", "sprite a\nscale 9\n", "f.txt:2: the scale must be a whole number 1..8"},
    {"width not a number", "sprite a\nsize 2x 2\n", "f.txt:2: the width must be a whole number"},
    {"no pixels at all", "sprite a\nsize 1 1\npalette\nx #FFFFFF\n", "f.txt:4: no 'pixels'"},
};

TEST(ArtSpriteSource, FaultsNameFileAndLine) {
    for (const FaultCase& c : kFaults) {
        // Compares only the start of the message, so a table entry may leave out the end of a long
        // one.
        EXPECT_EQ(FaultOf(c.text).rfind(c.fault, 0), 0u)
            << c.what << ": got \"" << FaultOf(c.text) << "\"";
    }
}

TEST(ArtSpriteSource, ReferenceFaultsNameTheReferringLine) {
    SpriteSource lone = ParseSprite("sprite a\n\nfrom nobody\n", "a.txt");
    EXPECT_EQ(BuildFaultOf({lone}), "a.txt:3: no sprite named 'nobody'");

    SpriteSource p = ParseSprite("sprite p\nfrom q\n", "p.txt");
    SpriteSource q = ParseSprite("sprite q\nfrom p\n", "q.txt");
    // Each of the two sprites needs the other first. The test looks for the phrase alone and
    // leaves open which file the message names.
    EXPECT_NE(BuildFaultOf({p, q}).find("goes round in a circle"), std::string::npos);

    SpriteSource dot = ParseSprite("sprite dot\nsize 1 1\npixels\n.\n", "dot.txt");
    // The 1 x 1 dot becomes 4 x 4, which fits the pad's height of 8 but not its width of 3, so the
    // pad line is at fault.
    SpriteSource wide = ParseSprite("sprite wide\nfrom dot\nscale 4\npad 3 8\n", "wide.txt");
    EXPECT_EQ(BuildFaultOf({dot, wide}), "wide.txt:4: the picture is 4 x 4, larger than the pad");

    SpriteSource again = ParseSprite("sprite dot\nsize 1 1\npixels\n.\n", "again.txt");
    // The later source is blamed and the message names the file that made the sprite first.
    EXPECT_EQ(BuildFaultOf({dot, again}), "again.txt:1: sprite 'dot' is also made by dot.txt");
}

}  // namespace
}  // namespace karnea::art
