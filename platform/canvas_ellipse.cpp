// canvas_ellipse.cpp -- ellipses: pellets from a compile-time table, other sizes from kept
// row spans, the largest worked out row by row.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/canvas.hpp"
#include "platform/canvas_paths.hpp"
#include "platform/canvas_raster.hpp"
#include "platform/shape_ring.hpp"

namespace karnea {

using namespace raster;

namespace {

// An axis-aligned ellipse in doubled coordinates, centre (cx, cy), semi-axes a and b.
class DoubledEllipse {
public:
    DoubledEllipse(i64 cx, i64 cy, i64 a, i64 b)
        : cx_(cx),
          cy_(cy),
          a_(a),
          b_(b),
          exact_(a > 0 && b > 0 && a < kExact / b),
          a2_(exact_ ? a * a : 0),
          b2_(exact_ ? b * b : 0),
          inv_b_(b > 0 ? 1.0 / static_cast<double>(b) : 0.0) {}

    i64 cx() const { return cx_; }
    i64 cy() const { return cy_; }
    i64 b() const { return b_; }
    // Largest |X - cx| of a point inside on the rows Y = cy +- dy (dy >= 0), or -1 when
    // they miss it.
    i64 HalfWidth(i64 dy) const {
        if (a_ <= 0 || b_ <= 0 || dy > b_) return -1;
        if (!exact_) {
            const double t = static_cast<double>(dy) * inv_b_;
            return static_cast<i64>(std::floor(static_cast<double>(a_) * std::sqrt(1.0 - t * t)));
        }
        // The largest s with s^2 b^2 <= a^2 (b^2 - dy^2): a floating estimate, made exact.
        const i64 rhs = a2_ * (b2_ - dy * dy);
        auto s = static_cast<i64>(std::sqrt(static_cast<double>(rhs)) * inv_b_);
        while (s > 0 && s * s * b2_ > rhs) --s;
        while ((s + 1) * (s + 1) * b2_ <= rhs) ++s;
        return s;
    }
    // The same for a dy beyond the one that gave `previous`: the half-width only shrinks
    // away from the centre, so on the small ellipses that are drawn by the thousand,
    // counting down from the last value is cheaper than a square root.
    i64 HalfWidthAfter(i64 dy, i64 previous) const {
        if (!exact_ || a_ > kWalkLimit) return HalfWidth(dy);
        if (previous < 0 || dy > b_) return -1;
        const i64 rhs = a2_ * (b2_ - dy * dy);
        i64 s = previous;
        while (s > 0 && s * s * b2_ > rhs) --s;
        return s;
    }

private:
    // Below this a * b, every product above fits in 64 bits.
    static constexpr i64 kExact = i64{1} << 30;
    static constexpr i64 kWalkLimit = 256;
    i64 cx_, cy_, a_, b_;
    bool exact_;
    i64 a2_, b2_;
    double inv_b_;
};

// Ellipses in boxes up to 8 x 8 drawn with a one-pixel pen: the pellets and sparks, by the
// thousand a frame. Their rows come from a table made at compile time, by the same rule as
// every other ellipse: the pen over [ol, or], the brush over [il, ir] (none when il > ir),
// relative to the box's corner; `inside` has bit i set for pixel ol + i under the brush.
struct TinyRow {
    std::int8_t ol, orr, il, ir;
    std::uint8_t inside;
};
struct TinyEllipse {
    TinyRow rows[8];
};
constexpr int kTinySide = 8;

// Largest s >= 0 with s^2 b^2 <= a^2 (b^2 - dy^2), or -1 when the row misses the ellipse.
constexpr int TinyHalfWidth(int a, int b, int dy) {
    if (a <= 0 || b <= 0 || dy > b) return -1;
    int s = 0;
    while ((s + 1) * (s + 1) * b * b <= a * a * (b * b - dy * dy)) ++s;
    return s;
}

constexpr std::array<TinyEllipse, kTinySide * kTinySide> MakeTinyEllipses() {
    std::array<TinyEllipse, kTinySide * kTinySide> table{};
    for (int bw = 1; bw <= kTinySide; ++bw) {
        for (int bh = 1; bh <= kTinySide; ++bh) {
            TinyEllipse& t = table[static_cast<std::size_t>((bw - 1) * kTinySide + bh - 1)];
            for (int y = 0; y < bh; ++y) {
                const int dy = 2 * y + 1 > bh ? 2 * y + 1 - bh : bh - 2 * y - 1;
                const int ho = TinyHalfWidth(bw, bh, dy);
                const int hi = TinyHalfWidth(bw - 2, bh - 2, dy);
                TinyRow& r = t.rows[y];
                r.ol = static_cast<std::int8_t>((bw - ho) >> 1);
                r.orr = static_cast<std::int8_t>((bw + ho - 1) >> 1);
                r.il = static_cast<std::int8_t>(hi >= 0 ? (bw - hi) >> 1 : 1);
                r.ir = static_cast<std::int8_t>(hi >= 0 ? (bw + hi - 1) >> 1 : 0);
                unsigned inside = 0;
                for (int x = r.il; x <= r.ir; ++x) inside |= 1u << (x - r.ol);
                r.inside = static_cast<std::uint8_t>(inside);
            }
        }
    }
    return table;
}
constexpr std::array<TinyEllipse, kTinySide* kTinySide> kTinyEllipses = MakeTinyEllipses();

// Lane masks of four pixels by their four bits.
constexpr Color kOn = 0xFFFFFFFFu;
constexpr std::array<Color4, 16> kFourMasks = {{
    {0, 0, 0, 0},
    {kOn, 0, 0, 0},
    {0, kOn, 0, 0},
    {kOn, kOn, 0, 0},
    {0, 0, kOn, 0},
    {kOn, 0, kOn, 0},
    {0, kOn, kOn, 0},
    {kOn, kOn, kOn, 0},
    {0, 0, 0, kOn},
    {kOn, 0, 0, kOn},
    {0, kOn, 0, kOn},
    {kOn, kOn, 0, kOn},
    {0, 0, kOn, kOn},
    {kOn, 0, kOn, kOn},
    {0, kOn, kOn, kOn},
    {kOn, kOn, kOn, kOn},
}};

// The row spans of an ellipse depend only on its box size and pen width, not on where it
// lies: they are worked out once per shape and kept, for the bullets and sparks drawn by the
// thousand. Spans are relative to the box's left edge, one row pair k per ring row: the pen
// over [ol, or] and the brush over [il, ir] (none when il > ir).
class EllipseShapes {
public:
    static constexpr i64 kMaxSide = 1024;
    static constexpr i64 kMaxPen = 16;
    enum Field { kOl, kOr, kIl, kIr, kFields };
    using Ring = ShapeRing<kFields, 1 << 14, 8>;

    static bool Fits(i64 bw, i64 bh, i64 pw) {
        return bw <= kMaxSide && bh <= kMaxSide && pw <= kMaxPen;
    }
    // The shape of a box bw x bh (both >= 1) drawn with pen width pw, for one that Fits.
    Ring::Shape Get(i64 bw, i64 bh, i64 pw) {
        const auto key =
            static_cast<std::int32_t>(((bw - 1) * kMaxSide + (bh - 1)) * kMaxPen + (pw - 1));
        const auto max_rows = static_cast<std::int32_t>((bh - 1 + pw) / 2 + 1);
        return ring_.Get(key, max_rows, [bw, bh, pw](Ring::Header& h, std::int16_t* rows) {
            Make(bw, bh, pw, h, rows);
        });
    }

private:
    static void Make(i64 bw, i64 bh, i64 pw, Ring::Header& h, std::int16_t* rows);
    Ring ring_;
};

void EllipseShapes::Make(i64 bw, i64 bh, i64 pw, Ring::Header& h, std::int16_t* rows) {
    // The box placed at (0, 0): the same half-widths as Canvas::Ellipse walks, from the
    // middle row pair outward.
    const DoubledEllipse outer{bw, bh, bw - 1 + pw, bh - 1 + pw};
    const DoubledEllipse inner{bw, bh, bw - 1 - pw, bh - 1 - pw};
    const i64 dy0 = (bh & 1) ? 0 : 1;
    const i64 k_last = outer.b() < dy0 ? -1 : (outer.b() - dy0) / 2;
    h.rows = 0;
    i64 ho = -1, hi = -1;
    for (i64 k = 0; k <= k_last; ++k) {
        const i64 dy = dy0 + 2 * k;
        ho = k == 0 ? outer.HalfWidth(dy) : outer.HalfWidthAfter(dy, ho);
        hi = k == 0 ? inner.HalfWidth(dy) : inner.HalfWidthAfter(dy, hi);
        if (ho < 0) break;
        const auto [ol, orr] = PixelsInDoubled(bw - ho, bw + ho);
        const auto [il, ir] =
            hi >= 0 ? PixelsInDoubled(bw - hi, bw + hi) : std::pair<i64, i64>{1, 0};
        std::int16_t* row = rows + kFields * k;
        row[kOl] = static_cast<std::int16_t>(ol);
        row[kOr] = static_cast<std::int16_t>(orr);
        row[kIl] = static_cast<std::int16_t>(il);
        row[kIr] = static_cast<std::int16_t>(ir);
        h.rows = static_cast<std::int16_t>(k + 1);
    }
}

EllipseShapes& ThreadEllipseShapes() { return ThreadShapes<EllipseShapes>(); }

}  // namespace

KARNEA_CANVAS_BODY void Canvas::EllipseBody(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // The commonest by far: a pellet or spark wholly on the canvas.
    if (pen_.width <= 1 && x1 >= 0 && y1 >= 0 && x2 <= image_.width && y2 <= image_.height &&
        x2 - x1 - 1 < kTinySide && y2 - y1 - 1 < kTinySide && x1 != x2 && y1 != y2) {
        DrawTinyEllipse(x1, y1, x2 - x1, y2 - y1);
        return;
    }
    EllipseAnySize(x1, y1, x2, y2);
}

// x1 <= x2, y1 <= y2.
KARNEA_CANVAS_BODY void Canvas::EllipseAnySize(int x1, int y1, int x2, int y2) {
    if (x1 == x2 || y1 == y2 || image_.width == 0 || image_.height == 0) return;
    // The pen is centred on the ellipse through the centres of the box's border pixels
    // (doubled semi-axes w - 1 and h - 1); the brush fills what lies inside the pen's band.
    const i64 bw = i64{x2} - x1;
    const i64 bh = i64{y2} - y1;
    const i64 pw = std::max(pen_.width, 1);
    // Rows come in mirrored pairs at doubled distance dy = dy0 + 2k above and below the
    // centre, walked outward from it; an odd box height has one middle row (dy = 0).
    const i64 cy = i64{y1} + y2;
    const i64 outer_b = bh - 1 + pw;
    const i64 dy0 = (cy & 1) ? 0 : 1;
    if (outer_b < dy0) return;
    const i64 k_last = (outer_b - dy0) / 2;
    const i64 mid_up = (cy - dy0 - 1) / 2;  // row of k = 0 above (or at) the centre
    const i64 mid_down = cy - 1 - mid_up;   // its mirror
    const bool fill = brush_.style == BrushStyle::kSolid;
    if (EllipseShapes::Fits(bw, bh, pw)) {
        const EllipseShapes::Ring::Shape s = ThreadEllipseShapes().Get(bw, bh, pw);
        const i64 rows = std::min<i64>(k_last + 1, s.header.rows);
        // Most shapes lie wholly on the canvas: their rows need no clipping.
        const i64 reach = (pw + 1) / 2;  // how far the pen's band can pass the box
        if (mid_up - (rows - 1) >= 0 && mid_down + (rows - 1) < image_.height && x1 - reach >= 0 &&
            x2 + reach <= image_.width) {
            const int w = image_.width;
            Color* up = Row(static_cast<int>(mid_up)) + x1;
            Color* down = Row(static_cast<int>(mid_down)) + x1;
            const Color pen = pen_.color, brush = brush_.color;
            const bool solid = fill && brush == pen;  // pen and brush make one span
            const std::int16_t* span = s.rows;
            for (i64 k = 0; k < rows; ++k, up -= w, down += w, span += EllipseShapes::kFields) {
                const i64 ol = span[EllipseShapes::kOl], orr = span[EllipseShapes::kOr];
                const i64 il = span[EllipseShapes::kIl], ir = span[EllipseShapes::kIr];
                const bool mirrored = dy0 + 2 * k != 0;
                if (il > ir || solid) {
                    FillSpan(up + ol, orr - ol + 1, pen);
                    if (mirrored) FillSpan(down + ol, orr - ol + 1, pen);
                    continue;
                }
                FillSpan(up + ol, il - ol, pen);
                FillSpan(up + ir + 1, orr - ir, pen);
                if (fill) FillSpan(up + il, ir - il + 1, brush);
                if (!mirrored) continue;
                FillSpan(down + ol, il - ol, pen);
                FillSpan(down + ir + 1, orr - ir, pen);
                if (fill) FillSpan(down + il, ir - il + 1, brush);
            }
            return;
        }
    }
    // Only the pairs with a row on the canvas: those of the upper rows and those of the
    // lower rows are two ranges of k that overlap whenever both are non-empty.
    const i64 h = image_.height;
    const i64 up_first = std::max<i64>(0, mid_up - (h - 1)), up_end = std::min(k_last, mid_up);
    const i64 down_first = std::max<i64>(0, -mid_down);
    const i64 down_end = std::min(k_last, h - 1 - mid_down);
    const bool up = up_first <= up_end, down = down_first <= down_end;
    if (!up && !down) return;
    const i64 k_first = !up ? down_first : !down ? up_first : std::min(up_first, down_first);
    const i64 k_end = !up ? down_end : !down ? up_end : std::max(up_end, down_end);
    if (EllipseShapes::Fits(bw, bh, pw)) {
        const EllipseShapes::Ring::Shape s = ThreadEllipseShapes().Get(bw, bh, pw);
        const i64 end = std::min<i64>(k_end, s.header.rows - 1);
        for (i64 k = k_first; k <= end; ++k) {
            const std::int16_t* span = s.rows + EllipseShapes::kFields * k;
            const i64 il = x1 + span[EllipseShapes::kIl], ir = x1 + span[EllipseShapes::kIr];
            const i64 ol = x1 + span[EllipseShapes::kOl], orr = x1 + span[EllipseShapes::kOr];
            EllipseRow(mid_up - k, ol, orr, il, ir, fill);
            if (dy0 + 2 * k != 0) EllipseRow(mid_down + k, ol, orr, il, ir, fill);
        }
        return;
    }
    const DoubledEllipse outer{i64{x1} + x2, cy, bw - 1 + pw, outer_b};
    const DoubledEllipse inner{outer.cx(), cy, bw - 1 - pw, bh - 1 - pw};
    i64 ho = -1, hi = -1;
    for (i64 k = k_first; k <= k_end; ++k) {
        const i64 dy = dy0 + 2 * k;
        ho = k == k_first ? outer.HalfWidth(dy) : outer.HalfWidthAfter(dy, ho);
        hi = k == k_first ? inner.HalfWidth(dy) : inner.HalfWidthAfter(dy, hi);
        if (ho < 0) break;
        const auto [ol, orr] = PixelsInDoubled(outer.cx() - ho, outer.cx() + ho);
        const auto [il, ir] =
            hi >= 0 ? PixelsInDoubled(inner.cx() - hi, inner.cx() + hi) : std::pair<i64, i64>{1, 0};
        EllipseRow(mid_up - k, ol, orr, il, ir, fill);
        if (dy != 0) EllipseRow(mid_down + k, ol, orr, il, ir, fill);  // else its own mirror
    }
}

// A tiny ellipse wholly on the canvas, from the table. With a solid brush a row is one span
// of pen and brush pixels, written by two overlapping stores of its first and last four.
KARNEA_CANVAS_BODY void Canvas::DrawTinyEllipse(int x1, int y1, int bw, int bh) {
    const TinyEllipse& t = kTinyEllipses[static_cast<std::size_t>((bw - 1) * kTinySide + bh - 1)];
    const Color pen = pen_.color, brush = brush_.color;
    const Color4 pen4 = {pen, pen, pen, pen};
    const Color4 brush4 = {brush, brush, brush, brush};
    const int width = image_.width;
    Color* row = Row(y1) + x1;
    if (brush_.style != BrushStyle::kSolid) {  // a ring: the inside stays as it is
        for (int y = 0; y < bh; ++y, row += width) {
            const TinyRow& r = t.rows[y];
            if (r.il > r.ir) {
                FillSpan(row + r.ol, r.orr - r.ol + 1, pen);
                continue;
            }
            FillSpan(row + r.ol, r.il - r.ol, pen);
            FillSpan(row + r.ir + 1, r.orr - r.ir, pen);
        }
        return;
    }
    for (int y = 0; y < bh; ++y, row += width) {
        const TinyRow& r = t.rows[y];
        const int n = r.orr - r.ol + 1;
        Color* p = row + r.ol;
        if (n >= 4) {
            const Color4 head_mask = kFourMasks[r.inside & 15u];
            const Color4 tail_mask = kFourMasks[(r.inside >> (n - 4)) & 15u];
            const Color4 head = (brush4 & head_mask) | (pen4 & ~head_mask);
            const Color4 tail = (brush4 & tail_mask) | (pen4 & ~tail_mask);
            std::memcpy(p, &head, sizeof head);
            std::memcpy(p + n - 4, &tail, sizeof tail);
            continue;
        }
        for (int i = 0; i < n; ++i) p[i] = (r.inside >> i & 1u) != 0 ? brush : pen;
    }
}

// One row of an ellipse: pen over [ol, or], brush over [il, ir] inside it (none if il > ir).
KARNEA_CANVAS_BODY void Canvas::EllipseRow(i64 y, i64 ol, i64 orr, i64 il, i64 ir, bool fill) {
    if (y < 0 || y >= image_.height) return;
    const i64 w = image_.width;
    Color* row = Row(static_cast<int>(y));
    const auto put = [row, w](i64 a, i64 b, Color c) {  // [a, b] clipped
        a = std::max<i64>(a, 0);
        b = std::min<i64>(b, w - 1);
        if (a <= b) FillSpan(row + a, b - a + 1, c);
    };
    if (il > ir) {
        put(ol, orr, pen_.color);
        return;
    }
    put(ol, il - 1, pen_.color);
    if (fill) put(il, ir, brush_.color);
    put(ir + 1, orr, pen_.color);
}

// The operations, each on the active path.
void Canvas::Ellipse(int x1, int y1, int x2, int y2) {
    const i64 reach = i64{std::max(pen_.width, 1)} + 1;
    Wrote(std::min(x1, x2) - reach, std::min(y1, y2) - reach, std::max(x1, x2) + reach,
          std::max(y1, y2) + reach);
    canvas_paths::Run<&Canvas::EllipseBody>(*this, x1, y1, x2, y2);
}

}  // namespace karnea
