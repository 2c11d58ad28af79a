// window_controls.cpp -- screenshots, fullscreen, scale steps, volume steps, mute, the language
// and the bindings, and their saving.
#include "app/window_controls.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "app/binding_lines.hpp"
#include "platform/audio.hpp"
#include "platform/image_io.hpp"
#include "platform/window_size.hpp"
#include "ui/front_end.hpp"

namespace karnea {

// Keeps one set of settings in memory and carries each change to the window, the mixer or the
// bindings in force, then to the settings file. Construction only loads and tidies that file;
// nothing reaches the window or mixer until Apply runs. Later changes come through Do, Change,
// SetLanguage and SetBindings, which alter the live state first and save afterwards, so a failed
// save leaves the change in effect. Each returns a note to show, where an empty string means there
// is nothing to tell.
WindowControls::WindowControls(WindowSize* window, VolumeControl& audio,
                               std::filesystem::path data_dir, std::filesystem::path settings_file,
                               bool keep)
    : window_(window),
      audio_(audio),
      data_dir_(std::move(data_dir)),
      settings_file_(settings_file.empty() ? data_dir_ / "settings.txt" : std::move(settings_file)),
      keep_(keep) {
    if (!keep_) return;
    std::string error;
    std::vector<std::string> damaged;
    if (!LoadAndTidySettings(SystemFileOps(), settings_file_, settings_, error, &damaged,
                             SettleBindLines))
        TellSaveFailure(error);
    // Told once: the tidy-up above writes the file without them.
    for (const std::string& line : damaged) {
        std::fprintf(stderr, "karnea6: %s: skipped %s\n", settings_file_.c_str(), line.c_str());
    }
}

// The flag is shared with the constructor's tidy-up: a failure there is told on stderr alone and
// also silences the later ones.
std::string WindowControls::TellSaveFailure(const std::string& error) {
    if (save_failure_told_) return "";
    save_failure_told_ = true;
    std::fprintf(stderr, "karnea6: cannot save the settings in %s: %s\n", settings_file_.c_str(),
                 error.c_str());
    return "設定を保存できません";
}

void WindowControls::Apply() {
    // A saved scale of 0 or less leaves the window at the size it already has.
    if (window_ != nullptr && settings_.scale > 0) window_->SetScale(settings_.scale);
    if (window_ != nullptr && settings_.fullscreen) window_->SetFullscreen(true);
    // Nothing kept, nothing to change: the mixer is left as it starts.
    if (keep_) ApplyVolumes();
    SetBindingsInForce(BindingsOf(settings_));
}

// Muting sends zeros to the mixer but leaves the stored levels alone: with music at 60, muting
// sends 0 and unmuting sends 60 again.
void WindowControls::ApplyVolumes() {
    audio_.SetVolumes(settings_.muted ? 0 : settings_.music,
                      settings_.muted ? 0 : settings_.effects);
}

std::string WindowControls::Screenshot(FrontEnd& fe) {
    const std::filesystem::path dir = data_dir_ / "screenshots";
    std::error_code ec;
    // With an error code passed, a folder that can't be made does not throw here; the failure
    // shows when the PNG is written.
    std::filesystem::create_directories(dir, ec);
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    std::filesystem::path file;
    // The first free name wins, so a second shot within the same second gets "-2". If the check
    // itself fails, exists returns false and the loop ends.
    for (int n = 1;; ++n) {
        file = dir / ScreenshotName(local, n);
        if (!std::filesystem::exists(file, ec)) break;
    }
    std::string error;
    if (!SavePng(file.string(), fe.Render().image(), error)) {
        std::fprintf(stderr, "karnea6: cannot write the screenshot %s: %s\n", file.c_str(),
                     error.c_str());
        return "スクリーンショットを保存できません";
    }
    return "スクリーンショット: screenshots/" + file.filename().string();
}

std::string WindowControls::Do(WindowKey key, FrontEnd& fe) {
    if (key == WindowKey::kScreenshot) return window_ != nullptr ? Screenshot(fe) : "";
    return Change(key);
}

std::string WindowControls::Change(WindowKey key) {
    std::string note;
    // Without a window the scale and fullscreen are only numbers kept.
    const bool fullscreen = window_ != nullptr ? window_->fullscreen() : settings_.fullscreen;
    switch (key) {
        case WindowKey::kNone:
        case WindowKey::kScreenshot: return note;
        case WindowKey::kFullscreen:
            if (window_ != nullptr) window_->SetFullscreen(!fullscreen);
            // Read back from the window, so what gets saved is the state it really took.
            settings_.fullscreen = window_ != nullptr ? window_->fullscreen() : !fullscreen;
            note = settings_.fullscreen ? "フルスクリーン" : "ウィンドウ表示";
            break;
        case WindowKey::kScaleDown:
        case WindowKey::kScaleUp: {
            // Returns before the save below, since nothing has changed.
            if (fullscreen) return "フルスクリーン中は倍率を変えられません";
            const int step = key == WindowKey::kScaleUp ? 1 : -1;
            const OptionValues now = Values();
            if (window_ != nullptr) {
                window_->SetScale(now.scale + step);
                settings_.scale = window_->scale();
            } else {
                // Values has already clamped the saved scale: from a saved 0 it gives 1, so a step
                // up stores 2 and a step down stays at 1.
                settings_.scale = std::clamp(now.scale + step, 1, now.max_scale);
            }
            note = "×" + std::to_string(settings_.scale);
            break;
        }
        case WindowKey::kMusicDown:
        case WindowKey::kMusicUp:
            settings_.music = StepVolume(settings_.music, key == WindowKey::kMusicUp ? 1 : -1);
            ApplyVolumes();
            note = "BGM " + std::to_string(settings_.music) + "%";
            break;
        case WindowKey::kEffectsDown:
        case WindowKey::kEffectsUp:
            settings_.effects =
                StepVolume(settings_.effects, key == WindowKey::kEffectsUp ? 1 : -1);
            ApplyVolumes();
            note = "SE " + std::to_string(settings_.effects) + "%";
            break;
        case WindowKey::kMute:
            settings_.muted = !settings_.muted;
            ApplyVolumes();
            note = settings_.muted ? "ミュート" : "ミュート解除";
            break;
    }
    const bool volume = key == WindowKey::kMusicDown || key == WindowKey::kMusicUp ||
                        key == WindowKey::kEffectsDown || key == WindowKey::kEffectsUp;
    if (volume && settings_.muted) note += " (ミュート中)";
    // A failure note replaces the note of the change, though the change itself stands.
    if (std::string failed = Save(); !failed.empty()) note = std::move(failed);
    return note;
}

std::string WindowControls::Save() {
    if (!keep_) return "";
    std::string error;
    return SaveSettings(SystemFileOps(), settings_file_, settings_, error) ? ""
                                                                           : TellSaveFailure(error);
}

// With a window, its live scale and fullscreen win over the saved ones; the volumes are the stored
// levels even while muted.
OptionValues WindowControls::Values() const {
    OptionValues v;
    v.music = settings_.music;
    v.effects = settings_.effects;
    v.muted = settings_.muted;
    v.max_scale = window_ != nullptr ? window_->max_scale() : kMaxSavedScale;
    v.scale = window_ != nullptr ? window_->scale() : std::clamp(settings_.scale, 1, v.max_scale);
    v.fullscreen = window_ != nullptr ? window_->fullscreen() : settings_.fullscreen;
    v.lang = lang_;
    return v;
}

std::string WindowControls::SetLanguage(const std::string& lang) {
    if (!language_switch_) return "";
    std::string note = language_switch_(lang);
    // A note here means the switch was refused, so neither the current language nor the saved one
    // moves.
    if (!note.empty()) return note;
    settings_.lang = lang_ = lang;
    return Save();
}

std::string WindowControls::SetBindings(const Bindings& bindings) {
    settings_.binds = BindLinesOf(bindings);
    SetBindingsInForce(bindings);
    return Save();
}

}  // namespace karnea
