// art_compiler_test.cpp -- the art build over a copy of our sources: edits reach the files.
#include "tools/art/art_compiler.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/sdl/sdl_bmp.hpp"
#include "tools/art/art_error.hpp"
#include "tools/art/sprite_table.hpp"

namespace karnea::art {
namespace {
namespace fs = std::filesystem;

// Each test works on its own copy of the art sources under root_/art, edits or deletes files there
// and compiles the copy, so the sources in the repository stay untouched.
class ArtCompiler : public testing::Test {
protected:
    void SetUp() override {
        // One folder per test and process, so that tests running side by side (and the same
        // test of builds for other processors) keep apart.
        root_ = fs::path(testing::TempDir()) /
                Cat("art_compiler_", std::to_string(getpid()), "_",
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier call left, which matters because one test calls SetUp again for
        // every case: without this the copy would fail on files that already exist.
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::copy(fs::path(KARNEA_SOURCE_DIR) / "assets" / "art", root_ / "art",
                 fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    }
    // Compiles the copy and gives back the message of the ArtError, or a text that matches none of
    // the expected messages. Any other exception passes through and fails the test.
    std::string FaultOfCompile() {
        try {
            CompileArt(root_ / "art");
        } catch (const ArtError& e) {
            return e.what();
        }
        return "no fault";
    }
    fs::path Sprite(const std::string& name) { return root_ / "art" / "sprites" / (name + ".txt"); }

    fs::path root_;
};

// The offset of the character for pixel (x, y) in a sprite source.
std::size_t PixelOffset(const std::string& text, int x, int y) {
    // The marker is 8 characters long, so adding 8 lands on the first character of row 0. Each
    // turn of the loop then steps past one newline, and x counts characters within the row, one
    // per pixel. The row must exist: past the last newline, npos + 1 wraps to 0 and the search
    // starts again at the top of the text.
    std::size_t at = text.find("\npixels\n");
    EXPECT_NE(at, std::string::npos);
    at += 8;
    for (int row = 0; row < y; ++row) at = text.find('\n', at) + 1;
    return at + static_cast<std::size_t>(x);
}

TEST_F(ArtCompiler, EditedCharacterChangesThatPixelOfTheWrittenFile) {
    const fs::path cg = root_ / "cg";
    WriteArt(CompileArt(root_ / "art"), cg);
    Bitmap before;
    ASSERT_TRUE(LoadBmp((cg / "e0.bmp").string(), before));

    // Paint the first empty pixel of e0's map with a new palette colour.
    std::string text = Read(Sprite("e0"));
    int x = -1, y = -1;
    // Both loops also test x < 0, so the scan stops at the first pixel of value 0, going row by
    // row. If the picture has none, x stays -1 and the assertion below ends the test.
    for (int yy = 0; yy < before.height && x < 0; ++yy) {
        for (int xx = 0; xx < before.width && x < 0; ++xx) {
            if (before.at(xx, yy) == 0) x = xx, y = yy;
        }
    }
    ASSERT_GE(x, 0);
    // The palette line goes in just before the marker, whose own leading newline ends it. This has
    // to come before PixelOffset is called, as the insertion moves every pixel further back in the
    // text.
    text.insert(text.find("\npixels\n"), "\n@ #123456 test paint");
    text[PixelOffset(text, x, y)] = '@';
    Write(Sprite("e0"), text);

    WriteArt(CompileArt(root_ / "art"), cg);
    Bitmap after;
    ASSERT_TRUE(LoadBmp((cg / "e0.bmp").string(), after));
    ASSERT_EQ(after.width, before.width);
    for (int yy = 0; yy < after.height; ++yy) {
        for (int xx = 0; xx < after.width; ++xx) {
            // The whole picture is compared, so a change that spills over to a neighbouring pixel
            // fails too.
            EXPECT_EQ(after.at(xx, yy), (xx == x && yy == y) ? 0x123456u : before.at(xx, yy));
        }
    }
}

TEST_F(ArtCompiler, ABrokenRowFailsTheBuildAtItsLine) {
    std::string text = Read(Sprite("e15"));
    const std::size_t row = PixelOffset(text, 0, 4);
    // One extra character makes this row longer than the others. y = 4 counts from 0, while the
    // message counts rows from 1 and says row 5.
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(row), '.');
    Write(Sprite("e15"), text);
    int line = 1;
    for (std::size_t i = 0; i < row; ++i) line += text[i] == '\n';
    const std::string want = Cat(Sprite("e15").string(), ':', line, ": row 5 has");
    // rfind with position 0 can match only at the start, so the message must begin with the file
    // and line.
    EXPECT_EQ(FaultOfCompile().rfind(want, 0), 0u) << FaultOfCompile();
}

TEST_F(ArtCompiler, EverySlotNeedsOneSourceOfTheRightSize) {
    // Where a fault has a line number, it counts comment lines as well: z4's sprite line is the
    // second. The sizes follow from e0, which is 20 x 20: taken as it is it doesn't fill e11, and
    // doubled to 40 x 40 it still doesn't fill z1.
    const struct {
        const char* file;   // the sprite source to replace
        const char* text;   // its new text; nullptr deletes it
        const char* fault;  // part of the message, after the sprites folder
    } cases[] = {
        {"e7", nullptr, "sprites: no source for 'e7'"},
        {"e40", "sprite e40\nsize 1 1\npixels\n.\n",
         "e40.txt:1: the game has no picture named 'e40'"},
        {"e11", "sprite e11\nfrom e0\n", "e11.txt:1: makes 20 x 20, the game's 'e11' is 30 x 30"},
        {"z4", "# drawn in the wrong file\nsprite e3\nfrom e0\n",
         "z4.txt:2: sprite 'e3' must live in e3.txt"},
        {"z1", "sprite z1\nfrom e0\nscale 2\n",
         "z1.txt:1: makes 40 x 40, the game's 'z1' is 60 x 60"},
    };
    for (const auto& c : cases) {
        SetUp();  // a fresh copy of the sources for each case
        if (c.text) {
            Write(Sprite(c.file), c.text);
        } else {
            fs::remove(Sprite(c.file));
        }
        const std::string fault = FaultOfCompile();
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.file << ": " << fault;
    }
}

TEST_F(ArtCompiler, TitleFramesMustBeTheFourFilesInOrder) {
    const fs::path title = root_ / "art" / "title" / "title.txt";
    std::string text = Read(title);
    const std::size_t r3 = text.find("\nframe r3");
    ASSERT_NE(r3, std::string::npos);
    // Keeps the newline before r3's line and drops everything from that line on, so the title file
    // ends early.
    Write(title, text.substr(0, r3 + 1));
    EXPECT_NE(FaultOfCompile().find("frame 3 must be 'r3'"), std::string::npos);
}

TEST_F(ArtCompiler, EverySlotIsCompiledAtItsSize) {
    CompiledArt art = CompileArt(root_ / "art");
    // Equal counts together with the look-up of every slot by name below rule out both a missing
    // picture and an extra one.
    EXPECT_EQ(art.sprites.size(), kSprites.size());
    for (const PictureSlot& slot : kSprites) {
        const Bitmap& p = art.sprites.at(std::string(slot.name));
        EXPECT_EQ(p.width, slot.width) << slot.name;
        EXPECT_EQ(p.height, slot.height) << slot.name;
    }
    ASSERT_EQ(art.titles.size(), kTitleFrames.size());
    for (const Bitmap& t : art.titles) {
        EXPECT_EQ(t.width, kTitleWidth);
        EXPECT_EQ(t.height, kTitleHeight);
    }
}

}  // namespace
}  // namespace karnea::art
