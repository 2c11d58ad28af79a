// translation_fit_test.cpp -- every translated text of every catalogue the build compiled fits
// where the window draws it, measured with the window's real font; a line that runs over is
// named with its catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/cat_table.hpp"
#include "core/game.hpp"
#include "keep/record_sheet.hpp"
#include "keep/settings.hpp"
#include "platform/font.hpp"
#include "tests/ui/title_art.hpp"
#include "ui/bestiary.hpp"
#include "ui/key_guide.hpp"
#include "ui/language.hpp"
#include "ui/layout.hpp"
#include "ui/screen_draw.hpp"
#include "ui/select_screen.hpp"
#include "ui/story.hpp"

namespace karnea {
namespace {

// The texts drawn on the field's canvas: tally, bonus pop-ups, staff roll.
constexpr std::string_view kFieldTexts[] = {
    "<<CLEAR BONUS>> HP+1 エナジー+1",
    "<<COMBO BONUS>> HP+1 エナジー+1",
    "<<NoMiss BONUS>> エナジー+1",
    "エナジー+1",
    "エナジー+3",
    "ショットUP",
    "企画　　　カルネア6 制作チーム",
    "プログラム　　　カルネア6 制作チーム",
    "グラフィック　　　カルネア6 制作チーム",
    "サウンド　　　カルネア6 制作チーム",
    "テストプレイ　　　カルネア6 制作チーム",
    "スペシャルサンクス　　　全てのプレイヤー",
    "遺跡の矢　　　ブロンズダート",
    "石の花　　　ストーンロータス",
    "翼ある眼　　　ウイングオーブ",
    "甲殻虫　　　シェルビートル",
    "遺跡のモグラ　　　ＭＯＧＵＲＡ",
    "迷い猫　　　落ちる白猫",
    "遺跡の心臓　　　スターコア",
};

struct Language {
    std::string name;
    std::unique_ptr<CatalogueTranslator> translator;
};

std::vector<Language> Catalogues() {
    std::vector<Language> out;
    const std::filesystem::path locale = std::filesystem::path(KARNEA_RUNTIME_DIR) / "locale";
    std::error_code ec;
    for (const auto& dir : std::filesystem::directory_iterator(locale, ec)) {
        const std::string lang = dir.path().filename().string();
        Catalogue c;
        std::string error;
        EXPECT_TRUE(c.LoadFile(CatalogueFile(locale, lang), error)) << error;
        out.push_back({lang, std::make_unique<CatalogueTranslator>(std::move(c))});
    }
    return out;
}

// The texts of the theatre, the table and practice in their places: from x, up to `right`, at
// px (bold italic, as ScreenText and ScreenButton draw them); a button's text is centred in it.
struct PlacedText {
    std::string_view text;
    int x, right, px;
};
constexpr PlacedText kPlacedTexts[] = {
    {"終", 270, 298, 11},
    {"▶ 再生 Enter", 164, 304, 13},
    {"P  ステージ練習", 44, 190, 13},
    {"P  ステージ練習 ON", 44, 190, 13},
    {"↑↓ 選ぶ", 28, 164, 12},
    {"←→ 猫  ↑↓ 選ぶ", 28, 164, 12},
    {"REPLAY ×4  早送り中…  PAUSE", 7, 150, 12},
    {"REPLAY END   Esc: 戻る", 8, 292, 13},
    {"リプレイがずれました (tick 123456)。止めます", 8, 292, 13},
    {"× 別の版の形式 (再生不可)", 220, 452, 12},
    {"× 読めません (再生不可)", 220, 452, 12},
    {"(記録なし)", 160, 452, 12},
    {"練習", 404, 452, 13},
    {"123 本", 250, 452, 13},
    {"リプレイはまだありません", 60, 452, 14},
    {"まだ記録がありません", 60, 452, 14},
    {"この記録のリプレイは残っていません", 28, 452, 12},
};

class TranslationFit : public ::testing::Test {
protected:
    TranslationFit()
        : fonts(std::string(KARNEA_FONT_DIR) + "/ipagp.ttf",
                std::string(KARNEA_FONT_DIR) + "/ipag.ttf"),
          languages(Catalogues()) {
        BuildScreen(screen);
        c.SetFontLibrary(&fonts);
    }
    ~TranslationFit() override { Canvas::SetTextTranslator(nullptr); }

    void UseFont(const Control& ctl) {
        c.SetFontFace(ctl.face);
        c.SetFontHeight(ctl.font_px);
        c.SetFontBold(ctl.bold);
        c.SetFontItalic(ctl.italic);
    }
    // The text as translated, or empty when the catalogue leaves it as it is.
    std::string Shown(const Language& l, std::string_view text) {
        std::string out;
        return l.translator->Translate(text, out) ? out : std::string();
    }
    // A control's text (translated) laid out as the window does: every line within its width,
    // all lines within its height.
    void ExpectFits(const Language& l, const Control& ctl, std::string_view text,
                    const std::string& where) {
        const std::string shown = Shown(l, text);
        if (shown.empty()) return;
        MarkChecked(text);
        UseFont(ctl);
        const std::vector<std::string> lines = LayoutLines(c, shown, ctl.word_wrap, ctl.width);
        for (const std::string& line : lines) {
            EXPECT_LE(c.TextWidth(line), ctl.width)
                << l.name << ", " << where << ": the line \"" << line << "\" is "
                << c.TextWidth(line) << " px, its box " << ctl.width;
        }
        EXPECT_LE(static_cast<int>(lines.size()) * c.TextHeight(), ctl.height)
            << l.name << ", " << where << ": " << lines.size() << " lines of " << c.TextHeight()
            << " px, its box " << ctl.height << " px high: \"" << shown << "\"";
    }
    // The text and each run of its lines (a name over a description, the panel's lines).
    void MarkChecked(std::string_view text) {
        std::vector<std::size_t> starts{0};
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r') starts.push_back(i + 1);
        }
        starts.push_back(text.size() + 1);
        for (std::size_t a = 0; a + 1 < starts.size(); ++a) {
            for (std::size_t b = a + 1; b < starts.size(); ++b) {
                translated.insert(std::string(text.substr(starts[a], starts[b] - 1 - starts[a])));
            }
        }
    }
    // A text drawn on one line from x, in a room `right` wide.
    void ExpectLineFits(const Language& l, std::string_view text, int x, int right,
                        const std::string& where) {
        const std::string shown = Shown(l, text);
        if (shown.empty()) return;
        translated.insert(std::string(text));
        EXPECT_LE(x + c.TextWidth(shown), right)
            << l.name << ", " << where << ": \"" << shown << "\" is " << c.TextWidth(shown)
            << " px from x " << x << ", the room ends at " << right;
    }

    // The rightmost end of a centred label's lines over the title art: how far past the art's
    // edge on the rows it covers (0 or less: clear of it).
    int PastTheArt(const Control& ctl, std::string_view text, const std::vector<int>& art_left) {
        UseFont(ctl);
        const std::vector<std::string> lines = LayoutLines(c, text, ctl.word_wrap, ctl.width);
        const int line_h = c.TextHeight();
        int top = ctl.top + (ctl.center_vertically
                                 ? (ctl.height - static_cast<int>(lines.size()) * line_h) / 2
                                 : 0);
        int worst = -kWindowColumns;
        for (const std::string& line : lines) {
            const int w = c.TextWidth(line);
            const int right = ctl.left + (ctl.width - w) / 2 + w + ctl.font_px / 4;
            for (int y = std::max(0, top); y < top + line_h && y < kWindowRows; ++y) {
                worst = std::max(worst, right - art_left[static_cast<std::size_t>(y)]);
            }
            top += line_h;
        }
        return worst;
    }
    // A title-screen text ends left of the art, or no further right than the Japanese.
    void ExpectClearOfTheArt(const Language& l, const Control& ctl, std::string_view text,
                             const std::vector<int>& art_left, const std::string& where) {
        const std::string shown = Shown(l, text);
        if (shown.empty()) return;
        const int past = PastTheArt(ctl, shown, art_left);
        EXPECT_LT(past, std::max(0, PastTheArt(ctl, text, art_left) + 1))
            << l.name << ", " << where << ": \"" << shown << "\" runs " << past
            << " px under the title art";
    }

    FontLibrary fonts;
    std::vector<Language> languages;
    Screen screen;
    Canvas c{1, 1};
    std::set<std::string> translated;  // the msgids whose place was checked
};

TEST_F(TranslationFit, EveryTranslatedTextFitsItsPlace) {
    ASSERT_TRUE(fonts.ok());
    ASSERT_FALSE(languages.empty()) << "no catalogue under " << KARNEA_RUNTIME_DIR << "/locale";
    for (const Language& l : languages) {
        translated.clear();
        // The labels as the layout fills them.
        for (int i = 0; i < kControlCount; ++i) {
            const Control& ctl = screen[static_cast<Ctl>(i)];
            if (ctl.text.empty() || ctl.width == 0) continue;
            ExpectFits(l, ctl, ctl.text, "control " + std::to_string(i));
        }
        // Auto-sized labels grow with their text: the title must stay within the window.
        const Control& title = screen[Ctl::title_text];
        UseFont(title);
        ExpectLineFits(l, title.text, title.left, kWindowColumns, "the title");
        const std::vector<int> art_left = TitleArtLeft(screen);
        for (int page = 1; page < kStoryCycle; ++page) {
            const std::string where = "story page " + std::to_string(page);
            ExpectFits(l, screen[Ctl::mes_l], StoryText(page), where);
            ExpectClearOfTheArt(l, screen[Ctl::mes_l], StoryText(page), art_left, where);
        }
        // The title's score line, with the widest numbers a player reaches.
        for (const i32 n : {0, 99999999}) {
            tmy my{};
            my.score = my.hi_score = n;
            my.best_combo = my.play_count = n;
            const std::string line = ScoreLine(my);
            ExpectFits(l, screen[Ctl::score_l], line, "the score line");
            ExpectClearOfTheArt(l, screen[Ctl::score_l], line, art_left, "the score line");
        }
        for (int i = 0; i < kBestiaryEntries; ++i) {
            const BestiaryEntry& e = BestiaryEntryAt(i);
            ExpectFits(l, screen[e.text], BestiaryText(e, 1 << 30),
                       "bestiary entry " + std::to_string(i + 1));
        }
        for (int cat = 0; cat < 9; ++cat) {
            for (const int awake : {0, 1}) {
                tmy my{};
                my.awake_cat0 = my.awake_cat1 = my.awake_cat2 = awake;
                ExpectFits(
                    l, screen[Ctl::cat_l], CatProfile(my, cat),
                    "the profile of cat " + std::to_string(cat) + (awake ? " awakened" : ""));
            }
        }
        // The hint line under the title: one line across the window.
        int x = 4;
        for (const GuideLine& e : TitleHints()) {
            SetWindowFont(c, 10, 0, true);
            std::string what = Shown(l, e.what);
            translated.insert(std::string(e.what));
            x += c.TextWidth(e.keys) + 3 + c.TextWidth(what.empty() ? e.what : what) + 7;
        }
        EXPECT_LE(x - 7, kWindowColumns)
            << l.name << ": the title's hint line is " << x - 7 << " px wide";
        // The help box: 12 px, the keys' column 128 px, the box 14 + 28 px in from each side.
        constexpr int kHelpLeft = 14 + 12 + 16;
        constexpr int kHelpRight = kWindowColumns - 14 - 12 - 16;
        for (const GuideLine& e : HelpEntries()) {
            SetWindowFont(c, 12, 0, !e.keys.empty() ? false : true);
            ExpectLineFits(l, e.what, kHelpLeft + (e.keys.empty() ? 0 : 8 + 128), kHelpRight,
                           "the help box");
            SetWindowFont(c, 12, 0, true);
            ExpectLineFits(l, e.keys, kHelpLeft + 8, kHelpLeft + 8 + 124, "the help box's keys");
        }
        for (const PlacedText& p : kPlacedTexts) {
            SetWindowFont(c, p.px, 0, true, true);
            ExpectLineFits(l, p.text, p.x, std::max(p.right, p.x + c.TextWidth(p.text)),
                           "the extra screens");
        }
        EXPECT_GT(translated.size(), 100u) << l.name << ": the screens' texts were not translated";
        // The field's texts (the tally at 12 pt from x 10, the staff roll and pop-ups smaller):
        // within the field, or no wider than the Japanese where that already reaches its edge.
        c.SetFontFace(FontFace::kPGothic);
        c.SetFontHeight(16);
        c.SetFontBold(true);
        c.SetFontItalic(false);
        for (std::string_view text : kFieldTexts) {
            ExpectLineFits(l, text, 10, std::max(kFieldWidth, 10 + c.TextWidth(text)), "the field");
        }
        // Every other text is one line of a note, a box, a page of the theatre or the table
        // (12 to 14 px from a margin of 28): within the window.
        c.SetFontHeight(14);
        for (const auto& [id, str] : l.translator->catalogue().entries()) {
            std::string text = id;
            std::replace(text.begin(), text.end(), '\n', '\r');
            if (translated.count(text) != 0 || id.find('%') != std::string::npos) continue;
            EXPECT_EQ(id.find('\n'), std::string::npos) << l.name << ": a page not checked: " << id;
            ExpectLineFits(l, text, 28, kWindowColumns - 28, "a one-line text (" + id + ")");
        }
    }
}

// A catalogue's patterns: numbers and texts go back in order, and a name inside is translated.
TEST(CatalogueFormats, NumbersAndNamesGoBackInTheirPlaces) {
    Catalogue c;
    std::string error;
    ASSERT_TRUE(c.LoadFile(
        CatalogueFile(std::filesystem::path(KARNEA_RUNTIME_DIR) / "locale", "en"), error))
        << error;
    struct Case {
        std::string_view ja, en;
    };
    constexpr Case kCases[] = {
        {"最大コンボ数：123Combo", "Max combo: 123"},
        {"前スコア：0pt. / 最高スコア：98000pt.", "Score: 0pt. / Best: 98000pt."},
        {"BGM 60% (ミュート中)", "BGM 60% (muted)"},
        {"★ティオ", "★Tio"},
        {"エナジー:★★★", "Energy:★★★"},
        {"ゼロ\r遺跡のまわりに棲む単細胞生物。とても臆病で、\r前へ進むことしか知らず、一度動き出すと\r"
         "二度と止まれない。",
         "Zero\rA single-celled creature living around the ruins. Very timid, it only knows how "
         "to go forward, and once it starts moving it can never stop."},
        {"名前ふみ\r\rHP:5", "Name: ふみ\r\rHP:5"},
        {"名前ティオ", "Name: Tio"},
        {"名前覚醒せしティオ\r\rHP:1\r\rエナジー:★★", "Name: Tio Awakened\r\rHP:1\r\rEnergy:★★"},
    };
    for (const Case& k : kCases) {
        std::string out;
        EXPECT_TRUE(c.Translate(k.ja, out)) << k.ja;
        EXPECT_EQ(out, k.en);
    }
    std::string out;
    EXPECT_FALSE(c.Translate("START", out)) << "a text without a translation stays as it is";
    EXPECT_FALSE(c.Translate("弾:", out)) << "a number's place needs a number";
}

}  // namespace
}  // namespace karnea

namespace karnea {
namespace {

// The environment's language as gettext reads it.
TEST(LanguageChoice, TheEnvironmentDecidesAsGettextDoes) {
    struct Case {
        const char *language, *lc_all, *lc_messages, *lang;
        std::string_view want;
    };
    constexpr Case kCases[] = {
        {nullptr, nullptr, nullptr, nullptr, "ja"},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", "ja"},
        {nullptr, nullptr, nullptr, "C", "ja"},
        {nullptr, nullptr, nullptr, "C.UTF-8", "ja"},
        {nullptr, nullptr, nullptr, "POSIX", "ja"},
        {nullptr, "ja_JP.UTF-8", nullptr, "en_GB.UTF-8", "ja"},
        {nullptr, nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", "en"},
        {"en:ja", nullptr, nullptr, "ja_JP.UTF-8", "en"},
        {"en", nullptr, nullptr, "C", "ja"},  // LANGUAGE is ignored under C
        {"en", nullptr, nullptr, nullptr, "ja"},
        {"", nullptr, nullptr, "en_US", "en"},
    };
    for (const Case& k : kCases) {
        static const Case* now;
        now = &k;
        const auto get = [](const char* name) -> const char* {
            const std::string_view n = name;
            if (n == "LANGUAGE") return now->language;
            if (n == "LC_ALL") return now->lc_all;
            if (n == "LC_MESSAGES") return now->lc_messages;
            return n == "LANG" ? now->lang : nullptr;
        };
        EXPECT_EQ(LanguageFromEnvironment(get), k.want)
            << (k.language ? k.language : "-") << " " << (k.lc_all ? k.lc_all : "-") << " "
            << (k.lc_messages ? k.lc_messages : "-") << " " << (k.lang ? k.lang : "-");
    }
    EXPECT_TRUE(ValidLanguageName("en"));
    EXPECT_TRUE(ValidLanguageName("pt_BR"));
    for (std::string_view bad : {"", "e", "english", "EN", "en_us", "../x", "en/x"}) {
        EXPECT_FALSE(ValidLanguageName(bad)) << bad;
    }
}

}  // namespace
}  // namespace karnea

namespace karnea {
namespace {

// A translator that makes every text longer: what it may change is only what is drawn.
class Longer : public TextTranslator {
public:
    bool Translate(std::string_view text, std::string& out) const override {
        out = std::string(text) + " (translated)";
        return true;
    }
};

TEST(TranslatedText, TheModelsSizesStayTheSourceTextsAndTheDrawingChanges) {
    FontLibrary fonts(std::string(KARNEA_FONT_DIR) + "/ipagp.ttf",
                      std::string(KARNEA_FONT_DIR) + "/ipag.ttf");
    ASSERT_TRUE(fonts.ok());
    Screen plain;
    BuildScreen(plain);
    ApplyAutoSize(plain, &fonts);
    const Longer longer;
    Canvas::SetTextTranslator(&longer);
    Screen shown;
    BuildScreen(shown);
    ApplyAutoSize(shown, &fonts);
    Canvas c(1, 1);
    c.SetFontLibrary(&fonts);
    const int translated_width = c.TextWidth("The Karnea");
    Canvas::SetTextTranslator(nullptr);
    for (int i = 0; i < kControlCount; ++i) {
        const Control& a = plain[static_cast<Ctl>(i)];
        const Control& b = shown[static_cast<Ctl>(i)];
        EXPECT_EQ(a.width, b.width) << a.name;
        EXPECT_EQ(a.height, b.height) << a.name;
        EXPECT_EQ(a.text, b.text) << a.name;
    }
    EXPECT_GT(translated_width, c.TextWidth("The Karnea")) << "a drawn text is translated";
}

}  // namespace
}  // namespace karnea
