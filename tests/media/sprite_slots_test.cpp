// sprite_slots_test.cpp -- which file goes into which slot, and what a missing file leaves.
#include "media/sprite_slots.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace karnea {
namespace {

// Serves one-pixel sprites whose colour tells the files apart; records every request.
class FakeMedia final : public Media {
public:
    // Keyed by the exact name that the loader asks for. A name absent from the map counts as a
    // missing file.
    std::map<std::string, Color> files;
    std::vector<std::string> requests;

    void PlaySound(int, std::string_view) override {}
    void PreloadSound(std::string_view) override {}
    void PlayMusic(std::string_view) override {}
    bool LoadSprite(std::string_view name, Bitmap& out) override {
        // Recorded before the lookup, so failed requests are counted as well and the tests can
        // check order and number of attempts.
        requests.emplace_back(name);
        const auto it = files.find(std::string(name));
        // The bitmap is left untouched on failure. The tests for missing files rely on this: a
        // picture that survives was kept by the loader, not restored here.
        if (it == files.end()) return false;
        out.Resize(1, 1, it->second);
        return true;
    }
};

std::string EnemyFile(int n) {
    std::string name = "e";  // appended, not "e" + ...: GCC 12 warns falsely on that chain
    name += std::to_string(n);
    name += ".bmp";
    return name;
}

// Gives e0.bmp to e35.bmp the colours 0x100 to 0x123, so a slot's pixel names its file: 0x106 can
// only be e6.bmp. ea.bmp has a colour outside that range.
FakeMedia AllEnemyFiles() {
    FakeMedia media;
    for (int n = 0; n < 36; ++n) media.files[EnemyFile(n)] = static_cast<Color>(0x100 + n);
    media.files["ea.bmp"] = 0xEAEAEA;
    return media;
}

// An empty bitmap has no pixel to read, so it yields 0xDEAD, a colour that no file here uses. A
// comparison then fails cleanly instead of reading past the vector.
Color Pixel(const Bitmap& b) { return b.empty() ? 0xDEADu : b.pixels[0]; }

TEST(CatSprite, FileChosenByCatGoesIntoSlot51) {
    // The number in the name is cat + 1, except that cat 0 has no number: cat 5 asks for my6.bmp.
    const struct {
        int cat;
        const char* file;
    } cases[] = {{0, "my.bmp"}, {1, "my2.bmp"}, {2, "my3.bmp"}, {5, "my6.bmp"}, {8, "my9.bmp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cat);
        FakeMedia media;
        media.files[c.file] = 0x00C0FF;
        SpriteSlots slots{};
        LoadCatSprite(slots, c.cat, media);
        EXPECT_EQ(media.requests, (std::vector<std::string>{c.file}));
        EXPECT_EQ(Pixel(slots[kCatSlot]), 0x00C0FFu);
        for (int n = 0; n < kCatSlot; ++n) EXPECT_TRUE(slots[n].empty()) << n;
    }
}

TEST(CatSprite, MissingFileKeepsThePreviousCat) {
    FakeMedia media;
    media.files["my.bmp"] = 0x111111;
    SpriteSlots slots{};
    LoadCatSprite(slots, 0, media);
    LoadCatSprite(slots, 4, media);  // my5.bmp is missing
    EXPECT_EQ(Pixel(slots[kCatSlot]), 0x111111u);
}

TEST(EnemySprites, LoadsE0ToE35InOrderAllTransparentOnBlack) {
    FakeMedia media = AllEnemyFiles();
    SpriteSlots slots{};
    LoadEnemySprites(slots, 0, media);
    ASSERT_EQ(media.requests.size(), 36u);
    for (int n = 0; n < 36; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(media.requests[static_cast<std::size_t>(n)], EnemyFile(n));
        EXPECT_EQ(Pixel(slots[n]), static_cast<Color>(0x100 + n));
        EXPECT_TRUE(slots[n].transparent);
        EXPECT_EQ(slots[n].transparent_color, 0x000000u);
    }
    for (int n = 36; n < kSpriteSlots; ++n) {
        EXPECT_TRUE(slots[n].empty()) << n;
        EXPECT_FALSE(slots[n].transparent) << n;
    }
}

TEST(EnemySprites, MissingFileLeavesAnEmptySlotThatIsStillTransparent) {
    FakeMedia media = AllEnemyFiles();
    media.files.erase("e5.bmp");
    SpriteSlots slots{};
    // Set to white first, so that the black found below must have been written by the loader and
    // cannot be left over from the start.
    slots[5].transparent_color = 0xFFFFFF;
    LoadEnemySprites(slots, 0, media);
    EXPECT_TRUE(slots[5].empty());
    EXPECT_TRUE(slots[5].transparent);
    EXPECT_EQ(slots[5].transparent_color, 0x000000u);
    EXPECT_EQ(Pixel(slots[6]), 0x106u);  // the loop goes on after the failure
}

TEST(EnemySprites, CatTwoUsesEaForKindZeroAndLaterRunsLoadE0Again) {
    FakeMedia media = AllEnemyFiles();
    SpriteSlots slots{};
    LoadEnemySprites(slots, 2, media);
    // ea.bmp has to be requested after e0.bmp, since both go into slot 0 and the later load wins.
    // That makes 36 + 1 = 37 requests.
    EXPECT_EQ(media.requests.back(), "ea.bmp");
    EXPECT_EQ(media.requests.size(), 37u);
    EXPECT_EQ(Pixel(slots[0]), 0xEAEAEAu);
    EXPECT_TRUE(slots[0].transparent);
    EXPECT_EQ(slots[0].transparent_color, 0x000000u);

    // Drops the first run's 37 entries so that the next count covers the second run alone. The
    // slots are kept, which shows e0.bmp replacing the ea.bmp picture.
    media.requests.clear();
    LoadEnemySprites(slots, 3, media);
    EXPECT_EQ(media.requests.size(), 36u);  // no ea.bmp for other cats
    EXPECT_EQ(Pixel(slots[0]), 0x100u);
}

TEST(EnemySprites, MissingE0AfterCatTwoKeepsEasPicture) {
    FakeMedia media = AllEnemyFiles();
    media.files.erase("e0.bmp");
    SpriteSlots slots{};
    LoadEnemySprites(slots, 2, media);
    // The second run fails to load e0.bmp and does not empty slot 0 beforehand, so the picture
    // from the first run stays.
    LoadEnemySprites(slots, 0, media);
    EXPECT_EQ(Pixel(slots[0]), 0xEAEAEAu);
    EXPECT_TRUE(slots[0].transparent);
}

TEST(EnemySprites, MissingEaKeepsE0) {
    FakeMedia media = AllEnemyFiles();
    media.files.erase("ea.bmp");
    SpriteSlots slots{};
    // e0.bmp is already in slot 0 when ea.bmp fails, and the failed load leaves it there.
    LoadEnemySprites(slots, 2, media);
    EXPECT_EQ(Pixel(slots[0]), 0x100u);
    EXPECT_TRUE(slots[0].transparent);
}

}  // namespace
}  // namespace karnea
