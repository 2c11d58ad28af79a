// canvas.cpp -- span-based rasterising of boxes, ellipses, lines, text and sprite copies.
#include "platform/canvas.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/font.hpp"
#include "platform/shape_ring.hpp"

namespace karnea {
namespace {

using i64 = std::int64_t;

i64 FloorDiv(i64 a, i64 b) {
    i64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Four and eight pixels of one colour, stored unaligned (memcpy) in one go.
using Color4 = Color __attribute__((vector_size(16)));
using Color8 = Color __attribute__((vector_size(32)));

// Fills [p, p + n). Spans of shapes are mostly a few pixels long: they are covered by two
// stores that overlap in the middle, so a span costs no loop and one size test or two.
inline void FillSpan(Color* p, i64 n, Color c) {
    if (n < 4) {
        if (n <= 0) return;
        p[0] = c;          // n = 1, 2, 3: the first, the middle and the last pixel
        p[n >> 1] = c;
        p[n - 1] = c;
        return;
    }
    if (n <= 8) {
        const Color4 v = {c, c, c, c};
        std::memcpy(p, &v, sizeof v);
        std::memcpy(p + n - 4, &v, sizeof v);
        return;
    }
    const Color8 v = {c, c, c, c, c, c, c, c};
    if (n <= 16) {
        std::memcpy(p, &v, sizeof v);
        std::memcpy(p + n - 8, &v, sizeof v);
        return;
    }
    Color* const last = p + n - 8;
    for (; p < last; p += 8) std::memcpy(p, &v, sizeof v);
    std::memcpy(last, &v, sizeof v);
}

// Largest r with r * r <= n, for n >= 0.
i64 ISqrt(i64 n) {
    if (n <= 0) return 0;
    auto r = static_cast<i64>(std::sqrt(static_cast<double>(n)));
    while (r * r > n) --r;
    while ((r + 1) * (r + 1) <= n) ++r;
    return r;
}

// Shapes are rasterised in doubled coordinates, where pixel (x, y) has its centre at
// (2x + 1, 2y + 1): every centre, radius and bound below is then an integer.
// First and last pixel index whose doubled centre lies in [lo, hi].
// (Right shifts of negative values floor, as C++20 defines them.)
std::pair<i64, i64> PixelsInDoubled(i64 lo, i64 hi) {
    return {lo >> 1, (hi - 1) >> 1};
}

// Half-chords of the small disks that cap wide lines: kDiskHalf.at[r][e] = isqrt(r^2 - e^2).
constexpr int kDiskTableRadius = 32;
struct DiskTable {
    std::uint8_t at[kDiskTableRadius + 1][kDiskTableRadius + 1];
};
constexpr DiskTable MakeDiskTable() {
    DiskTable t{};
    for (int r = 0; r <= kDiskTableRadius; ++r) {
        for (int e = 0; e <= r; ++e) {
            int s = 0;
            while ((s + 1) * (s + 1) <= r * r - e * e) ++s;
            t.at[r][e] = static_cast<std::uint8_t>(s);
        }
    }
    return t;
}
constexpr DiskTable kDiskHalf = MakeDiskTable();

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
constexpr std::array<TinyEllipse, kTinySide * kTinySide> kTinyEllipses = MakeTinyEllipses();

// Lane masks of four pixels by their four bits.
constexpr Color kOn = 0xFFFFFFFFu;
constexpr std::array<Color4, 16> kFourMasks = {{
    {0, 0, 0, 0},       {kOn, 0, 0, 0},       {0, kOn, 0, 0},       {kOn, kOn, 0, 0},
    {0, 0, kOn, 0},     {kOn, 0, kOn, 0},     {0, kOn, kOn, 0},     {kOn, kOn, kOn, 0},
    {0, 0, 0, kOn},     {kOn, 0, 0, kOn},     {0, kOn, 0, kOn},     {kOn, kOn, 0, kOn},
    {0, 0, kOn, kOn},   {kOn, 0, kOn, kOn},   {0, kOn, kOn, kOn},   {kOn, kOn, kOn, kOn},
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
        const auto key = static_cast<std::int32_t>(((bw - 1) * kMaxSide + (bh - 1)) * kMaxPen +
                                                   (pw - 1));
        const auto max_rows = static_cast<std::int32_t>((bh - 1 + pw) / 2 + 1);
        return ring_.Get(key, max_rows, [bw, bh, pw](Ring::Header& h, std::int16_t* rows) {
            Make(bw, bh, pw, h, rows);
        });
    }

private:
    static void Make(i64 bw, i64 bh, i64 pw, Ring::Header& h, std::int16_t* rows);
    Ring ring_;
};

// floor(n / d), d > 0, for n = n0, n0 + delta, n0 + 2 delta ...: quotient and remainder are
// carried from one row to the next, so a row of a wide line costs no division.
class FloorWalk {
public:
    FloorWalk(i64 n0, i64 delta, i64 d)
        : q_(FloorDiv(n0, d)),
          r_(n0 - q_ * d),
          dq_(FloorDiv(delta, d)),
          dr_(delta - dq_ * d),
          d_(d) {}
    i64 value() const { return q_; }
    // Without a branch: the carry is taken about every other row, past any prediction.
    void Step() {
        r_ += dr_;
        const i64 carry = r_ >= d_ ? 1 : 0;
        q_ += dq_ + carry;
        r_ -= d_ & -carry;
    }

private:
    i64 q_, r_, dq_, dr_, d_;
};

// The u with lo <= k u <= hi, where lo and hi both move by delta from one row to the next.
class RowBound {
public:
    RowBound(i64 k, i64 lo, i64 hi, i64 delta)
        : k_(k),
          lo_(lo),
          hi_(hi),
          delta_(delta),
          neg_min_(k > 0 ? -lo : hi, k > 0 ? -delta : delta, k != 0 ? std::abs(k) : 1),
          max_(k > 0 ? hi : -lo, k > 0 ? delta : -delta, k != 0 ? std::abs(k) : 1) {}

    void Apply(i64& umin, i64& umax) const {
        if (k_ == 0) {
            if (lo_ > 0 || hi_ < 0) umin = 1, umax = 0;
            return;
        }
        umin = std::max(umin, -neg_min_.value());
        umax = std::min(umax, max_.value());
    }
    // The range itself, for k != 0.
    std::pair<i64, i64> Range() const { return {-neg_min_.value(), max_.value()}; }
    void Step() {
        lo_ += delta_;
        hi_ += delta_;
        neg_min_.Step();
        max_.Step();
    }

private:
    i64 k_, lo_, hi_, delta_;
    FloorWalk neg_min_;  // -ceil(lo / k)
    FloorWalk max_;      // floor(hi / k)
};

// Clips the segment to the box [lo, hi] on both axes (Liang-Barsky); false when it misses.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double lo_x, double lo_y,
                 double hi_x, double hi_y) {
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - lo_x, hi_x - x0, y0 - lo_y, hi_y - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    if (t0 > t1) return false;
    const double sx = x0;
    const double sy = y0;
    x0 = sx + t0 * dx;
    y0 = sy + t0 * dy;
    x1 = sx + t1 * dx;
    y1 = sy + t1 * dy;
    return true;
}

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

// Each thread keeps its own shapes (they are made on first use and never change meaning).
// The pointer is constant-initialised, so reaching it costs no guard on each call; the
// holder that frees the shapes at thread exit is set up once.
template <class Shapes>
Shapes& ThreadShapes() {
    thread_local Shapes* shapes = nullptr;
    if (shapes == nullptr) {
        thread_local std::unique_ptr<Shapes> holder = std::make_unique<Shapes>();
        shapes = holder.get();
    }
    return *shapes;
}

EllipseShapes& ThreadEllipseShapes() { return ThreadShapes<EllipseShapes>(); }

}  // namespace

int PointsToPixels(int points) {
    // MulDiv(points, 96, 72): rounds half away from zero.
    const i64 scaled = static_cast<i64>(points) * 96;
    const i64 px = scaled >= 0 ? (scaled + 36) / 72 : -((-scaled + 36) / 72);
    return static_cast<int>(px);
}

void Canvas::Resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    Bitmap next;
    next.Resize(width, height, 0);
    const int keep_w = std::min(width, image_.width);
    const int keep_h = std::min(height, image_.height);
    for (int y = 0; y < keep_h; ++y) {
        std::memcpy(&next.pixels[static_cast<std::size_t>(y) * width],
                    &image_.pixels[static_cast<std::size_t>(y) * image_.width],
                    static_cast<std::size_t>(keep_w) * sizeof(Color));
    }
    image_.width = width;
    image_.height = height;
    image_.pixels = std::move(next.pixels);
}

Color* Canvas::Row(int y) {
    return image_.pixels.data() + static_cast<std::size_t>(y) * image_.width;
}

void Canvas::Box(i64 x1, i64 y1, i64 x2, i64 y2, Color c) {
    x1 = std::max<i64>(x1, 0);
    y1 = std::max<i64>(y1, 0);
    x2 = std::min<i64>(x2, image_.width);
    y2 = std::min<i64>(y2, image_.height);
    if (x1 >= x2 || y1 >= y2) return;
    if (x2 - x1 == image_.width) {  // whole rows: one run through memory
        std::fill(Row(static_cast<int>(y1)), Row(static_cast<int>(y2 - 1)) + image_.width, c);
        return;
    }
    for (i64 y = y1; y < y2; ++y) FillSpan(Row(static_cast<int>(y)) + x1, x2 - x1, c);
}

void Canvas::FillRect(int x1, int y1, int x2, int y2) {
    if (brush_.style == BrushStyle::kClear) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    Box(x1, y1, x2, y2, brush_.color);
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x1 == x2 || y1 == y2) return;
    if (brush_.style == BrushStyle::kSolid) Box(x1, y1, x2, y2, brush_.color);
    // The outline runs through the centres of the box's border pixels; a pen of width w
    // covers w pixels across it, the extra one of an even width on the outer side (as on
    // an ellipse).
    const i64 w = std::max(pen_.width, 1);
    const i64 out = w / 2;
    const i64 in = 1 + (w - 1) / 2;
    const i64 ox1 = x1 - out, oy1 = y1 - out, ox2 = x2 + out, oy2 = y2 + out;
    const i64 ix1 = x1 + in, iy1 = y1 + in, ix2 = x2 - in, iy2 = y2 - in;
    const Color c = pen_.color;
    if (ix1 >= ix2 || iy1 >= iy2) {
        Box(ox1, oy1, ox2, oy2, c);
        return;
    }
    Box(ox1, oy1, ox2, iy1, c);
    Box(ox1, iy2, ox2, oy2, c);
    Box(ox1, iy1, ix1, iy2, c);
    Box(ix2, iy1, ox2, iy2, c);
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2) {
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
void Canvas::EllipseAnySize(int x1, int y1, int x2, int y2) {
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
        if (mid_up - (rows - 1) >= 0 && mid_down + (rows - 1) < image_.height &&
            x1 - reach >= 0 && x2 + reach <= image_.width) {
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
void Canvas::DrawTinyEllipse(int x1, int y1, int bw, int bh) {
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
void Canvas::EllipseRow(i64 y, i64 ol, i64 orr, i64 il, i64 ir, bool fill) {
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

void Canvas::LineTo(int x, int y) {
    i64 ax = cur_x_, ay = cur_y_, bx = x, by = y;
    cur_x_ = x;
    cur_y_ = y;
    if (image_.width == 0 || image_.height == 0) return;
    constexpr int kMaxWidth = 4096;
    const int w = std::min(pen_.width, kMaxWidth);
    if (!ClipFarEnds(ax, ay, bx, by, w + 2)) return;
    if (w <= 1) {
        ThinLine(static_cast<int>(ax), static_cast<int>(ay), static_cast<int>(bx),
                 static_cast<int>(by));
    } else {
        WideLine(static_cast<int>(ax), static_cast<int>(ay), static_cast<int>(bx),
                 static_cast<int>(by), w);
    }
}

// Keeps line arithmetic small: a segment with an end far off the canvas is cut down to its
// part within `margin` of it. False when nothing of it comes that near.
bool Canvas::ClipFarEnds(i64& ax, i64& ay, i64& bx, i64& by, i64 margin) const {
    constexpr i64 kMaxCoord = i64{1} << 15;
    const auto far = [](i64 v) { return v < -kMaxCoord || v > kMaxCoord; };
    if (!far(ax) && !far(ay) && !far(bx) && !far(by)) return true;
    double fx0 = static_cast<double>(ax), fy0 = static_cast<double>(ay);
    double fx1 = static_cast<double>(bx), fy1 = static_cast<double>(by);
    const double m = static_cast<double>(margin);
    if (!ClipSegment(fx0, fy0, fx1, fy1, -m, -m, image_.width + m, image_.height + m)) {
        return false;
    }
    ax = std::llround(fx0), ay = std::llround(fy0);
    bx = std::llround(fx1), by = std::llround(fy1);
    return true;
}

// Bresenham's line without its end point, walked only over the steps inside the canvas.
void Canvas::ThinLine(int x0, int y0, int x1, int y1) {
    const i64 dx = i64{x1} - x0;
    const i64 dy = i64{y1} - y0;
    const bool x_major = std::abs(dx) >= std::abs(dy);
    const i64 major = x_major ? std::abs(dx) : std::abs(dy);
    const i64 minor = x_major ? std::abs(dy) : std::abs(dx);
    if (major == 0) return;
    const i64 smaj = (x_major ? dx : dy) > 0 ? 1 : -1;
    const i64 smin = (x_major ? dy : dx) >= 0 ? 1 : -1;
    const i64 maj0 = x_major ? x0 : y0;
    const i64 min0 = x_major ? y0 : x0;
    const i64 maj_limit = x_major ? image_.width : image_.height;
    const i64 min_limit = x_major ? image_.height : image_.width;
    // Steps i in [first, last] keep the major coordinate maj0 + smaj * i on the canvas.
    i64 first = 0;
    i64 last = major - 1;
    if (smaj > 0) {
        first = std::max(first, -maj0);
        last = std::min(last, maj_limit - 1 - maj0);
    } else {
        first = std::max(first, maj0 - (maj_limit - 1));
        last = std::min(last, maj0);
    }
    if (first > last) return;
    // The minor offset at step i is round(i * minor / major), halves rounding up; it is
    // carried as quotient and remainder of (2 i minor + major) / (2 major).
    const i64 den = 2 * major;
    const i64 num = 2 * first * minor + major;
    i64 q = num / den;
    i64 r = num % den;
    const Color c = pen_.color;
    const int w = image_.width;
    for (i64 i = first; i <= last; ++i) {
        const i64 maj = maj0 + smaj * i;
        const i64 mn = min0 + smin * q;
        if (mn >= 0 && mn < min_limit) {
            const i64 px = x_major ? maj : mn;
            const i64 py = x_major ? mn : maj;
            image_.pixels[static_cast<std::size_t>(py * w + px)] = c;
        }
        r += 2 * minor;
        if (r >= den) {
            r -= den;
            ++q;
        }
    }
}

namespace {

// The rows of a round-capped stroke: every pixel whose centre lies within width / 2 of the
// segment. Odd widths are centred on the end pixels' centres, even widths on their top-left
// corners, so a stroke of width w is w pixels across. Calls row(y, xl, xr) for each row y of
// [ytop, ybottom] that the stroke crosses, with its span xl..xr not clipped.
template <class Row>
void WideLineRows(i64 ax, i64 ay, i64 bx, i64 by, i64 w, i64 ytop, i64 ybottom, Row&& row) {
    const i64 off = (w & 1) ? 1 : 0;
    const i64 px = 2 * ax + off, py = 2 * ay + off;
    const i64 qx = 2 * bx + off, qy = 2 * by + off;
    const i64 r = w;  // the doubled radius
    const i64 dx = qx - px;
    const i64 dy = qy - py;
    const i64 len2 = dx * dx + dy * dy;
    // |cross| <= r * length, compared in integers as |cross| <= floor(r * length).
    const i64 band = ISqrt(r * r * len2);
    // The body: 0 <= (X - px, e) . d <= |d|^2 and |(X - px, e) x d| <= band, with e = Y - py,
    // walked row by row from row y.
    const auto along = [&](i64 y) {
        const i64 e = 2 * y + 1 - py;
        return RowBound(dx, -e * dy, len2 - e * dy, -2 * dy);
    };
    const auto across = [&](i64 y) {
        const i64 e = 2 * y + 1 - py;
        return RowBound(dy, e * dx - band, e * dx + band, 2 * dx);
    };
    constexpr i64 kNone = std::numeric_limits<i64>::max();
    // A cap disk widens the row span only within its radius of the end's row.
    const auto disk = [r](i64 e, i64 ex, i64& lo, i64& hi) {
        e = e < 0 ? -e : e;
        if (e > r) return;
        const i64 half = r <= kDiskTableRadius ? kDiskHalf.at[r][e] : ISqrt(r * r - e * e);
        lo = std::min(lo, ex - half);
        hi = std::max(hi, ex + half);
    };
    // Rows near an end: both caps and both bounds of the body.
    const auto near_ends = [&](i64 first, i64 last) {
        if (first > last) return;
        RowBound along_rows = along(first), across_rows = across(first);
        for (i64 y = first; y <= last; ++y, along_rows.Step(), across_rows.Step()) {
            const i64 yd = 2 * y + 1;
            i64 lo = kNone;
            i64 hi = -kNone;
            disk(yd - py, px, lo, hi);
            disk(yd - qy, qx, lo, hi);
            if (len2 > 0) {
                i64 umin = -kNone;
                i64 umax = kNone;
                along_rows.Apply(umin, umax);
                across_rows.Apply(umin, umax);
                if (umin <= umax) {
                    lo = std::min(lo, px + umin);
                    hi = std::max(hi, px + umax);
                }
            }
            if (lo > hi) continue;
            const auto [xl, xr] = PixelsInDoubled(lo, hi);
            row(y, xl, xr);
        }
    };
    // Rows whose centres lie more than r beyond both ends' rows, between them, meet neither
    // cap, and there the band across the segment lies wholly between the two ends' normals:
    // only the across bound is left. Most rows of a long stroke are such.
    const i64 mid_first = std::max(ytop, FloorDiv(std::min(py, qy) + r + 1, 2));
    const i64 mid_last = std::min(ybottom, FloorDiv(std::max(py, qy) - r - 2, 2));
    if (mid_first > mid_last) {
        near_ends(ytop, ybottom);
        return;
    }
    near_ends(ytop, mid_first - 1);
    RowBound body = across(mid_first);  // dy != 0 here: the rows lie between the ends
    for (i64 y = mid_first; y <= mid_last; ++y, body.Step()) {
        const auto [umin, umax] = body.Range();
        if (umin > umax) continue;
        const auto [xl, xr] = PixelsInDoubled(px + umin, px + umax);
        row(y, xl, xr);
    }
    near_ends(mid_last + 1, ybottom);
}

// The first and last row a stroke from (ax, ay) to (bx, by) can touch.
std::pair<i64, i64> WideLineExtent(i64 ay, i64 by, i64 w) {
    const i64 off = (w & 1) ? 1 : 0;
    const i64 py = 2 * ay + off, qy = 2 * by + off;
    return PixelsInDoubled(std::min(py, qy) - w, std::max(py, qy) + w);
}

// The row spans of a stroke depend only on its vector and width, not on where it lies (all of
// its arithmetic shifts by whole pixels with its ends): they are worked out once and kept, for
// the sparks, rays and lasers drawn by the thousand, many of them alike within a frame and
// from one frame to the next. Rows and spans are relative to the stroke's first end (header
// top is the first row, left and right the columns the spans reach); a row the stroke misses
// has length 0.
class StrokeShapes {
public:
    static constexpr i64 kMaxSpan = 1024;  // largest |dx| and |dy|
    static constexpr i64 kMaxWidth = 16;
    enum Field { kXl, kLength, kFields };
    using Ring = ShapeRing<kFields, 1 << 17, 10>;

    static bool Fits(i64 dx, i64 dy, i64 w) {
        return std::abs(dx) <= kMaxSpan && std::abs(dy) <= kMaxSpan && w <= kMaxWidth;
    }
    // The shape of the stroke (0, 0) -> (dx, dy) of width w, for one that Fits.
    Ring::Shape Get(i64 dx, i64 dy, i64 w) {
        constexpr i64 side = 2 * kMaxSpan + 1;
        const auto key = static_cast<std::int32_t>(
            ((dx + kMaxSpan) * side + (dy + kMaxSpan)) * kMaxWidth + (w - 1));
        const auto [top, bottom] = WideLineExtent(0, dy, w);
        const auto rows = static_cast<std::int32_t>(bottom - top + 1);
        return ring_.Get(key, rows, [&, top = top, bottom = bottom](Ring::Header& h,
                                                                    std::int16_t* out) {
            h.top = static_cast<std::int16_t>(top);
            h.rows = static_cast<std::int16_t>(rows);
            std::fill(out, out + kFields * rows, std::int16_t{0});
            i64 left = 0, right = 0;
            WideLineRows(0, 0, dx, dy, w, top, bottom, [&](i64 y, i64 l, i64 r) {
                std::int16_t* row = out + kFields * (y - top);
                row[kXl] = static_cast<std::int16_t>(l);
                row[kLength] = static_cast<std::int16_t>(r - l + 1);
                left = std::min(left, l);
                right = std::max(right, r);
            });
            h.left = static_cast<std::int16_t>(left);
            h.right = static_cast<std::int16_t>(right);
        });
    }

private:
    Ring ring_;
};

StrokeShapes& ThreadStrokeShapes() { return ThreadShapes<StrokeShapes>(); }

}  // namespace

void Canvas::WideLine(int x0, int y0, int x1, int y1, int width) {
    const i64 w = width;
    const i64 ax = x0, ay = y0, bx = x1, by = y1;
    const Color c = pen_.color;
    const i64 w_canvas = image_.width;
    const i64 h_canvas = image_.height;
    auto [ytop, ybottom] = WideLineExtent(ay, by, w);
    const i64 reach = w / 2 + 1;
    if (ybottom < 0 || ytop >= h_canvas || std::max(ax, bx) + reach < 0 ||
        std::min(ax, bx) - reach >= w_canvas) {
        return;
    }
    const auto fill = [this, c, w_canvas](i64 y, i64 xl, i64 xr) {
        xl = std::max<i64>(xl, 0);
        xr = std::min(xr, w_canvas - 1);
        if (xl <= xr) FillSpan(Row(static_cast<int>(y)) + xl, xr - xl + 1, c);
    };
    if (StrokeShapes::Fits(bx - ax, by - ay, w)) {
        // The shape's spans, moved to the stroke; only the rows on the canvas.
        const StrokeShapes::Ring::Shape s = ThreadStrokeShapes().Get(bx - ax, by - ay, w);
        const i64 y_first = ay + s.header.top;
        const i64 k_begin = std::max<i64>(0, -y_first);
        const i64 k_end = std::min<i64>(s.header.rows, h_canvas - y_first);
        const std::int16_t* span = s.rows + StrokeShapes::kFields * k_begin;
        if (ax + s.header.left >= 0 && ax + s.header.right < w_canvas) {  // no clipping
            Color* row = Row(static_cast<int>(y_first + k_begin)) + ax;
            for (i64 k = k_begin; k < k_end; ++k, row += w_canvas, span += StrokeShapes::kFields) {
                FillSpan(row + span[StrokeShapes::kXl], span[StrokeShapes::kLength], c);
            }
            return;
        }
        for (i64 k = k_begin; k < k_end; ++k, span += StrokeShapes::kFields) {
            const i64 xl = ax + span[StrokeShapes::kXl];
            if (span[StrokeShapes::kLength] > 0) fill(y_first + k, xl, xl + span[StrokeShapes::kLength] - 1);
        }
        return;
    }
    ytop = std::max<i64>(ytop, 0);
    ybottom = std::min<i64>(ybottom, h_canvas - 1);
    WideLineRows(ax, ay, bx, by, w, ytop, ybottom, fill);
}

int Canvas::TextHeight() const {
    if (fonts_ == nullptr) return 0;
    return fonts_->CellHeight(font_);
}

int Canvas::TextWidth(std::string_view utf8) const {
    if (fonts_ == nullptr) return 0;
    int width = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        width += fonts_->Glyph(font_, NextCodePoint(utf8, pos))->advance;
    }
    return width;
}

void Canvas::TextOut(int x, int y, std::string_view utf8) {
    if (fonts_ == nullptr) return;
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

void Canvas::DrawGlyph(i64 gx, i64 gy, const GlyphImage& g) {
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
        const i64 hi = x_end - gx;
        if (lo == 0 && hi == g.width && y_begin == gy && y_end == gy + g.height &&
            g.spans != nullptr) {
            // Wholly on the canvas: the runs by length group, each group with no test of
            // lengths (the lengths of a stroke's runs vary from row to row past prediction).
            Color* const origin = Row(static_cast<int>(gy)) + gx;
            const i64 w = image_.width;
            const Color4 c4 = {c, c, c, c};
            std::uint32_t k = 0;
            for (; k < g.short_end; ++k) {
                const GlyphSpan& r = g.spans[k];
                Color* p = origin + r.y * w + r.x;
                p[0] = c;
                p[r.length >> 1] = c;
                p[r.length - 1] = c;
            }
            for (; k < g.middle_end; ++k) {
                const GlyphSpan& r = g.spans[k];
                Color* p = origin + r.y * w + r.x;
                std::memcpy(p, &c4, sizeof c4);
                std::memcpy(p + r.length - 4, &c4, sizeof c4);
            }
            for (; k < g.span_count; ++k) {
                const GlyphSpan& r = g.spans[k];
                FillSpan(origin + r.y * w + r.x, r.length, c);
            }
            return;
        }
        if (lo == 0 && hi == g.width) {  // every column on the canvas: runs as they stand
            for (i64 y = y_begin; y < y_end; ++y) {
                Color* row = Row(static_cast<int>(y)) + gx;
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
                const i64 a = std::max<i64>(run->start, lo);
                const i64 b = std::min<i64>(i64{run->start} + run->length, hi);
                if (a < b) FillSpan(row + (a - lo), b - a, c);
            }
        }
        return;
    }
    for (i64 y = y_begin; y < y_end; ++y) {
        const unsigned char* cov = g.coverage + (y - gy) * g.width + (x_begin - gx);
        Color* row = Row(static_cast<int>(y)) + x_begin;
        const i64 n = x_end - x_begin;
        if (!font_.antialias) {
            // Binary glyphs keep the surface's colours exact for the OR composite.
            for (i64 x = 0; x < n; ++x) {
                if (cov[x] >= 128) row[x] = c;
            }
            continue;
        }
        for (i64 x = 0; x < n; ++x) {
            const unsigned a = cov[x];
            if (a == 0) continue;
            if (a == 255) {
                row[x] = c;
                continue;
            }
            const Color d = row[x];
            Color out = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const unsigned s = (c >> shift) & 0xFF;
                const unsigned t = (d >> shift) & 0xFF;
                out |= ((s * a + t * (255 - a) + 127) / 255) << shift;
            }
            row[x] = out;
        }
    }
}

// The part of a sprite placed at (x, y) that lies on the canvas, in canvas coordinates.
bool Canvas::ClipSprite(int x, int y, const Bitmap& sprite, int& x0, int& y0, int& x1,
                        int& y1) const {
    if (sprite.empty()) return false;
    x0 = std::max(x, 0);
    y0 = std::max(y, 0);
    x1 = static_cast<int>(std::min<i64>(i64{x} + sprite.width, image_.width));
    y1 = static_cast<int>(std::min<i64>(i64{y} + sprite.height, image_.height));
    return x0 < x1 && y0 < y1;
}

void Canvas::Draw(int x, int y, const Bitmap& sprite) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!ClipSprite(x, y, sprite, x0, y0, x1, y1)) return;
    const Color key = sprite.transparent_color & 0xFFFFFF;
    for (int cy = y0; cy < y1; ++cy) {
        const Color* src =
            &sprite.pixels[static_cast<std::size_t>(cy - y) * sprite.width + (x0 - x)];
        Color* dst = Row(cy) + x0;
        const int n = x1 - x0;
        if (!sprite.transparent) {
            std::memmove(dst, src, static_cast<std::size_t>(n) * sizeof(Color));
            continue;
        }
        for (int i = 0; i < n; ++i) {
            if ((src[i] & 0xFFFFFF) != key) dst[i] = src[i];
        }
    }
}

void Canvas::OrDraw(int x, int y, const Bitmap& sprite) {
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

void Canvas::OrCopy(const Canvas& src) {
    const int w = std::min(width(), src.width());
    const int h = std::min(height(), src.height());
    if (w == image_.width && w == src.width()) {
        // Same row length: one flat loop over the whole surface.
        const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        Color* __restrict d = image_.pixels.data();
        const Color* __restrict s = src.image_.pixels.data();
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

void Canvas::StretchCopy(int dx1, int dy1, int dx2, int dy2, const Bitmap& src, int sx1, int sy1,
                         int sx2, int sy2) {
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
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
    const int x_begin = std::max(dx1, 0), x_end = std::min(dx2, image_.width);
    const int y_begin = std::max(dy1, 0), y_end = std::min(dy2, image_.height);
    if (x_begin >= x_end || y_begin >= y_end) return;

    // A copy from this canvas onto itself reads a snapshot of the source.
    const Bitmap* from = &src;
    if (&src == &image_) {
        stretch_source_ = image_;
        from = &stretch_source_;
    }
    // Each destination pixel samples the source at the matching pixel centre.
    const auto source_index = [](i64 k, i64 dn, i64 sn, bool flip) -> i64 {
        constexpr i64 kExact = i64{1} << 30;  // (2k + 1) sn stays within 64 bits
        if (flip) k = dn - 1 - k;
        if (dn < kExact && sn < kExact) return (2 * k + 1) * sn / (2 * dn);
        return static_cast<i64>((2.0L * k + 1) * sn / (2.0L * dn));
    };
    stretch_columns_.resize(static_cast<std::size_t>(x_end - x_begin));
    for (int x = x_begin; x < x_end; ++x) {
        const i64 s = sx1 + source_index(i64{x} - dx1, dw, sw, flip_x);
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

}  // namespace karnea
