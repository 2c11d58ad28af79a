// title_scene.hpp -- the title strip's source: one pixel map and the frames lit from it.
//
// The source reads like a sprite's ('#' starts a comment line):
//
//   size 51 151          the map in characters
//   scale 3              every map pixel becomes 3 x 3 pixels of the image
//   palette              one "c #RRGGBB description" a line
//   pixels               exactly `size` rows
//   frame r1             then one block a frame, named after its output file
//   colour g #40FF60     relight a palette character in this frame only
//   shift 0 -3           move the picture (image pixels; what comes in is black)
//   band 120 131 4       move image rows 120..131 sideways by 4 pixels
//   glow 2 50            add 50 % of a box blur of radius 2: the phosphor's bloom
//   scanlines 3 0 55     every third row from row 0 kept at 55 % brightness
//   level 90             the whole frame at 90 % brightness
//
// The steps after 'colour' act in the order written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.hpp"
#include "tools/art/text_source.hpp"

namespace karnea::art {

struct FrameStep {
    enum class Kind { kShift, kBand, kGlow, kScanlines, kLevel };
    Kind kind;
    int a = 0;
    int b = 0;
    int c = 0;
};

struct TitleFrame {
    std::string name;
    int line = 0;
    Palette palette;  // the scene's legend with this frame's relit colours
    std::vector<FrameStep> steps;
};

struct TitleScene {
    std::string file;
    int scale = 1;
    int map_width = 0;
    int map_height = 0;
    std::vector<std::string> rows;
    std::vector<TitleFrame> frames;
    int Width() const { return map_width * scale; }
    int Height() const { return map_height * scale; }
};

// Parses the scene; throws ArtError "file:line: ..." on the first fault.
TitleScene ParseTitleScene(std::string_view text, const std::string& file);
Bitmap RenderFrame(const TitleScene& scene, const TitleFrame& frame);

}  // namespace karnea::art
