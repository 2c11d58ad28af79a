// sprite_source.hpp -- one sprite's text source (a pixel map with its legend) and its picture.
//
// A source reads, one directive a line ('#' starts a comment line):
//
//   sprite e0            the output name: cg/e0.bmp (must match the file name e0.txt)
//   size 20 20           the map's width and height in characters
//   scale 3              optional: every map pixel becomes 3 x 3 pixels
//   pad 60 60            optional: the picture centred on a black canvas of this size
//   palette              then one "c #RRGGBB description" a line; '.' is the empty black
//   pixels               then exactly `size` rows of exactly `size` characters
//
// Instead of size, palette and pixels, "from e12" reuses another sprite's finished picture
// (scale and pad then apply on top of it).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.hpp"

namespace karnea::art {

struct SpriteSource {
    std::string file;  // the path it was read from, for messages
    std::string name;  // output stem
    int name_line = 0;
    std::string from;  // another sprite whose picture this one reuses, or empty
    int from_line = 0;
    int scale = 1;
    int pad_width = 0;  // 0: no padding
    int pad_height = 0;
    int pad_line = 0;
    Bitmap map;  // the drawn pixels; empty when `from` is set
};

// Parses a source; throws ArtError "file:line: ..." on the first fault.
SpriteSource ParseSprite(std::string_view text, const std::string& file);

Bitmap ScaleUp(const Bitmap& image, int factor);
Bitmap PadCentred(const Bitmap& image, int width, int height);

// Finishes every source (map or reused picture, then scale, then pad), following `from`
// references in any order; throws ArtError at the line of an unknown, circular or too
// small reference.
std::map<std::string, Bitmap> BuildPictures(const std::vector<SpriteSource>& sources);

}  // namespace karnea::art
