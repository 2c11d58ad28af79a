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

// A bullet's body: 30 pixels long (18 across, 24 down), pen width 4.
void BM_WideLine30x4(benchmark::State& state) {
    Canvas c(kFieldW, kFieldH);
    c.SetPenColor(0xFF00FF);
    c.SetPenWidth(4);
    for (auto _ : state) {
        c.MoveTo(140, 180);
        c.LineTo(158, 204);
        KeepPixels(c);
    }
}
BENCHMARK(BM_WideLine30x4);

// An effect particle: a filled circle of radius 6 with a one-pixel outline.
void BM_FilledEllipseR6(benchmark::State& state) {
    Canvas c(kFieldW, kFieldH);
    c.SetPenColor(0xFF00FF);
    c.SetBrushColor(0xFFFFFF);
    for (auto _ : state) {
        c.Ellipse(144, 194, 156, 206);
        KeepPixels(c);
    }
}
BENCHMARK(BM_FilledEllipseR6);

// A pop-up text: six characters at 12 pt, binary glyphs, no background (glyphs cached).
void BM_Text6Chars16px(benchmark::State& state) {
    const std::string dir = KARNEA_FONT_DIR;
    FontLibrary fonts(dir + "/ipagp.ttf", dir + "/ipag.ttf");
    if (!fonts.ok()) {
        state.SkipWithError("fonts not found");
        return;
    }
    Canvas c(kFieldW, kFieldH);
    c.SetFontLibrary(&fonts);
    c.SetFontSize(12);
    c.SetFontColor(0xFFFFFF);
    c.SetBrushStyle(BrushStyle::kClear);
    for (auto _ : state) {
        c.TextOut(120, 200, "+12800");
        KeepPixels(c);
    }
}
BENCHMARK(BM_Text6Chars16px);

// A pellet: the four-pixel circle the bullets are drawn with, at a new place each time.
void BM_Pellet4(benchmark::State& state) {
    Canvas c(kFieldW, kFieldH);
    c.SetPenColor(0xFF00FF);
    c.SetBrushColor(0xFFFFFF);
    int i = 0;
    for (auto _ : state) {
        const int x = 20 + (i * 37) % 260, y = 20 + (i * 53) % 360;
        c.Ellipse(x, y, x + 4, y + 4);
        ++i;
        KeepPixels(c);
    }
}
BENCHMARK(BM_Pellet4);

// A laser: a six-pixel stroke some hundred rows long, at a new place each time (its shape
// is kept, so this is the cost of its rows).
void BM_Laser6x100(benchmark::State& state) {
    Canvas c(kFieldW, kFieldH);
    c.SetPenColor(0xFF4040);
    c.SetPenWidth(6);
    int i = 0;
    for (auto _ : state) {
        const int x = 40 + (i * 37) % 200, y = 20 + (i * 53) % 250;
        c.MoveTo(x, y);
        c.LineTo(x + 30, y + 100);
        ++i;
        KeepPixels(c);
    }
}
BENCHMARK(BM_Laser6x100);

// The level blast's jittering "X": one large glyph at 28 pt, drawn by the hundred a frame.
void BM_TextLargeX(benchmark::State& state) {
    const std::string dir = KARNEA_FONT_DIR;
    FontLibrary fonts(dir + "/ipagp.ttf", dir + "/ipag.ttf");
    if (!fonts.ok()) {
        state.SkipWithError("fonts not found");
        return;
    }
    Canvas c(kFieldW, kFieldH);
    c.SetFontLibrary(&fonts);
    c.SetFontSize(28);
    c.SetFontColor(0x00FF00);
    c.SetBrushStyle(BrushStyle::kClear);
    int i = 0;
    for (auto _ : state) {
        c.TextOut(20 + (i * 37) % 240, 20 + (i * 53) % 340, "X");
        ++i;
        KeepPixels(c);
    }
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
