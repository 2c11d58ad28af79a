// window_extras.hpp -- what the window's own keys do: screenshots, fullscreen, scale, volumes.
#pragma once

#include <filesystem>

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
    void Do(ExtraKey key, FrontEnd& fe);

private:
    void ApplyVolumes();
    void Screenshot(FrontEnd& fe);
    SdlWindow& window_;
    SdlAudio& audio_;
    std::filesystem::path data_dir_;
    Settings settings_;
};

}  // namespace karnea
