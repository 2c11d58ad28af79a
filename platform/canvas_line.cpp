// canvas_line.cpp -- lines: one-pixel lines by Bresenham's rule, wide ones as round-capped
// strokes, their row spans kept by shape.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/canvas.hpp"
#include "platform/canvas_paths.hpp"
#include "platform/canvas_raster.hpp"
#include "platform/shape_ring.hpp"

namespace karnea {

using namespace raster;

namespace {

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

}  // namespace

KARNEA_CANVAS_BODY void Canvas::LineToBody(int x, int y) {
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
KARNEA_CANVAS_BODY void Canvas::ThinLine(int x0, int y0, int x1, int y1) {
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
        return ring_.Get(key, rows,
                         [&, top = top, bottom = bottom](Ring::Header& h, std::int16_t* out) {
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

KARNEA_CANVAS_BODY void Canvas::WideLine(int x0, int y0, int x1, int y1, int width) {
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
            const i64 length = span[StrokeShapes::kLength];
            if (length > 0) fill(y_first + k, xl, xl + length - 1);
        }
        return;
    }
    ytop = std::max<i64>(ytop, 0);
    ybottom = std::min<i64>(ybottom, h_canvas - 1);
    WideLineRows(ax, ay, bx, by, w, ytop, ybottom, fill);
}

// The operations, each on the active path.
void Canvas::LineTo(int x, int y) {
    const i64 reach = i64{std::max(pen_.width, 1)} + 1;
    Wrote(std::min(cur_x_, x) - reach, std::min(cur_y_, y) - reach,
          i64{std::max(cur_x_, x)} + reach, i64{std::max(cur_y_, y)} + reach);
    canvas_paths::Run<&Canvas::LineToBody>(*this, x, y);
}

}  // namespace karnea
