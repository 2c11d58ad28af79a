// sprite_source.cpp -- parsing sprite pixel maps and finishing them into pictures.
#include "tools/art/sprite_source.hpp"

#include <set>

#include "tools/art/art_error.hpp"
#include "tools/art/text_source.hpp"

namespace karnea::art {
namespace {

// Turns sprite source text into finished pictures in two stages. ParseSprite feeds the lines to a
// small state machine that goes from header to palette to pixel rows and leaves a SpriteSource
// that is not yet scaled or padded. BuildPictures then takes the whole set of sources, since a
// picture may start from another one's result, and resolves those links by recursion with a cache
// of finished pictures. The first fault throws through Fail at the line held responsible, which is
// why the parsed source carries line numbers along with its values.
constexpr int kMaxSide = 1024;
constexpr int kMaxScale = 8;

enum class Section { kHeader, kPalette, kPixels, kDone };

// Holds the state of one parse. The line fields double as "already given" flags: lines count from
// 1, so 0 means the directive has not been seen. The file name is held by reference and must
// outlive the parser.
struct SpriteParser {
    const std::string& file;
    SpriteSource out;
    Palette palette;
    Section section = Section::kHeader;
    int size_line = 0;
    int scale_line = 0;
    int rows_read = 0;
    int last_line = 0;

    void Directive(const SourceLine& line, const std::vector<std::string_view>& w);
    void Line(const SourceLine& line);
    void Finish();

    void Expect(bool ok, int line, const std::string& message) const {
        if (!ok) Fail(file, line, message);
    }
    // Dereferencing n relies on Expect throwing when it is empty. The bounds are inclusive, and
    // what names the value in the message.
    int Number(std::string_view word, int lo, int hi, int line, const char* what) const {
        std::optional<int> n = ParseNumber(word, lo, hi);
        Expect(n.has_value(), line,
               Cat(what, " must be a whole number ", lo, "..", hi, ", not '", word, "'"));
        return *n;
    }
};

// Handles one directive line; w must hold at least one word, which Line ensures by skipping blank
// lines first. The checks make 'from' exclude size, palette and pixels whichever is written first,
// while scale and pad may go with either form.
void SpriteParser::Directive(const SourceLine& line, const std::vector<std::string_view>& w) {
    const int n = line.number;
    const std::string_view word = w[0];
    Expect(word == "sprite" || !out.name.empty(), n, "a sprite source starts with 'sprite NAME'");
    if (word == "sprite") {
        Expect(out.name.empty(), n, "'sprite' given twice");
        Expect(w.size() == 2, n, "'sprite' takes one name");
        out.name = std::string(w[1]);
        out.name_line = n;
    } else if (word == "size") {
        Expect(size_line == 0, n, "'size' given twice");
        Expect(out.from.empty(), n, "a sprite made 'from' another has no size of its own");
        Expect(w.size() == 3, n, "'size' takes a width and a height");
        int width = Number(w[1], 1, kMaxSide, n, "the width");
        int height = Number(w[2], 1, kMaxSide, n, "the height");
        // The map gets its size here, so ReadPixelRow can check row widths against it and Line can
        // tell when the last row has been read.
        out.map.Resize(width, height);
        size_line = n;
    } else if (word == "scale") {
        Expect(scale_line == 0, n, "'scale' given twice");
        Expect(w.size() == 2, n, "'scale' takes one factor");
        out.scale = Number(w[1], 1, kMaxScale, n, "the scale");
        scale_line = n;
    } else if (word == "pad") {
        Expect(out.pad_line == 0, n, "'pad' given twice");
        Expect(w.size() == 3, n, "'pad' takes a width and a height");
        out.pad_width = Number(w[1], 1, kMaxSide, n, "the width");
        out.pad_height = Number(w[2], 1, kMaxSide, n, "the height");
        out.pad_line = n;
    } else if (word == "from") {
        Expect(out.from.empty(), n, "'from' given twice");
        Expect(size_line == 0, n, "a sprite with a size draws its own pixels; drop 'from'");
        Expect(w.size() == 2, n, "'from' takes one sprite name");
        out.from = std::string(w[1]);
        out.from_line = n;
    } else if (word == "palette") {
        Expect(out.from.empty(), n, "a sprite made 'from' another has no palette");
        Expect(w.size() == 1, n, "'palette' stands alone on its line");
        // From here on Line reads everything but a lone "pixels" as a palette entry, so size,
        // scale and pad have to come before the palette.
        section = Section::kPalette;
    } else if (word == "pixels") {
        Expect(out.from.empty(), n, "a sprite made 'from' another has no pixels");
        Expect(size_line != 0, n, "'size' must come before 'pixels'");
        Expect(w.size() == 1, n, "'pixels' stands alone on its line");
        section = Section::kPixels;
    } else {
        Fail(file, n, Cat("unknown directive '", word, "'"));
    }
}

// Routes a line by the current section. Blank and comment lines are dropped in all sections, even
// between pixel rows; a row cannot be lost to this by starting with '#', because the palette
// refuses that character as a key.
void SpriteParser::Line(const SourceLine& line) {
    last_line = line.number;
    if (IsBlankOrComment(line.text)) return;
    switch (section) {
        case Section::kPixels:
            // rows_read is still the index of this row here, counting from 0. It goes up
            // afterwards, and reaching the map height closes the map, so a further line with
            // content is an error.
            ReadPixelRow(file, line, palette, rows_read, out.map);
            if (++rows_read == out.map.height) section = Section::kDone;
            return;
        case Section::kDone:
            Fail(file, line.number, Cat("more rows than the map's ", out.map.height));
        case Section::kPalette: {
            std::vector<std::string_view> w = Words(line.text);
            if (w.size() == 1 && w[0] == "pixels") {
                Directive(line, w);
            } else {
                palette.ReadEntry(file, line);
            }
            return;
        }
        case Section::kHeader: Directive(line, Words(line.text)); return;
    }
}

// Checks what can be known only at the end of the text. Something missing has no line of its own,
// so the last line read is reported; for an empty text that is 0, and Fail then names just the
// file.
void SpriteParser::Finish() {
    Expect(!out.name.empty(), last_line, "no 'sprite NAME' line");
    if (!out.from.empty()) return;
    Expect(size_line != 0, last_line, "no 'size' (or 'from') line");
    // A map still in the pixels section is let through here so that the next check can report how
    // many rows it has.
    Expect(section == Section::kPixels || section == Section::kDone, last_line,
           "no 'pixels' section");
    Expect(rows_read == out.map.height, last_line,
           Cat(rows_read, " rows, the map is ", out.map.height, " high"));
}

}  // namespace

SpriteSource ParseSprite(std::string_view text, const std::string& file) {
    SpriteParser parser{file, {}, {}};
    parser.out.file = file;
    for (const SourceLine& line : SplitLines(text)) parser.Line(line);
    parser.Finish();
    return parser.out;
}

// Repeats each source pixel as a factor x factor block: with factor 3, output columns 0 to 2 read
// source column 0 and columns 3 to 5 read column 1. The factor must be at least 1, which the
// parser's range guarantees.
Bitmap ScaleUp(const Bitmap& image, int factor) {
    Bitmap out;
    out.Resize(image.width * factor, image.height * factor);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            out.pixels[static_cast<std::size_t>(y) * out.width + x] =
                image.at(x / factor, y / factor);
        }
    }
    return out;
}

// Needs a canvas at least as large as the image, or the offsets turn negative; Build checks this
// before calling. An odd leftover goes to the right and bottom: 20 pixels on a width of 61 leave
// 20 on the left and 21 on the right.
Bitmap PadCentred(const Bitmap& image, int width, int height) {
    Bitmap out;
    out.Resize(width, height);
    const int left = (width - image.width) / 2;
    const int top = (height - image.height) / 2;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            out.pixels[static_cast<std::size_t>(y + top) * width + x + left] = image.at(x, y);
        }
    }
    return out;
}

namespace {

// Build and Base call each other to follow 'from' links. by_name points into the caller's sources,
// which must stay put while the builder is used; done caches finished pictures, and in_progress
// holds the names on the current recursion path.
struct PictureBuilder {
    std::map<std::string, const SpriteSource*> by_name;
    std::map<std::string, Bitmap> done;
    std::set<std::string> in_progress;

    // The returned reference stays good while more pictures are added, because inserting into a
    // std::map does not move its elements.
    const Bitmap& Build(const SpriteSource& s) {
        if (auto it = done.find(s.name); it != done.end()) return it->second;
        in_progress.insert(s.name);
        Bitmap picture = s.from.empty() ? s.map : Base(s);
        picture = ScaleUp(picture, s.scale);
        if (s.pad_line != 0) {
            // The pad can be checked only now, because a picture made 'from' another has no known
            // size until that one is finished. The comparison uses the scaled size: a 20 x 20 map
            // at scale 3 needs a pad of at least 60 x 60.
            if (s.pad_width < picture.width || s.pad_height < picture.height) {
                Fail(s.file, s.pad_line,
                     Cat("the picture is ", picture.width, " x ", picture.height,
                         ", larger than the pad"));
            }
            picture = PadCentred(picture, s.pad_width, s.pad_height);
        }
        in_progress.erase(s.name);
        return done.emplace(s.name, std::move(picture)).first->second;
    }

    // Returns a copy of the other sprite's finished picture, so the caller can scale and pad it
    // without touching the cached one.
    Bitmap Base(const SpriteSource& s) {
        auto it = by_name.find(s.from);
        if (it == by_name.end()) Fail(s.file, s.from_line, Cat("no sprite named '", s.from, "'"));
        // If a is from b and b is from a, building a starts b, whose base a is still in progress,
        // so the fault is reported at b's 'from' line. Without this test the recursion would not
        // end.
        if (in_progress.count(s.from) != 0) {
            Fail(s.file, s.from_line, Cat("'from ", s.from, "' goes round in a circle"));
        }
        return Build(*it->second);
    }
};

}  // namespace

std::map<std::string, Bitmap> BuildPictures(const std::vector<SpriteSource>& sources) {
    PictureBuilder builder;
    // All names are registered before anything is built, so 'from' may point to a source that
    // comes later in the list.
    for (const SpriteSource& s : sources) {
        auto [it, fresh] = builder.by_name.emplace(s.name, &s);
        if (!fresh) {
            Fail(s.file, s.name_line,
                 Cat("sprite '", s.name, "' is also made by ", it->second->file));
        }
    }
    for (const SpriteSource& s : sources) builder.Build(s);
    // The explicit move is needed because a member of a local object is not moved implicitly on
    // return; without it all the pictures would be copied.
    return std::move(builder.done);
}

}  // namespace karnea::art
