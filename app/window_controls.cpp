// window_controls.cpp -- screenshots, fullscreen, scale steps, volume steps and mute.
#include "app/window_controls.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/image_io.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "ui/front_end.hpp"

namespace karnea {

WindowControls::WindowControls(SdlWindow& window, SdlAudio& audio, std::filesystem::path data_dir,
                               std::filesystem::path settings_file)
    : window_(window),
      audio_(audio),
      data_dir_(std::move(data_dir)),
      settings_file_(settings_file.empty() ? data_dir_ / "settings.txt"
                                           : std::move(settings_file)) {
    std::string error;
    if (!LoadAndTidySettings(SystemFileOps(), settings_file_, settings_, error))
        TellSaveFailure(error);
}

std::string WindowControls::TellSaveFailure(const std::string& error) {
    if (save_failure_told_) return "";
    save_failure_told_ = true;
    std::fprintf(stderr, "karnea6: cannot save the settings in %s: %s\n", settings_file_.c_str(),
                 error.c_str());
    return "設定を保存できません";
}

void WindowControls::Apply() {
    if (settings_.scale > 0) window_.SetScale(settings_.scale);
    if (settings_.fullscreen) window_.SetFullscreen(true);
    ApplyVolumes();
}

void WindowControls::ApplyVolumes() {
    audio_.SetVolumes(settings_.muted ? 0 : settings_.music,
                      settings_.muted ? 0 : settings_.effects);
}

std::string WindowControls::Screenshot(FrontEnd& fe) {
    const std::filesystem::path dir = data_dir_ / "screenshots";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    std::filesystem::path file;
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
    std::string note;
    switch (key) {
        case WindowKey::kNone: return note;
        case WindowKey::kScreenshot: return Screenshot(fe);
        case WindowKey::kFullscreen:
            window_.SetFullscreen(!window_.fullscreen());
            settings_.fullscreen = window_.fullscreen();
            note = window_.fullscreen() ? "フルスクリーン" : "ウィンドウ表示";
            break;
        case WindowKey::kScaleDown:
        case WindowKey::kScaleUp:
            if (window_.fullscreen()) return "フルスクリーン中は倍率を変えられません";
            window_.SetScale(window_.scale() + (key == WindowKey::kScaleUp ? 1 : -1));
            settings_.scale = window_.scale();
            note = "×" + std::to_string(window_.scale());
            break;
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
    std::string error;
    if (!SaveSettings(SystemFileOps(), settings_file_, settings_, error)) {
        const std::string failed = TellSaveFailure(error);
        if (!failed.empty()) note = failed;
    }
    return note;
}

}  // namespace karnea
