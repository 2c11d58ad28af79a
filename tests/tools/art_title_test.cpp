// art_title_test.cpp -- the title scene: its map, each frame's lighting steps, its faults.
#include <gtest/gtest.h>

#include <string>

#include "tools/art/art_error.hpp"
#include "tools/art/title_scene.hpp"

namespace karnea::art {
namespace {

// A 3 x 2 map at scale 2: a 6 x 4 image.
const std::string kScene =
    "size 3 2\n"
    "scale 2\n"
    "palette\n"
    "w #C8C8C8\n"
    "g #00A000\n"
    "pixels\n"
    "w.g\n"
    "gw.\n";

// Renders kScene with one frame made of the given steps. Each step must end in a newline, and an
// empty string gives the plain frame.
Bitmap Frame(const std::string& steps) {
    TitleScene scene = ParseTitleScene(kScene + "frame r1\n" + steps, "t.txt");
    return RenderFrame(scene, scene.frames.at(0));
}

// Parses without rendering, so the faults listed below must be found while the text is read.
std::string FaultOf(const std::string& text) {
    try {
        ParseTitleScene(text, "t.txt");
    } catch (const ArtError& e) {
        return e.what();
    }
    return "no fault";
}

TEST(ArtTitle, PlainFrameIsTheMapEnlarged) {
    Bitmap f = Frame("");
    ASSERT_EQ(f.width, 6);
    ASSERT_EQ(f.height, 4);
    EXPECT_EQ(f.at(0, 0), 0xC8C8C8u);
    // Each map pixel fills a 2 x 2 block, so (1, 1) still shows map pixel (0, 0), while (5, 1)
    // shows (2, 0) and (3, 2) shows (1, 1).
    EXPECT_EQ(f.at(1, 1), 0xC8C8C8u);
    EXPECT_EQ(f.at(2, 0), 0u);
    EXPECT_EQ(f.at(5, 1), 0x00A000u);
    EXPECT_EQ(f.at(0, 3), 0x00A000u);
    EXPECT_EQ(f.at(3, 2), 0xC8C8C8u);
}

TEST(ArtTitle, ColourRelightsOnlyItsFrame) {
    TitleScene scene = ParseTitleScene(kScene + "frame r1\nframe r2\ncolour g #40FF60\n", "t.txt");
    ASSERT_EQ(scene.frames.size(), 2u);
    // The new colour for g belongs to r2 alone, so r1 must still show the palette's green.
    EXPECT_EQ(RenderFrame(scene, scene.frames[0]).at(5, 0), 0x00A000u);
    EXPECT_EQ(RenderFrame(scene, scene.frames[1]).at(5, 0), 0x40FF60u);
    EXPECT_EQ(RenderFrame(scene, scene.frames[1]).at(0, 0), 0xC8C8C8u);
}

TEST(ArtTitle, StepsMoveAndDimThePicture) {
    // Moves the picture 1 right and 2 up, so (x, y) shows what was at (x - 1, y + 2), or black
    // where that lies outside.
    Bitmap shifted = Frame("shift 1 -2\n");
    EXPECT_EQ(shifted.at(0, 0), 0u);         // came in from the left edge
    EXPECT_EQ(shifted.at(1, 0), 0x00A000u);  // was (0, 2)
    EXPECT_EQ(shifted.at(4, 0), 0xC8C8C8u);  // was (3, 2)
    EXPECT_EQ(shifted.at(1, 2), 0u);         // came in from the bottom

    // Rows 2 to 3, both included, move 2 to the left.
    Bitmap band = Frame("band 2 3 -2\n");
    EXPECT_EQ(band.at(1, 0), 0xC8C8C8u);  // rows outside the band stay
    EXPECT_EQ(band.at(0, 2), 0xC8C8C8u);  // was (2, 2); green before
    EXPECT_EQ(band.at(2, 3), 0u);         // was (4, 3); white before
    EXPECT_EQ(band.at(5, 2), 0u);         // came in from the right edge

    // Of every 2 rows, the one at phase 1 is dimmed to 50 percent: 200 becomes 100 (0x64) and 160
    // becomes 80 (0x50).
    Bitmap lines = Frame("scanlines 2 1 50\n");
    EXPECT_EQ(lines.at(0, 0), 0xC8C8C8u);
    EXPECT_EQ(lines.at(0, 1), 0x646464u);
    EXPECT_EQ(lines.at(0, 3), 0x005000u);

    // 200 drops to 50 and then doubles to 100. In the other order the doubling would be clamped at
    // 255 first and the result would differ.
    Bitmap level = Frame("level 25\nlevel 200\n");  // in order: 200 / 4 = 50
    EXPECT_EQ(level.at(0, 0), 0x646464u);
    EXPECT_EQ(Frame("level 200\n").at(0, 0), 0xFFFFFFu);  // clamped per channel
}

TEST(ArtTitle, GlowSpillsLightIntoTheDark) {
    Bitmap plain = Frame("");
    Bitmap glow = Frame("glow 1 100\n");
    EXPECT_EQ(plain.at(2, 0), 0u);
    EXPECT_GT(glow.at(2, 0), 0u);  // a dark pixel beside the white block now glows
    for (std::size_t i = 0; i < plain.pixels.size(); ++i) {
        // Channels are compared one by one, because a gain in a higher channel would hide a loss
        // in a lower one if whole pixels were compared.
        for (int shift : {0, 8, 16}) {
            EXPECT_GE((glow.pixels[i] >> shift) & 0xFF, (plain.pixels[i] >> shift) & 0xFF);
        }
    }
}

TEST(ArtTitle, FaultsNameFileAndLine) {
    const struct {
        std::string text;
        const char* fault;
    } cases[] = {
        {kScene + "shift 1 1\n", "t.txt:9: 'shift' before the first 'frame'"},
        {kScene + "frame r1\nblur 2\n", "t.txt:10: unknown frame step 'blur'"},
        {kScene + "frame r1\nscanlines 3 3 50\n", "t.txt:10: the scanline phase must be below"},
        {kScene + "frame r1\nband 9 4 1\n", "t.txt:10: the band ends before it starts"},
        {kScene + "frame r1\ncolour q #FFFFFF\n", "t.txt:10: 'q' is not in the palette"},
        {kScene + "frame r1\nglow 2\n", "t.txt:10: 'glow' takes 2 numbers"},
        {kScene + "frame r1\nframe r1\n", "t.txt:10: frame 'r1' given twice"},
        {kScene, "t.txt:8: no 'frame'"},
        {"size 3 2\npalette\nw #FFFFFF\npixels\nw..\nw.x\nframe r1\n",
         "t.txt:6: column 3: 'x' is not in the palette"},
        {"size 3 2\npalette\nw #FFFFFF\npixels\nw..\nframe r1\n",
         "t.txt:6: row 2 has 8 pixels, the map is 3 wide"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FaultOf(c.text).rfind(c.fault, 0), 0u) << "got \"" << FaultOf(c.text) << "\"";
    }
}

}  // namespace
}  // namespace karnea::art
