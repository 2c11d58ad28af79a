// language.hpp -- the language the window shows its texts in: the catalogue of translations
// (a gettext .mo file, read here), the choice from the environment, and the translator the
// canvas consults where a text is drawn. The game's texts stay Japanese everywhere else.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/canvas.hpp"

namespace karnea {

// The gettext domain: po/karnea6.pot, LANG/LC_MESSAGES/karnea6.mo.
constexpr std::string_view kTextDomain = "karnea6";
// The language of the game's own texts, which needs no catalogue.
constexpr std::string_view kSourceLanguage = "ja";

// The language a locale name asks for: "en_US.UTF-8" -> "en", "C" and "POSIX" -> "ja"; empty for
// an empty name.
std::string LanguageOfLocale(std::string_view locale);

// The language the environment asks for, as gettext reads it: LANGUAGE (its first entry) unless
// the locale is C, then LC_ALL, LC_MESSAGES, LANG; "ja" when none is set. `get` reads a variable
// (nullptr when unset).
std::string LanguageFromEnvironment(const char* (*get)(const char*));

// Translations, msgid to msgstr. Texts are kept with '\r' line breaks as the game builds them;
// the catalogue writes them with '\n', as gettext tools expect.
class Catalogue {
public:
    // A compiled catalogue (.mo) in either byte order; false with `error` for a damaged one.
    bool Load(std::string_view mo, std::string& error);
    bool LoadFile(const std::filesystem::path& file, std::string& error);

    // The translation of one whole text, or nullptr.
    const std::string* Find(std::string_view msgid) const;
    // The text as shown: the whole text's translation; else its pattern's (each run of ASCII
    // digits a "%d", put back in order); else that of a format with a %s (any text, itself
    // translated when it can be); else line by line the same way, keeping the lines without a
    // translation (a run of lines that is a text of the catalogue is taken whole). False when
    // nothing changed.
    bool Translate(std::string_view text, std::string& out) const;

    std::size_t size() const { return entries_.size(); }
    const std::unordered_map<std::string, std::string>& entries() const { return entries_; }

private:
    bool TranslateOne(std::string_view text, std::string& out) const;
    std::unordered_map<std::string, std::string> entries_;
    std::vector<std::string> formats_;             // the msgids with a %s
    std::unordered_set<std::string> first_lines_;  // the first lines of the texts of several
};

// A text's pattern: each run of ASCII digits becomes "%d" (a '%' is written "%%"); `numbers`
// gets the runs in order. The pattern is the msgid of a text built with numbers in it.
std::string TextPattern(std::string_view text, std::vector<std::string_view>& numbers);

// The catalogue's file for a language under a locale folder: DIR/LANG/LC_MESSAGES/karnea6.mo.
std::filesystem::path CatalogueFile(const std::filesystem::path& locale_dir,
                                    std::string_view language);

class CatalogueTranslator : public TextTranslator {
public:
    explicit CatalogueTranslator(Catalogue c) : catalogue_(std::move(c)) {}
    bool Translate(std::string_view text, std::string& out) const override {
        return catalogue_.Translate(text, out);
    }
    const Catalogue& catalogue() const { return catalogue_; }

private:
    Catalogue catalogue_;
};

}  // namespace karnea
