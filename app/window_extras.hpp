// window_extras.hpp -- what the window's own keys do: screenshots, fullscreen, scale, volumes.
#pragma once

#include <filesystem>
#include <string>

#include "app/extra_keys.hpp"
#include "app/settings.hpp"

namespace karnea {

class FrontEnd;
class SdlAudio;
class SdlWindow;

class WindowExtras {
public:
    // data_dir: the folder of the records, where settings.txt and screenshots/ live.
    WindowExtras(SdlWindow& window, SdlAudio& audio, std::filesystem::path data_dir);
    // Puts the saved scale, fullscreen and volumes into effect.
    void Apply();
    // Does what the key asks; returns the note that says what it did ("BGM 60%"), or "".
    std::string Do(ExtraKey key, FrontEnd& fe);

private:
    void ApplyVolumes();
    std::string Screenshot(FrontEnd& fe);
    SdlWindow& window_;
    SdlAudio& audio_;
    std::filesystem::path data_dir_;
    Settings settings_;
};

}  // namespace karnea
