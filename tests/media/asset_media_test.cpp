// asset_media_test.cpp -- asset paths, the four sound channels, music commands and sprite loads.
#include "media/asset_media.hpp"

#include <gtest/gtest.h>

#include "tests/media/fake_audio.hpp"

namespace karnea {
namespace {

using fakes::FakeMidi;
using fakes::FakeMixer;

// Drives AssetMedia against a fake mixer, a fake MIDI player and a picture loader made of a
// lambda, so no real sound or file is needed. Each test makes a request through media, then
// compares what the fakes recorded with the full paths and calls expected. The fixture is built
// anew for each test, so recorded calls start empty. The last test builds its own AssetMedia
// because it needs a loader that fails after writing.
class AssetMediaTest : public ::testing::Test {
protected:
    AssetMediaTest() { mixer.files.insert("/game/dat/3.wav"); }

    bool LoadBmp(const std::string& path, Bitmap& out) {
        bmp_paths.push_back(path);
        // The path is recorded before this check, so refused loads show up in bmp_paths too.
        if (path != "/game/cg/e1.bmp") return false;
        out = Bitmap{};
        out.Resize(2, 1, 0x00FF00);
        return true;
    }

    FakeMixer mixer;
    FakeMidi midi;
    std::vector<std::string> bmp_paths;
    // Declared after the fakes because members are initialised in declaration order and this one
    // is given both of them.
    AssetMedia media{"/game", mixer, midi,
                     [this](const std::string& path, Bitmap& out) { return LoadBmp(path, out); }};
};

TEST_F(AssetMediaTest, PathsJoinRootFolderAndName) {
    EXPECT_EQ(media.DatPath("tio.mid"), "/game/dat/tio.mid");
    EXPECT_EQ(media.CgPath("my2.bmp"), "/game/cg/my2.bmp");
}

TEST_F(AssetMediaTest, SoundsPlayOnChannelsZeroToThreeOnly) {
    // 4 and -1 lie just outside the range, so six requests must leave four plays.
    for (int ch : {0, 1, 2, 3, 4, -1}) media.PlaySound(ch, "3.wav");
    ASSERT_EQ(mixer.plays.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mixer.plays[static_cast<std::size_t>(i)].first, i);
        // A play's second value is an index into ids, where the path is found.
        EXPECT_EQ(
            mixer.ids[static_cast<std::size_t>(mixer.plays[static_cast<std::size_t>(i)].second)],
            "/game/dat/3.wav");
    }
}

TEST_F(AssetMediaTest, MusicCommands) {
    const struct {
        const char* name;
        std::vector<std::string> calls;
    } cases[] = {
        {"not", {"stop"}},
        {"", {}},
        {"cats.mid", {"play /game/dat/cats.mid"}},
        {"NOT", {"play /game/dat/NOT"}},  // names are taken exactly
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a case would also see the calls of the cases before it.
        midi.calls.clear();
        media.PlayMusic(c.name);
        EXPECT_EQ(midi.calls, c.calls);
    }
}

TEST_F(AssetMediaTest, MissingMusicIsSilent) {
    midi.succeed = false;
    media.PlayMusic("tio.mid");
    media.PlayMusic("tio.mid");  // each request tries again
    EXPECT_EQ(midi.calls,
              (std::vector<std::string>{"play /game/dat/tio.mid", "play /game/dat/tio.mid"}));
}

TEST_F(AssetMediaTest, SpriteLoadReplacesOnlyThePicture) {
    Bitmap slot;
    // Set on the slot alone; LoadBmp never sets it on the picture it hands over.
    slot.transparent = true;
    ASSERT_TRUE(media.LoadSprite("e1.bmp", slot));
    EXPECT_EQ(slot.width, 2);
    EXPECT_EQ(slot.pixels, (std::vector<Color>{0x00FF00, 0x00FF00}));
    EXPECT_TRUE(slot.transparent);

    EXPECT_FALSE(media.LoadSprite("e2.bmp", slot));  // a failed load keeps the old picture
    EXPECT_EQ(slot.width, 2);
    EXPECT_EQ(slot.pixels, (std::vector<Color>{0x00FF00, 0x00FF00}));
    EXPECT_EQ(bmp_paths, (std::vector<std::string>{"/game/cg/e1.bmp", "/game/cg/e2.bmp"}));
}

TEST(AssetMediaLoader, PartialPictureFromAFailedLoaderIsDiscarded) {
    FakeMixer mixer;
    FakeMidi midi;
    AssetMedia media("/r", mixer, midi, [](const std::string&, Bitmap& out) {
        out.Resize(5, 5, 0xFFFFFF);  // a loader that wrote into its output, then failed
        return false;
    });
    Bitmap slot;
    // Size and colour both differ from the loader's 5x5 white, so a leaked partial picture would
    // show.
    slot.Resize(1, 1, 0x123456);
    EXPECT_FALSE(media.LoadSprite("e0.bmp", slot));
    EXPECT_EQ(slot.width, 1);
    EXPECT_EQ(slot.pixels[0], 0x123456u);
}

}  // namespace
}  // namespace karnea
