// language_choice.hpp -- which language a run shows its texts in, and its catalogue.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/data_folders.hpp"
#include "ui/language.hpp"

namespace karnea {

// The run's language: --lang; for a script or a run without a window Japanese unless --settings
// gives their own; else settings.txt's "lang" line; else the environment (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG).
std::string ChooseLanguage(const Options& opt, const Folders& folders,
                           const char* (*get)(const char*));

// The folders a catalogue is looked for in: the build's locale/ beside the data, then the
// installed share/locale/.
std::vector<std::filesystem::path> LocaleFolders(const std::filesystem::path& data);

// The translator of a language, or nullptr for Japanese or a language without a catalogue (then
// `note` says why when the language was asked for by name).
std::unique_ptr<CatalogueTranslator> LoadLanguage(const std::string& language,
                                                  const std::filesystem::path& data,
                                                  std::string& note);

// The language the canvas draws its texts in, for the whole run: owns the translator it set,
// and takes it off again when it goes.
class LanguageInUse {
public:
    explicit LanguageInUse(std::filesystem::path data) : data_(std::move(data)) {}
    ~LanguageInUse();
    LanguageInUse(const LanguageInUse&) = delete;
    LanguageInUse& operator=(const LanguageInUse&) = delete;
    // Shows the texts in `language` from now on; when its catalogue cannot be had, the texts
    // stay as they were and the note says why.
    std::string Use(const std::string& language);
    const std::string& current() const { return current_; }
    // The game's own language, then every language with a catalogue in the locale folders.
    std::vector<std::string> Available() const;

private:
    std::filesystem::path data_;
    std::unique_ptr<CatalogueTranslator> translator_;
    std::string current_{kSourceLanguage};
};

}  // namespace karnea
