// art_outputs_test.cpp -- after a build, cg/ holds every picture the game loads, at its size.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/image_io.hpp"
#include "platform/sdl/sdl_bmp.hpp"
#include "tools/art/art_error.hpp"
#include "tools/art/sprite_table.hpp"

namespace karnea::art {
namespace {
namespace fs = std::filesystem;

// Looks at the finished pictures in the runtime folder's cg/ and not at their sources, so the art
// build must have run first. Sprites are read as BMP and title frames as JPEG, then checked for
// size and for enough drawn pixels; the last test checks the slot table itself.
fs::path Cg() { return fs::path(KARNEA_RUNTIME_DIR) / "cg"; }

int LitPixels(const Bitmap& b) {
    int n = 0;
    for (Color c : b.pixels) n += c != 0;
    return n;
}

TEST(ArtOutputs, EverySpriteIsInCgAtItsSlotSizeAndDrawsSomething) {
    for (const PictureSlot& slot : kSprites) {
        const fs::path path = Cg() / Cat(slot.name, ".bmp");
        Bitmap b;
        ASSERT_TRUE(LoadBmp(path.string(), b)) << path;
        EXPECT_EQ(b.width, slot.width) << slot.name;
        EXPECT_EQ(b.height, slot.height) << slot.name;
        // Black is the empty colour: a sprite needs a good share of drawn pixels to be seen.
        EXPECT_GT(LitPixels(b), slot.width * slot.height / 8) << slot.name;
    }
}

TEST(ArtOutputs, TheFourTitleFramesAreDistinctPicturesOfTheStrip) {
    // Holds whole pixel arrays, so two frames with the same pixels count once and the final size
    // falls short.
    std::set<std::vector<Color>> distinct;
    for (std::string_view name : kTitleFrames) {
        const fs::path path = Cg() / Cat(name, ".jpg");
        Bitmap b;
        std::string error;
        ASSERT_TRUE(LoadJpeg(path.string(), b, error)) << path << ": " << error;
        EXPECT_EQ(b.width, kTitleWidth);
        EXPECT_EQ(b.height, kTitleHeight);
        EXPECT_GT(LitPixels(b), kTitleWidth * kTitleHeight / 8) << name;
        distinct.insert(b.pixels);
    }
    EXPECT_EQ(distinct.size(), kTitleFrames.size());
}

TEST(ArtOutputs, SpriteNamesAreUniqueAndCoverTheGamesSlots) {
    std::set<std::string_view> names;
    // insert() reports false in second when the name is already there, which is how a duplicate is
    // caught.
    for (const PictureSlot& slot : kSprites)
        EXPECT_TRUE(names.insert(slot.name).second) << slot.name;
    EXPECT_EQ(names.count("my"), 1u);
    // The numbered names start at my2; the plain "my" is checked above.
    for (int cat = 2; cat <= 9; ++cat) EXPECT_EQ(names.count(Cat("my", cat)), 1u);
    for (int n = 0; n <= 35; ++n) EXPECT_EQ(names.count(Cat("e", n)), 1u) << n;
    EXPECT_EQ(names.count("ea"), 1u);
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(names.count(Cat("z", n)), 1u) << n;
}

}  // namespace
}  // namespace karnea::art
