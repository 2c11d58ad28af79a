// window_controls.hpp -- what the window's own keys and the options screen change: screenshots,
// fullscreen, scale, volumes, the language and the key bindings, kept in settings.txt.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "app/window_keys.hpp"
#include "keep/settings.hpp"
#include "ui/options_host.hpp"

namespace karnea {

class FrontEnd;
class VolumeControl;
class WindowSize;

class WindowControls final : public OptionsHost {
public:
    // Shows the texts in a language; the note when it cannot.
    using LanguageSwitch = std::function<std::string(const std::string& lang)>;

    // window: null headless or in the browser (the scale and fullscreen are then only kept);
    // data_dir: the folder of the records, where screenshots/ live; settings_file: the saved
    // settings (data_dir/settings.txt when empty), read clamped and written back clamped, the
    // damaged lines named once on stderr. keep = false: nothing is read or written (a headless run
    // without a settings file of its own).
    WindowControls(WindowSize* window, VolumeControl& audio, std::filesystem::path data_dir,
                   std::filesystem::path settings_file = {}, bool keep = true);
    WindowControls(WindowSize& window, VolumeControl& audio, std::filesystem::path data_dir,
                   std::filesystem::path settings_file = {})
        : WindowControls(&window, audio, std::move(data_dir), std::move(settings_file)) {}
    // Puts the saved scale, fullscreen, volumes and bindings into effect.
    void Apply();
    // Does what the key asks; returns the note that says what it did ("BGM 60%"), or "".
    std::string Do(WindowKey key, FrontEnd& fe);
    // How the language is changed, the languages there are and the one shown now.
    void SetLanguageSwitch(LanguageSwitch change, std::vector<std::string> languages,
                           std::string current) {
        language_switch_ = std::move(change);
        languages_ = std::move(languages);
        lang_ = std::move(current);
    }
    const Settings& settings() const { return settings_; }

    // OptionsHost
    OptionValues Values() const override;
    std::string Change(WindowKey key) override;
    std::vector<std::string> Languages() const override { return languages_; }
    std::string SetLanguage(const std::string& lang) override;
    std::string SetBindings(const Bindings& bindings) override;

private:
    void ApplyVolumes();
    std::string Screenshot(FrontEnd& fe);
    // Writes the settings; the note of a failure the first time, "" otherwise.
    std::string Save();
    // A failed save is told once: the next saves try again quietly. Returns the note to show
    // the first time, "" after.
    std::string TellSaveFailure(const std::string& error);
    WindowSize* window_;
    VolumeControl& audio_;
    std::filesystem::path data_dir_;
    std::filesystem::path settings_file_;
    bool keep_ = true;
    Settings settings_;
    bool save_failure_told_ = false;
    LanguageSwitch language_switch_;
    std::vector<std::string> languages_{"ja"};
    std::string lang_ = "ja";
};

}  // namespace karnea
