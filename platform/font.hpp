// font.hpp -- FreeType text rasteriser with synthesised bold and italic and a glyph cache.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/canvas.hpp"

namespace karnea {

// A run of set pixels on one glyph row: columns start .. start + length - 1.
struct GlyphRun {
    std::uint16_t start = 0;
    std::uint16_t length = 0;
};

// A run placed in its glyph: row y, columns x .. x + length - 1.
struct GlyphSpan {
    std::uint16_t y = 0;
    std::uint16_t x = 0;
    std::uint16_t length = 0;
};

// One rendered glyph: coverage 0..255 per pixel (binary fonts use only 0 and 255).
struct GlyphImage {
    int width = 0;
    int height = 0;
    int left = 0;     // offset from the pen position to the image's left edge
    int top = 0;      // offset from the cell top to the image's top edge
    int advance = 0;  // pen advance in pixels
    const unsigned char* coverage = nullptr;
    // The pixels of coverage >= 128 as runs, for binary drawing: row y's runs are
    // runs[row_start[y]] .. runs[row_start[y + 1] - 1]. Null when the glyph has none made.
    const GlyphRun* runs = nullptr;
    const std::uint32_t* row_start = nullptr;  // height + 1 entries
    // The same runs sorted by length: spans[0 .. short_end) are 1 to 3 pixels long,
    // [short_end, middle_end) 4 to 8, the rest longer; each group is drawn without a test
    // of its lengths. Empty when runs is null.
    const GlyphSpan* spans = nullptr;
    std::uint32_t short_end = 0, middle_end = 0, span_count = 0;
};

class FontLibrary {
public:
    // Opens the proportional and the fixed-pitch face. A face that fails to open draws
    // nothing and measures zero; ok() tells whether both opened.
    FontLibrary(const std::string& pgothic_path, const std::string& gothic_path);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool ok() const;
    // The glyph for one code point in this font; the pointer stays valid for the
    // library's life (glyphs are cached). A face that did not open, or a height outside
    // 1..1024 pixels, gives an empty glyph with no advance.
    const GlyphImage* Glyph(const FontSpec& font, char32_t code_point);
    int CellHeight(const FontSpec& font);
    int Ascent(const FontSpec& font);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Decodes one UTF-8 code point from text at pos and advances pos; bad bytes yield U+FFFD.
// At or past the end it returns 0 and leaves pos alone.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

}  // namespace karnea
