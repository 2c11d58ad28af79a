// art_compiler.hpp -- the whole art build: sprite sources and the title scene into cg/.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/bitmap.hpp"

namespace karnea::art {

struct CompiledArt {
    std::map<std::string, Bitmap> sprites;  // by name, one per slot of kSprites
    std::vector<Bitmap> titles;             // r1..r4 in order
};

// Reads <source>/sprites/*.txt and <source>/title/title.txt, checks every picture against
// the slot table (no slot without a source, no source without a slot, every size right);
// throws ArtError "file:line: ..." on the first fault.
CompiledArt CompileArt(const std::filesystem::path& source_dir);

// Writes cg/<name>.bmp for every sprite and cg/r1.jpg..r4.jpg; throws ArtError on failure.
void WriteArt(const CompiledArt& art, const std::filesystem::path& cg_dir);

// Every sprite (enlarged) and the four title frames side by side on a dark green sheet,
// for looking at them all at once.
Bitmap ContactSheet(const CompiledArt& art, int zoom);

}  // namespace karnea::art
