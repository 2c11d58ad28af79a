// canvas_replay_bench.cpp -- one full-load frame's canvas calls replayed through our canvas and
// cairo.
//
// The calls are recorded by wrapping the canvas's drawing entry points at link time
// (-Wl,--wrap, see CMakeLists.txt): the game draws one frame unchanged while each call, with
// the pen, brush and font it is drawn with, is written down.
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/full_load.hpp"

namespace karnea::bench {
namespace {

// clang-format off
enum class Op {
    // The order is relied on: BM_CanvasReplayOurs uses the value as an index into kNames, so
    // kFillRect (0) reads "fill" and kFillBoxes (9) reads "boxes". A new operation needs its name
    // at the same place there, and a case in both replays.
    kFillRect, kRectangle, kEllipse, kLine, kText, kDraw, kOrDraw, kOrCopy, kStretch, kFillBoxes
};
// clang-format on

struct Call {
    Op op;
    int target = 0;   // 0 cg, 1 bak, 2 bak2
    int source = -1;  // a layer read by OrCopy or StretchCopy, or -1
    // What these hold depends on op: two opposite corners for the fills, rectangles, ellipses and
    // stretches, start and end point for a line, and just a position in a and b for text and
    // sprites. kOrCopy and kFillBoxes leave them at 0.
    int a = 0, b = 0, c = 0, d = 0;
    int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    Pen pen;
    Brush brush;
    FontSpec font;
    std::string text;
    // Measured while recording, because cairo's replay needs them to paint the text background and
    // to find the baseline. ReplayOurs does not read them.
    int text_width = 0, text_height = 0, ascent = 0;
    // A borrowed pointer, not a copy: the bitmap must still exist, with the same pixels, when the
    // calls are replayed.
    const Bitmap* sprite = nullptr;
    std::vector<ColourBox> boxes;  // kFillBoxes
};

// Collects the calls made while on is set and layers point at the three canvases of interest. The
// wrappers below feed it through Add, and TheRecording switches it on for a single frame and then
// takes the calls away.
struct Recorder {
    bool on = false;
    const Canvas* layers[3] = {nullptr, nullptr, nullptr};
    std::vector<Call> calls;

    // Finds a canvas by its address, so a copy of a layer does not count as that layer.
    int Layer(const void* c) const {
        for (int i = 0; i < 3; ++i) {
            if (layers[i] == c) return i;
        }
        return -1;
    }
    int LayerOfImage(const Bitmap* b) const {
        for (int i = 0; i < 3; ++i) {
            // The null test comes first because the layers are unset until TheRecording fills them
            // in, and image() would otherwise be called through a null pointer.
            if (layers[i] != nullptr && &layers[i]->image() == b) return i;
        }
        return -1;
    }
    // A call on one of the three layers, with the canvas's drawing state; nullptr otherwise.
    Call* Add(const Canvas* c, Op op, int a, int b, int cc, int d) {
        // While off, a wrapper costs little more than this test. That matters because the replay's
        // own canvas calls can pass through the wrappers too.
        if (!on) return nullptr;
        const int target = Layer(c);
        if (target < 0) return nullptr;
        // The pointer returned at the end is into this vector, so it holds good just until the
        // next Add, which may move the calls. The wrappers fill in the rest of the call at once
        // and do not keep it.
        Call& call = calls.emplace_back();
        call.op = op;
        call.target = target;
        call.a = a, call.b = b, call.c = cc, call.d = d;
        call.pen = c->pen();
        call.brush = c->brush();
        call.font = c->font();
        return &call;
    }
};
Recorder g_recorder;

}  // namespace
}  // namespace karnea::bench

using karnea::Bitmap;
using karnea::Canvas;
using karnea::bench::g_recorder;
using karnea::bench::Op;

// The wrapped entry points: record, then draw as ever.
extern "C" {
// The linker's --wrap sends outside calls of a symbol to __wrap_ plus its name and keeps the real
// function under __real_ plus its name. The names are therefore the mangled ones:
// 6karnea6Canvas8FillRectEiiii is karnea::Canvas::FillRect with four ints. The object is passed as
// an explicit first parameter. Changing a method's name, namespace or parameter types changes its
// symbol, and the declaration, the wrapper and the link option must follow.
void __real__ZN6karnea6Canvas8FillRectEiiii(Canvas*, int, int, int, int);
void __real__ZN6karnea6Canvas9RectangleEiiii(Canvas*, int, int, int, int);
void __real__ZN6karnea6Canvas7EllipseEiiii(Canvas*, int, int, int, int);
void __real__ZN6karnea6Canvas6LineToEii(Canvas*, int, int);
// The spelling of string_view inside this symbol is libstdc++'s; another standard library can
// mangle it differently.
void __real__ZN6karnea6Canvas7TextOutEiiSt17basic_string_viewIcSt11char_traitsIcEE(
    Canvas*, int, int, std::string_view);
void __real__ZN6karnea6Canvas4DrawEiiRKNS_6BitmapE(Canvas*, int, int, const Bitmap&);
void __real__ZN6karnea6Canvas6OrDrawEiiRKNS_6BitmapE(Canvas*, int, int, const Bitmap&);
void __real__ZN6karnea6Canvas6OrCopyERKS0_(Canvas*, const Canvas&);
void __real__ZN6karnea6Canvas11StretchCopyEiiiiRKNS_6BitmapEiiii(Canvas*, int, int, int, int,
                                                                 const Bitmap&, int, int, int, int);

void __real__ZN6karnea6Canvas9FillBoxesEPKNS_9ColourBoxEi(Canvas*, const karnea::ColourBox*, int);

void __wrap__ZN6karnea6Canvas9FillBoxesEPKNS_9ColourBoxEi(Canvas* c, const karnea::ColourBox* boxes,
                                                          int count) {
    if (karnea::bench::Call* call = g_recorder.Add(c, Op::kFillBoxes, 0, 0, 0, 0)) {
        // The boxes are copied because the array belongs to the caller and need not outlive the
        // call.
        call->boxes.assign(boxes, boxes + count);
    }
    __real__ZN6karnea6Canvas9FillBoxesEPKNS_9ColourBoxEi(c, boxes, count);
}
void __wrap__ZN6karnea6Canvas8FillRectEiiii(Canvas* c, int a, int b, int cc, int d) {
    g_recorder.Add(c, Op::kFillRect, a, b, cc, d);
    __real__ZN6karnea6Canvas8FillRectEiiii(c, a, b, cc, d);
}
void __wrap__ZN6karnea6Canvas9RectangleEiiii(Canvas* c, int a, int b, int cc, int d) {
    g_recorder.Add(c, Op::kRectangle, a, b, cc, d);
    __real__ZN6karnea6Canvas9RectangleEiiii(c, a, b, cc, d);
}
void __wrap__ZN6karnea6Canvas7EllipseEiiii(Canvas* c, int a, int b, int cc, int d) {
    g_recorder.Add(c, Op::kEllipse, a, b, cc, d);
    __real__ZN6karnea6Canvas7EllipseEiiii(c, a, b, cc, d);
}
void __wrap__ZN6karnea6Canvas6LineToEii(Canvas* c, int x, int y) {
    // MoveTo is not recorded, so the line's start is the pen position, read here before the real
    // LineTo runs. The replay turns the call back into a MoveTo and a LineTo.
    g_recorder.Add(c, Op::kLine, c->current_x(), c->current_y(), x, y);
    __real__ZN6karnea6Canvas6LineToEii(c, x, y);
}
void __wrap__ZN6karnea6Canvas7TextOutEiiSt17basic_string_viewIcSt11char_traitsIcEE(
    Canvas* c, int x, int y, std::string_view text) {
    if (auto* call = g_recorder.Add(c, Op::kText, x, y, 0, 0)) {
        // The text is copied since a string_view does not own its characters. The measurements are
        // taken now, while the canvas still has the font this text is drawn with.
        call->text = std::string(text);
        call->text_width = c->TextWidth(text);
        call->text_height = c->TextHeight();
        call->ascent = c->fonts() != nullptr ? c->fonts()->Ascent(c->font()) : 0;
    }
    __real__ZN6karnea6Canvas7TextOutEiiSt17basic_string_viewIcSt11char_traitsIcEE(c, x, y, text);
}
void __wrap__ZN6karnea6Canvas4DrawEiiRKNS_6BitmapE(Canvas* c, int x, int y, const Bitmap& s) {
    if (auto* call = g_recorder.Add(c, Op::kDraw, x, y, 0, 0)) call->sprite = &s;
    __real__ZN6karnea6Canvas4DrawEiiRKNS_6BitmapE(c, x, y, s);
}
void __wrap__ZN6karnea6Canvas6OrDrawEiiRKNS_6BitmapE(Canvas* c, int x, int y, const Bitmap& s) {
    if (auto* call = g_recorder.Add(c, Op::kOrDraw, x, y, 0, 0)) call->sprite = &s;
    __real__ZN6karnea6Canvas6OrDrawEiiRKNS_6BitmapE(c, x, y, s);
}
void __wrap__ZN6karnea6Canvas6OrCopyERKS0_(Canvas* c, const Canvas& src) {
    if (auto* call = g_recorder.Add(c, Op::kOrCopy, 0, 0, 0, 0)) {
        call->source = g_recorder.Layer(&src);
    }
    __real__ZN6karnea6Canvas6OrCopyERKS0_(c, src);
}
void __wrap__ZN6karnea6Canvas11StretchCopyEiiiiRKNS_6BitmapEiiii(Canvas* c, int dx1, int dy1,
                                                                 int dx2, int dy2,
                                                                 const Bitmap& src, int sx1,
                                                                 int sy1, int sx2, int sy2) {
    if (auto* call = g_recorder.Add(c, Op::kStretch, dx1, dy1, dx2, dy2)) {
        // When the source is one of the layers, just its number is kept, so a replay reads its own
        // copy of that layer as drawn up to this call. Any other bitmap is kept by pointer.
        call->source = g_recorder.LayerOfImage(&src);
        if (call->source < 0) call->sprite = &src;
        call->sx1 = sx1, call->sy1 = sy1, call->sx2 = sx2, call->sy2 = sy2;
    }
    __real__ZN6karnea6Canvas11StretchCopyEiiiiRKNS_6BitmapEiiii(c, dx1, dy1, dx2, dy2, src, sx1,
                                                                sy1, sx2, sy2);
}
}  // extern "C"

namespace karnea::bench {
namespace {

// One steady full-load frame, recorded, with the picture it left on cg.
struct Recording {
    std::vector<Call> calls;
    Bitmap cg;
    std::map<Op, int> counts;
};

// Both benchmarks share this recording: the static is built on the first call, before that
// benchmark's timed loop starts, and later calls return the same frame.
const Recording& TheRecording() {
    static const Recording r = [] {
        // Static so that it outlives this lambda: the recorded calls may hold pointers to bitmaps
        // it owns.
        static FullLoad load;
        // These frames run with the recorder off, so they leave no calls behind; they bring the
        // load to a steady state before the frame that counts.
        for (int i = 0; i < 50; ++i) {
            load.Restage();
            load.Frame();
        }
        load.Restage();
        const Surfaces& sf = load.g().sf;
        // The index given here becomes Call::target and Call::source, so the order must stay cg,
        // bak, bak2. The cairo comparison and the picture check both take layer 0 to be cg.
        g_recorder.layers[0] = &sf.cg;
        g_recorder.layers[1] = &sf.bak;
        g_recorder.layers[2] = &sf.bak2;
        g_recorder.on = true;
        load.Frame();
        g_recorder.on = false;
        Recording out;
        out.calls = std::move(g_recorder.calls);
        out.cg = sf.cg.image();
        for (const Call& c : out.calls) out.counts[c.op] += 1;
        return out;
    }();
    return r;
}

// Restores the pen and brush of a recorded call. For a brush that is not clear just the colour is
// set, so going back from a clear brush to a solid one rests on SetBrushColor.
void ApplyState(Canvas& c, const Call& call) {
    c.SetPenColor(call.pen.color);
    c.SetPenWidth(call.pen.width);
    if (call.brush.style == BrushStyle::kClear) {
        c.SetBrushStyle(BrushStyle::kClear);
    } else {
        c.SetBrushColor(call.brush.color);
    }
}

// Draws the calls in recorded order, which matters because later ones paint over earlier ones and
// layers are read while they are being built. Pen and brush are set again for the shapes, lines
// and text; the box fills, sprites and copies are replayed without them.
void ReplayOurs(const std::vector<Call>& calls, Canvas (&layers)[3]) {
    for (const Call& call : calls) {
        Canvas& c = layers[call.target];
        switch (call.op) {
            case Op::kFillRect:
                ApplyState(c, call);
                c.FillRect(call.a, call.b, call.c, call.d);
                break;
            case Op::kFillBoxes:
                c.FillBoxes(call.boxes.data(), static_cast<int>(call.boxes.size()));
                break;
            case Op::kRectangle:
                ApplyState(c, call);
                c.Rectangle(call.a, call.b, call.c, call.d);
                break;
            case Op::kEllipse:
                ApplyState(c, call);
                c.Ellipse(call.a, call.b, call.c, call.d);
                break;
            case Op::kLine:
                ApplyState(c, call);
                c.MoveTo(call.a, call.b);
                c.LineTo(call.c, call.d);
                break;
            case Op::kText:
                ApplyState(c, call);
                c.SetFontFace(call.font.face);
                c.SetFontHeight(call.font.height_px);
                c.SetFontColor(call.font.color);
                c.SetFontBold(call.font.bold);
                c.SetFontItalic(call.font.italic);
                c.SetFontAntialias(call.font.antialias);
                c.TextOut(call.a, call.b, call.text);
                break;
            case Op::kDraw: c.Draw(call.a, call.b, *call.sprite); break;
            case Op::kOrDraw: c.OrDraw(call.a, call.b, *call.sprite); break;
            case Op::kOrCopy: c.OrCopy(layers[call.source]); break;
            case Op::kStretch: {
                // Reads the replay's own layer, not the game's, so the source has the content it
                // had at this point of the frame.
                const Bitmap& src = call.source >= 0 ? layers[call.source].image() : *call.sprite;
                c.StretchCopy(call.a, call.b, call.c, call.d, src, call.sx1, call.sy1, call.sx2,
                              call.sy2);
                break;
            }
        }
    }
}

void BM_CanvasReplayOurs(benchmark::State& state) {
    const Recording& r = TheRecording();
    Canvas layers[3];
    for (Canvas& c : layers) {
        c.Resize(kFieldWidth, kFieldHeight);
        c.SetFontLibrary(&Fonts());
    }
    // One untimed replay on newly sized canvases has to give the recorded picture exactly, pixel
    // for pixel. If it does not, the timing would be of a different drawing, so the benchmark
    // stops with an error.
    ReplayOurs(r.calls, layers);
    if (layers[0].image().pixels != r.cg.pixels) {
        state.SkipWithError("the replay does not redraw the recorded frame");
        return;
    }
    for (auto _ : state) {
        ReplayOurs(r.calls, layers);
        benchmark::DoNotOptimize(layers[0].image().pixels.data());
    }
    state.counters["calls"] = static_cast<double>(r.calls.size());
    // A fingerprint of the recorded frame's picture, to compare canvases across builds.
    std::uint32_t hash = 2166136261u;
    // The hash depends on the order of the pixels as well as their colours, and the unsigned
    // multiplication simply wraps round.
    for (const Color p : r.cg.pixels) hash = (hash ^ p) * 16777619u;
    state.counters["picture"] = static_cast<double>(hash % 1000000007u);
    double rows = 0, len = 0, wide = 0, offcanvas = 0;
    for (const Call& c : r.calls) {
        if (c.op != Op::kLine || c.pen.width <= 1) continue;
        wide += 1;
        // An upper estimate of the rows a wide line touches: the full pen width is added above and
        // below, then cut to the field. A line from y 180 to 204 with width 4 gives rows 176 to
        // 208, so 33, if the field is that tall.
        const int top = std::max(0, std::min(c.b, c.d) - c.pen.width);
        const int bottom = std::min(kFieldHeight - 1, std::max(c.b, c.d) + c.pen.width);
        // A line wholly above the field gives a bottom less than the top; the max turns that into
        // 0 rows instead of a negative count.
        rows += std::max(0, bottom - top + 1);
        len += std::hypot(c.c - c.a, c.d - c.b);
        // Looks at the end points' columns alone, so this counts lines wholly to the left or right
        // of the field, not those above or below it.
        if (std::max(c.a, c.c) < 0 || std::min(c.a, c.c) >= kFieldWidth) offcanvas += 1;
    }
    state.counters["wide_lines"] = wide;
    state.counters["wide_rows"] = rows;
    state.counters["wide_len"] = len;
    state.counters["wide_off"] = offcanvas;
    // An operation that never occurred in the frame has no entry in the map, and so no counter.
    for (const auto& [op, n] : r.counts) {
        // clang-format off
        static const char* const kNames[] = {"fill",   "rect",   "ellipse", "line",
                                             "text",   "draw",   "ordraw",  "orcopy",
                                             "stretch", "boxes"};
        // clang-format on
        state.counters[kNames[static_cast<int>(op)]] = n;
    }
}

// cairo on image surfaces, antialiasing off, drawing the same primitives.
class CairoLayers {
public:
    CairoLayers() {
        FT_Init_FreeType(&ft_);
        options_ = cairo_font_options_create();
        // Text has its own antialias setting in cairo: the one on the context governs shapes, so
        // glyphs would still be smoothed without these options.
        cairo_font_options_set_antialias(options_, CAIRO_ANTIALIAS_NONE);
        for (int i = 0; i < 3; ++i) {
            // RGB24 keeps a pixel in 32 bits with the colour in the low 24, the layout the bitmaps
            // use. That lets the OR loops work on whole words and the pictures be compared after
            // masking the top byte.
            surface_[i] = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kFieldWidth, kFieldHeight);
            cr_[i] = cairo_create(surface_[i]);
            cairo_set_antialias(cr_[i], CAIRO_ANTIALIAS_NONE);
            cairo_set_font_options(cr_[i], options_);
            cairo_set_line_cap(cr_[i], CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr_[i], CAIRO_LINE_JOIN_ROUND);
        }
    }
    ~CairoLayers() {
        for (auto& [key, s] : sprites_) cairo_surface_destroy(s);
        for (auto& [key, f] : faces_) cairo_font_face_destroy(f);
        for (int i = 0; i < 3; ++i) {
            cairo_destroy(cr_[i]);
            cairo_surface_destroy(surface_[i]);
        }
        cairo_font_options_destroy(options_);
        // The font faces keep their FreeType faces to the end of the process.
    }

    // Everything the replay reads, made before the clock runs.
    void Prepare(const std::vector<Call>& calls) {
        for (const Call& c : calls) {
            if (c.sprite != nullptr) Sprite(c.sprite);
            if (c.op == Op::kText) Face(c.font);
        }
    }

    void Replay(const std::vector<Call>& calls) {
        for (const Call& call : calls) {
            cairo_t* cr = cr_[call.target];
            switch (call.op) {
                case Op::kFillRect:
                    if (call.brush.style == BrushStyle::kClear) break;
                    Source(cr, call.brush.color);
                    cairo_rectangle(cr, std::min(call.a, call.c), std::min(call.b, call.d),
                                    std::abs(call.c - call.a), std::abs(call.d - call.b));
                    cairo_fill(cr);
                    break;
                case Op::kFillBoxes:  // one after the other
                    for (const ColourBox& b : call.boxes) {
                        Source(cr, b.color);
                        cairo_rectangle(cr, std::min(b.x1, b.x2), std::min(b.y1, b.y2),
                                        std::abs(b.x2 - b.x1), std::abs(b.y2 - b.y1));
                        cairo_fill(cr);
                    }
                    break;
                case Op::kRectangle: {
                    const double x = std::min(call.a, call.c), y = std::min(call.b, call.d);
                    const double w = std::abs(call.c - call.a), h = std::abs(call.d - call.b);
                    if (call.brush.style == BrushStyle::kSolid) {
                        Source(cr, call.brush.color);
                        cairo_rectangle(cr, x, y, w, h);
                        cairo_fill(cr);
                    }
                    Source(cr, call.pen.color);
                    cairo_set_line_width(cr, std::max(call.pen.width, 1));
                    // The half pixel puts a one-pixel outline on pixel centres. A box from 10 to
                    // 20 is stroked from 10.5 to 19.5, covering pixels 10 to 19, so the right and
                    // bottom edges stay exclusive.
                    cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
                    cairo_stroke(cr);
                    break;
                }
                case Op::kEllipse: {
                    // The radius is half a pixel short of the box so that the outline stays inside
                    // it: a box from 144 to 156 gives a radius of 5.5 about 150, and a one-pixel
                    // stroke reaches from 144 to 156.
                    const double rx = (std::abs(call.c - call.a) - 1) / 2.0;
                    const double ry = (std::abs(call.d - call.b) - 1) / 2.0;
                    // A scale of 0 would put the cairo context into an error state, after which it
                    // draws nothing more.
                    if (rx <= 0 || ry <= 0) break;
                    cairo_save(cr);
                    cairo_translate(cr, (call.a + call.c) / 2.0, (call.b + call.d) / 2.0);
                    cairo_scale(cr, rx, ry);
                    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                    // The path survives the restore but the scaling does not, so the outline below
                    // is stroked with an even, unscaled pen width.
                    cairo_restore(cr);
                    if (call.brush.style == BrushStyle::kSolid) {
                        Source(cr, call.brush.color);
                        cairo_fill_preserve(cr);
                    }
                    Source(cr, call.pen.color);
                    cairo_set_line_width(cr, std::max(call.pen.width, 1));
                    cairo_stroke(cr);
                    break;
                }
                case Op::kLine: {
                    const int w = std::max(call.pen.width, 1);
                    // An odd width is centred on the middle of a pixel and an even one on a
                    // boundary. Width 1 at 10 runs along 10.5 and fills pixel 10; width 4 at 10
                    // fills 8 to 11.
                    const double off = (w & 1) ? 0.5 : 0.0;
                    Source(cr, call.pen.color);
                    cairo_set_line_width(cr, w);
                    cairo_set_line_cap(cr, w > 1 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
                    cairo_move_to(cr, call.a + off, call.b + off);
                    cairo_line_to(cr, call.c + off, call.d + off);
                    cairo_stroke(cr);
                    break;
                }
                case Op::kText:
                    // cairo_show_text paints just the glyphs, so a solid brush's background is
                    // filled first, from the size measured at recording.
                    if (call.brush.style == BrushStyle::kSolid) {
                        Source(cr, call.brush.color);
                        cairo_rectangle(cr, call.a, call.b, call.text_width, call.text_height);
                        cairo_fill(cr);
                    }
                    Source(cr, call.font.color);
                    cairo_set_font_face(cr, Face(call.font));
                    cairo_set_font_size(cr, call.font.height_px);
                    // The recorded position is the top of the text while cairo wants the baseline,
                    // hence the ascent.
                    cairo_move_to(cr, call.a, call.b + call.ascent);
                    cairo_show_text(cr, call.text.c_str());
                    break;
                case Op::kDraw:
                    cairo_set_source_surface(cr, Sprite(call.sprite), call.a, call.b);
                    cairo_rectangle(cr, call.a, call.b, call.sprite->width, call.sprite->height);
                    cairo_fill(cr);
                    break;
                case Op::kOrDraw: OrDraw(call.target, call.a, call.b, *call.sprite); break;
                case Op::kOrCopy: OrCopy(call.target, call.source); break;
                case Op::kStretch: {
                    cairo_surface_t* src =
                        call.source >= 0 ? surface_[call.source] : Sprite(call.sprite);
                    const double sw = call.sx2 - call.sx1, sh = call.sy2 - call.sy1;
                    const double dw = call.c - call.a, dh = call.d - call.b;
                    // Leaves out empty stretches, which would divide by zero or give a scale of 0.
                    if (sw == 0 || sh == 0 || dw == 0 || dh == 0) break;
                    cairo_save(cr);
                    cairo_rectangle(cr, call.a, call.b, dw, dh);
                    // The clip keeps the paint within the target box; otherwise parts of the
                    // source outside the requested rectangle would show around it.
                    cairo_clip(cr);
                    cairo_translate(cr, call.a, call.b);
                    cairo_scale(cr, dw / sw, dh / sh);
                    cairo_set_source_surface(cr, src, -call.sx1, -call.sy1);
                    // The filter belongs to the source pattern, so it has to be set after the
                    // source. Nearest picks whole pixels and makes no blended colours.
                    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
                    cairo_paint(cr);
                    cairo_restore(cr);
                    break;
                }
            }
        }
        // Finishes pending drawing inside the timed part, and lets Pixels read the memory without
        // a flush of its own.
        for (cairo_surface_t* s : surface_) cairo_surface_flush(s);
    }

    const std::uint32_t* Pixels(int layer) const {
        return reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(surface_[layer]));
    }
    // The row length in pixels: cairo gives bytes, and a pixel takes 4.
    int Stride(int layer) const { return cairo_image_surface_get_stride(surface_[layer]) / 4; }

private:
    static void Source(cairo_t* cr, Color c) {
        cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                             (c & 0xFF) / 255.0);
    }

    // For direct access to the pixels: the flush completes cairo's drawing first, and a caller
    // that writes must call cairo_surface_mark_dirty afterwards so that cairo notices the change.
    std::uint32_t* Data(int layer) {
        cairo_surface_flush(surface_[layer]);
        return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_[layer]));
    }

    // The composites use the same loop as ours: cairo has no OR operator.
    void OrCopy(int target, int source) {
        // __restrict promises that the two do not overlap, so target and source must be different
        // layers.
        std::uint32_t* __restrict d = Data(target);
        const std::uint32_t* __restrict s = Data(source);
        // Covers any padding at the row ends too, which works because all the layers have the same
        // size and so the same stride.
        const std::size_t n = static_cast<std::size_t>(Stride(target)) * kFieldHeight;
        for (std::size_t i = 0; i < n; ++i) d[i] |= s[i];
        cairo_surface_mark_dirty(surface_[target]);
    }
    void OrDraw(int target, int x, int y, const Bitmap& sprite) {
        std::uint32_t* d = Data(target);
        const int stride = Stride(target);
        // Cuts the sprite to the field. With x at -5 the loop starts at column 0 and reads the
        // sprite from its column 5; a sprite wholly outside leaves the loops empty.
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = std::min(x + sprite.width, kFieldWidth);
        const int y1 = std::min(y + sprite.height, kFieldHeight);
        for (int cy = y0; cy < y1; ++cy) {
            const Color* src = &sprite.pixels[static_cast<std::size_t>(cy - y) * sprite.width];
            for (int cx = x0; cx < x1; ++cx) d[cy * stride + cx] |= src[cx - x];
        }
        cairo_surface_mark_dirty(surface_[target]);
    }

    cairo_surface_t* Sprite(const Bitmap* b) {
        // Converted surfaces are kept by bitmap address, so later changes to a bitmap's pixels
        // would not be seen.
        auto [it, fresh] = sprites_.try_emplace(b, nullptr);
        if (!fresh) return it->second;
        cairo_surface_t* s = cairo_image_surface_create(
            b->transparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, b->width, b->height);
        auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
        const int stride = cairo_image_surface_get_stride(s) / 4;
        for (int y = 0; y < b->height; ++y) {
            for (int x = 0; x < b->width; ++x) {
                const Color c = b->pixels[static_cast<std::size_t>(y * b->width + x)] & 0xFFFFFF;
                const bool clear = b->transparent && c == (b->transparent_color & 0xFFFFFF);
                // A pixel in the transparent colour becomes 0, fully see-through; the others get
                // full alpha, as ARGB32 needs for them to cover what is below.
                data[y * stride + x] = clear ? 0 : (0xFF000000u | c);
            }
        }
        cairo_surface_mark_dirty(s);
        it->second = s;
        return s;
    }

    cairo_font_face_t* Face(const FontSpec& f) {
        // Packs face, bold and italic into bits, so bold gothic is 3. Height and colour are left
        // out because Replay sets them for each text.
        const int key =
            (f.face == FontFace::kGothic ? 1 : 0) | (f.bold ? 2 : 0) | (f.italic ? 4 : 0);
        auto [it, fresh] = faces_.try_emplace(key, nullptr);
        if (!fresh) return it->second;
        const std::string path = std::string(KARNEA_FONT_DIR) +
                                 (f.face == FontFace::kGothic ? "/ipag.ttf" : "/ipagp.ttf");
        FT_Face face = nullptr;
        FT_New_Face(ft_, path.c_str(), 0, &face);
        cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
        // There is one font file per face, so bold and italic are made by cairo from the plain
        // outlines.
        unsigned synth = 0;
        if (f.bold) synth |= CAIRO_FT_SYNTHESIZE_BOLD;
        if (f.italic) synth |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
        cairo_ft_font_face_set_synthesize(cf, synth);
        it->second = cf;
        return cf;
    }

    FT_Library ft_ = nullptr;
    cairo_font_options_t* options_ = nullptr;
    cairo_surface_t* surface_[3] = {};
    cairo_t* cr_[3] = {};
    std::map<const Bitmap*, cairo_surface_t*> sprites_;
    std::map<int, cairo_font_face_t*> faces_;
};

void BM_CanvasReplayCairo(benchmark::State& state) {
    const Recording& r = TheRecording();
    CairoLayers cairo;
    cairo.Prepare(r.calls);
    cairo.Replay(r.calls);  // warms cairo's glyph caches
    // How far cairo's picture is from ours (they rasterise edges differently).
    long differ = 0;
    for (int y = 0; y < kFieldHeight; ++y) {
        for (int x = 0; x < kFieldWidth; ++x) {
            const std::uint32_t c = cairo.Pixels(0)[y * cairo.Stride(0) + x] & 0xFFFFFF;
            // Compares against the recorded cg, with cairo's unused top byte masked off. On a
            // field of 300 x 400, 1200 differing pixels would be reported as 1 percent.
            differ += c != r.cg.at(x, y);
        }
    }
    for (auto _ : state) {
        cairo.Replay(r.calls);
        benchmark::DoNotOptimize(cairo.Pixels(0));
    }
    state.counters["calls"] = static_cast<double>(r.calls.size());
    state.counters["differ_pct"] =
        100.0 * static_cast<double>(differ) / (kFieldWidth * kFieldHeight);
}

BENCHMARK(BM_CanvasReplayOurs)
    ->Name("BM_CanvasReplay/ours")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_CanvasReplayCairo)
    ->Name("BM_CanvasReplay/cairo")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
}  // namespace karnea::bench

BENCHMARK_MAIN();
