// language_choice.cpp -- the run's language and its catalogue.
#include "app/language_choice.hpp"

#include <algorithm>

#include "keep/settings.hpp"

#ifndef KARNEA_LOCALE_FROM_DATA
// Picks a run's language, finds its catalogue on disk and keeps the translator set in the canvas.
// ChooseLanguage only names a language; LanguageInUse::Use loads it through LoadLanguage and
// switches the canvas over. Loading and listing both search the folders of LocaleFolders.
#define KARNEA_LOCALE_FROM_DATA "../locale"
#endif

namespace karnea {

std::string ChooseLanguage(const Options& opt, const Folders& folders,
                           const char* (*get)(const char*)) {
    if (!opt.lang.empty()) return opt.lang;
    // Scripts and checks see the same texts wherever they run, unless given settings of their
    // own.
    if ((opt.headless || !opt.script.empty()) && opt.settings.empty()) {
        return std::string(kSourceLanguage);
    }
    const std::string saved = LoadSettingsLanguage(SystemFileOps(), folders.settings);
    if (!saved.empty()) return saved;
    return LanguageFromEnvironment(get);
}

std::vector<std::filesystem::path> LocaleFolders(const std::filesystem::path& data) {
    // Normalised as text, without touching the disk: /opt/data/../locale becomes /opt/locale.
    return {data / "locale", (data / KARNEA_LOCALE_FROM_DATA).lexically_normal()};
}

std::unique_ptr<CatalogueTranslator> LoadLanguage(const std::string& language,
                                                  const std::filesystem::path& data,
                                                  std::string& note) {
    note.clear();
    if (language == kSourceLanguage) return nullptr;
    std::string looked;
    for (const std::filesystem::path& dir : LocaleFolders(data)) {
        const std::filesystem::path file = CatalogueFile(dir, language);
        std::error_code ec;
        // With an error_code nothing is thrown: a path that cannot be examined counts as absent.
        if (!std::filesystem::is_regular_file(file, ec)) {
            looked += (looked.empty() ? "" : ", ") + file.string();
            continue;
        }
        Catalogue c;
        std::string error;
        // A catalogue that exists but fails to load ends the search; neither the next folder nor
        // the language without its region is tried.
        if (!c.LoadFile(file, error)) {
            note = "cannot read the " + language + " catalogue " + error +
                   "; the texts stay in Japanese";
            return nullptr;
        }
        return std::make_unique<CatalogueTranslator>(std::move(c));
    }
    // A language with a region falls back to the language alone: pt_BR, then pt.
    const std::size_t sep = language.find('_');
    // The shortened name has no underscore, so this recurses once at most.
    if (sep != std::string::npos) return LoadLanguage(language.substr(0, sep), data, note);
    note = "no " + language + " catalogue (looked for " + looked + "); the texts stay in Japanese";
    return nullptr;
}

LanguageInUse::~LanguageInUse() {
    // The canvas must let go before the member is destroyed, which happens after this body.
    if (translator_) Canvas::SetTextTranslator(nullptr);
}

std::string LanguageInUse::Use(const std::string& language) {
    std::string note;
    std::unique_ptr<CatalogueTranslator> t = LoadLanguage(language, data_, note);
    if (!t && language != kSourceLanguage) {
        if (note.empty()) note = "no " + language + " catalogue";
        return note;
    }
    // Switches the canvas before the assignment below destroys the old translator, so it never
    // points at a freed one. For the source language t is null, which takes the translator off.
    Canvas::SetTextTranslator(t.get());
    translator_ = std::move(t);
    current_ = language;
    return "";
}

std::vector<std::string> LanguageInUse::Available() const {
    std::vector<std::string> found{std::string(kSourceLanguage)};
    for (const std::filesystem::path& dir : LocaleFolders(data_)) {
        std::error_code ec;
        // A missing folder sets ec and gives an empty range.
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            const std::string name = entry.path().filename().string();
            if (!ValidLanguageName(name) ||
                std::find(found.begin(), found.end(), name) != found.end())
                continue;
            if (std::filesystem::is_regular_file(CatalogueFile(dir, name), ec)) {
                found.push_back(name);
            }
        }
    }
    // Sorting from the second entry keeps the source language first.
    std::sort(found.begin() + 1, found.end());
    return found;
}

}  // namespace karnea
