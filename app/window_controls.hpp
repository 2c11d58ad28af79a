// window_controls.hpp -- what the window's own keys do: screenshots, fullscreen, scale, volumes.
#pragma once

#include <filesystem>
#include <string>

#include "app/window_keys.hpp"
#include "keep/settings.hpp"

namespace karnea {

class FrontEnd;
class SdlAudio;
class SdlWindow;

class WindowControls {
public:
    // data_dir: the folder of the records, where screenshots/ live; settings_file: the saved
    // settings (data_dir/settings.txt when empty), read clamped and written back clamped.
    WindowControls(SdlWindow& window, SdlAudio& audio, std::filesystem::path data_dir,
                   std::filesystem::path settings_file = {});
    // Puts the saved scale, fullscreen and volumes into effect.
    void Apply();
    // Does what the key asks; returns the note that says what it did ("BGM 60%"), or "".
    std::string Do(WindowKey key, FrontEnd& fe);

private:
    void ApplyVolumes();
    std::string Screenshot(FrontEnd& fe);
    // A failed save is told once: the next saves try again quietly. Returns the note to show
    // the first time, "" after.
    std::string TellSaveFailure(const std::string& error);
    SdlWindow& window_;
    SdlAudio& audio_;
    std::filesystem::path data_dir_;
    std::filesystem::path settings_file_;
    Settings settings_;
    bool save_failure_told_ = false;
};

}  // namespace karnea
