// canvas.hpp -- software 2-D canvas with a persistent pen, brush and font.
//
// Boxes are half-open: (x1, y1)-(x2, y2) covers x1 <= x < x2, y1 <= y < y2.
// Every operation clips to the canvas. Colours are 0x00RRGGBB.
// Implemented in canvas.cpp (boxes, text, sprites and copies), canvas_line.cpp (lines) and
// canvas_ellipse.cpp (ellipses).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.hpp"
#include "platform/pixel_box.hpp"

namespace karnea {

class FontLibrary;
struct GlyphImage;

enum class BrushStyle { kSolid, kClear };
enum class FontFace { kPGothic, kGothic };  // proportional, fixed pitch

struct Pen {
    Color color = 0x000000;
    int width = 1;  // 0 draws like 1
};

struct Brush {
    Color color = 0xFFFFFF;
    BrushStyle style = BrushStyle::kSolid;
};

struct FontSpec {
    FontFace face = FontFace::kPGothic;
    int height_px = 16;  // character (em) height in pixels
    Color color = 0x000000;
    bool bold = false;
    bool italic = false;
    bool antialias = false;  // play-field surfaces stay binary so OR composites are exact
};

// A box and the colour it is filled with, for Canvas::FillBoxes.
struct ColourBox {
    int x1, y1, x2, y2;
    Color color;
};

// The instruction-set paths the canvas draws on. At start-up every canvas takes the fastest
// the processor has; each draws the same pixels.
enum class CanvasPath { kBaseline, kAvx2, kAvx512 };
bool CanvasPathAvailable(CanvasPath p);
CanvasPath ActiveCanvasPath();
// Moves every canvas to a path (for tests and benchmarks); false, changing nothing, when the
// processor lacks it. Not to be called while another thread draws.
bool UseCanvasPath(CanvasPath p);
const char* CanvasPathName(CanvasPath p);

// Points to pixels at 96 dots per inch, rounded as the platform's MulDiv does (12 pt = 16 px).
int PointsToPixels(int points);

// The pixels that a set of drawings wrote over, as they were before: put back (the latest
// first), they leave the picture as it was before the drawings.
class CanvasJournal {
public:
    bool empty() const { return boxes_.empty(); }
    const std::vector<PixelBox>& boxes() const { return boxes_; }
    void Clear() {
        boxes_.clear();
        pixels_.clear();
    }
    // Onto a picture of the journal's canvas's size.
    void PutBack(Bitmap& b) const;

private:
    friend class Canvas;
    std::vector<PixelBox> boxes_;
    std::vector<Color> pixels_;  // each box's rows in turn
};

// Turns a text into the one shown in its place (the player's language): true with `out` set, or
// false to show the text as it is. Set by the window layer only; the game's own texts stay the
// model's texts.
class TextTranslator {
public:
    virtual ~TextTranslator() = default;
    virtual bool Translate(std::string_view text, std::string& out) const = 0;
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height) { Resize(width, height); }

    void Resize(int width, int height);
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const Bitmap& image() const { return image_; }
    Bitmap& image() { return image_; }
    Color Pixel(int x, int y) const { return image_.at(x, y); }

    // Drawing state; it persists between calls and frames.
    void SetPenColor(Color c) { pen_.color = c; }
    void SetPenWidth(int w) {
        if (w >= 0) pen_.width = w;
    }
    void SetBrushColor(Color c) {
        brush_.color = c;
        brush_.style = BrushStyle::kSolid;
    }
    void SetBrushStyle(BrushStyle s) {
        brush_.style = s;
        if (s == BrushStyle::kClear) brush_.color = 0xFFFFFF;
    }
    void SetFontFace(FontFace f) { font_.face = f; }
    void SetFontSize(int points) { font_.height_px = PointsToPixels(points); }
    void SetFontHeight(int pixels) { font_.height_px = pixels; }
    void SetFontColor(Color c) { font_.color = c; }
    void SetFontBold(bool b) { font_.bold = b; }
    void SetFontItalic(bool i) { font_.italic = i; }
    void SetFontAntialias(bool a) { font_.antialias = a; }
    void SetFontLibrary(FontLibrary* fonts) { fonts_ = fonts; }
    const Pen& pen() const { return pen_; }
    const Brush& brush() const { return brush_; }
    const FontSpec& font() const { return font_; }
    FontLibrary* fonts() const { return fonts_; }

    // Operations.
    void FillRect(int x1, int y1, int x2, int y2);
    // The same pixels as FillRect with each box's colour as the brush, box after box (a later
    // box over an earlier one), but each pixel written once. The drawing state is untouched.
    void FillBoxes(const ColourBox* boxes, int count);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);
    void MoveTo(int x, int y) {
        cur_x_ = x;
        cur_y_ = y;
    }
    void LineTo(int x, int y);
    int current_x() const { return cur_x_; }
    int current_y() const { return cur_y_; }
    // UTF-8 text, cell top-left at (x, y); the cell is filled first when the brush is solid.
    void TextOut(int x, int y, std::string_view utf8);
    int TextWidth(std::string_view utf8) const;
    int TextHeight() const;  // the cell height of the current font
    // The translator every canvas consults for TextOut and TextWidth (none: texts as given).
    static void SetTextTranslator(const TextTranslator* t) { translator_ = t; }
    static const TextTranslator* text_translator() { return translator_; }
    // False: this canvas measures and draws texts as given (the model's own measures).
    void SetTranslated(bool on) { translated_ = on; }
    void Draw(int x, int y, const Bitmap& sprite);
    void OrDraw(int x, int y, const Bitmap& sprite);  // dst |= src over the sprite's box
    void OrCopy(const Canvas& src);                   // whole-surface dst |= src at (0, 0)
    // Nearest-neighbour copy of a source box onto a destination box; source pixels
    // outside the source picture read as black.
    void StretchCopy(int dx1, int dy1, int dx2, int dy2, const Bitmap& src, int sx1, int sy1,
                     int sx2, int sy2);

    // While a damage is given (nullptr ends it), each operation adds to it a box that holds
    // every pixel it may write, clipped to the canvas: where a set of drawings landed; and,
    // given a journal, keeps there what the box held before. Code that writes image() itself
    // reports its box with Wrote first.
    void TrackWrites(FrameDamage* damage, CanvasJournal* journal = nullptr) {
        track_ = damage;
        journal_ = damage != nullptr ? journal : nullptr;
    }
    void Wrote(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);

private:
    static inline const TextTranslator* translator_ = nullptr;
    bool translated_ = true;
    // The bodies of the operations above, run on the active path (canvas_paths.hpp).
    void FillRectBody(int x1, int y1, int x2, int y2);
    void FillBoxesBody(const ColourBox* boxes, int count);
    void RectangleBody(int x1, int y1, int x2, int y2);
    void EllipseBody(int x1, int y1, int x2, int y2);
    void LineToBody(int x, int y);
    void TextOutBody(int x, int y, std::string_view utf8);
    void DrawBody(int x, int y, const Bitmap& sprite);
    void OrDrawBody(int x, int y, const Bitmap& sprite);
    void OrCopyBody(const Canvas& src);
    void StretchCopyBody(int dx1, int dy1, int dx2, int dy2, const Bitmap& src, int sx1, int sy1,
                         int sx2, int sy2);
    Color* Row(int y) { return image_.pixels.data() + static_cast<std::size_t>(y) * image_.width; }
    void Box(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, Color c);
    void EllipseAnySize(int x1, int y1, int x2, int y2);
    void DrawTinyEllipse(int x1, int y1, int bw, int bh);
    void EllipseRow(std::int64_t y, std::int64_t ol, std::int64_t orr, std::int64_t il,
                    std::int64_t ir, bool fill);
    bool ClipFarEnds(std::int64_t& ax, std::int64_t& ay, std::int64_t& bx, std::int64_t& by,
                     std::int64_t margin) const;
    void ThinLine(int x0, int y0, int x1, int y1);
    void WideLine(int x0, int y0, int x1, int y1, int width);
    void DrawGlyph(std::int64_t gx, std::int64_t gy, const GlyphImage& g);
    bool ClipSprite(int x, int y, const Bitmap& sprite, int& x0, int& y0, int& x1, int& y1) const;

    Bitmap image_;
    Pen pen_;
    Brush brush_;
    FontSpec font_;
    FontLibrary* fonts_ = nullptr;
    int cur_x_ = 0;
    int cur_y_ = 0;
    FrameDamage* track_ = nullptr;
    CanvasJournal* journal_ = nullptr;
    // Scratch for StretchCopy, kept so that a copy allocates only when it first needs more.
    std::vector<int> stretch_columns_;
    Bitmap stretch_source_;
};

}  // namespace karnea
