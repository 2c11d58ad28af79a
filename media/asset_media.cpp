// asset_media.cpp -- Media over the assets folder: waves and music from dat/, sprites from cg/.
#include "media/asset_media.hpp"

#include <utility>

namespace karnea {

AssetMedia::AssetMedia(std::string root, WaveMixer& mixer, MidiPlayer& midi, BitmapLoader load_bmp)
    : root_(std::move(root)),
      sounds_(mixer, root_ + "/dat"),
      midi_(midi),
      load_bmp_(std::move(load_bmp)) {}

std::string AssetMedia::DatPath(std::string_view name) const {
    std::string path = root_ + "/dat/";
    path += name;
    return path;
}

std::string AssetMedia::CgPath(std::string_view name) const {
    std::string path = root_ + "/cg/";
    path += name;
    return path;
}

void AssetMedia::PlaySound(int channel, std::string_view name) {
    // The game plays on channels 0..3; channel 4 only holds start-up's wave.
    if (channel < 0 || channel > 3) return;
    sounds_.PlaySound(channel, name);
}

void AssetMedia::PreloadSound(std::string_view name) {
    for (int channel = 0; channel < SoundBoard::kChannels; ++channel)
        sounds_.Preload(channel, name);
}

void AssetMedia::PlayMusic(std::string_view name) {
    if (name == "not") {
        midi_.Stop();
        return;
    }
    if (name.empty()) return;
    midi_.PlayLooping(DatPath(name));  // a missing file or synthesiser is silence
}

bool AssetMedia::LoadSprite(std::string_view name, Bitmap& out) {
    if (!load_bmp_) return false;
    Bitmap picture;
    if (!load_bmp_(CgPath(name), picture)) return false;
    // Only the picture changes: the slot's transparency settings are its own.
    out.width = picture.width;
    out.height = picture.height;
    out.pixels = std::move(picture.pixels);
    return true;
}

}  // namespace karnea
