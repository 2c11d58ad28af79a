// language_choice_test.cpp -- which language a run shows, and settings.txt's lang line.
#include "app/language_choice.hpp"

#include <gtest/gtest.h>

#include "keep/settings.hpp"
#include "platform/files.hpp"
#include "tests/app/scratch.hpp"

namespace karnea {
namespace {

using testing::Scratch;

// Takes the place of getenv: nullptr means the variable is unset. The string_view compares the
// characters, where == on the two pointers would compare addresses.
const char* EnglishDesktop(const char* name) {
    return std::string_view(name) == "LANG" ? "en_US.UTF-8" : nullptr;
}

// The steps build on each other: o and settings.txt carry over from one check to the next, so
// their order matters.
TEST(ChooseLanguage, TheOptionThenScriptsInJapaneseThenSettingsThenTheEnvironment) {
    Scratch dir;
    Folders f;
    f.settings = dir.path() / "settings.txt";
    Options o;
    // No settings.txt exists yet and o is untouched, so en_US.UTF-8 decides and is cut down to en.
    EXPECT_EQ(ChooseLanguage(o, f, EnglishDesktop), "en") << "the desktop's language";
    dir.Write("settings.txt", "music 50\nlang ja\n");
    EXPECT_EQ(ChooseLanguage(o, f, EnglishDesktop), "ja") << "settings.txt over the desktop";
    o.script = "run.txt";
    // The file now says en, as the desktop does, so ja can come only from the script.
    dir.Write("settings.txt", "lang en\n");
    EXPECT_EQ(ChooseLanguage(o, f, EnglishDesktop), "ja") << "a script shows Japanese";
    // With the script cleared, headless alone must give ja.
    o.script.clear();
    o.headless = true;
    EXPECT_EQ(ChooseLanguage(o, f, EnglishDesktop), "ja") << "so does a headless run";
    // headless is still set and would give ja, so en here shows that the option wins.
    o.lang = "en";
    EXPECT_EQ(ChooseLanguage(o, f, EnglishDesktop), "en") << "--lang over everything";
}

TEST(ChooseLanguage, ASaveKeepsTheLangLineAndABadOneIsIgnored) {
    Scratch dir;
    const std::filesystem::path file = dir.Write("settings.txt", "music 50\nlang en\n");
    std::string error;
    Settings s = LoadSettings(SystemFileOps(), file);
    s.music = 70;
    ASSERT_TRUE(SaveSettings(SystemFileOps(), file, s, error)) << error;
    EXPECT_EQ(LoadSettingsLanguage(SystemFileOps(), file), "en");
    EXPECT_EQ(LoadSettings(SystemFileOps(), file).music, 70);
    // LoadLanguage looks for catalogues in a folder named after the language, so a value with path
    // parts must not come back as one.
    dir.Write("settings.txt", "lang ../../etc\n");
    EXPECT_EQ(LoadSettingsLanguage(SystemFileOps(), file), "");
    EXPECT_EQ(LoadSettingsLanguage(SystemFileOps(), dir.path() / "none.txt"), "");
}

TEST(LoadLanguage, JapaneseNeedsNoCatalogueAndAMissingOneIsSaid) {
    Scratch dir;
    std::string note;
    // A null result has two meanings, and note tells them apart: Japanese leaves it empty, a
    // failed load says why.
    EXPECT_EQ(LoadLanguage("ja", dir.path(), note), nullptr);
    EXPECT_EQ(note, "");
    EXPECT_EQ(LoadLanguage("de", dir.path(), note), nullptr);
    EXPECT_NE(note.find("no de catalogue"), std::string::npos) << note;
    // A region falls back to the language; a damaged catalogue is refused with its name.
    dir.Write("locale/pt/LC_MESSAGES/karnea6.mo", "not a catalogue");
    // Only locale/pt exists, so a note naming karnea6.mo shows that the search went on from pt_BR
    // to pt and opened the file.
    EXPECT_EQ(LoadLanguage("pt_BR", dir.path(), note), nullptr);
    EXPECT_NE(note.find("karnea6.mo"), std::string::npos) << note;
    const std::unique_ptr<CatalogueTranslator> en =
        LoadLanguage("en", std::filesystem::path(KARNEA_RUNTIME_DIR), note);
    ASSERT_NE(en, nullptr) << note;
    std::string out;
    // The Japanese text itself is the key; the translation arrives in out and the result says
    // whether there was one.
    EXPECT_TRUE(en->Translate("終了しますか？", out));
    EXPECT_EQ(out, "Quit the game?");
}

}  // namespace
}  // namespace karnea
