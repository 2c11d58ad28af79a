// canvas_bench.cpp -- the canvas primitives a frame draws by the hundred, on a 300 x 400 field.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/canvas.hpp"
#include "platform/font.hpp"

namespace karnea {
namespace {

constexpr int kFieldW = 300;
constexpr int kFieldH = 400;

void KeepPixels(const Canvas& c) {
    benchmark::DoNotOptimize(c.image().pixels.data());
    benchmark::ClobberMemory();
}

// Shape benchmarks draw on a field-sized canvas with a pen of the given width, a magenta pen
// and a white brush; draw(c, i) makes the i-th drawing.
template <class Draw>
void ShapeBench(benchmark::State& state, int pen_width, Draw draw) {
    Canvas c(kFieldW, kFieldH);
    c.SetPenColor(0xFF00FF);
    c.SetBrushColor(0xFFFFFF);
    c.SetPenWidth(pen_width);
    int i = 0;
    for (auto _ : state) {
        draw(c, i++);
        KeepPixels(c);
    }
}

// A bullet's body: 30 pixels long (18 across, 24 down), pen width 4.
void BM_WideLine30x4(benchmark::State& state) {
    ShapeBench(state, 4, [](Canvas& c, int) {
        c.MoveTo(140, 180);
        c.LineTo(158, 204);
    });
}
BENCHMARK(BM_WideLine30x4);

// An effect particle: a filled circle of radius 6 with a one-pixel outline.
void BM_FilledEllipseR6(benchmark::State& state) {
    ShapeBench(state, 1, [](Canvas& c, int) { c.Ellipse(144, 194, 156, 206); });
}
BENCHMARK(BM_FilledEllipseR6);

// A pellet: the four-pixel circle the bullets are drawn with, at a new place each time.
void BM_Pellet4(benchmark::State& state) {
    ShapeBench(state, 1, [](Canvas& c, int i) {
        const int x = 20 + (i * 37) % 260, y = 20 + (i * 53) % 360;
        c.Ellipse(x, y, x + 4, y + 4);
    });
}
BENCHMARK(BM_Pellet4);

// A laser: a six-pixel stroke some hundred rows long, at a new place each time (its shape
// is kept, so this is the cost of its rows).
void BM_Laser6x100(benchmark::State& state) {
    ShapeBench(state, 6, [](Canvas& c, int i) {
        const int x = 40 + (i * 37) % 200, y = 20 + (i * 53) % 250;
        c.MoveTo(x, y);
        c.LineTo(x + 30, y + 100);
    });
}
BENCHMARK(BM_Laser6x100);

// Text benchmarks draw binary glyphs with no background on a field-sized canvas; the glyphs
// are cached after the first draw.
template <class Draw>
void TextBench(benchmark::State& state, int points, Color colour, Draw draw) {
    const std::string dir = KARNEA_FONT_DIR;
    FontLibrary fonts(dir + "/ipagp.ttf", dir + "/ipag.ttf");
    if (!fonts.ok()) {
        state.SkipWithError("fonts not found");
        return;
    }
    Canvas c(kFieldW, kFieldH);
    c.SetFontLibrary(&fonts);
    c.SetFontSize(points);
    c.SetFontColor(colour);
    c.SetBrushStyle(BrushStyle::kClear);
    int i = 0;
    for (auto _ : state) {
        draw(c, i++);
        KeepPixels(c);
    }
}

// A pop-up text: six characters at 12 pt.
void BM_Text6Chars16px(benchmark::State& state) {
    TextBench(state, 12, 0xFFFFFF, [](Canvas& c, int) { c.TextOut(120, 200, "+12800"); });
}
BENCHMARK(BM_Text6Chars16px);

// The level blast's jittering "X": one large glyph at 28 pt, drawn by the hundred a frame.
void BM_TextLargeX(benchmark::State& state) {
    TextBench(state, 28, 0x00FF00,
              [](Canvas& c, int i) { c.TextOut(20 + (i * 37) % 240, 20 + (i * 53) % 340, "X"); });
}
BENCHMARK(BM_TextLargeX);

// The cat's sprite: 30 x 30, ORed onto the field.
void BM_OrSprite30(benchmark::State& state) {
    Canvas c(kFieldW, kFieldH);
    Bitmap sprite;
    sprite.Resize(30, 30, 0x203040);
    for (auto _ : state) {
        c.OrDraw(135, 185, sprite);
        KeepPixels(c);
    }
}
BENCHMARK(BM_OrSprite30);

// A layer composite: the whole 300 x 400 layer ORed onto the field.
void BM_OrCopy300x400(benchmark::State& state) {
    Canvas field(kFieldW, kFieldH);
    Canvas layer(kFieldW, kFieldH);
    layer.SetBrushColor(0x102030);
    layer.FillRect(0, 0, kFieldW, kFieldH);
    for (auto _ : state) {
        field.OrCopy(layer);
        KeepPixels(field);
    }
}
BENCHMARK(BM_OrCopy300x400);

// The clear at the start of each frame.
void BM_Clear300x400(benchmark::State& state) {
    Canvas c(kFieldW, kFieldH);
    c.SetBrushColor(0x000000);
    for (auto _ : state) {
        c.FillRect(0, 0, kFieldW, kFieldH);
        KeepPixels(c);
    }
}
BENCHMARK(BM_Clear300x400);

}  // namespace
}  // namespace karnea

BENCHMARK_MAIN();
