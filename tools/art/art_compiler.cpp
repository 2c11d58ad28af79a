// art_compiler.cpp -- the whole art build: sprite sources and the title scene into cg/.
#include "tools/art/art_compiler.hpp"

#include <algorithm>

#include "platform/image_io.hpp"
#include "tools/art/art_error.hpp"
#include "tools/art/bmp_file.hpp"
#include "tools/art/sprite_source.hpp"
#include "tools/art/sprite_table.hpp"
#include "tools/art/text_source.hpp"
#include "tools/art/title_scene.hpp"

namespace karnea::art {
namespace fs = std::filesystem;
namespace {

// Builds the game's picture files from text sources and holds them to the names and sizes the game
// expects. CompileArt reads and draws the sprites, checks them against kSprites, then parses and
// renders the title frames. WriteArt saves that result as BMP sprites and JPEG titles, and
// ContactSheet lays it out on one picture for viewing. Both rely on the checks made in CompileArt,
// whose failures go through Fail with the file and, where there is one, the line.
constexpr int kJpegQuality = 92;

std::vector<SpriteSource> ReadSprites(const fs::path& dir) {
    if (!fs::is_directory(dir)) Fail(dir.string(), 0, "no such folder");
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
    }
    // A directory is listed in no fixed order; sorting makes the order of the sources, and which
    // error comes first, the same each time.
    std::sort(files.begin(), files.end());
    std::vector<SpriteSource> sources;
    for (const fs::path& path : files) {
        SpriteSource s = ParseSprite(ReadTextFile(path.string()), path.string());
        // Since two files in one folder cannot share a name, this rule also keeps two sources from
        // defining the same sprite.
        if (s.name != path.stem().string()) {
            Fail(s.file, s.name_line, Cat("sprite '", s.name, "' must live in ", s.name, ".txt"));
        }
        sources.push_back(std::move(s));
    }
    return sources;
}

const PictureSlot* FindSlot(const std::string& name) {
    for (const PictureSlot& slot : kSprites) {
        if (slot.name == name) return &slot;
    }
    return nullptr;
}

// Checks in both directions: each source must have a slot of its exact size, and then each slot
// must have a picture.
void CheckAgainstSlots(const std::vector<SpriteSource>& sources,
                       const std::map<std::string, Bitmap>& pictures, const fs::path& dir) {
    for (const SpriteSource& s : sources) {
        const PictureSlot* slot = FindSlot(s.name);
        // Relies on Fail not returning, as slot is read right after this line.
        if (!slot) Fail(s.file, s.name_line, Cat("the game has no picture named '", s.name, "'"));
        const Bitmap& p = pictures.at(s.name);
        if (p.width != slot->width || p.height != slot->height) {
            Fail(s.file, s.name_line,
                 Cat("makes ", p.width, " x ", p.height, ", the game's '", s.name, "' is ",
                     slot->width, " x ", slot->height));
        }
    }
    for (const PictureSlot& slot : kSprites) {
        if (pictures.count(std::string(slot.name)) == 0) {
            Fail(dir.string(), 0, Cat("no source for '", slot.name, "'"));
        }
    }
}

// Returns the frames in the order of kTitleFrames. Names, order and count must all match, because
// WriteArt names the files by index.
std::vector<Bitmap> ReadTitles(const fs::path& path) {
    TitleScene scene = ParseTitleScene(ReadTextFile(path.string()), path.string());
    if (scene.Width() != kTitleWidth || scene.Height() != kTitleHeight) {
        Fail(scene.file, 0,
             Cat("makes ", scene.Width(), " x ", scene.Height(), ", the title images are ",
                 kTitleWidth, " x ", kTitleHeight));
    }
    std::vector<Bitmap> titles;
    for (std::size_t i = 0; i < kTitleFrames.size(); ++i) {
        if (i >= scene.frames.size() || scene.frames[i].name != kTitleFrames[i]) {
            Fail(scene.file, i < scene.frames.size() ? scene.frames[i].line : 0,
                 Cat("frame ", i + 1, " must be '", kTitleFrames[i], "'"));
        }
        titles.push_back(RenderFrame(scene, scene.frames[i]));
    }
    // The loop has matched the expected frames, so the first one beyond them is the one to report.
    if (scene.frames.size() > kTitleFrames.size()) {
        Fail(scene.file, scene.frames[kTitleFrames.size()].line,
             Cat("the title has only ", kTitleFrames.size(), " frames"));
    }
    return titles;
}

// Walks the enlarged picture and divides back to find the source pixel: at zoom 3, columns 0 to 2
// read source column 0 and columns 3 to 5 read column 1. zoom must be at least 1.
void Blit(Bitmap& dst, const Bitmap& src, int left, int top, int zoom) {
    for (int y = 0; y < src.height * zoom; ++y) {
        for (int x = 0; x < src.width * zoom; ++x) {
            int dx = left + x;
            int dy = top + y;
            // Parts that fall outside dst are cut off, so left and top may be negative.
            if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
            Color c = src.at(x / zoom, y / zoom);
            // Black counts as transparent and leaves what is already in dst.
            if (c != 0) dst.pixels[static_cast<std::size_t>(dy) * dst.width + dx] = c;
        }
    }
}

}  // namespace

CompiledArt CompileArt(const fs::path& source_dir) {
    const fs::path sprite_dir = source_dir / "sprites";
    std::vector<SpriteSource> sources = ReadSprites(sprite_dir);
    CompiledArt art;
    art.sprites = BuildPictures(sources);
    CheckAgainstSlots(sources, art.sprites, sprite_dir);
    art.titles = ReadTitles(source_dir / "title" / "title.txt");
    return art;
}

void WriteArt(const CompiledArt& art, const fs::path& cg_dir) {
    std::error_code ec;
    // With ec the call does not throw; if the folder cannot be made, the writes below fail and
    // report it.
    fs::create_directories(cg_dir, ec);
    std::string error;
    for (const auto& [name, picture] : art.sprites) {
        if (!WriteBmp((cg_dir / Cat(name, ".bmp")).string(), picture, error)) throw ArtError(error);
    }
    for (std::size_t i = 0; i < art.titles.size(); ++i) {
        fs::path path = cg_dir / Cat(kTitleFrames[i], ".jpg");
        if (!SaveJpeg(path.string(), art.titles[i], kJpegQuality, error)) {
            Fail(path.string(), 0, error);
        }
    }
}

Bitmap ContactSheet(const CompiledArt& art, int zoom) {
    constexpr int kGap = 8;
    constexpr int kPerRow = 10;
    constexpr int kCell = 60;  // the largest sprite
    const int cell = kCell * zoom + kGap;
    // Rounds up so that a part-filled last row gets its space: 23 sprites give (23 + 9) / 10 = 3
    // rows.
    const int sprite_rows = (static_cast<int>(kSprites.size()) + kPerRow - 1) / kPerRow;
    Bitmap sheet;
    // Titles are shown at half the sprites' zoom but not below 1: zoom 4 gives 2, and zoom 1 stays
    // 1.
    const int title_zoom = std::max(1, zoom / 2);
    const int title_w = kTitleWidth * title_zoom;
    // Wide enough for ten sprite cells or four titles side by side, whichever needs more.
    const int width = std::max(kPerRow * cell, 4 * (title_w + kGap)) + kGap;
    const int height = kGap + sprite_rows * cell + kTitleHeight * title_zoom + kGap;
    sheet.Resize(width, height, 0x102914);
    for (std::size_t i = 0; i < kSprites.size(); ++i) {
        // at() throws for a missing name; the slot check in CompileArt makes sure each one has a
        // picture.
        const Bitmap& p = art.sprites.at(std::string(kSprites[i].name));
        const int left = kGap + static_cast<int>(i % kPerRow) * cell;
        const int top = kGap + static_cast<int>(i / kPerRow) * cell;
        // Each sprite on black, as the play field shows it.
        for (int y = 0; y < p.height * zoom; ++y) {
            std::fill_n(
                sheet.pixels.begin() + (static_cast<std::ptrdiff_t>(top + y) * width + left),
                p.width * zoom, Color{0x000000});
        }
        // Has to follow the black fill: Blit skips black pixels, so the sheet's own colour would
        // show through them.
        Blit(sheet, p, left, top, zoom);
    }
    const int title_top = kGap + sprite_rows * cell;
    for (std::size_t i = 0; i < art.titles.size(); ++i) {
        Blit(sheet, art.titles[i], kGap + static_cast<int>(i) * (title_w + kGap), title_top,
             title_zoom);
    }
    return sheet;
}

}  // namespace karnea::art
