// asset_media.hpp -- Media over the assets folder: dat/ waves and music, cg/ sprites.
#pragma once

#include <functional>
#include <string>

#include "media/media.hpp"
#include "media/sound_board.hpp"
#include "platform/audio.hpp"

namespace karnea {

// Reads a BMP file into a 32-bit bitmap; false when the file cannot be read.
using BitmapLoader = std::function<bool(const std::string& path, Bitmap& out)>;

class AssetMedia final : public Media {
public:
    AssetMedia(std::string root, WaveMixer& mixer, MidiPlayer& midi, BitmapLoader load_bmp);

    void PlaySound(int channel, std::string_view name) override;
    void PreloadSound(std::string_view name) override;
    void PlayMusic(std::string_view name) override;
    bool LoadSprite(std::string_view name, Bitmap& out) override;

    SoundBoard& sounds() { return sounds_; }
    std::string DatPath(std::string_view name) const;
    std::string CgPath(std::string_view name) const;

private:
    std::string root_;
    SoundBoard sounds_;
    MidiPlayer& midi_;
    BitmapLoader load_bmp_;
};

}  // namespace karnea
