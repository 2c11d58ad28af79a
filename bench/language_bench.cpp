// language_bench.cpp -- what drawing in English costs: the catalogue's translation of the panel's
// text, and the whole run screen drawn in Japanese (no translator) and in English.
#include <benchmark/benchmark.h>

#include <string>

#include "core/game_state.hpp"
#include "core/status_panel.hpp"
#include "platform/font.hpp"
#include "ui/language.hpp"
#include "ui/layout.hpp"
#include "ui/screen_draw.hpp"

namespace karnea {
namespace {

Catalogue English() {
    Catalogue c;
    std::string error;
    if (!c.LoadFile(std::string(KARNEA_RUNTIME_DIR) + "/locale/en/LC_MESSAGES/karnea6.mo", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
    }
    return c;
}

std::string PanelText() {
    GameState st{};
    st.my.name = "ティオ";
    st.my.hp = 5;
    st.my.energy = 3;
    st.my.shot_count = 1234;
    st.my.km = 300;
    st.my.score = 123456;
    st.my.hi_score = 999999;
    return StatusText(st);
}

void BM_TranslateThePanel(benchmark::State& state) {
    const Catalogue c = English();
    const std::string text = PanelText();
    std::string out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.Translate(text, out));
    }
}
BENCHMARK(BM_TranslateThePanel);

// The run screen with its panel, whole, as a scale change or an uncovered window redraws it.
void BM_DrawTheRunScreen(benchmark::State& state) {
    FontLibrary fonts(std::string(KARNEA_FONT_DIR) + "/ipagp.ttf",
                      std::string(KARNEA_FONT_DIR) + "/ipag.ttf");
    Screen s;
    BuildScreen(s);
    s[Ctl::state_l].text = PanelText();
    s[Ctl::combo_text].text = "コンボ:12\r(最大コンボ:345)";
    const CatalogueTranslator english(English());
    if (state.range(0) == 1) Canvas::SetTextTranslator(&english);
    Canvas c(481, 446);
    c.SetFontLibrary(&fonts);
    for (auto _ : state) {
        DrawScreen(s, c);
        benchmark::DoNotOptimize(c.image().pixels.data());
    }
    Canvas::SetTextTranslator(nullptr);
    state.SetLabel(state.range(0) == 1 ? "English" : "Japanese");
}
BENCHMARK(BM_DrawTheRunScreen)->Arg(0)->Arg(1);

}  // namespace
}  // namespace karnea

BENCHMARK_MAIN();
