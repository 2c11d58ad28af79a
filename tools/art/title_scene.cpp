// title_scene.cpp -- parsing the title strip's scene and lighting its frames.
#include "tools/art/title_scene.hpp"

#include <algorithm>

#include "tools/art/art_error.hpp"

namespace karnea::art {
namespace {

// Parses a scene made of one character map, a palette and a list of frames, and renders a frame
// from it. SceneParser moves through header, palette, pixels and frames in that order, and the
// pixel section ends by itself once the map has its full height. A frame gets its own copy of the
// palette plus a list of steps. RenderFrame paints the map with that palette at full scale and
// then applies the steps to the whole image in the order written, so reordering them can change
// the picture. The range checks made while parsing are what the drawing functions rely on.
constexpr int kMaxSide = 2048;

// Collects the scene line by line. size_line and scale_line are 0 until their directive is seen,
// which works as a flag because lines count from 1.
struct SceneParser {
    TitleScene scene;
    Palette palette;
    Bitmap base;  // the map in the scene's own colours, to check each row as it comes
    enum class Section { kHeader, kPalette, kPixels, kFrames } section = Section::kHeader;
    int size_line = 0;
    int scale_line = 0;
    int last_line = 0;

    const std::string& file() const { return scene.file; }
    void Expect(bool ok, int line, const std::string& message) const {
        if (!ok) Fail(file(), line, message);
    }
    // Expect throws when n is empty, so the dereference below it is reached only with a value.
    int Number(std::string_view word, int lo, int hi, int line) const {
        std::optional<int> n = ParseNumber(word, lo, hi);
        Expect(n.has_value(), line, Cat("'", word, "' is not a whole number ", lo, "..", hi));
        return *n;
    }
    void Header(const SourceLine& line, const std::vector<std::string_view>& w);
    void FrameLine(const SourceLine& line, const std::vector<std::string_view>& w);
    void Line(const SourceLine& line);
    void Finish();
};

// Handles the lines before the palette, and also the lone "pixels" that ends the palette. Once the
// palette has begun, size and scale are no longer recognised as directives.
void SceneParser::Header(const SourceLine& line, const std::vector<std::string_view>& w) {
    const int n = line.number;
    if (w[0] == "size") {
        Expect(size_line == 0, n, "'size' given twice");
        Expect(w.size() == 3, n, "'size' takes a width and a height");
        scene.map_width = Number(w[1], 1, kMaxSide, n);
        scene.map_height = Number(w[2], 1, kMaxSide, n);
        size_line = n;
    } else if (w[0] == "scale") {
        Expect(scale_line == 0, n, "'scale' given twice");
        Expect(w.size() == 2, n, "'scale' takes one factor");
        scene.scale = Number(w[1], 1, 8, n);
        scale_line = n;
    } else if (w[0] == "palette" && w.size() == 1) {
        section = Section::kPalette;
    } else if (w[0] == "pixels" && w.size() == 1) {
        Expect(size_line != 0, n, "'size' must come before 'pixels'");
        // base needs its size before the first row, because ReadPixelRow checks the row width
        // against it and writes into it.
        base.Resize(scene.map_width, scene.map_height);
        section = Section::kPixels;
    } else {
        Fail(file(), n, Cat("unknown directive '", w[0], "'"));
    }
}

// Handles the lines after the map: 'frame' opens a new frame, and any other line changes the
// latest one.
void SceneParser::FrameLine(const SourceLine& line, const std::vector<std::string_view>& w) {
    const int n = line.number;
    if (w[0] == "frame") {
        Expect(w.size() == 2, n, "'frame' takes one name");
        for (const TitleFrame& f : scene.frames) {
            Expect(f.name != w[1], n, Cat("frame '", w[1], "' given twice"));
        }
        // The frame copies the scene's palette, not that of the frame before it, so recolouring in
        // one frame does not carry over to the next.
        scene.frames.push_back({std::string(w[1]), n, palette, {}});
        return;
    }
    Expect(!scene.frames.empty(), n, Cat("'", w[0], "' before the first 'frame'"));
    TitleFrame& frame = scene.frames.back();
    const int big = 4 * kMaxSide;
    // w also holds the step's own name, hence count + 1.
    auto args = [&](std::size_t count) {
        Expect(w.size() == count + 1, n, Cat("'", w[0], "' takes ", count, " numbers"));
    };
    if (w[0] == "colour") {
        Expect(w.size() == 3 && w[1].size() == 1, n, "'colour' takes a character and #RRGGBB");
        std::optional<Color> c = ParseColour(w[2]);
        Expect(c.has_value(), n, Cat("'", w[2], "' is not a colour #RRGGBB"));
        // Recolouring edits the frame's palette and adds no step. It therefore takes effect before
        // all shifts, glows and other steps, even if it is written after them.
        frame.palette.Recolour(file(), line, w[1][0], *c);
    } else if (w[0] == "shift") {
        args(2);
        frame.steps.push_back(
            {FrameStep::Kind::kShift, Number(w[1], -big, big, n), Number(w[2], -big, big, n)});
    } else if (w[0] == "band") {
        args(3);
        // Both ends of the band are inclusive and not negative; ShiftBand relies on the lower
        // limit when it indexes rows. Equal ends make a band of one row.
        frame.steps.push_back({FrameStep::Kind::kBand, Number(w[1], 0, big, n),
                               Number(w[2], 0, big, n), Number(w[3], -big, big, n)});
        Expect(frame.steps.back().a <= frame.steps.back().b, n, "the band ends before it starts");
    } else if (w[0] == "glow") {
        args(2);
        frame.steps.push_back(
            {FrameStep::Kind::kGlow, Number(w[1], 1, 16, n), Number(w[2], 0, 400, n)});
    } else if (w[0] == "scanlines") {
        args(3);
        // The three numbers are period, phase and brightness in percent. A period of at least 2
        // also guarantees that the row loop in RenderFrame moves forward.
        frame.steps.push_back({FrameStep::Kind::kScanlines, Number(w[1], 2, 64, n),
                               Number(w[2], 0, 63, n), Number(w[3], 0, 100, n)});
        Expect(frame.steps.back().b < frame.steps.back().a, n,
               "the scanline phase must be below the period");
    } else if (w[0] == "level") {
        args(1);
        frame.steps.push_back({FrameStep::Kind::kLevel, Number(w[1], 0, 400, n)});
    } else {
        Fail(file(), n, Cat("unknown frame step '", w[0], "'"));
    }
}

void SceneParser::Line(const SourceLine& line) {
    last_line = line.number;
    if (IsBlankOrComment(line.text)) return;
    if (section == Section::kPixels) {
        // The number of rows stored so far is the index of this one. The call is made for its
        // checks: the colours it writes to base are not used for rendering, which reads the
        // characters again with each frame's own palette.
        ReadPixelRow(file(), line, palette, static_cast<int>(scene.rows.size()), base);
        // Stored as a string of its own, since the scene outlives the text that the line points
        // into. It is trimmed the same way as in the check, so its length equals the map width.
        scene.rows.emplace_back(TrimRight(line.text));
        if (static_cast<int>(scene.rows.size()) == scene.map_height) section = Section::kFrames;
        return;
    }
    std::vector<std::string_view> w = Words(line.text);
    if (section == Section::kFrames) {
        // Frame lines are tested before palette lines because the section does not change again
        // after the map is complete.
        FrameLine(line, w);
    } else if (section == Section::kPalette && !(w.size() == 1 && w[0] == "pixels")) {
        palette.ReadEntry(file(), line);
    } else {
        Header(line, w);
    }
}

// The size is checked first, so the row count is compared with a height that was really given. A
// scene without a pixels section fails on the row count, with 0 rows.
void SceneParser::Finish() {
    Expect(size_line != 0, last_line, "no 'size' line");
    Expect(static_cast<int>(scene.rows.size()) == scene.map_height, last_line,
           Cat(scene.rows.size(), " rows, the map is ", scene.map_height, " high"));
    Expect(!scene.frames.empty(), last_line, "no 'frame'");
}

// Scales the three channels separately and caps them at 255, so a bright channel cannot spill into
// its neighbour: 200 at 150 percent would be 300 and becomes 255. Fractions are cut off, and bits
// above the low 24 are dropped.
Color Scaled(Color c, int percent) {
    auto channel = [&](int shift) {
        int v = static_cast<int>((c >> shift) & 0xFF) * percent / 100;
        return static_cast<Color>(std::min(v, 255)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// Positive dx moves the picture right and positive dy moves it down, because the pixel at x is
// fetched from x - dx. What leaves the image is lost and does not wrap round. Uncovered pixels are
// not written and keep what Resize gave them.
Bitmap Shifted(const Bitmap& in, int dx, int dy) {
    Bitmap out;
    out.Resize(in.width, in.height);
    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < in.width; ++x) {
            int sx = x - dx;
            int sy = y - dy;
            if (sx >= 0 && sy >= 0 && sx < in.width && sy < in.height) {
                out.pixels[static_cast<std::size_t>(y) * in.width + x] = in.at(sx, sy);
            }
        }
    }
    return out;
}

void ShiftBand(Bitmap& img, int y0, int y1, int dx) {
    // The rows are rewritten in place, so the reads must come from a copy; otherwise a shift to
    // the right would pick up pixels it had already overwritten.
    const Bitmap before = img;
    // A band may reach past the bottom or lie wholly below the image; the limit on y then shortens
    // the loop or skips it.
    for (int y = y0; y <= std::min(y1, img.height - 1); ++y) {
        for (int x = 0; x < img.width; ++x) {
            int sx = x - dx;
            img.pixels[static_cast<std::size_t>(y) * img.width + x] =
                (sx >= 0 && sx < img.width) ? before.at(sx, y) : Color{0};
        }
    }
}

// Box blur of one channel along one axis, the edges clamped.
std::vector<int> Blur1D(const std::vector<int>& in, int w, int h, int r, bool along_x) {
    // One loop serves both directions: l selects a row or a column, i walks along it, and at()
    // turns the pair into an index.
    std::vector<int> out(in.size());
    const int len = along_x ? w : h;
    const int lines = along_x ? h : w;
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) {
            i = std::clamp(i, 0, len - 1);
            return along_x ? in[static_cast<std::size_t>(l) * w + i]
                           : in[static_cast<std::size_t>(i) * w + l];
        };
        for (int i = 0; i < len; ++i) {
            // The edge value is repeated for positions outside the line, so the divisor stays 2 *
            // r + 1. With r = 1 and a line starting 30, 60, the first result is (30 + 30 + 60) / 3
            // = 40.
            int sum = 0;
            for (int k = -r; k <= r; ++k) sum += at(i + k);
            std::size_t o =
                along_x ? static_cast<std::size_t>(l) * w + i : static_cast<std::size_t>(i) * w + l;
            out[o] = sum / (2 * r + 1);
        }
    }
    return out;
}

// Adds a blurred copy of the image to itself, channel by channel. With radius 1, a lone 255 on
// black blurs to 85 along x and then 28 along y; at 200 percent its eight neighbours each gain 56,
// while the centre stays capped at 255.
void Glow(Bitmap& img, int radius, int percent) {
    Bitmap bloom = img;
    for (int shift : {16, 8, 0}) {
        std::vector<int> ch(img.pixels.size());
        for (std::size_t i = 0; i < ch.size(); ++i) {
            ch[i] = static_cast<int>((img.pixels[i] >> shift) & 0xFF);
        }
        ch = Blur1D(Blur1D(ch, img.width, img.height, radius, true), img.width, img.height, radius,
                    false);
        for (std::size_t i = 0; i < ch.size(); ++i) {
            int v = static_cast<int>((img.pixels[i] >> shift) & 0xFF) + ch[i] * percent / 100;
            // Replaces just this channel's byte, so the channels finished in earlier rounds stay
            // in bloom.
            bloom.pixels[i] = (bloom.pixels[i] & ~(Color{0xFF} << shift)) |
                              (static_cast<Color>(std::min(v, 255)) << shift);
        }
    }
    img = std::move(bloom);
}

}  // namespace

// The file name is stored before the first line is parsed because the error messages take it from
// the scene.
TitleScene ParseTitleScene(std::string_view text, const std::string& file) {
    SceneParser parser;
    parser.scene.file = file;
    for (const SourceLine& line : SplitLines(text)) parser.Line(line);
    parser.Finish();
    return parser.scene;
}

Bitmap RenderFrame(const TitleScene& scene, const TitleFrame& frame) {
    Bitmap img;
    img.Resize(scene.Width(), scene.Height());
    for (int y = 0; y < img.height; ++y) {
        // Dividing by the scale repeats each map character as a square block: at scale 3, output
        // rows 0 to 2 all read map row 0.
        const std::string& row = scene.rows[static_cast<std::size_t>(y / scene.scale)];
        for (int x = 0; x < img.width; ++x) {
            img.pixels[static_cast<std::size_t>(y) * img.width + x] =
                frame.palette.Find(row[static_cast<std::size_t>(x / scene.scale)]).value_or(0);
        }
    }
    for (const FrameStep& step : frame.steps) {
        switch (step.kind) {
            case FrameStep::Kind::kShift: img = Shifted(img, step.a, step.b); break;
            case FrameStep::Kind::kBand: ShiftBand(img, step.a, step.b, step.c); break;
            case FrameStep::Kind::kGlow: Glow(img, step.a, step.b); break;
            case FrameStep::Kind::kScanlines:
                // Starts at the phase and steps by the period: period 4 with phase 1 changes rows
                // 1, 5, 9 and so on, and leaves the rows between as they are.
                for (int y = step.b; y < img.height; y += step.a) {
                    for (int x = 0; x < img.width; ++x) {
                        Color& c = img.pixels[static_cast<std::size_t>(y) * img.width + x];
                        c = Scaled(c, step.c);
                    }
                }
                break;
            case FrameStep::Kind::kLevel:
                for (Color& c : img.pixels) c = Scaled(c, step.a);
                break;
        }
    }
    return img;
}

}  // namespace karnea::art
