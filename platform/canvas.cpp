// canvas.cpp -- the canvas's state, boxes, outlines, text and sprite copies; ellipses and
// lines are in canvas_ellipse.cpp and canvas_line.cpp.
#include "platform/canvas.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/canvas_paths.hpp"
#include "platform/canvas_raster.hpp"
#include "platform/font.hpp"

namespace karnea {

using namespace raster;

// Draws boxes, outlines, text and sprites into a 32-bit image, clipped to its edges. A public
// operation first hands Wrote the area it may touch, then runs its ...Body method through
// canvas_paths::Run. That order matters: with a journal set, Wrote copies the pixels as they stand
// before the drawing, and CanvasJournal::PutBack later restores them. Most shapes come down to
// Box, which fills a half-open rectangle, so the right and bottom edges are left out. Coordinates
// are widened to i64 where adding a size or a pen width could pass the range of int.
int PointsToPixels(int points) {
    // MulDiv(points, 96, 72): rounds half away from zero.
    const i64 scaled = static_cast<i64>(points) * 96;
    // Adding 36, half of 72, before the division rounds to the nearest: 10 points give (960 + 36)
    // / 72 = 13. Integer division truncates toward zero, so a negative size is rounded as its
    // magnitude and then negated.
    const i64 px = scaled >= 0 ? (scaled + 36) / 72 : -((-scaled + 36) / 72);
    return static_cast<int>(px);
}

// Keeps the top left part that the old and new sizes share and leaves added pixels 0. A negative
// size counts as 0.
void Canvas::Resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    Bitmap next;
    next.Resize(width, height, 0);
    const int keep_w = std::min(width, image_.width);
    const int keep_h = std::min(height, image_.height);
    // Row by row, because the two images can differ in row length and the same pixel then sits at
    // a different index.
    for (int y = 0; y < keep_h; ++y) {
        std::memcpy(&next.pixels[static_cast<std::size_t>(y) * width],
                    &image_.pixels[static_cast<std::size_t>(y) * image_.width],
                    static_cast<std::size_t>(keep_w) * sizeof(Color));
    }
    // Size and pixels are replaced together, so at() and Row() stay in step; the image's
    // transparency settings are not touched.
    image_.width = width;
    image_.height = height;
    image_.pixels = std::move(next.pixels);
}

// Fills [x1, x2) by [y1, y2) after clipping. The corners must come in order: a reversed box counts
// as empty here, so callers sort them first.
KARNEA_CANVAS_BODY void Canvas::Box(i64 x1, i64 y1, i64 x2, i64 y2, Color c) {
    x1 = std::max<i64>(x1, 0);
    y1 = std::max<i64>(y1, 0);
    x2 = std::min<i64>(x2, image_.width);
    y2 = std::min<i64>(y2, image_.height);
    if (x1 >= x2 || y1 >= y2) return;
    if (x2 - x1 == image_.width) {  // whole rows: one run through memory
        // The end is taken as the last row plus the width, so Row is not asked for a row below the
        // image.
        std::fill(Row(static_cast<int>(y1)), Row(static_cast<int>(y2 - 1)) + image_.width, c);
        return;
    }
    for (i64 y = y1; y < y2; ++y) FillSpan(Row(static_cast<int>(y)) + x1, x2 - x1, c);
}

// Accepts the corners in either order; a clear brush leaves the canvas as it is.
KARNEA_CANVAS_BODY void Canvas::FillRectBody(int x1, int y1, int x2, int y2) {
    if (brush_.style == BrushStyle::kClear) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    Box(x1, y1, x2, y2, brush_.color);
}

// Gives the picture of filling the boxes in order, later ones on top, but writes a covered pixel
// once. The canvas is cut into bands of rows, and in each band the visible pieces are worked out
// before anything is filled.
KARNEA_CANVAS_BODY void Canvas::FillBoxesBody(const ColourBox* boxes, int count) {
    // The boxes clipped to the canvas; past this many, box after box.
    constexpr int kMaxBoxes = 32;
    struct Clipped {
        i64 x1, y1, x2, y2;
        Color color;
    };
    std::array<Clipped, kMaxBoxes> box;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const ColourBox& b = boxes[i];
        const i64 x1 = std::max<i64>(std::min(b.x1, b.x2), 0);
        const i64 x2 = std::min<i64>(std::max(b.x1, b.x2), image_.width);
        const i64 y1 = std::max<i64>(std::min(b.y1, b.y2), 0);
        const i64 y2 = std::min<i64>(std::max(b.y1, b.y2), image_.height);
        if (x1 >= x2 || y1 >= y2) continue;
        // A 33rd visible box does not fit the arrays. Nothing has been drawn yet, so the whole
        // list can start again from its first box in plain painting order.
        if (n == kMaxBoxes) {
            for (int k = 0; k < count; ++k) {
                const ColourBox& c = boxes[k];
                Box(std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2),
                    std::max(c.y1, c.y2), c.color);
            }
            return;
        }
        box[static_cast<std::size_t>(n++)] = {x1, y1, x2, y2, b.color};
    }
    // Bands of rows that the same boxes cover; in each, the visible part of every box is
    // found from the last box back, then filled row by row.
    std::array<i64, 2 * kMaxBoxes> edges;
    int e = 0;
    for (int k = 0; k < n; ++k) {
        edges[static_cast<std::size_t>(e++)] = box[static_cast<std::size_t>(k)].y1;
        edges[static_cast<std::size_t>(e++)] = box[static_cast<std::size_t>(k)].y2;
    }
    std::sort(edges.begin(), edges.begin() + e);
    // Boxes over rows 0..10 and 5..15 leave the edges 0, 5, 10, 15, which make three bands.
    // Dropping duplicates avoids bands with no rows.
    e = static_cast<int>(std::unique(edges.begin(), edges.begin() + e) - edges.begin());
    struct Piece {
        i64 x1, x2;
        Color color;
    };
    // Large enough: pieces are disjoint and end on box sides, and n boxes have 2n sides, so at
    // most 2n - 1 pieces fit between them.
    std::array<Piece, 2 * kMaxBoxes + 1> pieces;
    // The intervals later boxes cover, disjoint and sorted by x; merged into the other buffer.
    std::array<std::pair<i64, i64>, kMaxBoxes> buffers[2];
    for (int band = 0; band + 1 < e; ++band) {
        const i64 top = edges[static_cast<std::size_t>(band)];
        const i64 bottom = edges[static_cast<std::size_t>(band) + 1];
        int pieces_n = 0, covered_n = 0;
        auto* covered = &buffers[0];
        auto* merged = &buffers[1];
        // From the last box back, so that whatever is already covered belongs to a box painted
        // later and hides this one.
        for (int k = n - 1; k >= 0; --k) {
            const Clipped& b = box[static_cast<std::size_t>(k)];
            // Every top and bottom is a band edge, so a box either spans the band or misses it;
            // there is no partial case.
            if (b.y1 > top || b.y2 < bottom) continue;
            // The parts of [x1, x2) that no later box covers.
            i64 x = b.x1;
            // x is the leftmost column not yet settled. With [4, 8) covered, a box over [0, 10)
            // yields the pieces [0, 4) and [8, 10).
            for (int c = 0; c < covered_n && x < b.x2; ++c) {
                const auto [cl, cr] = (*covered)[static_cast<std::size_t>(c)];
                if (cr <= x) continue;
                if (cl >= b.x2) break;
                if (cl > x) pieces[static_cast<std::size_t>(pieces_n++)] = {x, cl, b.color};
                x = std::max(x, cr);
            }
            // What remains to the right of the last covering interval; nothing when that interval
            // reaches the box's end.
            if (x < b.x2) pieces[static_cast<std::size_t>(pieces_n++)] = {x, b.x2, b.color};
            // Add [x1, x2) to the covered intervals, merging those it meets.
            int m = 0;
            i64 nl = b.x1, nr = b.x2;
            bool placed = false;
            for (int c = 0; c < covered_n; ++c) {
                const auto iv = (*covered)[static_cast<std::size_t>(c)];
                // The strict comparisons let intervals that merely touch merge too: [0, 4) and [4,
                // 8) become [0, 8). This keeps the list short, at most one interval per box
                // handled.
                if (iv.second < nl) {
                    (*merged)[static_cast<std::size_t>(m++)] = iv;
                } else if (iv.first > nr) {
                    // The first interval lying wholly to the right is the point to insert the new
                    // one, which keeps the list sorted by x as the search for pieces requires.
                    if (!placed) (*merged)[static_cast<std::size_t>(m++)] = {nl, nr}, placed = true;
                    (*merged)[static_cast<std::size_t>(m++)] = iv;
                } else {
                    nl = std::min(nl, iv.first);
                    nr = std::max(nr, iv.second);
                }
            }
            // No interval lay to the right, so the merged one goes last.
            if (!placed) (*merged)[static_cast<std::size_t>(m++)] = {nl, nr};
            // Swaps the two pointers, not the arrays; the old list becomes the buffer for the next
            // merge.
            std::swap(covered, merged);
            covered_n = m;
        }
        // The pieces hold for every row of the band and do not overlap, so their order is free.
        // Columns that no box covers are left alone.
        for (i64 y = top; y < bottom; ++y) {
            Color* row = Row(static_cast<int>(y));
            for (int p = 0; p < pieces_n; ++p) {
                const Piece& piece = pieces[static_cast<std::size_t>(p)];
                FillSpan(row + piece.x1, piece.x2 - piece.x1, piece.color);
            }
        }
    }
}

// Fills the inside under a solid brush, then lays the outline over it as four strips. A box with
// no width or no height draws nothing, whatever the pen.
KARNEA_CANVAS_BODY void Canvas::RectangleBody(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x1 == x2 || y1 == y2) return;
    if (brush_.style == BrushStyle::kSolid) Box(x1, y1, x2, y2, brush_.color);
    // The outline runs through the centres of the box's border pixels; a pen of width w
    // covers w pixels across it, the extra one of an even width on the outer side (as on
    // an ellipse).
    const i64 w = std::max(pen_.width, 1);
    // Pixels outside and inside the box's edge, w together: width 1 gives 0 and 1, width 2 gives 1
    // and 1, width 3 gives 1 and 2.
    const i64 out = w / 2;
    const i64 in = 1 + (w - 1) / 2;
    const i64 ox1 = x1 - out, oy1 = y1 - out, ox2 = x2 + out, oy2 = y2 + out;
    const i64 ix1 = x1 + in, iy1 = y1 + in, ix2 = x2 - in, iy2 = y2 - in;
    const Color c = pen_.color;
    // The strips meet in the middle, so no interior is left and one box covers the lot. A 2 by 2
    // box with a pen of 1 already ends here.
    if (ix1 >= ix2 || iy1 >= iy2) {
        Box(ox1, oy1, ox2, oy2, c);
        return;
    }
    // Top and bottom take the full outer width; the sides fill just the rows between them, so the
    // strips do not overlap.
    Box(ox1, oy1, ox2, iy1, c);
    Box(ox1, iy2, ox2, oy2, c);
    Box(ox1, iy1, ix1, iy2, c);
    Box(ix2, iy1, ox2, iy2, c);
}

// The cell height of the current font, or 0 while no fonts are set.
int Canvas::TextHeight() const {
    if (fonts_ == nullptr) return 0;
    return fonts_->CellHeight(font_);
}

// Adds up the advances of the text as shown, after translation when that is on. Without fonts the
// width is 0.
int Canvas::TextWidth(std::string_view utf8) const {
    if (fonts_ == nullptr) return 0;
    std::string shown;
    // utf8 then points into `shown`, which must therefore live until the loop ends. When Translate
    // returns false the text is measured as given.
    if (translated_ && translator_ != nullptr && translator_->Translate(utf8, shown)) utf8 = shown;
    int width = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        width += fonts_->Glyph(font_, NextCodePoint(utf8, pos))->advance;
    }
    return width;
}

// Draws text that TextOut has already translated. Glyphs are placed by their own left and top
// offsets and so may reach outside the cell.
KARNEA_CANVAS_BODY void Canvas::TextOutBody(int x, int y, std::string_view utf8) {
    if (fonts_ == nullptr) return;
    // The background goes first, or it would cover the glyphs. Under another brush style the old
    // pixels show between the strokes.
    if (brush_.style == BrushStyle::kSolid) {
        Box(x, y, i64{x} + TextWidth(utf8), i64{y} + TextHeight(), brush_.color);
    }
    i64 pen_x = x;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const GlyphImage* g = fonts_->Glyph(font_, NextCodePoint(utf8, pos));
        DrawGlyph(pen_x + g->left, i64{y} + g->top, *g);
        pen_x += g->advance;
    }
}

// Chooses among three routes: spans grouped by length for a binary glyph wholly on the canvas,
// runs by row for a clipped one, and the coverage bytes for antialiased glyphs or those without
// runs.
KARNEA_CANVAS_BODY void Canvas::DrawGlyph(i64 gx, i64 gy, const GlyphImage& g) {
    const i64 x_begin = std::max<i64>(gx, 0);
    const i64 x_end = std::min<i64>(gx + g.width, image_.width);
    const i64 y_begin = std::max<i64>(gy, 0);
    const i64 y_end = std::min<i64>(gy + g.height, image_.height);
    if (x_begin >= x_end || y_begin >= y_end) return;
    const Color c = font_.color;
    if (!font_.antialias && g.runs != nullptr) {
        // Binary glyphs keep the surface's colours exact for the OR composite; their set
        // pixels are filled a run at a time, each clipped to the canvas.
        const i64 lo = x_begin - gx;
        // lo and hi bound the glyph columns that are on the canvas: a glyph 8 wide placed at x =
        // -3 has lo 3 and hi 8.
        const i64 hi = x_end - gx;
        if (lo == 0 && hi == g.width && y_begin == gy && y_end == gy + g.height &&
            g.spans != nullptr) {
            // Wholly on the canvas: the runs by length group, each group with no test of
            // lengths (the lengths of a stroke's runs vary from row to row past prediction).
            Color* const origin = Row(static_cast<int>(gy)) + gx;
            const i64 w = image_.width;
            const Color4 c4 = {c, c, c, c};
            std::uint32_t k = 0;
            // First, middle and last pixel fill lengths 1 to 3, with repeated writes for the
            // shorter ones. A length of 4 would leave a hole at index 1, so the first group must
            // stop at 3.
            for (; k < g.short_end; ++k) {
                const GlyphSpan& r = g.spans[k];
                Color* p = origin + r.y * w + r.x;
                p[0] = c;
                p[r.length >> 1] = c;
                p[r.length - 1] = c;
            }
            // Two copies of four pixels, one from each end, overlap as needed: length 5 writes
            // 0..3 and 1..4. This fits lengths 4 to 8; a shorter run would spill outside itself
            // and a longer one would keep a gap.
            for (; k < g.middle_end; ++k) {
                const GlyphSpan& r = g.spans[k];
                Color* p = origin + r.y * w + r.x;
                std::memcpy(p, &c4, sizeof c4);
                std::memcpy(p + r.length - 4, &c4, sizeof c4);
            }
            // k carries on from the groups before, so the spans must be stored in group order,
            // with short_end no greater than middle_end.
            for (; k < g.span_count; ++k) {
                const GlyphSpan& r = g.spans[k];
                FillSpan(origin + r.y * w + r.x, r.length, c);
            }
            return;
        }
        if (lo == 0 && hi == g.width) {  // every column on the canvas: runs as they stand
            for (i64 y = y_begin; y < y_end; ++y) {
                Color* row = Row(static_cast<int>(y)) + gx;
                // The runs of a row end where those of the next begin, so row_start needs one
                // entry more than the glyph has rows.
                const GlyphRun* run = g.runs + g.row_start[y - gy];
                const GlyphRun* const end = g.runs + g.row_start[y - gy + 1];
                for (; run != end; ++run) FillSpan(row + run->start, run->length, c);
            }
            return;
        }
        for (i64 y = y_begin; y < y_end; ++y) {
            Color* row = Row(static_cast<int>(y)) + x_begin;  // glyph column lo
            const GlyphRun* run = g.runs + g.row_start[y - gy];
            const GlyphRun* const end = g.runs + g.row_start[y - gy + 1];
            for (; run != end; ++run) {
                // With lo = 3, a run over columns 1..5 is cut to a = 3, b = 6: three pixels,
                // written from the start of `row`, which already stands at column lo.
                const i64 a = std::max<i64>(run->start, lo);
                const i64 b = std::min<i64>(i64{run->start} + run->length, hi);
                if (a < b) FillSpan(row + (a - lo), b - a, c);
            }
        }
        return;
    }
    for (i64 y = y_begin; y < y_end; ++y) {
        // First visible coverage byte of this row; the bytes are stored row by row, g.width to a
        // row.
        const unsigned char* cov = g.coverage + (y - gy) * g.width + (x_begin - gx);
        Color* row = Row(static_cast<int>(y)) + x_begin;
        const i64 n = x_end - x_begin;
        if (!font_.antialias) {
            // Binary glyphs keep the surface's colours exact for the OR composite.
            for (i64 x = 0; x < n; ++x) {
                // Coverage of about half or more sets the pixel to the full colour; there is no
                // blending.
                if (cov[x] >= 128) row[x] = c;
            }
            continue;
        }
        for (i64 x = 0; x < n; ++x) {
            const unsigned a = cov[x];
            if (a == 0) continue;
            // Blending would give the same colour here, as it would leave the old one at 0; both
            // ends skip the arithmetic.
            if (a == 255) {
                row[x] = c;
                continue;
            }
            const Color d = row[x];
            Color out = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const unsigned s = (c >> shift) & 0xFF;
                const unsigned t = (d >> shift) & 0xFF;
                // The weights a and 255 - a sum to 255, so a channel cannot exceed 255 and spill
                // into the next. Adding 127 rounds: white over black at a = 128 gives 32767 / 255
                // = 128.
                out |= ((s * a + t * (255 - a) + 127) / 255) << shift;
            }
            row[x] = out;
        }
    }
}

// The part of a sprite placed at (x, y) that lies on the canvas, in canvas coordinates.
bool Canvas::ClipSprite(int x, int y, const Bitmap& sprite, int& x0, int& y0, int& x1,
                        int& y1) const {
    // On false the corners may be unset or out of order, so callers must test the result before
    // using them.
    if (sprite.empty()) return false;
    x0 = std::max(x, 0);
    y0 = std::max(y, 0);
    // The sum is taken in 64 bits, since x plus the width can pass the range of int; after the cap
    // at the canvas size it fits again.
    x1 = static_cast<int>(std::min<i64>(i64{x} + sprite.width, image_.width));
    y1 = static_cast<int>(std::min<i64>(i64{y} + sprite.height, image_.height));
    return x0 < x1 && y0 < y1;
}

KARNEA_CANVAS_BODY void Canvas::DrawBody(int x, int y, const Bitmap& sprite) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!ClipSprite(x, y, sprite, x0, y0, x1, y1)) return;
    // The top byte plays no part in the comparison, but a pixel that is drawn is copied with it.
    const Color key = sprite.transparent_color & 0xFFFFFF;
    for (int cy = y0; cy < y1; ++cy) {
        const Color* src =
            &sprite.pixels[static_cast<std::size_t>(cy - y) * sprite.width + (x0 - x)];
        Color* dst = Row(cy) + x0;
        const int n = x1 - x0;
        if (!sprite.transparent) {
            // memmove rather than memcpy, so a source row that overlaps the destination row is
            // still well defined.
            std::memmove(dst, src, static_cast<std::size_t>(n) * sizeof(Color));
            continue;
        }
        for (int i = 0; i < n; ++i) {
            if ((src[i] & 0xFFFFFF) != key) dst[i] = src[i];
        }
    }
}

// Merges colour bits instead of replacing them: 0xFF0000 over 0x0000FF gives 0xFF00FF. Black adds
// nothing, so the sprite's transparency settings are not consulted.
KARNEA_CANVAS_BODY void Canvas::OrDrawBody(int x, int y, const Bitmap& sprite) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!ClipSprite(x, y, sprite, x0, y0, x1, y1)) return;
    for (int cy = y0; cy < y1; ++cy) {
        const Color* src =
            &sprite.pixels[static_cast<std::size_t>(cy - y) * sprite.width + (x0 - x)];
        Color* dst = Row(cy) + x0;
        const int n = x1 - x0;
        for (int i = 0; i < n; ++i) dst[i] |= src[i];
    }
}

// Merges the top left area both canvases share, bit by bit, as OrDrawBody does for a sprite.
KARNEA_CANVAS_BODY void Canvas::OrCopyBody(const Canvas& src) {
    const int w = std::min(width(), src.width());
    const int h = std::min(height(), src.height());
    if (w == image_.width && w == src.width()) {
        // Same row length: one flat loop over the whole surface.
        const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        Color* __restrict d = image_.pixels.data();
        const Color* __restrict s = src.image_.pixels.data();
        // OR with itself changes nothing, and the loop below must not run on one buffer, because
        // __restrict promises the compiler that the two do not overlap.
        if (d == s) return;
        for (std::size_t i = 0; i < n; ++i) d[i] |= s[i];
        return;
    }
    for (int y = 0; y < h; ++y) {
        Color* d = Row(y);
        const Color* s = src.image_.pixels.data() + static_cast<std::size_t>(y) * src.width();
        for (int x = 0; x < w; ++x) d[x] |= s[x];
    }
}

// Scales by picking the nearest source pixel, without blending. Destination pixels whose source
// falls outside `src` turn black rather than keeping their old colour.
KARNEA_CANVAS_BODY void Canvas::StretchCopyBody(int dx1, int dy1, int dx2, int dy2,
                                                const Bitmap& src, int sx1, int sy1, int sx2,
                                                int sy2) {
    // A box given right to left (or bottom to top) mirrors the copy on that axis; a box
    // mirrored on both sides copies straight.
    const bool flip_x = (dx2 < dx1) != (sx2 < sx1);
    const bool flip_y = (dy2 < dy1) != (sy2 < sy1);
    if (dx1 > dx2) std::swap(dx1, dx2);
    if (dy1 > dy2) std::swap(dy1, dy2);
    if (sx1 > sx2) std::swap(sx1, sx2);
    if (sy1 > sy2) std::swap(sy1, sy2);
    const i64 dw = i64{dx2} - dx1, dh = i64{dy2} - dy1;
    const i64 sw = i64{sx2} - sx1, sh = i64{sy2} - sy1;
    // An empty side has nothing to copy, and a zero destination size would be a division by zero
    // in source_index.
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
    // Clipping limits just the pixels visited. The scale still comes from the whole box, so a
    // picture partly off the canvas is not shifted or squeezed.
    const int x_begin = std::max(dx1, 0), x_end = std::min(dx2, image_.width);
    const int y_begin = std::max(dy1, 0), y_end = std::min(dy2, image_.height);
    if (x_begin >= x_end || y_begin >= y_end) return;

    // A copy from this canvas onto itself reads a snapshot of the source.
    const Bitmap* from = &src;
    // Without the copy, rows already written would be read again as source.
    if (&src == &image_) {
        stretch_source_ = image_;
        from = &stretch_source_;
    }
    // Each destination pixel samples the source at the matching pixel centre.
    const auto source_index = [](i64 k, i64 dn, i64 sn, bool flip) -> i64 {
        constexpr i64 kExact = i64{1} << 30;  // (2k + 1) sn stays within 64 bits
        // Mirrors the position within the destination: of 4 pixels, 0 becomes 3 and 1 becomes 2.
        if (flip) k = dn - 1 - k;
        // Stretching 2 source pixels over 4 gives indexes 0, 0, 1, 1; shrinking 4 to 2 picks 1 and
        // 3.
        if (dn < kExact && sn < kExact) return (2 * k + 1) * sn / (2 * dn);
        return static_cast<i64>((2.0L * k + 1) * sn / (2.0L * dn));
    };
    stretch_columns_.resize(static_cast<std::size_t>(x_end - x_begin));
    for (int x = x_begin; x < x_end; ++x) {
        const i64 s = sx1 + source_index(i64{x} - dx1, dw, sw, flip_x);
        // The column mapping is the same on every row, so it is worked out once; -1 marks a column
        // outside the source.
        stretch_columns_[x - x_begin] = (s >= 0 && s < from->width) ? static_cast<int>(s) : -1;
    }
    for (int y = y_begin; y < y_end; ++y) {
        Color* dst = Row(y);
        const i64 sy = sy1 + source_index(i64{y} - dy1, dh, sh, flip_y);
        if (sy < 0 || sy >= from->height) {
            std::fill(dst + x_begin, dst + x_end, Color{0});
            continue;
        }
        const Color* srow = from->pixels.data() + static_cast<std::size_t>(sy) * from->width;
        for (int x = x_begin; x < x_end; ++x) {
            const int s = stretch_columns_[x - x_begin];
            dst[x] = s >= 0 ? srow[s] : Color{0};
        }
    }
}

// Must run before the drawing, since the journal saves the pixels still on the canvas. Takes
// corners in either order and ignores an area wholly off the canvas.
void Canvas::Wrote(i64 x1, i64 y1, i64 x2, i64 y2) {
    if (track_ == nullptr) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max<i64>(x1, 0);
    y1 = std::max<i64>(y1, 0);
    x2 = std::min<i64>(x2, image_.width);
    y2 = std::min<i64>(y2, image_.height);
    if (x1 >= x2 || y1 >= y2) return;
    const PixelBox box{static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                       static_cast<int>(y2)};
    track_->Add(box);
    // The journal works only along with a tracker: without one the method has already returned.
    if (journal_ == nullptr) return;
    // Boxes and pixels are appended in the same order, row by row. PutBack finds a box's pixels by
    // its size alone, so both lists must grow together.
    journal_->boxes_.push_back(box);
    for (int y = box.y1; y < box.y2; ++y) {
        const Color* row = Row(y);
        journal_->pixels_.insert(journal_->pixels_.end(), row + box.x1, row + box.x2);
    }
}

// Restores the saved pixels without emptying the journal. The boxes are not clipped again, so `b`
// must still have the size it had when they were recorded.
void CanvasJournal::PutBack(Bitmap& b) const {
    std::size_t end = pixels_.size();
    // Newest first, so the oldest copy wins where boxes overlap: a pixel going 0, 5, 7 was saved
    // as 0 and then 5, and comes back as 5 and then 0.
    for (auto box = boxes_.rbegin(); box != boxes_.rend(); ++box) {
        const auto w = static_cast<std::size_t>(box->x2 - box->x1);
        // Stepping back by the box's area lands on its first saved pixel.
        end -= w * static_cast<std::size_t>(box->y2 - box->y1);
        const Color* from = pixels_.data() + end;
        for (int y = box->y1; y < box->y2; ++y, from += w) {
            std::copy_n(from, w, b.pixels.data() + static_cast<std::size_t>(y) * b.width + box->x1);
        }
    }
}

// The operations, each on the active path, each telling a tracker where it may write: a pen's
// outline reaches up to its width beyond the box or the line it follows.
void Canvas::FillRect(int x1, int y1, int x2, int y2) {
    if (brush_.style == BrushStyle::kSolid) Wrote(x1, y1, x2, y2);
    canvas_paths::Run<&Canvas::FillRectBody>(*this, x1, y1, x2, y2);
}

void Canvas::FillBoxes(const ColourBox* boxes, int count) {
    // Without a tracker the loop ends at once. With one, all boxes are recorded before the first
    // is drawn, so overlapping ones save the same earlier pixels.
    for (int i = 0; i < count && track_ != nullptr; ++i) {
        Wrote(boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2);
    }
    canvas_paths::Run<&Canvas::FillBoxesBody>(*this, boxes, count);
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    // Wider than the outline needs, which is safe for a tracker: a pen of 3 reaches 1 pixel
    // outside the box, while 4 are reported.
    const i64 reach = i64{std::max(pen_.width, 1)} + 1;
    Wrote(std::min(x1, x2) - reach, std::min(y1, y2) - reach, std::max(x1, x2) + reach,
          std::max(y1, y2) + reach);
    canvas_paths::Run<&Canvas::RectangleBody>(*this, x1, y1, x2, y2);
}

void Canvas::TextOut(int x, int y, std::string_view utf8) {
    std::string shown;
    // The tracked area and the drawing both use the translated text; `shown` has to outlive the
    // call to Run because utf8 points into it.
    if (translated_ && translator_ != nullptr && translator_->Translate(utf8, shown)) utf8 = shown;
    if (track_ != nullptr && fonts_ != nullptr) {
        // The cell (filled under a solid brush) and every glyph's own box, placed as drawn.
        i64 x1 = x, y1 = y, x2 = x, y2 = y;
        if (brush_.style == BrushStyle::kSolid) {
            x2 = i64{x} + TextWidth(utf8);
            y2 = i64{y} + TextHeight();
        }
        // Follows the same pen steps as TextOutBody. A change to glyph placement there must be
        // made here too, or pixels would be drawn outside the recorded area.
        i64 pen_x = x;
        for (std::size_t pos = 0; pos < utf8.size();) {
            const GlyphImage* g = fonts_->Glyph(font_, NextCodePoint(utf8, pos));
            const i64 gx = pen_x + g->left;
            const i64 gy = i64{y} + g->top;
            // A glyph without pixels, such as a space, moves the pen but does not widen the area.
            if (g->width > 0 && g->height > 0) {
                x1 = std::min(x1, gx);
                y1 = std::min(y1, gy);
                x2 = std::max(x2, gx + g->width);
                y2 = std::max(y2, gy + g->height);
            }
            pen_x += g->advance;
        }
        Wrote(x1, y1, x2, y2);
    }
    canvas_paths::Run<&Canvas::TextOutBody>(*this, x, y, utf8);
}

void Canvas::Draw(int x, int y, const Bitmap& sprite) {
    // Reports the sprite's whole rectangle, including pixels that its transparent colour will
    // skip.
    Wrote(x, y, i64{x} + sprite.width, i64{y} + sprite.height);
    canvas_paths::Run<&Canvas::DrawBody>(*this, x, y, sprite);
}

void Canvas::OrDraw(int x, int y, const Bitmap& sprite) {
    Wrote(x, y, i64{x} + sprite.width, i64{y} + sprite.height);
    canvas_paths::Run<&Canvas::OrDrawBody>(*this, x, y, sprite);
}

void Canvas::OrCopy(const Canvas& src) {
    // The source's size may exceed this canvas; Wrote clips it to the shared area that OrCopyBody
    // changes.
    Wrote(0, 0, src.width(), src.height());
    canvas_paths::Run<&Canvas::OrCopyBody>(*this, src);
}

void Canvas::StretchCopy(int dx1, int dy1, int dx2, int dy2, const Bitmap& src, int sx1, int sy1,
                         int sx2, int sy2) {
    // The corners go in as given, mirrored or not, since Wrote sorts them. The full box is
    // reported because parts without source pixels are written too, in black.
    Wrote(dx1, dy1, dx2, dy2);
    canvas_paths::Run<&Canvas::StretchCopyBody>(*this, dx1, dy1, dx2, dy2, src, sx1, sy1, sx2, sy2);
}

}  // namespace karnea
