// language_choice.cpp -- the run's language and its catalogue.
#include "app/language_choice.hpp"

#include "keep/settings.hpp"

#ifndef KARNEA_LOCALE_FROM_DATA
#define KARNEA_LOCALE_FROM_DATA "../locale"
#endif

namespace karnea {

std::string ChooseLanguage(const Options& opt, const Folders& folders,
                           const char* (*get)(const char*)) {
    if (!opt.lang.empty()) return opt.lang;
    // Scripts and checks see the same texts wherever they run.
    if (opt.headless || !opt.script.empty()) return std::string(kSourceLanguage);
    const std::string saved = LoadSettingsLanguage(SystemFileOps(), folders.settings);
    if (!saved.empty()) return saved;
    return LanguageFromEnvironment(get);
}

std::vector<std::filesystem::path> LocaleFolders(const std::filesystem::path& data) {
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
        if (!std::filesystem::is_regular_file(file, ec)) {
            looked += (looked.empty() ? "" : ", ") + file.string();
            continue;
        }
        Catalogue c;
        std::string error;
        if (!c.LoadFile(file, error)) {
            note = "cannot read the " + language + " catalogue " + error +
                   "; the texts stay in Japanese";
            return nullptr;
        }
        return std::make_unique<CatalogueTranslator>(std::move(c));
    }
    // A language with a region falls back to the language alone: pt_BR, then pt.
    const std::size_t sep = language.find('_');
    if (sep != std::string::npos) return LoadLanguage(language.substr(0, sep), data, note);
    note = "no " + language + " catalogue (looked for " + looked + "); the texts stay in Japanese";
    return nullptr;
}

}  // namespace karnea
